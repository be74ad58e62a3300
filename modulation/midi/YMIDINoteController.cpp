/*
 * Turns a played key into a normalised value for the target row. ComputeValue checks the key
 * range, converts the key to a fraction d according to Mode, then uses d to move between Value and
 * MaxValue. Store saves the mode as a keyword rather than a number, and its loading branch limits
 * the shift that ComputeValue later adds to the key.
 */
#include "modulation/midi/YMIDINoteController.h"

#include <algorithm>
#include <cmath>

#include "modulation/midi/ControllerParameters.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/StoreText.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

// A keyword's place in this list is the mode number that loading assigns, so reordering entries
// would change what stored names mean.
constexpr const char* kMIDIControllerMode[] = {
    "Key",    "Key (in octave)",      "Linear",   "Logarithmic",   "On/Off",        "On/Off (all octaves)",
    "Switch", "Switch (all octaves)", "Velocity", "Velocity (on)", "Velocity (off)"};

}  // namespace

constinit YKeywordTable<YMIDINoteController::kModeCount> YMIDINoteController::ModeKeywords{kMIDIControllerMode};

using namespace controller_parameters;

namespace {

// The frequency of a key (69 at 440 Hz), moved by semitones.
double KeyFrequency(double semitones) { return 440.0 * std::exp2(semitones / 12.0 - 5.75); }

// numerator / denominator limited to 0..1; an empty range gives 1 for a numerator of 0 or more.
double UnitQuotient(double numerator, double denominator) {
  // Dividing by zero would give infinity or, for 0 / 0, a NaN, which clamp lets through.
  if (denominator == 0.0) return numerator >= 0.0 ? 1.0 : 0.0;
  return std::clamp(numerator / denominator, 0.0, 1.0);
}

}  // namespace

YMIDINoteController::YMIDINoteController(YAudioPlugin& owner, std::int32_t index)
    : YMIDITargetFeature(owner, index) {
  const std::int32_t n = index + 1;
  Shift.Value.Min = -kMaximumShift;
  Shift.Value.Max = kMaximumShift;
  Shift.Setup(nullptr, NameOf(n, "Shift"), YString(), YString(), 0);
}

const char* YMIDINoteController::GetModeName(std::int32_t mode) { return ModeKeywords.GetKeyword(mode); }

void YMIDINoteController::Reset() {
  ResetHead(Head());
  Shift.Value.Assign(std::clamp(Shift.Value.Default, -kMaximumShift, kMaximumShift));
  Mode = Logarithmic;
  Channel = 0;
  Note = 48;
  NoteMin = 0;
  NoteMax = 127;
  FONR = false;
}

void YMIDINoteController::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  if (!StoreHead(context, Head())) {
    if (!saving) Reset();
    return;
  }
  std::int32_t shift = Shift.Value.Get();
  StoreInt32(context, "Shift", shift, 0);
  // A shift beyond the range would take the frequency modes to infinity.
  if (!saving) Shift.Value.Assign(std::clamp(shift, -kMaximumShift, kMaximumShift));
  YString modeName = YString::Literal(GetModeName(Mode));
  if (saving) {
    StoreText(context, "Mode", modeName, true, YString());
  } else if (!StoreText(context, "Mode", modeName, false, YString())) {
    Mode = Logarithmic;
  } else {
    // Unknown names, the empty one too, load as "Key".
    Mode = std::max(ModeKeywords.Lookup(modeName), 0);
  }
  // This attribute is read after "Mode" and so overrides it: nonzero selects Logarithmic, 0
  // Linear. GetAttribute takes no name and relies on the HasAttribute call before it.
  if (!saving && context.item->HasAttribute("Logarithmic")) {
    Mode = context.item->GetAttribute().AsInt32() != 0 ? Logarithmic : Linear;
  }
  StoreInt32(context, "Channel", Channel, 0);
  StoreInt32(context, "Note", Note, 48);
  StoreInt32(context, "NoteMin", NoteMin, 0);
  StoreInt32(context, "NoteMax", NoteMax, 127);
  StoreBool(context, "FONR", FONR, false);
}

bool YMIDINoteController::ComputeValue(std::int32_t key, double bend, double& out) const {
  // FONR lets keys outside the range through; the quotients below then hold them at 0 or 1. A
  // false return leaves out untouched.
  if (!FONR && (key < NoteMin || key > NoteMax)) return false;
  const double k = key;
  double d = 0.0;
  switch (Mode) {
    case Key:
      // With a range of 36 to 84, key 60 gives 24 / 48 = 0.5. The cast makes the subtraction a
      // double one, so extreme loaded limits cannot overflow an integer.
      d = UnitQuotient(k - NoteMin, static_cast<double>(NoteMax) - NoteMin);
      break;
    case KeyInOctave:
      // The double remainder keeps negative keys within 0 to 11, and the factor is 1/11: key 61
      // gives 1/11, key 71 gives 1.
      d = std::clamp(static_cast<double>(((key % 12) + 12) % 12) * 0.09090909090909091, 0.0, 1.0);
      break;
    default: {
      const double semitones = k + Shift.Value.Get() + bend;
      const double f = KeyFrequency(semitones);
      // The constants are the 20 Hz to 20 kHz scale worked out in advance: key 69 without shift or
      // bend gives about 0.447 logarithmic and 0.021 linear. Key 0 lies below 20 Hz and gives a
      // negative d, about -0.13 logarithmic.
      if (NoteMin == 0 && NoteMax == 127) {
        // 20 Hz gives 0 and 20 kHz gives 1, on either scale; not limited here.
        d = Mode == Logarithmic ? std::log10(f) / 3.0 - 0.4336766652213271
                                : std::exp2(semitones / 12.0 - 5.75) * 0.022022022022022022 - 0.001001001001001001;
      } else {
        // The limits ignore shift and bend, which move only the played key. For 48 to 72, key 60
        // gives 0.5 logarithmic and about 0.333 linear.
        const double fmin = KeyFrequency(NoteMin);
        const double fmax = KeyFrequency(NoteMax);
        d = Mode == Logarithmic ? UnitQuotient(std::log10(f) - std::log10(fmin), std::log10(fmax) - std::log10(fmin))
                                : UnitQuotient(f - fmin, fmax - fmin);
      }
      break;
    }
  }
  const double v = Value.Value.Get();
  const double m = MaxValue.Value.Get();
  // MaxValue may be below Value, which reverses the direction: from 0.8 to 0.2, d = 0.25 gives
  // 0.65.
  const double result = v + (m - v) * d;
  // This must precede the clamp, which would pass a NaN on and turn an infinity into a plausible 0
  // or 1.
  if (!std::isfinite(result)) return false;
  out = std::clamp(result, 0.0, 1.0);
  return true;
}

YParameter* YMIDINoteController::GetHostParameter(std::int32_t index) const {
  // The list order is the order of the host rows, and an index outside it gives null.
  YParameter* const parameters[kParameterCount] = {
      const_cast<YBoolParameter*>(&Enabled), const_cast<YControllerLinkParameter*>(&Value),
      const_cast<YControllerLinkParameter*>(&MaxValue), const_cast<YIntParameter*>(&Shift)};
  return index >= 0 && index < kParameterCount ? parameters[index] : nullptr;
}
