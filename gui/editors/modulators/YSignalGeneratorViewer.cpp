/*
 * Paints one period of a generator's waveform and turns pointer gestures into edits of its phase.
 * Each paint refills the viewer's table, pads its ends, samples it once per pixel column and draws
 * the fill and the curve, then the position marker and the depth text. Gestures that edit pass
 * through ChangePhase, which writes the caller's double, runs the change handler and asks for a
 * repaint. The generator, phase and marker position are borrowed pointers and may each be null, so
 * they are tested before use.
 */
#include "gui/editors/modulators/YSignalGeneratorViewer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "dsp/kernels/ApplyTransformMode.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/memory/YBlockPool.h"
#include "foundation/text/ValueTexts.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/display/YColorPair.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"

namespace {

constexpr std::int32_t kStackFloats = 1024;
constexpr std::int32_t kMargin = 5;
// Pointers past the last touch slot carry nothing the viewer keeps state for.
constexpr std::int32_t kLastPointer = 15;

// Scratch floats on the stack when they fit, else from the block pool.
class ScratchFloats {
 public:
  // The block stays null for counts up to 1024, and Get uses that to choose the local array.
  explicit ScratchFloats(std::int32_t count) {
    if (count > kStackFloats) block = YBlockPool::Allocate(count * static_cast<std::int32_t>(sizeof(float)));
  }
  ~ScratchFloats() { YBlockPool::Release(block); }
  ScratchFloats(const ScratchFloats&) = delete;
  ScratchFloats& operator=(const ScratchFloats&) = delete;
  float* Get() { return block != nullptr ? static_cast<float*>(block->data) : local; }

 private:
  YPoolBlock* block = nullptr;
  float local[kStackFloats];
};

}  // namespace

YSignalGeneratorViewer::YSignalGeneratorViewer(YControl* parent, const YString& name) : YControl(parent, name) {
  // Keeps one entry in front of the period, so TableStart[-1] is a valid read for interpolation.
  TableStart = Table + 1;
}

void YSignalGeneratorViewer::GetContentSize(std::int32_t& width, std::int32_t& height) {
  width = 1;
  YStyle* scaled = GetStyle();
  height = scaled != nullptr ? scaled->ScaleY(92) : 92;
}

void YSignalGeneratorViewer::SampleTable(const float* tableStart, std::int32_t mode, float* output, double start,
                                         double step, double amount, double slope, std::int32_t count,
                                         bool alternate) {
  if (count <= 0) return;
  // The kernels take the address of a table pointer, not the table itself.
  const float* const holder = tableStart;
  if (mode == 0) {
    if (alternate) {
      SimdKernelTable::Get<KernelSlot::WaveReadCubic>()(&holder, output, start, step, count);
    } else {
      SimdKernelTable::Get<KernelSlot::WaveReadLinear>()(&holder, output, start, step, count);
    }
    return;
  }
  ScratchFloats phases(count);
  SimdKernelTable::Get<KernelSlot::PhaseRamp>()(phases.Get(), start, step, count);
  // A practically flat slope needs just one amount, which saves the per-sample array. That single
  // amount is passed on without the clamp the ramp gets.
  const bool perSample = std::fabs(slope) >= 1e-10;
  ScratchFloats amounts(perSample ? count : 1);
  float* a = amounts.Get();
  if (perSample) {
    for (std::int32_t i = 0; i < count; ++i) a[i] = std::clamp(static_cast<float>(amount + slope * i), 0.0f, 1.0f);
  } else {
    a[0] = static_cast<float>(amount);
  }
  ApplyTransformMode(&holder, mode, output, phases.Get(), a, perSample ? 0 : 30, count, alternate);
}

