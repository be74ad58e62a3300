/*
 * Draws a tuner reading as a note text over a bar with a leaning marker. ReadNote is the one place
 * that asks the engine and bounds the deviation; Paint and GetShownText both pass its result to
 * ShownText, so the text drawn and the text queried follow one rule. Paint takes a single reading
 * and uses it for marker, colour and text, which therefore agree within a repaint.
 */
#include "gui/editors/plugin/YEditorTunerControl.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/YFormatter.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/editors/plugin/YPluginGUIEditor.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"

namespace {

// Centred both ways, one line.
constexpr std::uint8_t kTextFlags = 0x19;

}  // namespace

YEditorTunerControl::YEditorTunerControl(YControl* parent, const YString& name) : YControl(parent, name) {
  SetControlType(style::kLookNoBackground);
}

YEditorTunerControl::~YEditorTunerControl() {
  // The engine still exists here; once the lock is taken no feed is inside it.
  if (slots != nullptr) slots->ForgetTuner(*this);
  // Deleted on its own (replaced in its slot): the editor lays out no record of it. An editor
  // that goes has dropped its records before its children go, and is no editor by then.
  if (auto* editor = dynamic_cast<YPluginGUIEditor*>(GetParent())) editor->RemovePlacementsOf(this);
}

bool YEditorTunerControl::ReadNote(double& deviation, YString& text) {
  double frequency = 0.0;
  deviation = 0.0;
  if (!engine.GetTuner().GetNote(frequency, deviation, text)) return false;
  // This test has to precede the clamp: std::clamp hands a NaN back unchanged, and rounding it
  // later would give no specified value.
  if (!std::isfinite(deviation)) deviation = 0.0;
  deviation = std::clamp(deviation, -0.5, 0.5);
  return true;
}

YString YEditorTunerControl::GetShownText() {
  double deviation = 0.0;
  YString note;
  const bool found = ReadNote(deviation, note);
  return ShownText(found, deviation, note);
}

YString YEditorTunerControl::ShownText(bool found, double deviation, const YString& note) {
  if (!found) return YString("-");
  // The sign is chosen after rounding: 0.123 semitones on A4 gives "A4 +12", while -0.004 rounds
  // to 0 and shows "+0", not "-0".
  const auto cents = static_cast<std::int32_t>(std::lround(deviation * 100.0));
  return YFormatter(YString::FromLatin1(cents < 0 ? "{0} {1}" : "{0} +{1}")).ArgString(note).ArgInt(cents).GetResult();
}

std::int32_t YEditorTunerControl::MarkerColumn(double deviation, std::int32_t width) {
  if (width <= 0) return 0;
  if (!std::isfinite(deviation)) deviation = 0.0;
  // Shifts -0.5..0.5 to a share of 0..1 of the last column: in a width of 101, a deviation of 0
  // lands on column 50 and 0.25 on column 75.
  const double share = std::clamp(deviation, -0.5, 0.5) + 0.5;
  return std::clamp(static_cast<std::int32_t>(std::lround(share * (width - 1))), 0, width - 1);
}

void YEditorTunerControl::Paint(YDrawer& drawer) {
  const YRect& frame = GetFrameRect();
  // The frame's right and bottom pixels belong to it, hence the + 1.
  const std::int32_t width = frame.right - frame.left + 1;
  const std::int32_t height = frame.bottom - frame.top + 1;
  if (width <= 0 || height <= 0) return;
  double deviation = 0.0;
  YString note;
  const bool found = ReadNote(deviation, note);
  const std::uint32_t text = drawer.GetStyleColor(style::kColorText);
  const std::uint32_t shape = drawer.GetStyleColor(style::kColorShape);
  // The bar takes the lowest quarter; the note text the rest.
  const std::int32_t barHeight = std::max(height / 4, 1);
  const YRect bar{frame.left, frame.bottom - barHeight + 1, frame.right, frame.bottom};
  // The shape colour with its alpha byte replaced by 0x40, about a quarter opaque.
  drawer.FillRectangle(bar, (shape & 0x00FFFFFFu) | 0x40000000u, kPaintAlphaBlend);
  const std::int32_t middle = frame.left + MarkerColumn(0.0, width);
  drawer.FillRectangle({middle, bar.top, middle, bar.bottom}, shape, kPaintAlphaBlend);
  if (found) {
    const std::int32_t marker = frame.left + MarkerColumn(deviation, width);
    // Under 5 cents to either side counts as in tune: 0.04 is green, 0.05 already red.
    const std::uint32_t color = std::fabs(deviation) < 0.05 ? drawer.GetStyleColor(style::kColorGreen)
                                                           : drawer.GetStyleColor(style::kColorRed);
    // Three pixels wide, cut to two where the marker stands in the first or last column.
    drawer.FillRectangle({std::max(marker - 1, frame.left), bar.top, std::min(marker + 1, frame.right), bar.bottom},
                         color, kPaintAlphaBlend);
  }
  YFont* font = nullptr;
  // The style's font for this control and draw state comes first; the drawer's font of the same
  // index stands in when there is no style or it returns none.
  if (YStyle* scaled = GetStyle()) font = scaled->GetFont(GetFontIndex(), this, GetDrawState());
  if (font == nullptr) font = const_cast<YFont*>(drawer.GetStyleFont(GetFontIndex()));
  // In a frame one pixel high the bar takes the only row; the max keeps the label's bottom from
  // rising above its top.
  const YRect label{frame.left, frame.top, frame.right, std::max(bar.top - 1, frame.top)};
  drawer.AlignedTextOut(font, label, ShownText(found, deviation, note), kTextFlags, text, kPaintAlphaBlend);
}
