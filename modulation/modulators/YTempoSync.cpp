/*
 * Turns a musical note length into a cycle rate and, from the host's tempo and song position, into
 * a phase and a per-sample increment. The parameters are the inputs; UpdateRate folds Length,
 * Type, Count and Modify into the single number Rate, which GetPhaseAndIncrement then multiplies
 * in. Rate is a cached result, so UpdateRate has to run after a parameter changes and before the
 * next GetPhaseAndIncrement; CreateParameters and Store end a build or a load with it. The option
 * bits fixed at construction decide which of Phase, Modify and Count are registered, stored and
 * counted.
 */
#include "modulation/modulators/YTempoSync.h"

#include <algorithm>
#include <cmath>

#include "foundation/threads/RelaxedAccess.h"
#include "plugin/base/YTransportRecord.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"

namespace {

const char* const kLengthNames[YTempoSync::kLengthCount] = {
    "128", "64", "32", "16", "8", "4", "2", "1", "1 / 2", "1 / 4", "1 / 8", "1 / 16", "1 / 32", "1 / 64", "1 / 128"};
// Each entry is half the note at the same index in kLengthNames. Only the text differs: the index,
// the rate and the stored number are the same with either list.
const char* const kHalfCycleLengthNames[YTempoSync::kLengthCount] = {
    "64",    "32",    "16",     "8",      "4",      "2",       "1",      "1 / 2",
    "1 / 4", "1 / 8", "1 / 16", "1 / 32", "1 / 64", "1 / 128", "1 / 256"};
const char* const kTypeNames[YTempoSync::kTypeCount] = {"Straight", "Triplets", "Dotted", "Tuplets"};
// A dotted cycle lasts three quarters of the plain note, not one and a half.
constexpr double kTypeFactors[YTempoSync::kTypeCount] = {1.0, 1.5, 4.0 / 3.0, 1.25};

constexpr char kLengthHelp[] = "<name>Length</name> defines the note length to be used.";
constexpr char kTypeHelp[] =
    "<name>Type</name> defines the <reference>note type</reference> (straight notes, triplets ...), which together "
    "with the <reference>Length</reference> determines the actual time.<example>'1/4 Straight' at 120 bpm gives "
    "500 ms.</example>";
constexpr char kPhaseHelp[] = "<name>Phase</name> defines the phase offset of the to-host synchronization.";
constexpr char kModifyHelp[] =
    "<name>Modify</name> stretches the synchronized time, so that it is no longer exact. This can sound more "
    "musical: a slight inaccuracy feels natural.";
constexpr char kCountHelp[] =
    "<name>Count</name> defines the number of the units, hence multiplies of the sync length.";

// Index 9 reads "1 / 4", or "1 / 8" with the half-cycle names, and gives a rate of 2^(9 - 7) = 4
// cycles per whole note.
constexpr std::int32_t kDefaultLengthIndex = 9;
constexpr double kDefaultPhase = 0.25;
constexpr std::int32_t kFirstVersion = 110300;
constexpr std::int32_t kLaterCountVersion = 160900;

// The suffix keeps the keys apart when one owner has several of these objects, so it has to be set
// before CreateParameters forms them.
YString KeyOf(const char* text, const YString& suffix) {
  YString key = YString::FromLatin1(text);
  key.Append(suffix);
  return key;
}

}  // namespace

YTempoSync::YTempoSync(std::uint8_t options) : Options(options) {
  Length.Value.SetItems((options & HalfCycleNames) != 0 ? kHalfCycleLengthNames : kLengthNames, kLengthCount);
  Length.Value.Default = kDefaultLengthIndex;
  Length.Value.Assign(kDefaultLengthIndex);
  Type.Value.SetItems(kTypeNames, kTypeCount);

  Phase.Value.Min = 0.0;
  Phase.Value.Max = 1.0;
  Phase.Value.UpdateSteps();
  Phase.Value.Default = kDefaultPhase;
  Phase.Value.Assign(kDefaultPhase);
  // UpdateRate and GetPhaseOffset read the applied value, not Value itself, so it is brought in
  // line with the default here.
  Phase.SyncApplied();

  Modify.Value.Min = 0.5;
  Modify.Value.Max = 1.5;
  Modify.Value.UpdateSteps();
  Modify.Value.Default = 1.0;
  Modify.Value.Assign(1.0);
  // The neutral point is the value 1.
  Modify.Value.Centre = 0.5;
  Modify.SyncApplied();

  Count.Value.Min = 1;
  Count.Value.UpdateSteps();
  Count.Value.Max = kLargestCount;
  Count.Value.UpdateSteps();
  Count.Value.Default = 1;
  Count.Value.Assign(1);
}

