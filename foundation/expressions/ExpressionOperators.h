#pragma once

#include <cstdint>

// One row of the expression language's operator table: the prefix and infix operators, the
// conditional and the named functions. A smaller precedence binds tighter; rows of equal
// precedence group from the left. Only the routine of the row's arity is set.
struct ExpressionOperator {
  std::int32_t arity;
  std::int32_t precedence;
  bool isFunction;  // must be followed by a parenthesised argument list
  const char* name;  // matched ignoring case
  double (*unary)(double);
  double (*binary)(double, double);
  double (*ternary)(double, double, double);
};

// Every comparison and truth test allows this much, so values computed in floating point compare
// as a user expects; divisors and logarithm arguments are kept at least this far from zero.
constexpr double kExpressionTolerance = 1e-10;

constexpr std::int32_t kExpressionOperatorCount = 52;

// The rows in the order they are searched: "-" and "!" (prefix), the arithmetic operators, the
// functions, the comparisons, the logical operators, "?" (ends a condition, makes no node) and
// ":" (the conditional itself, taking the condition, the first branch and everything after).
extern const ExpressionOperator ExpressionOperators[kExpressionOperatorCount];
