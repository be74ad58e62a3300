/*
 * Checks the expression parser and the node tree it returns, mostly through tables of texts with
 * the number or the error message each must give. Variables carries the names the parser looks up
 * and the pointers the tree reads. Its Evaluate parses from position 0, checks that the text was
 * used up, then evaluates. Table rows run twice, from 8-bit text and from a UTF-16 copy. The
 * single tests call the parser directly where the position, the bindings or the tree's lifetime
 * matter. The random test shares SharedRandomState with the code it tests, so it seeds that state
 * itself before drawing.
 */
#include "foundation/expressions/ParseExpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "foundation/math/SharedRandomState.h"
#include "foundation/system/YException.h"
#include "foundation/text/YStringList.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace {

// Two variables, x = 3 and y = -2, for every row.
class Variables {
 public:
  // The order of the names fixes the slot of each variable: x is slot 0 and y is slot 1, the same
  // order as in bindings. Swapping one list without the other would exchange the two values.
  Variables() {
    names.Add(YString("x"));
    names.Add(YString("y"));
  }
  // An exception leaves this method before the position check, which is what the error rows rely
  // on.
  double Evaluate(const YString& text) {
    std::int32_t position = 0;
    const YExpressionNodePointer root = ParseExpression(text, names, position);
    // The parser moves the position past what it consumed. For "1+2)" it ends at 4, the full
    // length, because the closing parenthesis is consumed too. A mismatch is reported, yet the
    // evaluation still runs.
    EXPECT_EQ(position, text.GetLength()) << Printable(text);
    return root->Evaluate(bindings);
  }
  YStringList names;
  double x = 3.0;
  double y = -2.0;
  // These are addresses of this object's own members, so a change to x or y shows at the next
  // evaluation. A copy of the object would still point at the x and y of the original.
  const double* bindings[2] = {&x, &y};
};

// The row keeps only the pointer, so the text has to outlive it, as a string literal does.
struct ValueRow {
  const char* text;
  double expected;
  double tolerance = 0.0;  // 0: equal to within 4 units in the last place
};

// GoogleTest finds this overload by the row's type and uses it to name the row in messages instead
// of dumping its bytes.
void PrintTo(const ValueRow& row, std::ostream* out) { *out << '\'' << row.text << "' -> " << row.expected; }

// Five suites below instantiate this one fixture, so a change to its test body changes how their
// rows are compared.
class ExpressionValues : public testing::TestWithParam<ValueRow> {};

TEST_P(ExpressionValues, EvaluateToTheExpectedValue) {
  const ValueRow& row = GetParam();
  Variables variables;
  // The borrowed 8-bit text and its UTF-16 copy take the same road.
  for (const YString& text : {YString::Literal(row.text), YString::FromLatin1(row.text)}) {
    const double value = variables.Evaluate(text);
    // Zero and infinity come first and are compared exactly, whatever the tolerance says. Within 4
    // units in the last place, the largest finite double would pass for infinity and a tiny
    // denormal for zero. Since -0.0 == 0.0, either sign of zero passes here.
    if (std::isinf(row.expected) || row.expected == 0.0) {
      EXPECT_EQ(value, row.expected);
    } else if (row.tolerance > 0.0) {
      // The tolerance is an absolute difference, not a share of the expected value.
      EXPECT_NEAR(value, row.expected, row.tolerance);
    } else {
      EXPECT_DOUBLE_EQ(value, row.expected);
    }
  }
}

