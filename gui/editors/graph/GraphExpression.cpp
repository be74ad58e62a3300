#include "gui/editors/graph/GraphExpression.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "dsp/curves/YEnvelope.h"
#include "gui/editors/graph/EnvelopePoints.h"
#include "plugin/links/CompileExpression.h"
#include "plugin/links/YExpressionVariables.h"

void GenerateFromExpression(YGraphEditor::GraphView& view, const YString& text, std::int32_t count) {
  YEnvelope* envelope = view.GetEnvelope();
  if (envelope == nullptr) return;
  YExpressionVariables variables;
  double* x = variables.AddValue(YString::Literal("x"), 0.0);
  const YExpressionNodePointer expression = CompileExpression(text, variables);
  const std::int32_t n = std::clamp(count, 2, 256);
  // Made before the lock is taken and freed after it was released; only the GUI thread writes the
  // range, so it is read here without the lock.
  std::vector<std::unique_ptr<YControlPoint>> fresh;
  fresh.reserve(std::size_t(n));
  const double minX = envelope->MinX, maxX = envelope->MaxX, minY = envelope->MinY, maxY = envelope->MaxY;
  for (std::int32_t i = 0; i < n; ++i) {
    *x = minX + i * (maxX - minX) / (n - 1);
    const double value = variables.Evaluate(*expression);
    fresh.push_back(std::make_unique<YControlPoint>());
    fresh.back()->Init(*x, std::isnan(value) ? minY : std::min(std::max(value, minY), maxY), 0.0);
  }
  PutPoints(*envelope, fresh, true, true);
  view.NotifyChanged();
}
