/*
 * Shows the levels of a source as a panel with a name, a readout and one bar per channel. Attach
 * lets go of any earlier panel and builds a new one, whose bars point into record arrays that the
 * meter owns. UpdateDisplay then sets the visibility and the share of room, while Update reads the
 * source and writes mapped values into the records through SetBarValues, repainting only bars that
 * changed. The panel can be destroyed from outside, so a handler on its Destroyed event drops the
 * pointers to it.
 */
#include "gui/controls/display/YChannelMeter.h"

#include <algorithm>

#include "gui/controls/display/YLevelBar.h"
#include "gui/controls/display/YMeterPanel.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YStatic.h"
#include "foundation/text/YFormatter.h"
#include "gui/windows/YInputEvent.h"
#include "modulation/meters/YLevelSource.h"

namespace {

// Layout placement: the control fills the room its layout gives it.
constexpr std::uint8_t kFill = 16;

// Writes only a value that changed; true when it did.
bool Change(double& stored, double value) {
  if (stored == value) return false;
  stored = value;
  return true;
}

}  // namespace

YChannelMeter::YChannelMeter(const YString& name) : YMeterBase(name) {}

YChannelMeter::~YChannelMeter() { ForgetPanel(); }

// Lets go of the panel without destroying it. The bars are touched only while the panel pointer is
// set, since they belong to that panel.
void YChannelMeter::ForgetPanel() {
  // A panel that outlives the meter's hold on it keeps no pointers into its records.
  if (panel != nullptr) {
    panel->Events().Destroyed.RemoveHandlersOf(this);
    for (YLevelBar* bar : bars) bar->Records.clear();
  }
  panel = nullptr;
  readout = nullptr;
  bars.clear();
}

// The panel is going away, so its bars are dropped here without being touched, unlike in
// ForgetPanel.
std::int32_t YChannelMeter::OnPanelDestroyed(YControlEventArgs&) {
  panel = nullptr;
  readout = nullptr;
  bars.clear();
  return 0;
}

YPanel* YChannelMeter::GetPanel() const { return panel; }

YModulationHostView* YChannelMeter::CreatePanelControl(YModulationHostView& container) {
  auto* parent = dynamic_cast<YControl*>(&container);
  // A container that is not a control gets no panel, and a panel attached earlier stays in place.
  if (parent == nullptr) return nullptr;
  Attach(*parent);
  return panel;
}

YPanel* YChannelMeter::Attach(YControl& parent) {
  // The old bars must lose their records first, because BuildPanel reassigns the arrays they point
  // into.
  ForgetPanel();
  panel = new YMeterPanel(&parent, Name);
  panel->SetFlag(flags::kUseParentHelp, true);
  panel->SetLayoutPlacement(kFill);
  panel->Events().Destroyed.AddHandler(this, &YChannelMeter::OnPanelDestroyed);
  BuildPanel();
  return panel;
}

