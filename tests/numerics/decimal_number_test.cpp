// Numbers as a designer types them on the command line: plain decimals only.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "numerics/text_input.h"

namespace corvane {
namespace {

// The whole text has to be a number: blanks at either end, a unit suffix, hexadecimal, infinities,
// NaN and an unfinished exponent are all refused. The two ends of the range differ: 1e400 is
// refused as too large, while 1e-400 is accepted and reads as 0.
TEST(DecimalNumber, ReadsPlainDecimalsAndNothingElse) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"16", true, 16},     {"-2.5", true, -2.5},    {"+.5", true, 0.5},  {"5.", true, 5},     {"1e3", true, 1000},
      {"1E-3", true, 1e-3}, {"-0", true, 0},         {"1e-400", true, 0}, {"0x10", false, 0},  {"0X1p3", false, 0},
      {"inf", false, 0},    {"-infinity", false, 0}, {"nan", false, 0},   {"1e400", false, 0}, {"", false, 0},
      {".", false, 0},      {"-", false, 0},         {"1e", false, 0},    {"1e+", false, 0},   {"e5", false, 0},
      {"1.2.3", false, 0},  {"30deg", false, 0},     {" 3", false, 0},    {"3 ", false, 0},    {"+-3", false, 0},
      {"--3", false, 0},    {"1,5", false, 0},       {"٣", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // None of the expected values is 42, so a parser that writes its output before refusing is
    // caught.
    double value = 42;
    EXPECT_EQ(parseDecimalNumber(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 42);  // untouched when refused
  }
}

// The value decides, not the spelling: 1.2e1 is accepted as 12, but 2.5 is refused. The upper
// bound itself is allowed, and 3e9 fits a long long yet fails against INT_MAX.
TEST(DecimalNumber, WholeNumbersWithinTheirBounds) {
  const struct {
    const char* text;
    long long low, high;
    bool ok;
    long long value;
  } cases[] = {
      {"12", 0, 100, true, 12},      {"+12", 0, 100, true, 12},  {"1.2e1", 0, 100, true, 12},
      {"100", 0, 100, true, 100},    {"101", 0, 100, false, 0},  {"-1", 0, 100, false, 0},
      {"2.5", 0, 100, false, 0},     {"0x10", 0, 100, false, 0}, {"2e9", 0, INT_MAX, true, 2000000000},
      {"3e9", 0, INT_MAX, false, 0}, {"-5", -10, 10, true, -5},  {"1e400", 0, LLONG_MAX, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    long long value = 42;
    EXPECT_EQ(parseWholeNumber(c.text, c.low, c.high, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 42);
  }
}

}  // namespace
}  // namespace corvane
