#pragma once

#include <cstdint>
#include <vector>

#include "foundation/expressions/YExpressionNode.h"
#include "foundation/text/YString.h"
#include "plugin/links/YExpressionVariables.h"

class YMultiParameter;

// The user format of a multiparameter shown in its "Expression" mode, and the user expression
// that reads a typed number back. A format is text with placeholders "{expression;suffix}": the
// expression reads "x" (the value, 0 to 1) and "SR" (the sample rate); the suffix is a precision
// (0 to 10 decimals, 2 when absent) or one of the text types "percents", "volume", "panorama",
// "time", "phase", "frequency", "note", "cents", "noteandcents". Braces do not nest.
//
// Both texts come from stored settings: they are compiled only when they change (case ignored),
// and a text that does not compile shows its error message (or, for the parse expression, is
// ignored); nothing raises to the caller. Not locked: the owner serialises the calls.
class YValueExpressionFormat {
 public:
  struct Placeholder {
    YExpressionNodePointer Expression;
    // Where the text goes in Template.
    std::int32_t Position = 0;
    std::uint8_t Precision = 2;
    std::int32_t Type = 0;
  };

  YValueExpressionFormat();
  YValueExpressionFormat(const YValueExpressionFormat&) = delete;
  YValueExpressionFormat& operator=(const YValueExpressionFormat&) = delete;

  // The text of value v by the multiparameter's VMExpression.
  YString Format(const YMultiParameter& owner, double v);
  // The value of a typed text by VMExpressionToValue, limited to 0 to 1; without a usable
  // expression the number typed, as it is.
  double Parse(const YMultiParameter& owner, const YString& text);

  YString FormatText;
  YString ParseText;
  YExpressionVariables Variables;
  double* SampleRate = nullptr;
  double* X = nullptr;
  // The format without its placeholders, or the message of the error that stopped compiling it.
  YString Template;
  // In reverse order of their place in the text, so each insertion leaves the earlier positions
  // valid.
  std::vector<Placeholder> Placeholders;
  YExpressionNodePointer ParseExpression;

 private:
  void CompileFormat(const YString& format);
  void CompileParse(const YString& text);
};