// Rows are chosen so that another grouping gives another number. "2^3^2" is (2^3)^2 = 64, not 2^9
// = 512, and "-2^2" is (-2)^2 = 4. "2*5%3" is 2*(5%3) = 4, so % binds tighter than *, while
// "2%3^2" is (2%3)^2 = 4, so % and ^ go left to right on one level. "1||0&&0" is (1||0)&&0 = 0:
// the logical operators share a level too. "3>2>1" compares 1>1 and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Precedence, ExpressionValues,
    testing::Values(ValueRow{"1+2*3", 7}, ValueRow{"(1+2)*3", 9}, ValueRow{"2^3^2", 64}, ValueRow{"-2^2", 4},
                    ValueRow{"2*-3", -6}, ValueRow{"2*-2^2", 8}, ValueRow{"1-2^2", -3}, ValueRow{"2^-2", 0.25},
                    ValueRow{"10%3", 1}, ValueRow{"8/4/2", 1}, ValueRow{"8-4-2", 2}, ValueRow{"2*5%3", 4},
                    ValueRow{"2^3%5", 3}, ValueRow{"2%3^2", 4}, ValueRow{"8/2*4", 16}, ValueRow{"2+3*4-5", 9},
                    ValueRow{"1+2==3", 1}, ValueRow{"1<2==1", 1}, ValueRow{"3>2>1", 0}, ValueRow{"1||0&&0", 0},
                    ValueRow{"1^^1^^1", 1}, ValueRow{"0&&0||1", 1}, ValueRow{"1==1&&2>1", 1}, ValueRow{"!1+1", 1},
                    ValueRow{"!0*5", 5}, ValueRow{"-abs(-2)", -2}, ValueRow{"floor(2.5)^2", 4}, ValueRow{"2*max(1,3)+1", 7},
                    ValueRow{"--1", 1}, ValueRow{"1--2", 3}, ValueRow{"-x", -3}, ValueRow{"x-1", 2},
                    ValueRow{"(((1)))", 1}, ValueRow{"max(1+1,(2*2))", 4}, ValueRow{"max(min(1,2),limit(5,0,3))", 3}));

// A conditional binds loosest and nests to the right: "0?1:2?3:4" is 0?1:(2?3:4) = 3, and
// "0?2:3+4" takes 3+4 as its last branch. In "1+1?5:6" the sum is the condition; read as 1+(1?5:6)
// it would give 6. A condition of 1e-11 counts as false.
INSTANTIATE_TEST_SUITE_P(
    Conditional, ExpressionValues,
    testing::Values(ValueRow{"2>1?10:20", 10}, ValueRow{"2<1?10:20", 20}, ValueRow{"0?1:2?3:4", 3},
                    ValueRow{"1?0:2?3:4", 4}, ValueRow{"1?2:3+4", 2}, ValueRow{"0?2:3+4", 7}, ValueRow{"1+1?5:6", 5},
                    ValueRow{"0.00000000001?5:6", 6}, ValueRow{"x>2&&y<0?1:0", 1}));

// Comparisons and truth tests allow for a small difference: 1e-11 away from 1 still equals 1, 1e-9
// does not. The division rows show the tolerance itself, since 7/0 = 7/1e-10 = 7e10. The remainder
// takes the sign of the dividend, so -7%3 is -1. A negative divisor of % is replaced by the
// positive tolerance, so 5%-3 has the same result as 5%0.
INSTANTIATE_TEST_SUITE_P(
    Tolerances, ExpressionValues,
    testing::Values(ValueRow{"1>0.99999999999", 0}, ValueRow{"1>0.9999999", 1}, ValueRow{"1==1.00000000001", 1},
                    ValueRow{"1==1.000000001", 0}, ValueRow{"1!=1.00000000001", 0}, ValueRow{"1!=1.001", 1},
                    ValueRow{"1<1.00000000001", 0}, ValueRow{"1<1.001", 1}, ValueRow{"1<=0.99999999999", 1},
                    ValueRow{"1<=0.999", 0}, ValueRow{"1>=1.00000000001", 1}, ValueRow{"1>=1.001", 0},
                    ValueRow{"0.5&&2", 1}, ValueRow{"0&&1", 0}, ValueRow{"0.00000000001&&1", 0}, ValueRow{"0||0", 0},
                    ValueRow{"0||0.5", 1}, ValueRow{"1^^1", 0}, ValueRow{"1^^0", 1}, ValueRow{"!0", 1},
                    ValueRow{"!0.00000000001", 1}, ValueRow{"!2", 0},
                    // Divisors below the tolerance become it, keeping their side; -0 counts as positive.
                    ValueRow{"7/0", 7e10}, ValueRow{"-7/0", -7e10}, ValueRow{"7/-0", 7e10}, ValueRow{"7/-1e-12", -7e10},
                    ValueRow{"7/1e-11", 7e10}, ValueRow{"7/2", 3.5}, ValueRow{"7%2.5", 2}, ValueRow{"-7%3", -1},
                    ValueRow{"5%0", std::fmod(5.0, 1e-10)}, ValueRow{"5%-3", std::fmod(5.0, 1e-10)}));

