// Envelope presets come from preset files and the clipboard: whatever tree holds one, restoring it
// succeeds or raises a YException and leaves only finite points inside the view's ranges; naming it
// draws its thumbnail without touching the view; and what is stored again restores to the same
// points. The first byte picks the view's range, the rest is the preset tree.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "FuzzTree.h"
#include "foundation/text/YCaption.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/graph/YGraphView.h"
#include "tests/support/StubStyle.h"

namespace {

struct Range {
  double minX, maxX, minY, maxY;
};
constexpr Range kRanges[] = {{0.0, 1.0, 0.0, 1.0}, {-2.0, 3.0, -1.0, 1.0}, {20.0, 20000.0, -24.0, 24.0}};
// The envelope's ordering pass keeps a free point 1e-10 off a pinned neighbour, which may reach
// that far past the range.
constexpr double kOrderingSlack = 1e-9;
constexpr std::int32_t kMostPoints = 4096;

using Fixture = HeadlessGUIFixture<StubStyle>;

void CheckInside(const YEnvelope& envelope) {
  for (const YControlPoint* point : envelope.Points) {
    FuzzCheck(std::isfinite(point->X) && std::isfinite(point->Y));
    FuzzCheck(point->X >= envelope.MinX - kOrderingSlack && point->X <= envelope.MaxX + kOrderingSlack);
    FuzzCheck(point->Y >= std::min(envelope.MinY, envelope.MaxY) - kOrderingSlack &&
              point->Y <= std::max(envelope.MinY, envelope.MaxY) + kOrderingSlack);
  }
}

// The same points as far as the stored form keeps them: a value within 1e-10 of its default is
// left out and loads as the default (a preset mapped from a huge range can put points there).
bool SamePoints(const YEnvelope& a, const YEnvelope& b) {
  constexpr double kStoredResolution = 1e-10;
  const auto same = [&](double x, double y) { return x == y || std::fabs(x - y) <= kStoredResolution; };
  if (a.GetCount() != b.GetCount()) return false;
  for (std::int32_t i = 0; i < a.GetCount(); ++i)
    if (!same(a.GetPoint(i).X, b.GetPoint(i).X) || !same(a.GetPoint(i).Y, b.GetPoint(i).Y)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  if (size < 1) return 0;
  YXMLItem tree;
  if (!LoadFuzzTree(data + 1, size - 1, tree)) return 0;
  const Range& range = kRanges[data[0] % (sizeof kRanges / sizeof kRanges[0])];

  auto window = std::make_unique<YControl>(fixture.desktop, YString::Literal("Window"));
  YGraphEditor::GraphView view;
  YEnvelope& envelope = *view.GetEnvelope();
  envelope.MinX = range.minX, envelope.MaxX = range.maxX, envelope.MinY = range.minY, envelope.MaxY = range.maxY;
  envelope.AddPoint(range.minX, range.maxY);
  envelope.Update();

  // Naming draws the preset's curve and leaves the view as it was.
  YCaptionRef caption(YString::Literal("Preset"), 0);
  bool named = false;
  Guarded([&] { named = view.ReadPresetName(tree, caption, *window); });
  FuzzCheck(envelope.GetCount() == 1 && envelope.GetPoint(0).X == range.minX && envelope.GetPoint(0).Y == range.maxY);
  if (named) {
    const auto* thumbnail = dynamic_cast<const YBitmap*>(caption.Get().Icon.get());
    FuzzCheck(thumbnail != nullptr && thumbnail->GetWidth() == 48 && thumbnail->GetHeight() == 48);
  }

  Guarded([&] { view.RestorePreset(tree); });
  // Huge stored envelopes are bounded by the loader's own tests; keep the runs quick.
  if (envelope.GetCount() > kMostPoints) return 0;
  CheckInside(envelope);

  YXMLItem stored;
  FuzzCheck(view.StorePreset(stored));
  YGraphEditor::GraphView again;
  YEnvelope& copy = *again.GetEnvelope();
  copy.MinX = range.minX, copy.MaxX = range.maxX, copy.MinY = range.minY, copy.MaxY = range.maxY;
  Guarded([&] { again.RestorePreset(stored); });
  CheckInside(copy);
  FuzzCheck(SamePoints(envelope, copy));
  return 0;
}
