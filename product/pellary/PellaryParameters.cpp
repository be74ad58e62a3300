/*
 * Creates the parameters of the module and routes their changes to the band set and the auto-EQ
 * switches. CreateParameters sets up the band set first, then the auto-EQ engine once, then the
 * global parameters from constant rows, the two pass filters from a description of each side, and
 * with auto-EQ its four action switches. It is built to run again: handlers are detached before
 * they are attached, replaced filter parameters leave the module's list before they are destroyed,
 * and the row provider is listed once. Band changes raise the atomic Changed, which the processing
 * takes at its next block, and are posted separately.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/events/YEventQueue.h"
#include "modulation/modulators/ModulatorKeywords.h"
#include "plugin/base/PostOutsideBlocks.h"
#include "plugin/base/YAudioThreadScope.h"
#include "product/pellary/PellaryPlugin.h"

namespace {

// Flag bits that the attribute tables name by value and the framework by no name.
constexpr std::uint32_t kFlag80 = 1u << 7;
// Bit 13 is 0x2000, that is 0x20 in the second byte, just as bit 7 is 0x80 in the first.
constexpr std::uint32_t kSecondByte20 = 1u << 13;
// The two options share the value 0x01 but belong to different fields: this one goes into
// ViewFlags, the next into ContinuousFlags.
constexpr std::uint8_t kViewOption = 0x01;
constexpr std::uint8_t kContinuousOption = 0x01;

// The slope item names, for the list parameters.
template <const YKeywordTable<PassFilter::TypeCount>& Table>
const char* const* SlopeNames() {
  // Filled on the first call for each keyword table and kept from then on, so a list parameter may
  // hold the returned pointer without owning it.
  static const std::array<const char*, PassFilter::TypeCount> names = [] {
    std::array<const char*, PassFilter::TypeCount> filled{};
    for (std::int32_t i = 0; i < PassFilter::TypeCount; ++i) filled[i] = Table.GetKeyword(i);
    return filled;
  }();
  return names.data();
}

// An empty suffix leaves the word as it is: "HPType" stays "HPType", while a suffix of "2" would
// give "HPType2".
YString ShortName(const char* word, const YString& suffix) {
  YString text = YString::Literal(word);
  text.Append(suffix);
  return text;
}

// A new default, which the value takes too.
template <class Parameter>
void SetDefault(Parameter& parameter, double value) {
  parameter.Value.Default = value;
  // Put is skipped when the value already equals the new default.
  if (parameter.Value.Get() != value) parameter.Value.Put(value);
}

template <class Parameter>
void SetRange(Parameter& parameter, double min, double max) {
  // Both limits are written before UpdateSteps, so it never works with one new limit and one old.
  parameter.Value.Min = min;
  parameter.Value.Max = max;
  parameter.Value.UpdateSteps();
}

// The handler once, also when the parameters are made again.
template <class Event, class Target, class Method>
void Attach(Event& event, Target* target, Method method) {
  // This removes whatever the target had on the event, so an event attached this way carries one
  // handler per target: a second Attach replaces the first.
  event.RemoveHandlersOf(target);
  event.AddHandler(target, method);
}

// Drops a parameter that is to be replaced from the module's list, so that nothing keeps it.
void Forget(YAudioPluginBase& module, const YParameterBase* parameter) {
  if (parameter == nullptr) return;
  // Runs backwards because RemoveAt moves the later entries down; going forwards would skip the
  // entry after a removed one. There is no early exit, so repeated entries go too.
  for (std::int32_t i = module.GetParameterList().GetCount() - 1; i >= 0; --i) {
    if (module.GetParameterList()[i] == parameter) module.GetParameterList().RemoveAt(i, false);
  }
}

}  // namespace

// Runs each time the parameters are created, with 7 bands for the Orvinth variant and 10 for
// Quenfold. The module pointer set here is what CreatePassFilter later uses, so this has to come
// before the pass filters.
void PellaryPluginBandSet::Setup(YAudioPluginBase& owner, std::int32_t bandCount) {
  module = &owner;
  BandCount = bandCount;
  bandParameters.Create(*this, this, YString());
  ResetBands(false);
  // The dynamic gains start again from 0 dB for the bands of the new count.
  for (YAlignedArray<double, 2>& table : Processors.GainTables) std::fill(table.begin(), table.end(), 0.0);
  Processors.GainTablesValid = false;
  YArray<YHostRowProvider*, 0>& providers = owner.GetRowProviders()[0];
  // The provider is a member of the set and keeps its address, so on a second run it is found here
  // and not appended again.
  bool listed = false;
  for (YHostRowProvider* provider : providers) listed = listed || provider == &bandParameters;
  if (!listed) providers.Append(&bandParameters);
}

namespace {

// One global parameter of the module as it is made.
struct GlobalParameterRow {
  double min, max;  // its own range when min < max
  double defaultValue;
  const char *name, *key, *help;
  const char* hostName;  // the host's short name; none when null
  std::int32_t version;  // the version it came with; none at 0
  // Set first and cleared afterwards, so a bit named in both masks ends up cleared.
  std::uint32_t setFlags, clearFlags;
  bool continuousOption;
  bool designsBands;  // a change makes the bands design again
};

// The default 1.0 is the 100% of the help text. Its 0.0, 0.0 range is no range of its own, so the
// parameter keeps the one it was built with.
constexpr GlobalParameterRow kDryWetRow{
    0.0, 0.0, 1.0, "Dry/Wet", "Depth",
    "<name>Dry/Wet</name> defines ratio between dry and wet signals. 100% means fully processed, 0% means no "
    "processing at all. In normal mode only peak and shelf filters are affected correctly, other filters are left "
    "at 100% unless the ratio is set to 0%, in which case the equalizer is bypassed.",
    nullptr, 0, YParameterBase::ShortSubBlocks, 0, false, true};

// In semitones, where 12 double a frequency: the range of 24 either way moves a 1 kHz band between
// 250 Hz and 4 kHz.
constexpr GlobalParameterRow kShiftRow{
    -24.0, 24.0, 0.0, "Shift", "Shift",
    "<name>Shift</name> lets you pitch shift all bands by specified number of semitones. It doesn't change the "
    "actual band points, but changes the resulting EQ shape appropriately.",
    nullptr, 150200, 0, kFlag80, false, true};

constexpr GlobalParameterRow kInputGainRow{
    0.0, 0.0, 0.0, "Input gain", "Gain",
    "<name>Input gain</name> defines input gain applied before the equalization. Therefore this affects all "
    "dynamics-based processes.",
    "Input", 0, 0, YParameterBase::MarksPluginChanged | kFlag80, false, true};

constexpr GlobalParameterRow kOutputGainRow{
    0.0, 0.0, 0.0, "Output gain", "GainOut",
    "<name>Output gain</name> defines output gain applied after the equalization. Please note that the real "
    "output gain is affected by dry/wet parameter, as opposed to input gain, which is not, because it affects "
    "the resulting sound.",
    "Output", 0, kSecondByte20, YParameterBase::MarksPluginChanged | kFlag80, false, true};

// With designsBands false no handler is attached here, so turning this does not make the bands
// design again; the same holds for Analog and Smoothness.
constexpr GlobalParameterRow kSoftSaturationRow{
    0.0, 0.0, 0.0, "Soft saturation", "SoftSaturation",
    "<name>Soft saturation</name> defines amount of saturation simulating analog equalizers.",
    "Saturation", 0, 0, 0, false, false};

constexpr GlobalParameterRow kAnalogRow{
    0.0, 0.0, 0.0, "Analog", "Analog",
    "<name>Analog</name> controls the amount of internal nonlinearities in each filter, typical for analog "
    "equalizers. Note that this processing also changes the actual filter shapes, so they won't fully match the "
    "displayed graphs anymore when Analog feature is used. It can also require a solid amount of CPU power.",
    nullptr, 0, 0, YParameterBase::Counted, false, false};

constexpr GlobalParameterRow kSmoothnessRow{
    0.0, 0.2, 0.05, "Smoothness", "smooth",
    "<name>Smoothness</name> makes the analyzer smooth out the curve, so it contains less bumping up and down. It "
    "approximates the energy in each frequency and the resulting graph should be easier to understand. Also the "
    "smoothness affects the automatic equalization. Usually higher value provides more natural results, however "
    "you should verify using your ears.",
    nullptr, 0, YParameterBase::Stepped, 0, false, false};

constexpr GlobalParameterRow kNonlinearGainRow{
    0.0, 0.0, 0.0, "Nonlinear gain", "NonlinearGain",
    "<name>Nonlinear gain</name> changes the way the band gain is interpreted. Normally the gain is assumed to be "
    "exactly as you set it. But in some cases, e.g. during mastering, you may focus on very small gains and "
    "that's exactly what this feature does.",
    nullptr, 160700, YParameterBase::ShortSubBlocks, kFlag80, true, true};

template <class Parameter>
void CreateGlobalParameter(Parameter& parameter, const GlobalParameterRow& row, YParameterOwner* owner,
                           PellaryPluginBandSet& bands) {
  // The comparison is strict: Shift with -24 and 24 gets its range, a row with 0.0 and 0.0 does
  // not. The range goes in before the default, so that the default is put under the new limits.
  if (row.min < row.max) SetRange(parameter, row.min, row.max);
  SetDefault(parameter, row.defaultValue);
  parameter.SetupContinuousParameter(owner, YString::Literal(row.name), YString::Literal(row.key),
                                     YString::Literal(row.help));
  // Host name, version and flags follow the setup call so that the row has the last word on them.
  if (row.hostName != nullptr) parameter.HostName = YTinyString::Literal(row.hostName);
  if (row.version != 0) parameter.Version = row.version;
  parameter.SetFlags(row.setFlags, true);
  parameter.SetFlags(row.clearFlags, false);
  if (row.continuousOption) parameter.ContinuousFlags |= kContinuousOption;
  if (row.designsBands) Attach(parameter.AppliedEvent, &bands, &PellaryPluginBandSet::MarkBandsChanged);
}

}  // namespace

namespace {

// What tells one pass filter's parameters from the other's.
struct PassFilterSide {
  // The end of the frequency range at which the filter is off.
  double defaultValue;
  // Used twice: as the displayed name and, with the suffix added, as the short name.
  const char* name;
  const char* typeName;
  const char* typeKey;
  const char* help;
  const char* typeHelp;
  // Must hold PassFilter::TypeCount entries, the count that SetItems is given.
  const char* const* slopeNames;
  const char* label;
};

// The frequency parameter and the slope parameter of one side, replacing those made before (the
// module's list forgets them first); both bound to the band set's values, the processing reading
// the applied frequency.
template <class Frequency>
void CreatePassFilter(PellaryPluginBandSet& set, const PassFilterSide& side, const YString& suffix,
                      std::unique_ptr<Frequency>& frequency, std::unique_ptr<YEnumParameter>& slope, double& value,
                      double& applied, std::int32_t& typeValue, PellaryPassFilterHandle& handle,
                      void (PellaryPluginBandSet::*notify)(PellaryPassFilterHandle::Record&),
                      const double*& designFrequency, const std::int32_t*& designType) {
  YAudioPluginBase* module = set.module;
  if (module != nullptr) {
    // Has to happen while the old objects still exist: the assignments below destroy them, and the
    // list would be left with dangling pointers.
    Forget(*module, frequency.get());
    Forget(*module, slope.get());
  }
  // Bound to a double of the band set, so the storage outlives the parameter object and the handle
  // and the processing can keep pointing at it.
  frequency = std::make_unique<Frequency>(value, PellaryResponseView::MinX, PellaryResponseView::MaxX);
  frequency->Value.SpecialText = YString("Off");
  frequency->Applied = &applied;
  slope = std::make_unique<YEnumParameter>(typeValue);
  // Creating the parameters again also puts the frequency back to this default, which switches the
  // filter off.
  SetDefault(*frequency, side.defaultValue);
  frequency->SetupContinuousParameter(module, YString::Literal(side.name), ShortName(side.name, suffix),
                                      YString::Literal(side.help));
  frequency->SetFlags(YParameterBase::ShortSubBlocks, true);
  frequency->SetFlags(YParameterBase::MarksPluginChanged | kFlag80, false);
  frequency->ViewFlags |= kViewOption;
  slope->Value.SetItems(side.slopeNames, PassFilter::TypeCount);
  slope->SetupEnumParameter(module, YString::Literal(side.typeName), ShortName(side.typeKey, suffix),
                            YString::Literal(side.typeHelp), 2);
  slope->Version = 140200;
  slope->SetFlags(YParameterBase::MarksPluginChanged | kFlag80 | YParameterBase::Stored, false);
  slope->ViewFlags |= kViewOption;
  // The editor writes the dragged frequency straight into this value, past the parameter; the
  // ChangedEvent attached below then lets the parameter announce it.
  handle.Value = &value;
  handle.Color = YColor::FromARGB(0xff800000);
  handle.Label = YString::Literal(side.label);
  Attach(frequency->AppliedEvent, &set, &PellaryPluginBandSet::MarkBandsChanged);
  Attach(slope->AppliedEvent, &set, &PellaryPluginBandSet::MarkBandsChanged);
  Attach(handle.ChangedEvent, &set, notify);
  // The design reads the applied frequency but the slope's value directly, as the slope has no
  // applied copy here. Both pointers aim at members of the set and survive a replacement of the
  // parameters.
  designFrequency = &applied;
  designType = &typeValue;
  // Makes the next processed block update the bands even if no parameter event has fired.
  set.Changed.store(true);
}

}  // namespace

void PellaryPluginBandSet::CreateHighPassParameters(const YString& suffix) {
  // One static description serves all band sets, so nothing belonging to a single instance may go
  // into it; the suffix is passed separately for that reason.
  static const PassFilterSide side{
      MinX,
      "High-pass",
      "High-pass type",
      "HPType",
      "<name>High-pass</name> controls the high-pass filter frequency. Specify 20Hz to disable it.",
      "<name>High-pass type</name> controls the slope of the high-pass filter.",
      SlopeNames<HighPassTypeKeywords>(),
      "HP"};
  CreatePassFilter(*this, side, suffix, highPass, highPassType, highPassValue, highPassApplied, highPassTypeValue,
                   highPassHandle, &PellaryPluginBandSet::NotifyHighPassParameter, HighPassFrequency, HighPassType);
}

// Mirrors the high-pass: the default is the top of the range, since a low-pass is off there.
void PellaryPluginBandSet::CreateLowPassParameters(const YString& suffix) {
  static const PassFilterSide side{
      MaxX,
      "Low-pass",
      "Low-pass type",
      "LPType",
      "<name>Low-pass</name> controls the low-pass filter frequency. Specify 20kHz to disable it.",
      "<name>Low-pass type</name> controls the slope of the low-pass filter.",
      SlopeNames<LowPassTypeKeywords>(),
      "LP"};
  CreatePassFilter(*this, side, suffix, lowPass, lowPassType, lowPassValue, lowPassApplied, lowPassTypeValue,
                   lowPassHandle, &PellaryPluginBandSet::NotifyLowPassParameter, LowPassFrequency, LowPassType);
}

// By the time this runs the new frequency is already in highPassValue, written through the handle,
// so only the notification is left to do.
void PellaryPluginBandSet::NotifyHighPassParameter(PellaryPassFilterHandle::Record&) {
  if (highPass) highPass->SetValueAndNotify(true, false, true);
}

void PellaryPluginBandSet::NotifyLowPassParameter(PellaryPassFilterHandle::Record&) {
  if (lowPass) lowPass->SetValueAndNotify(true, false, true);
}

// Changed is raised before anything else, so the processing learns of the change even when posting
// is deferred or not possible on this thread.
void PellaryPluginBandSet::OnBandParameterChanged(YParameterBase&) {
  Changed.store(true);
  if (!YParameterBase::PostDeferral::IsActive()) PostOrLeaveChange();
}

void PellaryPluginBandSet::PostOrLeaveChange() {
  // A host's automation on a thread of blocks never waits for the lock.
  if (!PostOutsideBlocks(YAudioThreadScope::MayWait(), [this] { PostChanged(); })) {
    // The change is not lost when it cannot be posted: the flag stays up until PrepareStorage
    // calls PostWaitingChange. Several changes left this way become one post.
    changeWaiting.store(true, std::memory_order_release);
  }
}

void PellaryPluginBandSet::PostWaitingChange() {
  // The exchange lowers the flag before posting, so one waiting change is taken once; if posting
  // fails again, PostOrLeaveChange raises the flag anew.
  if (changeWaiting.exchange(false, std::memory_order_acq_rel)) PostOrLeaveChange();
}

void PellaryPluginBandSet::TakeOverBandValues() {
  for (PellaryBand* band : GetBandList().Bands) band->RefreshProcessingValues();
}

void PellaryPlugin::InitializePlugin() {
  // The parameters come first so that the base class finds them during its own initialization.
  CreateParameters();
  YAudioPlugin::InitializePlugin();
}

void PellaryPlugin::CreateParameters() {
  ParameterListChanged();
  // Created again, the parameters replace those the table's rows point at.
  if (GetRowCount() > 0) ClearParameters();
  // Set ahead of Setup, because Setup creates the band parameters.
  bandSet.bandParameters.HostFlag = true;
  bandSet.Setup(*this, hostParameterBandCount);

  // The engine's analyzer options and, with the module's auto-EQ, its default target envelope
  // (x from log10 20 to log10 20000, y from -80 to 0), which a stored "TargetAnalysisEnvelope"
  // keeps its points in.
  if (!autoEqInitialized) {
    // Guarded to run once per instance, so creating the parameters again keeps the engine's state.
    autoEq.Initialize(this, autoEqualization != 0);
    autoEq.bandSet = this;
    autoEqInitialized = true;
  }

  CreateGlobalParameter(bandSet.dryWet, kDryWetRow, this, bandSet);
  CreateGlobalParameter(bandSet.shift, kShiftRow, this, bandSet);
  CreateGlobalParameter(bandSet.inputGain, kInputGainRow, this, bandSet);
  CreateGlobalParameter(bandSet.outputGain, kOutputGainRow, this, bandSet);
  CreateGlobalParameter(bandSet.softSaturation, kSoftSaturationRow, this, bandSet);
  CreateGlobalParameter(bandSet.analog, kAnalogRow, this, bandSet);
  // The engine's smoothness is a parameter of this module.
  CreateGlobalParameter(autoEq.smoothness, kSmoothnessRow, this, bandSet);
  // Without auto-EQ the smoothness still exists as a parameter and only loses its host row. This
  // follows the creation so that the flags applied there cannot bring it back.
  if (autoEqualization == 0) autoEq.smoothness.SetFlags(YParameterBase::HostRow, false);
  CreateGlobalParameter(bandSet.nonlinearGain, kNonlinearGainRow, this, bandSet);
  bandSet.CreateHighPassParameters(YString());
  bandSet.CreateLowPassParameters(YString());

  if (autoEqualization != 0) {
    // Shared setup of the four switches; each differs only in its name and in the handler that
    // passes its state on.
    const auto action = [this](YBoolParameter& parameter, const char* name,
                               void (PellaryPlugin::*handler)(YParameterRecord&)) {
      parameter.SetupBoolParameter(this, YString::Literal(name), YString("~"), YString(), false, 0, false);
      parameter.ViewFlags |= kViewOption;
      parameter.SetFlags(YParameterBase::Counted, false);
      Attach(parameter.ValueChangedEvent, this, handler);
    };
    action(performAnalyseSource, "Perform analyse source", &PellaryPlugin::OnPerformAnalyseSource);
    action(performAnalyseSourceFromSidechain, "Perform analyse source from sidechain",
           &PellaryPlugin::OnPerformAnalyseSourceFromSidechain);
    action(performAnalyseTarget, "Perform analyse target", &PellaryPlugin::OnPerformAnalyseTarget);
    action(performEqualize, "Perform equalize", &PellaryPlugin::OnPerformEqualize);
  }
}

// The record is ignored and the state read from the parameter itself, so switching on and
// switching off both arrive here.
void PellaryPlugin::OnPerformAnalyseSource(YParameterRecord&) {
  autoEqSwitches.OnPerformAnalyseSource(performAnalyseSource.Get());
}

void PellaryPlugin::OnPerformAnalyseSourceFromSidechain(YParameterRecord&) {
  autoEqSwitches.OnPerformAnalyseSourceFromSidechain(performAnalyseSourceFromSidechain.Get());
}

void PellaryPlugin::OnPerformAnalyseTarget(YParameterRecord&) {
  autoEqSwitches.OnPerformAnalyseTarget(performAnalyseTarget.Get());
}

void PellaryPlugin::OnPerformEqualize(YParameterRecord&) { autoEqSwitches.OnPerformEqualize(performEqualize.Get()); }