// Scaling functions clamp to their range: to01(20,0,10) would be 2 and gives 1. tom11(7.5,0,10) is
// 2 * 0.75 - 1 = 0.5. Logarithms raise their argument to at least 1e-10, hence log10(-1) = -10 and
// todb(0) = 20 * -10 = -200. Halves round upwards, so round(-2.5) is -2. f01 is logarithmic from
// 20 to 20000, with 0.5 at their geometric mean, sqrt(20 * 20000) = 632.4555.
INSTANTIATE_TEST_SUITE_P(
    Functions, ExpressionValues,
    testing::Values(
        ValueRow{"max(1,2)", 2}, ValueRow{"MAX(1,2)", 2}, ValueRow{"max(2,1)", 2}, ValueRow{"min(1,2)", 1},
        ValueRow{"Min(2,1)", 1}, ValueRow{"limit(5,0,3)", 3}, ValueRow{"limit(-1,0,3)", 0}, ValueRow{"limit(2,0,3)", 2},
        ValueRow{"to01(5,0,10)", 0.5}, ValueRow{"to01(20,0,10)", 1}, ValueRow{"to01(-5,0,10)", 0},
        ValueRow{"from01(0.5,10,20)", 15}, ValueRow{"from01(2,10,20)", 20}, ValueRow{"from01(-1,10,20)", 10},
        ValueRow{"tom11(7.5,0,10)", 0.5}, ValueRow{"tom11(20,0,10)", 1}, ValueRow{"tom11(-5,0,10)", -1},
        ValueRow{"fromm11(0,10,20)", 15}, ValueRow{"fromm11(3,10,20)", 20}, ValueRow{"fromm11(-3,10,20)", 10},
        ValueRow{"sqrt(16)", 4}, ValueRow{"sqrt(-4)", 0}, ValueRow{"sqr(-3)", 9}, ValueRow{"abs(-2.5)", 2.5},
        ValueRow{"exp(1)", std::exp(1.0)}, ValueRow{"sin(1)", std::sin(1.0)}, ValueRow{"cos(1)", std::cos(1.0)},
        ValueRow{"tan(1)", std::tan(1.0)}, ValueRow{"sinh(1)", std::sinh(1.0)}, ValueRow{"cosh(1)", std::cosh(1.0)},
        ValueRow{"tanh(1)", std::tanh(1.0)}, ValueRow{"inv(4)", 0.25}, ValueRow{"inv(0)", HUGE_VAL},
        ValueRow{"asin(0.5)", std::asin(0.5)}, ValueRow{"acos(0.5)", std::acos(0.5)}, ValueRow{"atan(1)", std::atan(1.0)},
        ValueRow{"ln(e)", 1}, ValueRow{"ln(0)", std::log(1e-10)}, ValueRow{"log10(1000)", 3}, ValueRow{"log10(-1)", -10},
        ValueRow{"log(8,2)", 3}, ValueRow{"log(8,1)", HUGE_VAL}, ValueRow{"log(0,10)", -10}, ValueRow{"sgn(-3)", -1},
        ValueRow{"sgn(0)", 0}, ValueRow{"sgn(2)", 1}, ValueRow{"floor(-1.5)", -2}, ValueRow{"ceil(-1.5)", -1},
        ValueRow{"round(2.5)", 3}, ValueRow{"round(-2.5)", -2}, ValueRow{"round(1.4)", 1}, ValueRow{"f01(20)", 0, 1e-12},
        ValueRow{"f01(20000)", 1}, ValueRow{"f01(2000000)", 1}, ValueRow{"f01(0)", 0}, ValueRow{"f01(632.4555320336759)", 0.5, 1e-12},
        ValueRow{"ffrom01(0.5)", 632.4555320336759, 1e-9}, ValueRow{"ffrom01(0)", 20, 1e-12}, ValueRow{"ffrom01(2)", 20000, 1e-9},
        ValueRow{"ffrom01(-1)", 20, 1e-12}, ValueRow{"todb(0)", -200, 1e-9}, ValueRow{"todb(10)", 20},
        ValueRow{"todb(0.5)", -6.020599913279624}, ValueRow{"fromdb(-6)", 0.5011872336272722},
        ValueRow{"fromdb(20)", 10}, ValueRow{"fromdb(todb(0.3))", 0.3}));

