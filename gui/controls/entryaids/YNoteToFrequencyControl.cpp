/*
 * Offers two ways to fill the dialog's edit with a time: a note length at the host's tempo, or the
 * user's own tapping. The constructor builds the selector row and the tap button, connects their
 * events and places the finished aid. After that each event computes its time and overwrites the
 * edit's text. Only the tapping keeps state from one event to the next.
 */
#include "gui/controls/entryaids/YNoteToFrequencyControl.h"

#include <cmath>

#include "foundation/text/YCaption.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/entryaids/NoteLengths.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YSelector.h"
#include "platform/PlatformClock.h"
#include "values/YListValue.h"
#include "values/editing/LastBlockTempo.h"

namespace {

constexpr std::int32_t kMillisecondDecimals = 4;
// Taps further apart start a new series; taps this close count as one.
constexpr std::uint32_t kSeriesGap = 2000;
constexpr std::uint32_t kBounce = 9;
constexpr std::int32_t kTapWidth = 150;
// "large1" among the style's fonts.
constexpr std::int32_t kTapFont = 4;

}  // namespace

YNoteToFrequencyControl::YNoteToFrequencyControl(YControl* content, YEdit* edit) : YEntryAid(content, edit) {
  auto* lengths = new YListValue();
  lengths->SetItems(NoteLengths::kNames, NoteLengths::kCount);
  lengths->Default = NoteLengths::kQuarter;
  // The quarter is set before OnSyncChanged is attached, so this assignment cannot overwrite the
  // text the edit already holds.
  lengths->Assign(NoteLengths::kQuarter);
  YLayout* row = new YSideLayout(this, YSideLayout::kTop);
  auto* label = new YLabel(this, YString::Literal("SyncLabel"), YCaptionRef("Sync", YCaption::kSingleLineCentred));
  row->AddControl(*label);
  selector = new YSelector(this, YString::Literal("Sync"), lengths, true, true);
  sync = lengths;
  row->AddControl(*selector);
  selector->Events().Changed.AddHandler(this, &YNoteToFrequencyControl::OnSyncChanged);
  // The tap button goes into GetLayouts().back(), which needs at least one layout to exist.
  if (GetLayouts().empty()) new YGridLayout(this, 1);
  tap = new YButton(this, YString::Literal("Tap"), YCaptionRef("Tap", YCaption::kSingleLineCentred));
  tap->SetLayoutRatio(0, tap->GetLayoutRatioY());
  tap->SetMinimalClientSize({kTapWidth, tap->GetMinimalClientSize().height});
  tap->SetFont(kTapFont);
  GetLayouts().back()->AddControl(*tap);
  tap->AddActionHandler(this, &YNoteToFrequencyControl::OnTap);
  PlaceInContent();
}

void YNoteToFrequencyControl::OnSyncChanged(YControlEventArgs&) {
  // The audio thread writes the tempo; negative while the host gives none.
  const double tempo = LastBlockTempo.load(std::memory_order_relaxed);
  const std::int32_t index = sync->Get();
  // Written as a negation so that NaN is turned away along with zero and negative tempos; the edit
  // then keeps its text.
  if (!(tempo > 0.0) || index < 0 || index >= NoteLengths::kCount) return;
  GetEdit().SetText(FormatDouble(NoteLengths::Milliseconds(index, tempo), kMillisecondDecimals));
}

void YNoteToFrequencyControl::OnTap(YControlEventArgs&) {
  const std::uint32_t now = platform::MillisecondTicks();
  // Unsigned: the difference is right across the clock's wrap.
  const std::uint32_t since = now - lastTap;
  // The tapped flag marks the first tap, since a lastTap of 0 is also a valid clock reading. A gap
  // of exactly 2000 ms still continues the series.
  if (!tapped || since > kSeriesGap) {
    tapped = true;
    lastTap = now;
    sinceFirstTap = 0;
    intervals = 0;
    return;
  }
  sinceFirstTap += since;
  // A bounce adds its time but no interval, so the total stays the span since the first tap. Taps
  // at 0, 500, 505 and 1000 ms give 1000 ms over 2 intervals, a mean of 500.
  if (since > kBounce) ++intervals;
  lastTap = now;
  // Still zero when only bounces have followed the first tap; leaving here avoids a division by
  // zero.
  if (intervals <= 0) return;
  const std::int64_t mean = std::llround(double(sinceFirstTap) / intervals);
  YString text = FormatInteger(mean, 10, 0, u' ');
  text.Append(YString::Literal(" ms"));
  GetEdit().SetText(text);
}
