// Formulas are typed by users: any text either replaces the points by the asked number of finite
// points inside the range, or raises the parser's error and leaves the points as they were.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "gui/editors/graph/GraphExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  YGraphEditor::GraphView view;
  YEnvelope& envelope = *view.GetEnvelope();
  envelope.MinY = -2.0;
  envelope.MaxY = 3.0;
  envelope.AddPoint(0.25, 0.5);
  const std::int32_t count = std::int32_t(data[0]) * 2 - 100;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  bool generated = false;
  Guarded([&] {
    GenerateFromExpression(view, YString::FromLatin1(text.c_str()), count);
    generated = true;
  });
  if (!generated) {
    FuzzCheck(envelope.GetCount() == 1 && envelope.GetPoint(0).X == 0.25 && envelope.GetPoint(0).Y == 0.5);
    return 0;
  }
  FuzzCheck(envelope.GetCount() == std::min(std::max(count, 2), 256));
  for (const YControlPoint* point : envelope.Points)
    FuzzCheck(std::isfinite(point->Y) && point->Y >= envelope.MinY && point->Y <= envelope.MaxY);
  return 0;
}