// An exponent counts only with a sign: "1e+3" is 1000, and "1e+" without digits stays 1. "1.2.3"
// gives 1.2, yet the rest of the number is consumed, or the position check would fail. Names are
// read whole, so "xy" is one unknown name and not x followed by y.
INSTANTIATE_TEST_SUITE_P(
    Operands, ExpressionValues,
    testing::Values(ValueRow{"pi", 3.141592653589793}, ValueRow{"Pi", 3.141592653589793}, ValueRow{"e", 2.718281828459045},
                    ValueRow{"E", 2.718281828459045}, ValueRow{"ln2", 0.6931471805599453},
                    ValueRow{"SQRT2", 1.4142135623730951}, ValueRow{"2*pi", 6.283185307179586},
                    ValueRow{"e+1", 3.718281828459045},
                    ValueRow{"1.5e+3", 1500}, ValueRow{"1e+3", 1000}, ValueRow{"2E-2", 0.02}, ValueRow{"1e+", 1},
                    ValueRow{"1.2.3", 1.2}, ValueRow{"0.25", 0.25}, ValueRow{"007", 7},
                    // Unknown names and symbols read as 0; variables ignore case.
                    ValueRow{"foo+1", 1}, ValueRow{"x*2", 6}, ValueRow{"X*2", 6}, ValueRow{"y", -2}, ValueRow{"x+y", 1},
                    ValueRow{"xy", 0}, ValueRow{"x2", 0}, ValueRow{"#", 0},
                    // A missing ')' is accepted, and a ')' ends the parse.
                    ValueRow{"(1+2", 3}, ValueRow{"1+2)", 3}, ValueRow{"max(1,2", 2}));

TEST(ParseExpression, NegatingZeroGivesNegativeZero) {
  Variables variables;
  // Only the sign bit tells the two zeros apart, as they compare equal. Negation must flip the
  // sign; computing 0 - value would give +0 here.
  EXPECT_TRUE(std::signbit(variables.Evaluate(YString("-0"))));
  EXPECT_FALSE(std::signbit(variables.Evaluate(YString("0"))));
}

// The tree keeps pointers to look up, not values. One tree gives 3*2-2 = 4 and, after the change,
// 10*2+0.5 = 20.5.
TEST(ParseExpression, ReadsVariablesAnewAtEveryEvaluation) {
  Variables variables;
  std::int32_t position = 0;
  // The text is a temporary that is gone after this statement, so the nodes must not refer to it
  // when they are evaluated later.
  const YExpressionNodePointer root = ParseExpression(YString("x*2+y"), variables.names, position);
  EXPECT_EQ(root->Evaluate(variables.bindings), 4.0);
  variables.x = 10.0;
  variables.y = 0.5;
  EXPECT_EQ(root->Evaluate(variables.bindings), 20.5);
}

