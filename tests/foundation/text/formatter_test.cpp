/*
 * Checks the placeholder formatter and the number conversions that go with it. StartFormat parses
 * the format, each Arg call then fills the placeholder carrying the next number, and GetResult
 * returns the text. Table rows pass through Format and are run with the format held both as 8-bit
 * and as UTF-16 text. Later tests call FormatInteger, NumberedText, FormatDouble and HexDigitValue
 * directly. One test switches the process-wide numeric locale and has to restore it, because
 * another compares against snprintf.
 */
#include "foundation/text/YFormatter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "foundation/system/YException.h"
#include "support/StringPrinting.h"

namespace {

using Argument = std::variant<const char*, std::int64_t, std::uint64_t, double>;

struct FormatRow {
  const char* format;
  std::vector<Argument> arguments;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a row; without it the row
// would appear as raw bytes.
void PrintTo(const FormatRow& row, std::ostream* out) { *out << '\'' << row.format << "' -> '" << row.expected << '\''; }

// Replays the arguments in order, so the first goes to number 0, the second to number 1. A variant
// holds one alternative at a time, hence just one of the four tests matches per argument.
YString Format(const YString& format, const std::vector<Argument>& arguments) {
  YFormatter formatter = StartFormat(format);
  for (const Argument& argument : arguments) {
    if (const auto* text = std::get_if<const char*>(&argument)) formatter.ArgString(YString::Literal(*text));
    if (const auto* integer = std::get_if<std::int64_t>(&argument)) formatter.ArgInt(*integer);
    if (const auto* unsignedInteger = std::get_if<std::uint64_t>(&argument)) formatter.ArgUInt(*unsignedInteger);
    if (const auto* number = std::get_if<double>(&argument)) formatter.ArgDouble(*number);
  }
  return formatter.GetResult();
}

std::int64_t I(std::int64_t value) { return value; }
std::uint64_t U(std::uint64_t value) { return value; }

// The instantiations below all feed the same test body, so a new case needs just a new row in the
// group it belongs to.
class FormatterRows : public testing::TestWithParam<FormatRow> {};

TEST_P(FormatterRows, GiveTheExpectedText) {
  const FormatRow& row = GetParam();
  EXPECT_EQ(Format(YString::Literal(row.format), row.arguments), YString::Literal(row.expected));
  // The same format held as UTF-16 units takes the other parsing road.
  EXPECT_EQ(Format(YString::FromLatin1(row.format), row.arguments), YString::Literal(row.expected));
}

// The number in the braces picks the argument, not the position: "{1}{0}" with a, b gives "ba".
// Empty braces count as number 0, and a placeholder whose argument never comes leaves no text.
INSTANTIATE_TEST_SUITE_P(Placement, FormatterRows,
                         testing::Values(FormatRow{"{0}{1}", {"a", "b"}, "ab"},
                                         FormatRow{"{1}{0}", {"a", "b"}, "ba"},
                                         FormatRow{"{2}{0}{1}", {"a", "b", "c"}, "cab"},
                                         FormatRow{"<{1}|{0}>", {"a", "b"}, "<b|a>"},
                                         FormatRow{"{}", {"a"}, "a"}, FormatRow{"{x}", {I(255)}, "FF"},
                                         FormatRow{"{0}-{1}", {"a"}, "a-"},
                                         FormatRow{"{0}", {"a", "b", "c"}, "a"},
                                         // A number used twice keeps only its later place.
                                         FormatRow{"{0}-{0}", {"a"}, "-a"},
                                         // An argument for a number that no placeholder uses is dropped.
                                         FormatRow{"{1}", {"a", "b"}, "b"},
                                         FormatRow{"{0}", {""}, ""}));

// A doubled brace yields one brace, and a single closing brace outside a placeholder disappears.
// In "{{{0}}}" the first pair gives "{", then {0} takes the argument, and the last pair gives "}".
INSTANTIATE_TEST_SUITE_P(Escapes, FormatterRows,
                         testing::Values(FormatRow{"{{0}}", {"a"}, "{0}"}, FormatRow{"a}b", {}, "ab"},
                                         FormatRow{"a}}b", {}, "a}b"}, FormatRow{"ab}", {}, "ab"},
                                         FormatRow{"{{{0}}}", {"a"}, "{a}"}, FormatRow{"", {"a"}, ""}));

// "+" marks positive values but not 0. The fill goes between sign and digits and the width does
// not count the sign, so -7 in "{0 4}" becomes a minus, three blanks and 7. A width needs its fill
// character in front: "{0:4}" does not pad. Negative hexadecimal is a sign and a magnitude, so
// -255 gives "-FF".
INSTANTIATE_TEST_SUITE_P(
    Integers, FormatterRows,
    testing::Values(FormatRow{"{0+} cents", {I(5)}, "+5 cents"}, FormatRow{"{0+} cents", {I(0)}, "0 cents"},
                    FormatRow{"{0+} cents", {I(-5)}, "-5 cents"}, FormatRow{"{0x}", {I(255)}, "FF"},
                    FormatRow{"{0x;02}{1x;02}{2x;02}", {I(10), I(255), I(0)}, "0AFF00"},
                    FormatRow{"{0x;02}{1x;02}{2x;02}{3x;02}", {I(1), I(2), I(3), I(4)}, "01020304"},
                    FormatRow{"{0:04}", {I(7)}, "0007"}, FormatRow{"{0 4}", {I(-7)}, "-   7"},
                    FormatRow{"{0:4}", {I(7)}, "7"}, FormatRow{"{0}.{1;03}", {I(1), I(5)}, "1.005"},
                    FormatRow{"{0+03}", {I(5)}, "+005"}, FormatRow{"{0.x}", {I(255)}, "FF"},
                    FormatRow{"{0}", {I(std::numeric_limits<std::int64_t>::min())}, "-9223372036854775808"},
                    FormatRow{"{0x}", {I(-255)}, "-FF"},
                    FormatRow{"{0+}", {U(0)}, "0"},
                    FormatRow{"{0+}", {U(std::numeric_limits<std::uint64_t>::max())}, "+18446744073709551615"},
                    FormatRow{"{0x08}", {U(0xBEEF)}, "0000BEEF"}));

// Without a precision, four decimals are written. Precision 0 goes through a 32-bit integer: ties
// round to even (2.5 gives 2, 3.5 gives 4), and 3e9 or NaN give -2147483648. Magnitudes below 1e-6
// count as zero in fixed notation and lose their sign, while -0.004 keeps it as "-0.00". A width
// has no effect on doubles, as "{0 8}" shows.
INSTANTIATE_TEST_SUITE_P(
    Doubles, FormatterRows,
    testing::Values(FormatRow{"{0}", {2.5}, "2.5000"}, FormatRow{"{0}", {0.5}, "0.5000"},
                    FormatRow{"{0.0}", {2.5}, "2"}, FormatRow{"{0.0}", {3.5}, "4"}, FormatRow{"{0.0}", {-2.5}, "-2"},
                    FormatRow{"{0.0}", {3e9}, "-2147483648"}, FormatRow{"{0.0}", {std::nan("")}, "-2147483648"},
                    FormatRow{"{0.2}%", {-0.0000001}, "0.00%"}, FormatRow{"{0.2}%", {-0.004}, "-0.00%"},
                    FormatRow{"{0.12}", {1e20}, "1e+20"}, FormatRow{"{0.12}", {-1e-7}, "-1e-07"},
                    FormatRow{"{0.10}", {1.0 / 3}, "0.3333333333"}, FormatRow{"{0.20}", {0.1}, "0.10000000000000000555"},
                    FormatRow{"{0+.1}%", {1e-11}, "0.0%"}, FormatRow{"{0+.1}%", {0.25}, "+0.2%"},
                    FormatRow{"{0;+.02}", {1.5}, "+1.50"}, FormatRow{"{0.6},{1.6}", {0.5, -1.25}, "0.500000,-1.250000"},
                    FormatRow{"{0.2} dB", {-6.02}, "-6.02 dB"}, FormatRow{"{0.x}", {2.5}, "2"},
                    FormatRow{"{0 8}", {2.5}, "2.5000"}));

// Formats can come from stored data: nothing in them may reach outside the slots or the buffers.
INSTANTIATE_TEST_SUITE_P(Hostile, FormatterRows,
                         testing::Values(FormatRow{"{-1}x", {"a"}, "x"}, FormatRow{"{999}x", {"a"}, "x"},
                                         FormatRow{"{32}{0}", {"a", "b"}, "a"}, FormatRow{"{1234}", {"a"}, ""},
                                         FormatRow{"{-}", {"a"}, "a"},
                                         // Read from three units: "{0099}" is number 9 with a skipped "9".
                                         FormatRow{"{0099}", {"a", "b"}, ""},
                                         FormatRow{"{0 -5}", {I(7)}, "7"}, FormatRow{"{0.-5}", {2.5}, "2"},
                                         FormatRow{"{0.999}", {1.0}, "1"}));

TEST(Formatter, ThirtyTwoSlotsAllTakeTheirArgument) {
  std::string format;
  // Highest number first, so each argument has to be placed in front of the ones already inserted.
  for (int n = 31; n >= 0; --n) format += "{" + std::to_string(n) + "}";
  YFormatter formatter = StartFormat(YString::FromLatin1(format.c_str()));
  // Arguments 32 to 39 have no placeholder left and are dropped. Number 31 stands first and
  // receives 31 % 10 = 1, which is why the result starts with "10987".
  for (int n = 0; n < 40; ++n) formatter.ArgInt(n % 10);
  EXPECT_EQ(formatter.GetResult(), YString("10987654321098765432109876543210"));
}

TEST(Formatter, WidthsAreClampedTo62) {
  // The requested 99 becomes 62: 61 blanks and the digit.
  EXPECT_EQ(StartFormat("{0 99}").ArgInt(7).GetResult(), YString::FromLatin1((std::string(61, ' ') + "7").c_str()));
  // The sign comes on top of the clamped width, so this text is 63 units long.
  EXPECT_EQ(StartFormat("{0;099}").ArgInt(-7).GetResult(),
            YString::FromLatin1(("-" + std::string(61, '0') + "7").c_str()));
  // All 64 bits set make 16 hexadecimal digits, which leaves 62 - 16 = 46 places for zeros.
  EXPECT_EQ(StartFormat("{0x;099}").ArgUInt(~0ull).GetResult(),
            YString::FromLatin1((std::string(46, '0') + std::string(16, 'F')).c_str()));
}

TEST(Formatter, UnitsBeyondAsciiPassThroughBothFormatKinds) {
  // The 8-bit byte 0xB0 must come out as U+00B0. 21.25 is an exact tie and rounds to the even
  // digit, giving 21.2.
  EXPECT_EQ(Format(YString("{0.1}\xB0"), {21.25}), Units(u"21.2\u00B0"));
  YFormatter formatter = StartFormat(Units(u"\u2192{0} {1}\u2190"));
  // A UTF-16 argument and an 8-bit one go into the same result, so the byte 0xE9 has to be widened
  // to U+00E9.
  formatter.ArgString(Units(u"\u00E9t\u00E9")).ArgString(YString("\xE9"));
  EXPECT_EQ(formatter.GetResult(), Units(u"\u2192\u00E9t\u00E9 \u00E9\u2190"));
}

TEST(Formatter, LongTextsAndTheResultItselfAsArgument) {
  const std::string literal(300, 'q');
  YFormatter formatter = StartFormat(YString::FromLatin1(("[" + literal + "{0}|{1}]").c_str()));
  formatter.ArgString(YString::FromLatin1(literal.c_str()));
  // The argument is the formatter's own text, so inserting must not disturb what it is copying
  // from. At this point the text is `first` plus "]"; placed before the closing bracket it gives
  // first, first, "]", "]".
  formatter.ArgString(formatter.GetResult());
  const std::string first = "[" + literal + literal + "|";
  EXPECT_EQ(formatter.GetResult(), YString::FromLatin1((first + first + "]" + "]").c_str()));
}

TEST(Formatter, AFormatEndingInsideAPlaceholderRaises) {
  for (const char* format : {"{0", "{", "x{0.2", "{0 ", "{0:04", "a{{}}{1+"}) {
    SCOPED_TRACE(format);
    try {
      // The exception has to come from parsing, before an argument is supplied.
      StartFormat(YString::Literal(format));
      // Reached when nothing was thrown. ADD_FAILURE records the failure without leaving the loop,
      // so the remaining formats are still tried.
      ADD_FAILURE() << "no exception";
    } catch (const YException& exception) {
      EXPECT_EQ(exception.GetMessage(), YString("Formatting string ends in an argument specification."));
      EXPECT_EQ(exception.GetCode(), kErrorGeneral);
    }
  }
}

TEST(FormatInteger, DigitsFillAndSign) {
  struct Row {
    std::int64_t value;
    std::int32_t base, width;
    char16_t fill;
    std::string expected;
  };
  // The width sets a minimum number of digits: 12345 with width 3 is not cut, and a width of 200
  // is held to 62. The smallest 64-bit value in base 2 is the longest case, a sign and 64 digits,
  // and its magnitude does not fit a signed 64-bit integer.
  const Row rows[] = {
      {-5, 10, 4, u'0', "-0005"},
      {-5, 10, 4, u' ', "-   5"},
      {255, 16, 0, u' ', "FF"},
      {5, 2, 8, u'0', "00000101"},
      {0, 10, 0, u' ', "0"},
      {12345, 10, 3, u'0', "12345"},
      {35, 8, 0, u' ', "43"},
      {std::numeric_limits<std::int64_t>::max(), 16, 0, u' ', "7FFFFFFFFFFFFFFF"},
      {std::numeric_limits<std::int64_t>::min(), 2, 0, u' ',
       "-1000000000000000000000000000000000000000000000000000000000000000"},
      {-1, 2, 62, u'0', "-" + std::string(61, '0') + "1"},
      {1, 10, 200, u'*', std::string(61, '*') + "1"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatInteger(row.value, row.base, row.width, row.fill), YString::FromLatin1(row.expected.c_str()))
        << row.value << " base " << row.base << " width " << row.width;
  }
}

// The prefix in each of its storage forms, the digits across the inline room's edge and signs.
TEST(NumberedText, IsThePrefixFollowedByTheDecimalDigits) {
  struct Row {
    YString prefix;
    std::int64_t number;
    std::string expected;
  };
  // Prefix lengths are chosen so that the results fall closely around one size: 58 + 1 = 59, 58 +
  // 2 = 60, 55 + 4 = 59 and 54 + 4 = 58 units.
  const std::string long58(58, 'k');
  const Row rows[] = {
      {YString("BankName"), 0, "BankName0"},
      {YString("AP"), 12, "AP12"},
      {YString("Band"), 9, "Band9"},
      {YString("Band"), 99, "Band99"},
      {YString("Band"), 100, "Band100"},
      {YString("Band"), 9999, "Band9999"},
      {YString("Band"), 10000, "Band10000"},
      {YString(""), -7, "-7"},
      {YString::FromLatin1("Output"), 3, "Output3"},
      {YString("\xC4x"), 5, "\xC4x5"},
      {YString::FromLatin1(long58.c_str()), 9, long58 + "9"},
      {YString::FromLatin1(long58.c_str()), 10, long58 + "10"},
      {YString::FromLatin1(long58.substr(3).c_str()), 1000, long58.substr(3) + "1000"},
      {YString::FromLatin1(long58.substr(4).c_str()), 9999, long58.substr(4) + "9999"},
      {YString::FromLatin1((long58 + long58).c_str()), 42, long58 + long58 + "42"},
      {YString("n"), std::numeric_limits<std::int64_t>::min(), "n-9223372036854775808"},
  };
  for (const Row& row : rows) {
    const YString text = NumberedText(row.prefix, row.number);
    EXPECT_EQ(Printable(text), Printable(YString::FromLatin1(row.expected.c_str()))) << row.number;
    // Builds the same text by appending a separately formatted number, so both routes must agree
    // and compare equal whatever storage each result uses.
    YString appended = row.prefix;
    appended.Append(FormatInteger(row.number, 10, 0, u' '));
    EXPECT_TRUE(text == appended) << row.number;
  }
  // Units past U+00FF in the prefix stay.
  EXPECT_EQ(Printable(NumberedText(Units(u"\u0416"), 1)), Printable(Units(u"\u04161")));
}

TEST(FormatDouble, FixedAndGeneralByPrecision) {
  struct Row {
    double value;
    std::int32_t precision;
    const char* expected;
  };
  // Precisions 1 to 9 mean decimals in fixed notation; from 10 up they mean significant digits
  // with trailing zeros dropped, so 123456.0 at 12 stays "123456". A negative precision acts as 0.
  // The zero threshold excludes 1e-6 itself: 9.9999999e-7 is written as zero, 1e-6 is not.
  const Row rows[] = {
      {0.5, 4, "0.5000"},         {2.5, 0, "2"},          {-3.5, 0, "-4"},          {0.125, 2, "0.12"},
      {-1e-7, 2, "0.00"},         {-0.0, 3, "0.000"},     {9.9999999e-7, 9, "0.000000000"},
      {1e-6, 9, "0.000001000"},   {1e20, 12, "1e+20"},    {123456.0, 12, "123456"}, {0.0001, 10, "0.0001"},
      {0.00001, 10, "1e-05"},     {2.5, -3, "2"},         {1.5, 150, "1.5"},
      {std::numeric_limits<double>::infinity(), 2, "inf"}, {-std::numeric_limits<double>::infinity(), 12, "-inf"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatDouble(row.value, row.precision), YString::Literal(row.expected)) << row.value << " precision " << row.precision;
  }
}

// The runtime's "C" locale conversions are the reference for every precision from 1 up.
TEST(FormatDouble, MatchesTheCRuntimesFixedAndGeneralConversions) {
  // Includes the smallest subnormal, the largest finite magnitude, values on both sides of the
  // 1e-6 threshold, and powers of ten around which general notation switches to an exponent.
  const double values[] = {0.0,     1.0,     -1.0,   0.1,     1.0 / 3,  -2.5,     9.5,      0.05,
                           1e-300,  5e-324,  1e308,  -1.7976931348623157e308, 123456789.123, 1e15,
                           1e16,    1e17,    -4e-6,  2e-7,    6.02214076e23};
  // The longest fixed text is the largest negative value with 9 decimals: 1 + 309 + 1 + 9 = 320
  // characters, which fits with its terminator.
  char expected[512];
  for (const double value : values) {
    // Starts at 1 because precision 0 rounds through an integer and has no snprintf counterpart
    // for huge values.
    for (std::int32_t precision = 1; precision <= YFormatter::kMaxPrecision; ++precision) {
      if (precision < 10) {
        // FormatDouble writes magnitudes below 1e-6 as plain zero here, so the reference gets 0.0
        // as well; otherwise 2e-7 with 7 decimals would expect "0.0000002".
        std::snprintf(expected, sizeof expected, "%.*f", precision, std::fabs(value) < 1e-6 ? 0.0 : value);
      } else {
        std::snprintf(expected, sizeof expected, "%.*g", precision, value);
      }
      EXPECT_EQ(FormatDouble(value, precision), YString::FromLatin1(expected)) << value << " precision " << precision;
    }
  }
}

TEST(FormatDouble, IgnoresTheHostsDecimalComma) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that the pointer refers to.
  const std::string saved = previous != nullptr ? previous : "C";
  // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  EXPECT_EQ(FormatDouble(0.5, 6), YString("0.500000"));
  EXPECT_EQ(StartFormat("{0.2} dB").ArgDouble(-1.5).GetResult(), YString("-1.50 dB"));
  // The locale belongs to the whole process, and snprintf in the reference test would otherwise
  // print commas. The checks above use EXPECT, not ASSERT, so this is reached even when they fail.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(HexDigitValue, DigitsAndLettersOfBothCases) {
  const char16_t* digits = u"0123456789ABCDEF";
  for (std::int32_t value = 0; value < 16; ++value) {
    EXPECT_EQ(HexDigitValue(digits[value]), value);
    if (value >= 10) {
      // ASCII lower case lies 32 above upper case: 'A' is 65, 'a' is 97.
      EXPECT_EQ(HexDigitValue(static_cast<char16_t>(digits[value] + 32)), value);
    }
  }
  // The units directly before and after the three accepted ranges, then a blank, the terminator
  // and two digits from outside ASCII that must not be taken for 0.
  for (char16_t unit : {u'/', u':', u'@', u'G', u'`', u'g', u' ', u'\0', u'\uFF10', u'\u0660'}) {
    try {
      HexDigitValue(unit);
      ADD_FAILURE() << "no exception for unit " << static_cast<int>(unit);
    } catch (const YException& exception) {
      EXPECT_EQ(exception.GetMessage(), YString("Invalid character to be converted to a number."));
      EXPECT_EQ(exception.GetCode(), kErrorGeneral);
    }
  }
}

}  // namespace
