#pragma once

#include "foundation/expressions/YExpressionNode.h"
#include "foundation/text/YString.h"

class YExpressionVariables;

// Compiles a user expression against a table of variables, after removing every unit from 0 to
// 32 (blanks, tabs, line breaks). Raises YException (code 0) "Expression '{0}' terminated before
// ending." when the text goes on after a complete expression (an unmatched ')' included), {0} being
// the text without white space; the parser's own errors pass through. The result is evaluated with
// the same table, which must keep every variable it had at compile time.
YExpressionNodePointer CompileExpression(const YString& text, const YExpressionVariables& variables);