// Names are compared without regard to case, so "P1" already matches "p1" in slot 0 and the exact
// spelling in slot 1 is not reached.
TEST(ParseExpression, FindsTheFirstOfTwoVariablesDifferingInCase) {
  YStringList names;
  names.Add(YString("p1"));
  names.Add(YString("P1"));
  const double first = 1.0;
  const double second = 2.0;
  const double* bindings[2] = {&first, &second};
  std::int32_t position = 0;
  EXPECT_EQ(ParseExpression(YString("P1"), names, position)->Evaluate(bindings), 1.0);
}

TEST(ParseExpression, StartsAndStopsWhereTheCallerSays) {
  Variables variables;
  // Starting at 2 skips "1+", so just "2*3" is read and the position ends at 5, the length of the
  // text.
  std::int32_t position = 2;
  EXPECT_EQ(ParseExpression(YString("1+2*3"), variables.names, position)->Evaluate(variables.bindings), 6.0);
  EXPECT_EQ(position, 5);
  // A ')' ends the parse and is consumed; the caller sees what is left.
  position = 0;
  EXPECT_EQ(ParseExpression(YString("1+2)+3"), variables.names, position)->Evaluate(variables.bindings), 3.0);
  EXPECT_EQ(position, 4);
  position = 0;
  // A comma ends the parse like a ')' and is consumed as well, which leaves the position on the 5.
  EXPECT_EQ(ParseExpression(YString("4,5"), variables.names, position)->Evaluate(variables.bindings), 4.0);
  EXPECT_EQ(position, 2);
}

// Results depend on the order of the draws: the right operand takes the first number of the
// sequence and the left one the second. Evaluating left first would flip the sign of the
// difference.
TEST(ParseExpression, RandDrawsFromTheSharedStateRightHandFirst) {
  Variables variables;
  SharedRandomState = 2024;
  const double right = NextSharedRandomUnit();
  const double left = NextSharedRandomUnit();
  const std::uint64_t after = SharedRandomState.load();
  SharedRandomState = 2024;
  EXPECT_EQ(variables.Evaluate(YString("rand(1)-rand(1)")), left - right);
  // Equal states show that the expression made exactly as many draws as the two calls above.
  EXPECT_EQ(SharedRandomState.load(), after);
  // Both sides of "&&" and both branches of a conditional are evaluated.
  SharedRandomState = 2024;
  EXPECT_EQ(variables.Evaluate(YString("0&&rand(1)")), 0.0);
  EXPECT_EQ(variables.Evaluate(YString("1?1:rand(1)")), 1.0);
  SharedRandomState = 2024;
  NextSharedRandom();
  NextSharedRandom();
  EXPECT_EQ(SharedRandomState.load(), after);
  // A fixed seed makes the hundred draws the same on each run. The upper end, 10, must not be
  // reached.
  SharedRandomState = 7;
  for (int i = 0; i < 100; ++i) {
    const double value = variables.Evaluate(YString("rand(10)"));
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 10.0);
  }
}

// Unlike ValueRow, this one owns its strings, because some rows are built by Repeat, whose result
// is a temporary.
struct ErrorRow {
  std::string text;
  std::string message;
};

// Long rows print only their start.
void PrintTo(const ErrorRow& row, std::ostream* out) {
  *out << '\'' << row.text.substr(0, 20) << "' -> " << row.message.substr(0, 60);
}

class ExpressionErrors : public testing::TestWithParam<ErrorRow> {};

TEST_P(ExpressionErrors, RaiseTheMessage) {
  const ErrorRow& row = GetParam();
  Variables variables;
  // Both texts are made from the row's own buffer, which lives as long as the test runs.
  for (const YString& text : {YString::Literal(row.text.c_str()), YString::FromLatin1(row.text.c_str())}) {
    ExpectYException([&] { variables.Evaluate(text); }, row.message);
  }
}