void YChannelMeter::BuildPanel() {
  const YMeterDisplaySettings& settings = GetDisplaySettings();
  const std::int32_t sourceChannels = Source != nullptr ? Source->GetChannelCount() : 1;
  // The number of bars is fixed here until the next Attach. No source counts as one channel. A
  // source with 2 channels and MaximumBars of 8 makes 8 bars, of which a ChannelCount of 2 shows
  // the first two; a later change of ChannelCount only shows or hides bars.
  const std::int32_t n = sourceChannels == 1 ? 1 : std::max(1, settings.MaximumBars);
  const bool horizontal = (settings.LayoutFlags & YMeterDisplaySettings::kHorizontal) != 0;
  // Readouts on the bars replace the shared one, but a single bar gets none of its own and leaves
  // the shared readout possible.
  const bool barReadouts = n > 1 && (settings.LayoutFlags & YMeterDisplaySettings::kBarReadouts) != 0;

  if (!Name.IsEmpty()) {
    auto* label = new YStatic(panel, YString("name"), YCaptionRef(Name, 25), true);
    label->SetFont(settings.NameFont);
    label->SetFlag(flags::kUseParentHelp, true);
    label->SetLayoutPlacement(kFill);
    auto* side = new YSideLayout(panel, horizontal ? YSideLayout::kLeft : YSideLayout::kTop);
    if (horizontal) {
      label->SetMinimalClientSize({settings.NameWidth, 0});
      label->SetMaximalSize({settings.NameWidth, settings.NameWidth});
    }
    side->AddControl(*label);
  }

  if ((settings.LayoutFlags & YMeterDisplaySettings::kReadout) != 0 && !barReadouts) {
    readout = new YButton(panel, YString("Content"), YCaptionRef(YString(" "), YCaption::kSingleLineCentred));
    readout->SetFont(settings.ReadoutFont);
    readout->SetMinimalClientSize({settings.ReadoutWidth, kReadoutHeight});
    readout->SetFlag(flags::kUseParentHelp, true);
    readout->SetLayoutPlacement(kFill);
    // Above and below each other, the bars take the spare height and the readout keeps to its
    // minimum.
    if (!horizontal) readout->SetLayoutRatio(100, 0);
    readout->AddActionHandler(this, &YChannelMeter::OnReadoutClick);
    readout->Events().RightClick.AddHandler(this, &YChannelMeter::OnRightClick);
    auto* side = new YSideLayout(panel, horizontal ? YSideLayout::kRight : YSideLayout::kBottom);
    side->AddControl(*readout);
  }

  // The line runs across the bars: horizontal bars are stacked, vertical ones stand side by side.
  auto* line = new YLineLayout(panel, horizontal ? YLineLayout::kVertical : YLineLayout::kHorizontal);
  // The bars point into the record arrays, which keep their size from here on.
  bars.assign(static_cast<std::size_t>(n), nullptr);
  // All four arrays get their full size whichever colour modes are on, so SetBarValues can index
  // either pair even if a mode is switched on after the build.
  LevelBars.assign(static_cast<std::size_t>(n), YTwoColorBarRecord{});
  HeldMarkers.assign(static_cast<std::size_t>(n), YTwoColorBarRecord{});
  ThreeColorLevelBars.assign(static_cast<std::size_t>(n), YThreeColorBarRecord{});
  ThreeColorHeldMarkers.assign(static_cast<std::size_t>(n), YThreeColorBarRecord{});
  for (std::int32_t i = 0; i < n; ++i) {
    YString name("Channel");
    name.Append(FormatInteger(i, 10, 0, u' '));
    auto* bar = new YLevelBar(panel, name, barReadouts, horizontal, settings.ReadoutFont, settings.ReadoutWidth,
                              kReadoutHeight);
    bars[i] = bar;
    bar->Orientation = horizontal ? YLevelBand::kHorizontal : YLevelBand::kVertical;
    bar->SetFlag(flags::kUseParentHelp, true);
    // The bars share the room the name and readout leave.
    bar->SetLayoutPlacement(kFill);
    bar->SetLayoutRatio(100, 100);
    if (barReadouts) bar->ClickEvent.AddHandler(this, &YChannelMeter::OnReadoutClick);
    bar->Events().RightClick.AddHandler(this, &YChannelMeter::OnRightClick);
    line->AddControl(*bar);
    bar->SetVisible(i < ChannelCount);
    if (TwoColorBars) {
      bar->Records.push_back(&LevelBars[i]);
      bar->Records.push_back(&HeldMarkers[i]);
    }
    if (ThreeColorBars) {
      for (YThreeColorBarRecord* record : {&ThreeColorLevelBars[i], &ThreeColorHeldMarkers[i]}) {
        record->Bands[1].ColorIndex = 3;
        record->Bands[2].ColorIndex = 2;
        // Clears the top eight bits of the tint and keeps the rest: 0xFF123456 becomes 0x00123456.
        // Band 0 keeps its defaults.
        record->Bands[1].Tint &= 0x00FFFFFF;
        record->Bands[2].Tint &= 0x00FFFFFF;
        bar->Records.push_back(record);
      }
    }
  }
}

std::int32_t YChannelMeter::OnReadoutClick(YControlEventArgs& args) {
  const YControl* control = args.GetControl();
  const std::uint8_t modifiers = control != nullptr ? control->GetKeyModifiers() : 0;
  // A plain click resets all meters through the host. With Control held, or without a host, only
  // this meter's source is reset. An event without a control counts as a plain click.
  if ((modifiers & YInputEvent::kControl) == 0 && Host != nullptr) {
    Host->ResetAll();
  } else {
    ResetSource();
  }
  return 0;
}

std::int32_t YChannelMeter::OnRightClick(YControlEventArgs&) {
  YMeterMenuRequest request;
  request.meter = this;
  // The request lives on the stack, so the handlers have to run before this method returns.
  ContextMenuEvent.ExecuteImmediately(request);
  return 0;
}