void YSignalGeneratorViewer::Paint(YDrawer& drawer) {
  const YRect r = GetFrameRect();
  // An empty frame leaves before rendering, so the table keeps what the previous paint put there.
  if (r.right < r.left || r.bottom < r.top) return;
  const std::uint32_t c = drawer.GetStyleColor(style::kColorShape);
  const std::uint32_t a = c >> 24;
  const std::int32_t mid = (r.top + r.bottom) / 2;
  drawer.Line({r.left + kMargin, mid}, {r.right - kMargin, mid}, YPen{ColorWithAlpha(c, (a + 1) * 5 / 16), 1, kPaintAlphaBlend});

  if (Generator != nullptr) {
    Generator->RenderPreview(TableStart);
  } else {
    std::fill(TableStart, TableStart + YSignalGenerator::kLength, 0.0f);
  }
  // The padding copies samples of the period, so it has to follow the fill above on every paint.
  Table[0] = Table[YSignalGenerator::kLength];
  Table[YSignalGenerator::kLength + 1] = Table[1];
  Table[YSignalGenerator::kLength + 2] = Table[2];

  // These limits keep the divisor and the scale positive: the narrowest frame accepted gives w =
  // 1, the lowest gives g = 1.
  if (r.right - (r.left + 1) >= 9 && r.bottom - (r.top + 1) >= 10) {
    const std::int32_t w = r.right - r.left - 9;
    Samples.SetCount(w);
    SampleTable(TableStart, 0, Samples.GetItems(), 0.0, 1.0 / w, 0.0, 0.0, w, false);
    // Half the drawable height. With top 0 and bottom 91, g is 41: sample 0 lands at y 45, +1 at 4
    // and -1 at 86.
    const std::int32_t g = (r.bottom - r.top - 9) / 2;
    Points.SetCount(w);
    for (std::int32_t i = 0; i < w; ++i) {
      Points[i] = YPointF{static_cast<double>(r.left + kMargin + i),
                          static_cast<double>(r.bottom - g - kMargin) - static_cast<double>(Samples[i]) * g};
    }
    const YColorPair fill(ColorWithAlpha(c, ((a + 1) * 100) >> 8), ColorWithAlpha(c, ((a + 1) * 100) >> 8));
    drawer.PaintHorizontalGraph(Points, mid, fill, kPaintAlphaBlend, YPoint{});
    drawer.PaintHorizontalPolyLine(std::span<const YPointF>(Points.GetItems(), Points.GetCount()),
                                   YPen{c, drawer.ScaleX(3), kPaintAlphaBlend}, YPoint{});
  }

  if (Highlight != nullptr && YSignalGenerator::ShowHighlightPosition.load(std::memory_order_relaxed)) {
    // Loaded once, so the tests and the drawing use the same value even if the audio thread writes
    // meanwhile.
    double u = Highlight->load(std::memory_order_relaxed);
    if (std::isfinite(u) && u >= 0.0) {
      // 2.25 becomes 0.25, while exactly 1.0 is kept and marks the right end of the curve.
      if (u > 1.0) u -= std::floor(u);
      const std::int32_t x = r.left + kMargin + static_cast<std::int32_t>(std::lround((r.right - r.left - 9) * u));
      const std::uint32_t a2 = ((a + 1) * 200) >> 8;
      drawer.FillRectangle({x, r.top + 1, x, r.bottom - 1}, ColorWithAlpha(c, ((a2 + 1) * 100) >> 8), kPaintAlphaBlend);
    }
  }

  const double depth = Generator != nullptr ? Generator->Edited.Depth : 0.0;
  if (depth > 1e-8) {
    YString text("Custom sample depth: ");
    text.Append(PercentToText(depth));
    drawer.AlignedTextOut(drawer.GetStyleFont(0), {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, text, 4,
                          drawer.GetStyleColor(style::kColorRed), kPaintAlphaBlend);
  }
}

// Phase must not be null here; OnEvent checks it before each call. The value is stored before the
// handler runs, so the handler reads the new phase, and edits stop at -1 and 1.
void YSignalGeneratorViewer::ChangePhase(double phase) {
  *Phase = std::clamp(phase, -1.0, 1.0);
  ExecuteOnChange(*this);
  Invalidate();
}

std::int32_t YSignalGeneratorViewer::OnEvent(YInputEvent* event) {
  if (event->touchSlot < 0 || event->touchSlot > kLastPointer) return 0;
  const YPoint origin = GetWindowPosition();
  // Relative to the window, as DragAnchor is, so the two can be subtracted.
  const YPoint point{event->x - origin.x, event->y - origin.y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
      // Cleared first, so a press without a phase cannot leave an earlier drag active before it
      // goes to the base class.
      Dragging = false;
      if (Phase == nullptr) break;
      Dragging = true;
      DragAnchor = point;
      return 1;
    case YInputEvent::kLeftUp:
      if (Phase == nullptr) break;
      Dragging = false;
      return 1;
    case YInputEvent::kLeftDoubleClick:
      if (Phase == nullptr) break;
      ChangePhase(0.0);
      return 1;
    case YInputEvent::kMouseMove: {
      if (!Dragging || Phase == nullptr) break;
      const YRect& r = GetFrameRect();
      const std::int32_t width = r.right - r.left + 1;
      // A viewer without width has no phase per pixel.
      if (width < 1) return 1;
      // Dragging across the full width shifts the phase by one period: 10 pixels in a frame 200
      // wide add 0.05.
      ChangePhase(*Phase + static_cast<double>(point.x - DragAnchor.x) / width);
      if (point.x != DragAnchor.x || point.y != DragAnchor.y) {
        // The next move is measured from the position returned here, so each step adds only its
        // own distance.
        DragAnchor = SetCursorPosition(DragAnchor, point, event->touchSlot > 0);
      }
      return 1;
    }
    case YInputEvent::kWheel:
      // With a modifier key held, the wheel is left to the base class.
      if (Phase == nullptr || event->Holds(YInputEvent::kModifierKeys)) break;
      ChangePhase(*Phase + YInputEvent::WheelNotches(event->wheelDelta) * kWheelStep);
      return 1;
    default:
      break;
  }
  return YControl::OnEvent(event);
}

std::int32_t YSignalGeneratorViewer::GetCursorShape(YPoint point) {
  // Tested before the phase, since a drag also has one and would otherwise show the left-right
  // cursor.
  if (Dragging) return kCursorHidden;
  if (Phase != nullptr) return kCursorLeftRight;
  return YControl::GetCursorShape(point);
}