// A count of zero gives an empty string.
std::string Repeat(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

// Messages quote the whole text, not just the failing part, as in "1+cos". A missing second
// argument, as in "max(1)", counts as an empty expression. There is no unary plus, so "+5" lacks
// an operand, and a blank before '(' breaks a function call. The last rows go one level past the
// limit of 256; the one with 10000 parentheses must stop at that limit instead of exhausting the
// stack.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExpressionErrors,
    testing::Values(ErrorRow{"1e3", "Invalid floating point number."}, ErrorRow{"1e", "Invalid floating point number."},
                    ErrorRow{"2*3E", "Invalid floating point number."}, ErrorRow{"1ex", "Invalid floating point number."},
                    ErrorRow{"max (1,2)", "Invalid function in 'max (1,2)'."}, ErrorRow{"sin", "Invalid function in 'sin'."},
                    ErrorRow{"1+cos", "Invalid function in '1+cos'."}, ErrorRow{"sin+1", "Invalid function in 'sin+1'."},
                    ErrorRow{"", "Expression '' is empty."}, ErrorRow{"()", "Expression '()' is empty."},
                    ErrorRow{"max(1)", "Expression 'max(1)' is empty."}, ErrorRow{"1+()", "Expression '1+()' is empty."},
                    ErrorRow{"2pi", "Expression '2pi' could not be completely parsed."},
                    ErrorRow{".5", "Expression '.5' could not be completely parsed."},
                    ErrorRow{"1?2", "Expression '1?2' could not be completely parsed."},
                    ErrorRow{"x y", "Expression 'x y' could not be completely parsed."},
                    ErrorRow{"+5", "Not enough arguments for '+' in '+5'."}, ErrorRow{"-", "Not enough arguments for '-' in '-'."},
                    ErrorRow{"1*", "Not enough arguments for '*' in '1*'."},
                    ErrorRow{"1:2?3", "Not enough arguments for ':' in '1:2?3'."},
                    ErrorRow{"1&&", "Not enough arguments for '&&' in '1&&'."},
                    // Parentheses, function arguments and operator chains nest at most 256 levels.
                    ErrorRow{Repeat("(", 257) + "1", "Expression '" + Repeat("(", 257) + "1' is too deeply nested."},
                    ErrorRow{Repeat("sin(", 257) + "1", "Expression '" + Repeat("sin(", 257) + "1' is too deeply nested."},
                    ErrorRow{Repeat("!", 257) + "1", "Expression '" + Repeat("!", 257) + "1' is too deeply nested."},
                    ErrorRow{"1" + Repeat("+1", 257), "Expression '1" + Repeat("+1", 257) + "' is too deeply nested."},
                    ErrorRow{Repeat("(", 10000), "Expression '" + Repeat("(", 10000) + "' is too deeply nested."}));

// The counterpart of the rows above: exactly 256 levels still parse. The unclosed parentheses are
// accepted, an even number of '!' turns 1 back into 1, and 1 plus 256 ones is 257. The last text
// mixes 255 calls with a minus sign.
TEST(ParseExpression, NestsUpTo256Levels) {
  Variables variables;
  EXPECT_EQ(variables.Evaluate(YString::FromLatin1((Repeat("(", 256) + "1").c_str())), 1.0);
  EXPECT_EQ(variables.Evaluate(YString::FromLatin1((Repeat("!", 256) + "1").c_str())), 1.0);
  EXPECT_EQ(variables.Evaluate(YString::FromLatin1(("1" + Repeat("+1", 256)).c_str())), 257.0);
  EXPECT_EQ(variables.Evaluate(YString::FromLatin1((Repeat("abs(", 255) + "-1").c_str())), 1.0);
}

// A negative start acts as 0: the position ends at 1, the length of the text, not at -4.
TEST(ParseExpression, ReadsNothingBeforeANegativeStart) {
  Variables variables;
  std::int32_t position = -5;
  EXPECT_EQ(ParseExpression(YString("4"), variables.names, position)->Evaluate(variables.bindings), 4.0);
  EXPECT_EQ(position, 1);
}

}  // namespace
