// An envelope view takes a stored envelope from saved state and then whatever the mouse, the
// wheel and the keys do to it. The first byte counts the scripted events, seven bytes each (type,
// x, y as fractions of the editor in 1/255, modifiers, wheel notches as a signed byte, pointer,
// key); the rest is the stored envelope tree. Loading and every event either succeed or raise a
// YException; afterwards every point is finite and inside the ranges, and the view paints.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "FuzzTree.h"
#include "gui/editors/graph/YGraphView.h"
#include "tests/support/RecordingDrawer.h"
#include "tests/support/StubStyle.h"

namespace {

constexpr std::size_t kEventBytes = 7;
constexpr std::int32_t kMostEvents = 64;
constexpr std::int32_t kMostPoints = 4096;
constexpr std::int32_t kEventTypes[] = {
    YInputEvent::kLeftDown,  YInputEvent::kLeftUp,          YInputEvent::kRightDown, YInputEvent::kRightUp,
    YInputEvent::kMiddleDown, YInputEvent::kMiddleUp,       YInputEvent::kLeftDoubleClick,
    YInputEvent::kMouseMove, YInputEvent::kWheel,           YInputEvent::kKeyDown,   YInputEvent::kKeyUp,
    YInputEvent::kFocusLost};

using Fixture = HeadlessGUIFixture<StubStyle>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  if (size < 1) return 0;
  const std::int32_t events = std::min<std::int32_t>(data[0], kMostEvents);
  const std::size_t script = 1 + kEventBytes * static_cast<std::size_t>(events);
  if (size < script) return 0;
  YXMLItem tree;
  if (!LoadFuzzTree(data + script, size - script, tree)) return 0;

  auto window = std::make_unique<YControl>(fixture.desktop, YString::Literal("Window"));
  window->SetSize({400, 300});
  auto* editor = new YGraphEditor(window.get(), YString::Literal("Graph"));
  editor->Place({0, 0}, {400, 300});
  YGraphEditor::GraphView view;
  // A right release opens the envelope menu modally; here it only hands over its targets.
  view.OnShowMenu = [](YGraphEditor&, YPoint, const std::vector<std::int32_t>&, bool) {};
  Guarded([&] { view.LoadState(tree); });
  YEnvelope& envelope = *view.GetEnvelope();
  // Huge stored envelopes are bounded by the loader's own tests; keep the runs quick.
  if (envelope.GetCount() > kMostPoints) return 0;
  editor->AddGraph(view, true);
  editor->UpdatePlacementTree();
  view.UpdateMapping(*editor);
  for (std::int32_t i = 0; i < events; ++i) {
    const std::uint8_t* e = data + 1 + kEventBytes * static_cast<std::size_t>(i);
    YInputEvent event;
    event.type = kEventTypes[e[0] % (sizeof kEventTypes / sizeof kEventTypes[0])];
    event.x = e[1] * 400 / 255;
    event.y = e[2] * 300 / 255;
    event.modifiers = e[3];
    event.wheelDelta = static_cast<std::int8_t>(e[4]) * 30;
    event.touchSlot = e[5] % 20;
    event.key = e[6];
    event.target = editor;
    Guarded([&] { view.OnEvent(*editor, event); });
  }
  // The envelope's ordering pass keeps a free point 1e-10 off a pinned neighbour, which may
  // reach that far past the range.
  constexpr double kOrderingSlack = 1e-9;
  for (const YControlPoint* point : envelope.Points) {
    FuzzCheck(std::isfinite(point->X) && std::isfinite(point->Y));
    FuzzCheck(point->X >= envelope.MinX - kOrderingSlack && point->X <= envelope.MaxX + kOrderingSlack);
    FuzzCheck(point->Y >= std::min(envelope.MinY, envelope.MaxY) && point->Y <= std::max(envelope.MinY, envelope.MaxY));
  }
  RecordingDrawer drawer;
  Guarded([&] { view.Paint(*editor, drawer); });
  editor->RemoveElement(view);
  return 0;
}
