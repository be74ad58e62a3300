/*
 * Links a piano keyboard and the dialog's edit in both directions. Building the aid and loading
 * its state turn the edit's text into a frequency and select the nearest key. A clicked key goes
 * the other way and writes its frequency. Both directions use the current tuning, while the octave
 * buttons work on the edit's number alone and do not move the selected key.
 */
#include "gui/controls/entryaids/YNoteToFrequencyPiano.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/YCaption.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YPianoKeyboard.h"
#include "values/YLogarithmicValue.h"

namespace {

constexpr double kLowestTuning = 400.0;
constexpr double kHighestTuning = 480.0;
constexpr double kStandardTuning = 440.0;
constexpr double kLeastHertz = 1e-5;
constexpr double kMostHertz = 20000.0;
constexpr std::int32_t kA4 = 69;
constexpr std::int32_t kFrequencyDecimals = 4;

}  // namespace

YNoteToFrequencyPiano::YNoteToFrequencyPiano(YControl* content, YEdit* edit, double, double)
    : YEntryAid(content, edit) {
  auto* ownTuning = new YLogarithmicValue(kLowestTuning, kHighestTuning);
  ownTuning->Put(kStandardTuning);
  ownTuning->Default = kStandardTuning;
  piano = new YPianoKeyboard(this, YString::Literal("Piano"), YPianoKeyboard::kZoomer);
  SetClientControl(piano);
  piano->KeyClickEvent().AddHandler(this, &YNoteToFrequencyPiano::OnKeySelected);
  // The selected key is not stored with the state, because LoadState derives it from the edit
  // again.
  piano->SetFlag(flags::kEnableSaveState, false);
  new YSideLayout(this, YSideLayout::kTop);
  AddLabeledEditor(YCaptionRef("Tuning", YCaption::kSingleLineCentred), YString::Literal("Tuning"), ownTuning, true);
  tuning = ownTuning;
  octaveDown = new YButton(this, YString::Literal("Octave down"), YCaptionRef("Octave down", YCaption::kSingleLineCentred));
  octaveUp = new YButton(this, YString::Literal("Octave up"), YCaptionRef("Octave up", YCaption::kSingleLineCentred));
  GetLayouts().back()->AddControl(*octaveDown);
  GetLayouts().back()->AddControl(*octaveUp);
  octaveDown->AddActionHandler(this, &YNoteToFrequencyPiano::OnOctaveButton);
  octaveUp->AddActionHandler(this, &YNoteToFrequencyPiano::OnOctaveButton);
  // Needs both piano and tuning to be set, so it comes after the controls are built.
  SelectKeyOfEdit();
  PlaceInContent();
}

std::int32_t YNoteToFrequencyPiano::KeyOf(double hertz, double tuning) {
  // Twelve keys make an octave, counted from A4 as key 69: 261.63 Hz at 440 lies 9 keys below,
  // which gives 60.
  const double key = std::round(std::log(hertz / tuning) * 12.0 / std::log(2.0) + kA4);
  // The limit is applied while the key is still a double, so the cast always gets a value in
  // range. 20000 Hz at 440 comes to 135 and ends as 127.
  return static_cast<std::int32_t>(std::clamp(key, 0.0, double(YPianoKeyboard::kKeyCount - 1)));
}

double YNoteToFrequencyPiano::GetCurrentFrequency() const {
  const YString text = GetEdit().GetText();
  double hertz = StringToDouble(text);
  // The search ignores case and accepts the unit anywhere in the text: "1.5 kHz" reads as 1500.
  if (text.FindNoCase(YString::Literal("kHz")) >= 0) hertz *= 1000.0;
  // NaN from a text of no number goes to the lowest frequency too.
  return hertz >= kLeastHertz ? std::min(hertz, kMostHertz) : kLeastHertz;
}

void YNoteToFrequencyPiano::SelectKeyOfEdit() { piano->SelectKey(KeyOf(GetCurrentFrequency(), tuning->Get()), true); }

void YNoteToFrequencyPiano::OnKeySelected(YControlEventArgs&) {
  const std::int32_t key = piano->GetSelectedKey();
  // A negative key means that none is selected, and the edit is left alone.
  if (key < 0) return;
  // The inverse of KeyOf: key 81 at 440 gives 440 * 2^(12 / 12) = 880 Hz.
  const double hertz = tuning->Get() * std::pow(2.0, (key - kA4) / 12.0);
  GetEdit().SetText(FormatDouble(hertz, kFrequencyDecimals));
}

void YNoteToFrequencyPiano::OnOctaveButton(YControlEventArgs& args) {
  const double factor = args.GetControl() == octaveUp ? 2.0 : 0.5;
  // The result is written in hertz without a unit, so "1.5 kHz" an octave up becomes 3000.
  GetEdit().SetText(FormatDouble(GetCurrentFrequency() * factor, kFrequencyDecimals));
}

void YNoteToFrequencyPiano::LoadState(YXMLItem& node) {
  // The base class loads first, so that the key is worked out from the tuning as it stands
  // afterwards.
  YControl::LoadState(node);
  SelectKeyOfEdit();
}
