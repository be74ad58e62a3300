/*
 * Defines the operator table that both halves of the expression code work from. The parser
 * searches the rows from the top and takes the first usable one whose name matches; the operator
 * nodes then keep a reference to that row and call its routine at each evaluation. The routines
 * are plain function pointers without state of their own, except that "rand" draws from the shared
 * random state. Truth values are ordinary doubles, 1 or 0, so the result of a comparison can go
 * straight into arithmetic.
 */
#include "foundation/expressions/ExpressionOperators.h"

#include <cmath>

#include "foundation/math/Decibels.h"
#include "foundation/math/SharedRandomState.h"

namespace {

constexpr double kTolerance = kExpressionTolerance;

// The sign does not matter: -3 is true, 1e-11 is false. NaN fails the comparison and so counts as
// false.
bool IsTrue(double x) { return std::fabs(x) >= kTolerance; }
double Truth(bool condition) { return condition ? 1.0 : 0.0; }
// NaN fails the comparison here and in AtLeast and comes through unchanged, so a clamp built from
// the two passes NaN on.
double AtMost(double x, double limit) { return x > limit ? limit : x; }
double AtLeast(double x, double limit) { return x < limit ? limit : x; }
// Logarithms never see arguments below the tolerance (so zero gives -200 dB, not -inf).
double SafeLn(double x) { return std::log(AtLeast(x, kTolerance)); }

// The range may run downwards: x = 2 with lo = 10 and hi = 0 gives -8 / -10 = 0.8. Results outside
// 0..1 are cut, so 12 in 0..10 gives 1.
double To01(double x, double lo, double hi) { return AtLeast(AtMost((x - lo) / (hi - lo), 1.0), 0.0); }
// Cuts at hi first and at lo last, so lo must not exceed hi: with a reversed range each finite x
// ends up at lo.
double From01(double x, double lo, double hi) { return AtLeast(AtMost(lo + x * (hi - lo), hi), lo); }

// ln(20) and ln(20000): the audio range that "f01" and "ffrom01" map to and from 0..1.
constexpr double kLn20 = 2.995732273553991;
// Equals kLn20 + ln(1000), which is why "ffrom01" reaches exactly this bound at x = 1.
constexpr double kLn20000 = 9.903487552536127;

// The builders fill the row by position, in the order the struct declares its fields. Routines of
// the other arities stay null, and the nodes call theirs without a test, so the arity must match
// the routine that is set.
constexpr ExpressionOperator Unary(const char* name, std::int32_t precedence, bool isFunction, double (*routine)(double)) {
  return {1, precedence, isFunction, name, routine, nullptr, nullptr};
}
constexpr ExpressionOperator Binary(const char* name, std::int32_t precedence, bool isFunction,
                                    double (*routine)(double, double)) {
  return {2, precedence, isFunction, name, nullptr, routine, nullptr};
}
constexpr ExpressionOperator Ternary(const char* name, std::int32_t precedence, bool isFunction,
                                     double (*routine)(double, double, double)) {
  return {3, precedence, isFunction, name, nullptr, nullptr, routine};
}
// Precedence 10 is below that of the infix operators, so a function takes its arguments before an
// infix operator after it is applied: max(1,2)^2 gives 4.
constexpr ExpressionOperator Function1(const char* name, double (*routine)(double)) { return Unary(name, 10, true, routine); }

}  // namespace

