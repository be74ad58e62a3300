// CSV files come from anywhere: whatever the bytes, an import adds only finite points inside the
// envelope's range, never more than the view allows, and the envelope stays sorted.
#include <cmath>
#include <cstdint>

#include "FuzzCheck.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/editors/graph/EnvelopeCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  YGraphEditor::GraphView view;
  view.MaxPoints = 1 + data[0] * 16;
  YEnvelope& envelope = *view.GetEnvelope();
  envelope.MinY = -1.0;
  envelope.AddPoint(0.5, 0.5);
  YMemoryStream stream;
  stream.Attach(data + 1, std::int64_t(size - 1));
  std::int32_t added = 0;
  Guarded([&] { added = envelope_csv::Import(view, stream, (data[0] & 1) != 0); });
  FuzzCheck(added >= 0 && envelope.GetCount() <= view.MaxPoints + 1);
  for (std::int32_t i = 0; i < envelope.GetCount(); ++i) {
    const YControlPoint& point = envelope.GetPoint(i);
    FuzzCheck(std::isfinite(point.X) && std::isfinite(point.Y));
    FuzzCheck(point.X >= envelope.MinX && point.X <= envelope.MaxX && point.Y >= envelope.MinY && point.Y <= envelope.MaxY);
    FuzzCheck(i == 0 || envelope.GetPoint(i - 1).X <= point.X);
  }
  return 0;
}
