/*
 * Checks text built from numbers: its digits, and the record it keeps of numbers that must not
 * reach a file. Values streamed into a NumberText are formatted and tested as they arrive, and a
 * report quotes the line of the first bad one. checkFiniteText turns that report into an error
 * naming the file.
 */
#include "numerics/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "numerics/text_input.h"
#include "support/test_support.h"

namespace corvane {
namespace {

TEST(NumberText, NumbersReadAsPrintfGeneralFormat) {
  // Six digits are lossy for some of these: 123456789 becomes 1.23457e+08, which is why the exact
  // form is checked separately by reading it back.
  const double values[] = {0.2, 1.0 / 3, -2.5e-7, 123456789.0, 1e20, 0.0, -0.0, 6.0, 0.1234567, 1e-300};
  for (double value : values) {
    SCOPED_TRACE(value);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%g", value);
    NumberText text;
    text << value;
    EXPECT_EQ(text.str(), expected);
    // Exact digits read back as the same double, and are no longer than they must be.
    NumberText exact(NumberDigits::Exact);
    exact << value;
    EXPECT_EQ(std::strtod(exact.str().c_str(), nullptr), value);
    // Seventeen digits, a point and an exponent such as e-300 make 23 characters, enough for any
    // positive double.
    EXPECT_LE(exact.str().size(), 23u);
  }
  NumberText exactShort(NumberDigits::Exact);
  exactShort << 0.2 << ' ' << 6.0 << ' ' << 1e20;
  EXPECT_EQ(exactShort.str(), "0.2 6 1e+20");
  NumberText mixed;
  mixed << size_t{61} << ' ' << -7 << "\n" << std::string("x") << 0.5f;
  EXPECT_EQ(mixed.str(), "61 -7\nx0.5");
  EXPECT_TRUE(mixed.allFinite());
  EXPECT_EQ(mixed.nonFiniteReport(), "");
}

TEST(NumberText, RemembersTheFirstLineWithANumberThatIsNotFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  NumberText text;
  text << "2 1\n" << 1.0 << ' ' << 2.0 << "\nv " << 1.0 << ' ' << nan << '\n' << -inf << "\n";
  EXPECT_FALSE(text.allFinite());
  EXPECT_EQ(text.nonFiniteCount(), 2);
  EXPECT_EQ(text.nonFiniteReport(), "2 numbers are not finite, the first in line 3: v 1 nan");

  NumberText one;
  // The line is 104 characters long; the report keeps 80 and adds dots, so the bad number itself
  // is cut off.
  one << std::string(100, 'a') << ' ' << inf;
  EXPECT_EQ(one.nonFiniteReport(), "1 number is not finite, in line 1: " + std::string(80, 'a') + "...");

  NumberText shown;  // a value shown in another form counts where it is met
  shown << "a\nb ";
  // check records the value without writing it. The quoted line still runs to its end, so it
  // includes the c that is streamed in later.
  shown.check(nan);
  shown.check(1.0);
  shown << "c\n";
  EXPECT_EQ(shown.str(), "a\nb c\n");
  EXPECT_EQ(shown.nonFiniteReport(), "1 number is not finite, in line 2: b c");
}

TEST(NumberText, CheckFiniteTextNamesTheFile) {
  testing::ConsoleCapture capture;
  NumberText good;
  good << 1.0;
  EXPECT_TRUE(checkFiniteText(good, "/x/good.txt"));
  EXPECT_EQ(capture.all(), "");
  NumberText bad;
  bad << 1.0 << ' ' << std::nan("");
  EXPECT_FALSE(checkFiniteText(bad, "/x/bad.txt"));
  EXPECT_EQ(capture.err(), "/x/bad.txt: not written: 1 number is not finite, in line 1: 1 nan\n");
}

// The writers refuse exactly what the readers refuse: numbers up to ±1e15 pass, beyond it they are
// reported like numbers that are not finite.
TEST(NumberText, RefusesNumbersBeyondTheReadersLimit) {
  struct Case {
    double value;
    bool readable;
  };
  // The double just above 1e15 prints as 1e+15 in six digits, the same as the limit, so the test
  // must look at the value and not at its text.
  const Case cases[] = {{kLargestCoordinate, true},
                        {-kLargestCoordinate, true},
                        {0.0, true},
                        {std::nextafter(kLargestCoordinate, 2e15), false},
                        {-2e15, false},
                        {1e300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    for (const NumberDigits digits : {NumberDigits::Six, NumberDigits::Exact}) {
      NumberText text(digits);
      text << "x " << c.value;
      EXPECT_EQ(text.allFinite(), c.readable);
      EXPECT_EQ(isUsableCoordinate(c.value), c.readable);
      if (c.readable) continue;
      EXPECT_EQ(text.nonFiniteReport(), "1 number is not finite or beyond ±1e15, in line 1: " + text.str());
    }
  }
  NumberText both;
  both << 1.0 << ' ' << std::nan("") << '\n' << 3e15 << '\n';
  EXPECT_EQ(both.nonFiniteReport(), "2 numbers are not finite or beyond ±1e15, the first in line 1: 1 nan");
}

}  // namespace
}  // namespace corvane