void YChannelMeter::UpdateDisplay() {
  if (panel == nullptr) return;
  panel->SetVisible(PanelVisible);
  const std::int32_t sourceChannels = Source != nullptr ? Source->GetChannelCount() : 1;
  const std::int32_t shown = std::min(sourceChannels, ChannelCount);
  // The share of room grows by 50 for each channel but never falls below 100: one or two channels
  // give 100, six give 300. It applies to the height of a horizontal meter and to the width of a
  // vertical one.
  const std::int32_t extent = std::max(100, 50 * shown);
  if ((GetDisplaySettings().LayoutFlags & YMeterDisplaySettings::kHorizontal) != 0) {
    panel->SetLayoutRatio(panel->GetLayoutRatioX(), extent);
  } else {
    panel->SetLayoutRatio(extent, panel->GetLayoutRatioY());
  }
  for (std::size_t i = 0; i < bars.size(); ++i) bars[i]->SetVisible(static_cast<std::int32_t>(i) < ChannelCount);
}

void YChannelMeter::SetCaption(YButton& button, const YString& text) {
  // Update calls this each time it runs, so an unchanged text returns early and the button is left
  // alone.
  if (const YCaptionRef* caption = button.GetCaptionRef(); caption != nullptr && YCaption::GetText(*caption) == text) {
    return;
  }
  button.SetText(YCaptionRef(text, YCaption::kSingleLineCentred));
}

void YChannelMeter::Update() {
  // Empty bars mean that no panel is attached, so there is nothing to write to.
  if (Source == nullptr || Source->GetChannelCount() < 1 || bars.empty()) return;
  const std::uint8_t layout = GetDisplaySettings().LayoutFlags;
  const bool withUnit = (layout & YMeterDisplaySettings::kReadoutUnit) != 0;
  const YLevelSource& source = *Source;
  if (source.GetChannelCount() == 1) {
    // A source with one channel fills bar 0 from its overall level; with more channels the loop
    // below uses the values of each channel instead.
    SetBarValues(0, MapValue(source.DisplayCurve(source.Level())), MapValue(source.DisplayCurve(source.HeldLevel())));
  }
  if ((layout & YMeterDisplaySettings::kReadout) != 0 && readout != nullptr) {
    // The readout formats the source's value directly, without the display curve and mapping that
    // place the bars.
    SetCaption(*readout, FormatValue(DisplayMaximum ? source.Maximum() : source.HeldLevel(), withUnit));
  }
  if (source.GetChannelCount() < 2) return;
  // Limited by the bars that exist: with a ChannelCount of 6 but 4 bars, the last two channels are
  // not drawn.
  const std::int32_t count = std::min(ChannelCount, static_cast<std::int32_t>(bars.size()));
  for (std::int32_t i = 0; i < count; ++i) {
    SetBarValues(i, MapValue(source.DisplayCurve(source.ChannelLevel(i))),
                 MapValue(source.DisplayCurve(source.ChannelHeld(i))));
  }
  if ((layout & YMeterDisplaySettings::kBarReadouts) == 0) return;
  for (std::int32_t i = 0; i < count; ++i) {
    // Null for a bar built without a readout, such as a single bar whose source now has several
    // channels.
    if (YButton* own = bars[i]->GetReadout()) {
      SetCaption(*own, FormatValue(DisplayMaximum ? source.ChannelMaximum(i) : source.ChannelHeld(i), withUnit));
    }
  }
}

void YChannelMeter::SetBarValues(std::int32_t index, double level, double held) {
  if (index < 0 || index >= static_cast<std::int32_t>(bars.size())) return;
  bool changed = false;
  if (TwoColorBars) {
    LevelBars[index].Thresholds[0] = HeldMarkers[index].Thresholds[0] = UpperThreshold;
    // The |= makes each Change run; with || the first change would skip the writes after it.
    changed |= Change(LevelBars[index].OwnEnd, level);
    changed |= Change(HeldMarkers[index].OwnStart, held);
    // The marker is a short band that starts at the held value: held at 0.5, it runs from 0.5 to
    // 0.5 + kHeldMarkerWidth.
    changed |= Change(HeldMarkers[index].OwnEnd, held + kHeldMarkerWidth);
  }
  if (ThreeColorBars) {
    for (YThreeColorBarRecord* record : {&ThreeColorLevelBars[index], &ThreeColorHeldMarkers[index]}) {
      record->Thresholds = {LowerThreshold, UpperThreshold};
    }
    changed |= Change(ThreeColorLevelBars[index].OwnEnd, level);
    changed |= Change(ThreeColorHeldMarkers[index].OwnStart, held);
    changed |= Change(ThreeColorHeldMarkers[index].OwnEnd, held + kHeldMarkerWidth);
  }
  // One repaint covers both colour modes, and a steady level causes none.
  if (changed) bars[index]->Invalidate();
}