// clang-format off
const ExpressionOperator ExpressionOperators[kExpressionOperatorCount] = {
    Unary("-", 0, false, [](double x) { return -x; }),
    Unary("!", 0, false, [](double x) { return Truth(!IsTrue(x)); }),
    Binary("+", 40, false, [](double a, double b) { return a + b; }),
    Binary("-", 40, false, [](double a, double b) { return a - b; }),
    Binary("*", 30, false, [](double a, double b) { return a * b; }),
    // A divisor near zero keeps its side (a negative zero counts as positive).
    Binary("/", 30, false, [](double a, double b) {
      // The quotient stays finite for ordinary dividends: 3 / 0 gives 3e10, and 3 / -1e-12 gives
      // -3e10.
      return a / (std::fabs(b) < kTolerance ? (b < 0.0 ? -kTolerance : kTolerance) : b);
    }),
    Binary("^", 20, false, [](double a, double b) { return std::pow(a, b); }),
    Binary("%", 20, false, [](double a, double b) { return std::fmod(a, AtLeast(b, kTolerance)); }),
    Binary("max", 10, true, [](double a, double b) { return a > b ? a : b; }),
    Binary("min", 10, true, [](double a, double b) { return a < b ? a : b; }),
    Ternary("limit", 10, true, [](double x, double lo, double hi) {
      // The upper bound is applied first and the lower one last, so lo wins when the bounds cross:
      // limit(5, 8, 2) goes to 2, then to 8.
      const double m = hi < x ? hi : x;
      return m > lo ? m : lo;
    }),
    Ternary("to01", 10, true, To01),
    Ternary("from01", 10, true, From01),
    Ternary("tom11", 10, true, [](double x, double lo, double hi) { return 2.0 * To01(x, lo, hi) - 1.0; }),
    Ternary("fromm11", 10, true, [](double x, double lo, double hi) { return From01(0.5 * x + 0.5, lo, hi); }),
    Function1("sqrt", [](double x) { return std::sqrt(AtLeast(x, 0.0)); }),
    Function1("sqr", [](double x) { return x * x; }),
    Function1("abs", [](double x) { return std::fabs(x); }),
    Function1("exp", [](double x) { return std::exp(x); }),
    Function1("sin", [](double x) { return std::sin(x); }),
    Function1("cos", [](double x) { return std::cos(x); }),
    Function1("tan", [](double x) { return std::tan(x); }),
    Function1("sinh", [](double x) { return std::sinh(x); }),
    Function1("cosh", [](double x) { return std::cosh(x); }),
    Function1("tanh", [](double x) { return std::tanh(x); }),
    Function1("inv", [](double x) { return 1.0 / x; }),
    Function1("asin", [](double x) { return std::asin(x); }),
    Function1("acos", [](double x) { return std::acos(x); }),
    Function1("atan", [](double x) { return std::atan(x); }),
    Function1("ln", SafeLn),
    Function1("log10", [](double x) { return std::log10(AtLeast(x, kTolerance)); }),
    Binary("log", 10, true, [](double x, double base) { return SafeLn(x) / SafeLn(base); }),
    Function1("sgn", [](double x) { return x == 0.0 ? 0.0 : x < 0.0 ? -1.0 : 1.0; }),
    Function1("floor", [](double x) { return std::floor(x); }),
    Function1("ceil", [](double x) { return std::ceil(x); }),
    Function1("round", [](double x) { return std::floor(x + 0.5); }),
    Function1("rand", [](double x) { return x * NextSharedRandomUnit(); }),
    // log base 1000 of x / 20: 20 Hz gives 0, 20 kHz gives 1.
    Function1("f01", [](double x) { return AtLeast(AtMost(SafeLn(x) * 0.14476482730108395 - 0.4336766652213271, 1.0), 0.0); }),
    // 20 * 1000^x, kept within 20 Hz to 20 kHz.
    Function1("ffrom01", [](double x) { return std::exp(AtLeast(AtMost(x * 6.907755278982137 + kLn20, kLn20000), kLn20)); }),
    // 20 log10 x, at least -200 dB.
    Function1("todb", [](double x) { return SafeLn(x) * kDecibelsPerNeper; }),
    Function1("fromdb", [](double x) { return std::exp(x * kNepersPerDecibel); }),
    Binary("==", 50, false, [](double a, double b) { return Truth(std::fabs(a - b) < kTolerance); }),
    Binary("!=", 50, false, [](double a, double b) { return Truth(std::fabs(a - b) >= kTolerance); }),
    Binary("<", 50, false, [](double a, double b) { return Truth(a < b - kTolerance); }),
    Binary("<=", 50, false, [](double a, double b) { return Truth(a <= b + kTolerance); }),
    Binary(">", 50, false, [](double a, double b) { return Truth(b < a - kTolerance); }),
    Binary(">=", 50, false, [](double a, double b) { return Truth(b <= a + kTolerance); }),
    Binary("&&", 60, false, [](double a, double b) { return Truth(IsTrue(a) && IsTrue(b)); }),
    Binary("||", 60, false, [](double a, double b) { return Truth(IsTrue(a) || IsTrue(b)); }),
    Binary("^^", 60, false, [](double a, double b) { return Truth(IsTrue(a) != IsTrue(b)); }),
    {0, 100, false, "?", nullptr, nullptr, nullptr},
    Ternary(":", 100, false, [](double condition, double then, double otherwise) {
      // Both branches arrive already evaluated, so this only selects one.
      return IsTrue(condition) ? then : otherwise;
    }),
};
// clang-format on
