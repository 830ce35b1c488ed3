/*
 * Runs a table of mistyped names through didYouMean against one fixed list and compares the whole
 * returned text, punctuation included.
 */
#include "cli/name_suggestions.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(NameSuggestions, NameTheNearestKnownNames) {
  // "clear" stands before "clearInput" here, yet "clearInpt" must suggest "clearInput" first: it
  // lacks one letter, against four too many for "clear", so nearness outranks list order.
  const std::vector<std::string> known = {"Save Shapes", "Load Shapes", "doDeform", "calcFoldField",
                                          "clear",       "clearInput",  "mesh reso", "doSewOptimize"};
  const struct {
    const char* typed;
    // Starts with a space when there is a suggestion; empty when no name is offered.
    const char* suggestion;
  } cases[] = {
      {"doDefrom", " (did you mean \"doDeform\"?)"},
      {"save shapes", " (did you mean \"Save Shapes\"?)"},
      {"SaveShape", " (did you mean \"Save Shapes\"?)"},
      {"Shapes", " (did you mean \"Save Shapes\" or \"Load Shapes\"?)"},
      {"mesh-res", " (did you mean \"mesh reso\"?)"},
      {"clearInpt", " (did you mean \"clearInput\" or \"clear\"?)"},
      {"sew", " (did you mean \"doSewOptimize\"?)"},
      {"xyzzy", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Tells which row failed, since all rows share one expectation.
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(didYouMean(c.typed, known), c.suggestion);
  }
}

}  // namespace
}  // namespace corvane