void YTempoSync::CreateParameters(YParameterOwner* plugin) {
  CreateSyncParameter(plugin);
  Length.SetupEnumParameter(plugin, YString("Length"), KeyOf("synclength__", Suffix), YString(kLengthHelp),
                            kDefaultLengthIndex);
  Type.SetupEnumParameter(plugin, YString("Type"), KeyOf("synctype", Suffix), YString(kTypeHelp), 0);
  if ((Options & PhaseOption) != 0) {
    Phase.Value.Assign(kDefaultPhase);
    Phase.SetupContinuousParameter(plugin, YString("Phase"), KeyOf("syncphase", Suffix), YString(kPhaseHelp));
  }
  if ((Options & ModifyOption) != 0) {
    Modify.Value.Assign(1.0);
    Modify.SetupContinuousParameter(plugin, YString("Modify"), KeyOf("syncmodify", Suffix), YString(kModifyHelp));
    Modify.Version = kFirstVersion;
  }
  if (HasCount()) {
    Count.Setup(plugin, YString("Count"), KeyOf("synccount", Suffix), YString(kCountHelp), 1);
    // When both Count bits are set, CountOption decides and the parameter gets the earlier
    // version.
    Count.Version = (Options & CountOption) != 0 ? kFirstVersion : kLaterCountVersion;
  }
  UpdateRate();
}

std::int32_t YTempoSync::GetLengthIndex() const { return std::clamp(Length.Value.Get(), 0, kLengthCount - 1); }

// The result indexes kTypeFactors directly, so a value outside the list has to be clamped first or
// the read would leave the array.
std::int32_t YTempoSync::GetTypeIndex() const { return std::clamp(Type.Value.Get(), 0, kTypeCount - 1); }

std::int32_t YTempoSync::GetCountValue() const { return std::clamp(Count.Value.Get(), 1, kLargestCount); }

void YTempoSync::UpdateRate() {
  // Index 9 with Triplets gives 4 * 1.5 = 6 cycles per whole note; a Count of 2 then makes it 3,
  // and a Modify of 1.5 makes it 2.
  double rate = std::ldexp(1.0, GetLengthIndex() - kWholeNoteIndex) * kTypeFactors[GetTypeIndex()];
  if (HasCount()) rate /= GetCountValue();
  if ((Options & ModifyOption) != 0) {
    const double modify = Modify.GetApplied();
    if (std::isfinite(modify) && modify > 0.0) rate /= modify;
  }
  Rate = rate;
}

double YTempoSync::GetPhaseOffset() const { return (Options & PhaseOption) != 0 ? Phase.GetApplied() : 0.0; }

void YTempoSync::Store(const YStoreContext& context) {
  bool enabled = Enabled.Get();
  // The stored number counts from the whole note: index 9 is written as 2 and index 5 as -2.
  std::int32_t length = GetLengthIndex() - kWholeNoteIndex;
  std::int32_t type = GetTypeIndex();
  std::int32_t count = GetCountValue();
  StoreBool(context, "Enabled", enabled, false);
  StoreInt32(context, "Length", length, 0);
  StoreInt32(context, "Type", type, 0);
  if ((Options & PhaseOption) != 0) Phase.StoreUnderKey(context, "Phase", kDefaultPhase);
  if (HasCount()) StoreInt32(context, "Count", count, 1);
  if ((Options & ModifyOption) != 0) Modify.StoreUnderKey(context, "Modify", 1.0);
  // Saving ends here, so the parameters are written only by a load.
  if (context.IsSaving()) return;
  RelaxedStore(*Enabled.Target, enabled);
  // The clamp to -7 ... 7 comes before the 7 is added, so an extreme stored number cannot overflow
  // the sum.
  Length.Value.Assign(std::clamp(length, -kWholeNoteIndex, kLengthCount - 1 - kWholeNoteIndex) + kWholeNoteIndex);
  RelaxedStore(*Type.Value.Target, std::clamp(type, 0, kTypeCount - 1));
  if (HasCount()) RelaxedStore(*Count.Value.Target, std::clamp(count, 1, kLargestCount));
  UpdateRate();
}

void YTempoSync::GetPhaseAndIncrement(const YTransportRecord& transport, double& phase, double& increment,
                                      double sampleRate) const {
  if (!Enabled.Get()) return;
  const double tempo = transport.tempo;
  // The negated comparisons also catch NaN, for which every ordered comparison is false.
  if (!(tempo >= 0.0) || !std::isfinite(tempo) || !(sampleRate > 0.0) || !std::isfinite(sampleRate)) return;
  // A whole note lasts 240 / T seconds.
  increment = tempo * Rate / (sampleRate * 240.0);
  const double position = transport.position;
  // At 120 bpm, Rate 4 and 48000 Hz the increment is 480 / 11520000, one cycle in 24000 samples or
  // 500 ms; position 3 gives 3 cycles plus the offset. With an unusable position the increment is
  // already written and phase keeps the caller's value.
  if (position >= 0.0 && std::isfinite(position)) phase = position * 0.25 * Rate + GetPhaseOffset();
}
