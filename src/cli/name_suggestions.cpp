/*
 * Finds the known names closest to a mistyped one and words them as a hint. Both sides are reduced
 * to a plain form before they are compared, but the names handed back keep their original
 * spelling. nearestNames does the ranking, and didYouMean only joins its answer into text.
 */
#include "cli/name_suggestions.h"

#include <algorithm>
#include <cctype>

namespace corvane {

namespace {

// Drops underscores as well as spaces and dashes, so "Load_Shapes" and "load shapes" both become
// "loadshapes".
std::string folded(std::string_view name) {
  std::string text;
  for (char c : name)
    if (c != ' ' && c != '-' && c != '_') text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Levenshtein distance with one row of memory.
size_t editDistance(const std::string& a, const std::string& b) {
  // After pass i, row[j] is the distance from the first i characters of `a` to the first j of `b`.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value at j - 1, which the loop has already overwritten when it is
    // needed.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& known) {
  const std::string wanted = folded(name);
  if (wanted.empty()) return {};
  // Three to five characters allow 1 edit, twelve allow 4.
  const size_t limit = std::max<size_t>(1, wanted.size() / 3);
  std::vector<std::pair<size_t, std::string>> near;
  for (const std::string& candidate : known) {
    const std::string other = folded(candidate);
    size_t distance = editDistance(wanted, other);
    // A part of the name, or the name with more around it, counts as close.
    if (distance > limit && wanted.size() >= 3 &&
        (other.find(wanted) != std::string::npos || wanted.find(other) != std::string::npos) && other.size() >= 3)
      distance = limit;
    if (distance <= limit) near.emplace_back(distance, candidate);
  }
  // Stable, so equally distant names stay in the order of `known`.
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (const auto& [distance, candidate] : near) {
    if (std::find(names.begin(), names.end(), candidate) != names.end()) continue;
    names.push_back(candidate);
    if (names.size() == 3) break;
  }
  return names;
}

std::string didYouMean(std::string_view name, const std::vector<std::string>& known) {
  const std::vector<std::string> names = nearestNames(name, known);
  if (names.empty()) return "";
  std::string text = " (did you mean ";
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + ("\"" + names[i] + "\"");
  return text + "?)";
}

}  // namespace corvane
