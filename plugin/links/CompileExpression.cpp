#include "plugin/links/CompileExpression.h"

#include <cstdint>

#include "foundation/expressions/ParseExpression.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "plugin/links/YExpressionVariables.h"

namespace {

// The parser ends a level at a ')' or ',' and consumes it; at the outermost level that unit
// closes nothing, so the text did not end where the expression did.
bool EndsOutsideBrackets(const YString& text, std::int32_t consumed) {
  if (consumed <= 0) return false;
  const char16_t last = text[consumed - 1];
  if (last != u')' && last != u',') return false;
  std::int32_t depth = 0;
  for (std::int32_t i = 0; i < consumed - 1; ++i) {
    if (text[i] == u'(') ++depth;
    if (text[i] == u')') --depth;
  }
  return depth <= 0;
}

}  // namespace

YExpressionNodePointer CompileExpression(const YString& text, const YExpressionVariables& variables) {
  YString compact(text);
  compact.RemoveWhitespace();
  std::int32_t position = 0;
  YExpressionNodePointer expression = ParseExpression(compact, variables.GetNames(), position);
  if (position < compact.GetLength() || EndsOutsideBrackets(compact, position))
    throw YException(StartFormat("Expression '{0}' terminated before ending.").ArgString(compact));
  return expression;
}
