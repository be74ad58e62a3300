#pragma once

#include <cstdint>

#include "foundation/expressions/YExpressionNode.h"
#include "foundation/text/YString.h"

class YStringList;

// Expressions are typed by users (parameter links, graph formulas) and stored with presets, so
// neither a parenthesis nor an operator chain may nest deeper than this.
constexpr std::int32_t kMaxExpressionNesting = 256;

// Parses one expression of text from index position, which moves to just after the last unit
// consumed (a closing ')' or ',' included). A name is looked up among the function names, then
// among the variables (whole names, case and accents ignored: its index in the list is the entry
// of the bindings it reads), and an unknown name reads as 0. Callers remove white space first.
//
// The language: numbers (1.5, 1.5e+3: the exponent needs its sign); the constants pi, e, ln2
// and sqrt2; prefix "-" and "!", binding tightest; then "^" and "%", "*" and "/", "+" and "-",
// the comparisons, then "&&", "||" and "^^"; a ? b : c loosest; all grouping from the left; and
// the named functions of ExpressionOperators, whose arguments follow in parentheses.
//
// Raises YException (code 0), with {0} the whole text: "Invalid floating point number.",
// "Invalid function in '{0}'.", "Not enough arguments for '{0}' in '{1}'." ({0} the operator),
// "Expression '{0}' is empty.", "Expression '{0}' could not be completely parsed." and
// "Expression '{0}' is too deeply nested.". Nothing is left allocated when it raises.
YExpressionNodePointer ParseExpression(const YString& text, const YStringList& variables, std::int32_t& position);
