#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/expressions/YExpressionNode.h"
#include "foundation/text/YString.h"
#include "plugin/links/YExpressionVariables.h"

// The compiled form of a link's user expression. Besides "x", the source, an expression may read
// "p<n>" (the target of the owner's link n) and "mp<n>" (multiparameter n); the owner fills those
// values before each evaluation.
struct YLinkExpression {
  struct Reference {
    // The name's place in the prepared text.
    std::int32_t start = 0;
    std::int32_t length = 0;
    // The number written minus 1; -1 when no number follows.
    std::int32_t index = -1;
    bool multiParameter = false;
    double value = 0.0;
  };

  // Builds from a user's text: "x" alone needs no expression; any failure leaves the record
  // invalid, silently. The text is kept so that the same text is never built twice.
  void Build(const YString& text);
  // The references of a prepared text (trimmed, A to Z lower case), each once.
  static void ScanReferences(const YString& prepared, YArray<Reference, 4>& references);

  YExpressionVariables Variables;
  // Never grows once the variables point into it.
  YArray<Reference, 4> References;
  double X = 0.0;
  YString CompiledText;
  YExpressionNodePointer Compiled;
  bool Invalid = true;

 private:
  void Forget();
};
