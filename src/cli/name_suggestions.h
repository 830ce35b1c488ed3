#pragma once
// "Did you mean" for the command line: the known names nearest to a misspelt one.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Up to three of `known` nearest to `name` (ignoring case, spaces and dashes), nearest first: those
// within an edit distance of about a third of the name's length, and those that contain it or that
// it contains. Empty when none is near.
std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& known);

// " (did you mean \"a\" or \"b\"?)" for the nearest names, or "" when there are none.
std::string didYouMean(std::string_view name, const std::vector<std::string>& known);

}  // namespace corvane
