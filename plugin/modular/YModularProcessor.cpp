/*
 * Builds a processor from its module kind, loads and saves its settings, and turns its input
 * choice into lanes for the routing. Inputs are held twice, as lane indices and as masks: for a
 * kind with a negative declared input count the masks rule, otherwise the indices do. Store fills
 * both forms, and ResolveRouting derives one from the other once the processor's lane is known.
 * Changes of the switches go to the owner, either as a routing rebuild at once or as a flag for
 * its storage step.
 */
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/YModularProcessor.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/text/YFormatter.h"
#include "foundation/text/YKeywordTable.h"
#include "foundation/threads/RelaxedAccess.h"
#include "storage/store/StoreKeyword.h"
#include "storage/store/StoreSettings.h"
#include "storage/values/YVariant.h"

namespace {

constexpr const char* kVelocitySourceNames[] = {"Note-on velocity", "Constant", "Length"};
YKeywordTable<3> velocitySources(kVelocitySourceNames);

// A text written when not empty (or always), loaded as empty (or kept) when absent.
void StoreText(const YStoreContext& context, YAttributeKey key, YString& text, bool always) {
  if (context.IsSaving()) {
    if (!always && text.IsEmpty()) return;
    YVariant value;
    value.SetString(text);
    context.item->SetAttribute(key.Hashed(), std::move(value));
    return;
  }
  // HasAttribute also selects the attribute that the GetAttribute without a key then reads, so no
  // other lookup on the item may come between the two.
  if (context.item->HasAttribute(key.Hashed())) {
    text = context.item->GetAttribute().AsString();
  } else if (!always) {
    text = YString();
  }
}

// The mask passes through a signed integer with its bits unchanged. The default is never written,
// so it is part of the stored form: another default would change what a tree without the key loads
// as.
void StoreMask(const YStoreContext& context, YAttributeKey key, std::uint64_t& mask, std::uint64_t defaultMask) {
  if (context.IsSaving()) {
    if (mask == defaultMask) return;
    YVariant value;
    value.SetInt64(static_cast<std::int64_t>(mask));
    context.item->SetAttribute(key.Hashed(), std::move(value));
    return;
  }
  mask = context.item->HasAttribute(key.Hashed()) ? static_cast<std::uint64_t>(context.item->GetAttribute().AsInt64())
                                         : defaultMask;
}

// A lane's number under its numbered key. A save spells the key only when it writes the value: most
// lanes hold their default, and every processor stores each of its lanes.
void StoreLaneInt32(const YStoreContext& context, const char* prefix, std::int32_t lane, std::int32_t& value,
                    std::int32_t defaultValue) {
  if (context.IsSaving() && RelaxedLoad(value) == defaultValue) return;
  StoreInt32(context, NumberedText(YString::Literal(prefix), lane), value, defaultValue);
}

void StoreLaneSwitch(const YStoreContext& context, const char* prefix, std::int32_t lane, std::uint8_t& value) {
  if (context.IsSaving() && RelaxedLoad(value) == 0) return;
  StoreSwitch(context, NumberedText(YString::Literal(prefix), lane), value, false);
}

// A loaded value outside [low, high] becomes fallback.
void KeepInside(std::int32_t& value, std::int32_t low, std::int32_t high, std::int32_t fallback) {
  // The value is replaced, not moved to the nearest limit: a stored input lane of 9 becomes -1,
  // which ResolveRouting fills in, and not lane 5.
  if (value < low || value > high) value = fallback;
}

}  // namespace

YAudioPluginModular::Processor::Processor(YAudioPluginModular& owner, const ModuleInfo& kind, const YString& fullName)
    : YAudioPluginWithFX::Processor(owner, kind.shortName, fullName, kind.fullName, kind.factory, false),
      chainOwner(owner),
      kind(kind) {
  declaredInputCount = kind.inputCount;
  inputCount = declaredInputCount;
  declaredOutputCount = kind.outputCount;
  // A negative declared count marks a variable one. Its size is the starting number of outputs, so
  // -2 gives 2, while a variable input count is clamped to 0 and stays there until a load or
  // ResolveRouting sets it.
  outputCount = declaredOutputCount < 0 ? -declaredOutputCount : declaredOutputCount;
  inputCount = std::clamp(inputCount, 0, kLaneCount);
  outputCount = std::clamp(outputCount, 0, kLaneCount);
  // -1 means that no lane has been chosen; ResolveRouting puts the default lane in its place.
  inputIndex.fill(-1);
  outputIndex.fill(-1);
  enableMIDIInput = kind.midiInputDefault != 0 ? 1 : 0;
  bank.Setup(nullptr, YString("Bank"), YString(), YString(), 0);
  // Even a single bank leaves the parameter two positions: max(1, 2) - 1 = 1.
  bank.Value.Min = 0;
  bank.Value.Max = 1;
  ResizeBanks(true);
  bank.ValueChangedEvent.AddHandler(this, &Processor::OnBankParameterChanged);
  bank.AppliedEvent.AddHandler(this, &Processor::OnSwitchApplied);
  // Only a declared 0 takes the module's input buses away here. A variable kind also has
  // inputCount 0 at this point, but gets its number in ResolveRouting.
  if (declaredInputCount == 0 && module) plugin_calls::SetInputBusCount(*module, 0);
  // The display's events act at once on the GUI thread; a host's set, which only the applied event
  // follows while no editor drains the GUI queue, leaves the work to the storage step.
  enabled.ValueChangedEvent.AddHandler(this, &Processor::OnEnabledChanged);
  enabled.AppliedEvent.AddHandler(this, &Processor::OnSwitchApplied);
  // The owner's MIDI delivery asks the note triggers first.
  if (module) module->Filter = this;
  // Nothing below can fail: the processor joins the owner only whole.
  owner.processors.Append(this);
}

// The filter is taken back only while it is still this processor, so one set by somebody else
// stays. Left in place, it could lead the module's note delivery into an object already being
// destroyed.
YAudioPluginModular::Processor::~Processor() {
  if (module && module->Filter == this) module->Filter = nullptr;
  banks.Clear();
}

void YAudioPluginModular::Processor::OnEnabledChanged(YParameterRecord&) { chainOwner.RefreshRouting(); }

// Only raises a flag, because a host may set the switch on the audio thread, where a rebuild and
// its locks have no place. Enabled and Bank share the flag, so it does not tell which switch or
// which processor changed.
void YAudioPluginModular::Processor::OnSwitchApplied(YParameterRecord&) {
  chainOwner.switchesDue.store(true, std::memory_order_release);
}

// The rows are given the addresses of this processor's own parameters, so they have to leave the
// host table before the processor is deleted.
void YAudioPluginModular::Processor::RegisterHostParameters(YAudioPluginWithFX& plugin, const YString& prefix) {
  YAudioPluginWithFX::Processor::RegisterHostParameters(plugin, prefix);
  plugin.AddParameterRow(&enabled, prefix);
  plugin.AddParameterRow(&bank, prefix);
}

bool YAudioPluginModular::Processor::IsActive() const { return enabledValue && module && !IsNested(*module); }

void YAudioPluginModular::Processor::OnRenamed() {
  YAudioPluginWithFX::Processor::OnRenamed();
  owner.RefreshEditor();
}

void YAudioPluginModular::Processor::StoreBanks(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  StoreInt32(context, "BankCount", bankCount, 1);
  // Limited before ResizeBanks uses it: a stored 0 or -3 gives one bank, and a count that is too
  // large gives kMaximumBankCount.
  if (!saving) bankCount = bankCount > kMaximumBankCount ? kMaximumBankCount : (bankCount < 2 ? 1 : bankCount);
  StoreInt32(context, "CurrentBank", currentBank, 0);
  StoreText(context, "BankUpdateMP", bankUpdateMP, false);
  StoreInt32(context, "BankUpdateLevel", bankUpdateLevel, 0);
  // This key is only read, never written here. When present it overrides BankUpdateLevel: true
  // becomes the highest level, false 0.
  if (!saving && context.item->HasAttribute("BankUpdateRoot")) {
    bankUpdateLevel = context.item->GetAttribute().AsBool() ? std::numeric_limits<std::int32_t>::max() : 0;
  }
  // A save runs beside the blocks and host sets and only reads: the banks are sized when they
  // change and on a load, and a save writes the ones the count holds.
  if (!saving) ResizeBanks(true);
  bank.Store(context, false);
  const std::int32_t held = std::clamp(bankCount, 1, kMaximumBankCount);
  // The smaller number keeps a save inside the array: with 3 banks made and a count of 2 it writes
  // Bank0 and Bank1, with a count of 4 it writes the 3 that exist.
  const std::int32_t stored = saving ? std::min(banks.GetCount(), held) : banks.GetCount();
  for (std::int32_t i = 0; i < stored; ++i) {
    const YString name = NumberedText("Bank", i);
    if (saving) {
      YXMLItem& child = *context.item->AddSubItem(name);
      StoreBank(*banks[i], child);
      // Named again after StoreBank, so that the item can be found under its numbered name
      // whatever name StoreBank left on it.
      child.SetName(name);
    } else {
      // A missing bank item is added empty, so LoadBank runs for every bank and none is passed
      // over.
      LoadBank(*banks[i], *context.item->GetOrAddSubItem(name));
    }
  }
}

void YAudioPluginModular::Processor::StoreLanes(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  if (declaredInputCount < 0) {
    StoreInt32(context, "InputCount", inputCount, 2);
    // Clamped before the loop below, which indexes the per-lane arrays up to this count.
    if (!saving) inputCount = std::clamp(inputCount, 0, kLaneCount);
  }
  StoreMask(context, "MaskIn", maskIn, 1);
  StoreMask(context, "MaskInSteal", maskInSteal, 0);
  for (std::int32_t i = 0; i < inputCount; ++i) {
    StoreLaneInt32(context, "InputIndex", i, inputIndex[i], -1);
    if (!saving) KeepInside(inputIndex[i], -1, kLaneCount - 1, -1);
    StoreLaneSwitch(context, "InputSteal", i, inputSteal[i]);
  }
  if (declaredOutputCount < 0) {
    StoreInt32(context, "OutputCount", outputCount, 2);
    if (!saving) outputCount = std::clamp(outputCount, 0, kLaneCount);
  }
  StoreMask(context, "MaskOut", maskOut, 1);
  for (std::int32_t j = 0; j < outputCount; ++j) {
    StoreLaneInt32(context, "OutputIndex", j, outputIndex[j], 0);
    if (!saving) KeepInside(outputIndex[j], 0, kLaneCount - 1, 0);
  }
  StoreInt32(context, "FeedbackChannel", feedbackChannel, -1);
  if (!saving) KeepInside(feedbackChannel, -1, kAnalysisChannelCount - 1, -1);
  StoreDouble(context, "FeedbackGain", feedbackGain, 1.0);
}

// TSustainOn and TSustainOff serve two meanings. In a nested owner they fill the pass switches and
// default to on; otherwise they fill the triggers and default to off. The same tree therefore
// loads differently depending on where the owner sits, and the fields of the other branch keep
// their values.
void YAudioPluginModular::Processor::StoreNotes(const YStoreContext& context) {
  if (IsNested(owner)) {
    StoreInt32(context, "TVelocityOn", velocityMin, 0);
    StoreInt32(context, "TVelocityMax", velocityMax, 127);
    StoreSwitch(context, "TSustainOn", passWhileSustainDown, true);
    StoreSwitch(context, "TSustainOff", passWhileSustainUp, true);
    return;
  }
  StoreSwitch(context, "TNoteOn", triggerNoteOn, true);
  StoreSwitch(context, "TNoteOff", triggerNoteOff, false);
  StoreSwitch(context, "TSustainOn", triggerSustainOn, false);
  StoreSwitch(context, "TSustainOff", triggerSustainOff, false);
  StoreSwitch(context, "TCCOn", triggerControllerOn, false);
  StoreSwitch(context, "TCCOff", triggerControllerOff, false);
  StoreInt32(context, "TCC", triggerController, 66);
  StoreDouble(context, "TProbability", triggerProbability, 1.0);
  StoreDouble(context, "TVOIncPerSec", triggerVelocityPerSecond, -0.1);
  StoreSwitch(context, "TVOOverride", triggerVelocityOverride, false);
  StoreKeyword(context, "TVOBy", triggerVelocitySource, velocitySources, static_cast<std::int32_t>(NoteOnVelocity),
               static_cast<std::int32_t>(NoteOnVelocity));
}

void YAudioPluginModular::Processor::Store(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  StoreText(context, "Name", name, true);
  shortName = name;
  StoreText(context, "FullName", fullName, true);
  StoreBool(context, "Enabled", enabledValue, true);
  // The load writes the variable directly, past the parameter, so the parameter is marked as
  // changed by hand.
  if (!saving) enabled.Changed = true;
  StoreSwitch(context, "Mute", mute, false);
  StoreSwitch(context, "DWB", skipWhenBypassed, false);
  StoreBanks(context);
  StoreLanes(context);
  // An absent key loads as off, even for a kind whose default made the constructor switch MIDI
  // input on.
  StoreSwitch(context, "EnableMIDIInput", enableMIDIInput, false);
  StoreInt32(context, "MIDIChannel", midiChannel, 0);
  // Channel 0 takes all channels, so a stored 17 ends up listening to every channel.
  if (!saving) KeepInside(midiChannel, 0, 16, 0);
  StoreInt32(context, "NoteMin", noteMin, 0);
  StoreInt32(context, "NoteMax", noteMax, 127);
  StoreInt32(context, "SynchronizePhaseIndex", phaseSynchronizationIndex, -1);
  StoreText(context, "Notes", notes, false);
  StoreNotes(context);
  StoreModuleSettings(context);
  // Read after the module's own settings, so this value prevails over a bypass state they brought
  // along.
  if (!saving && module && context.item->HasAttribute("Bypass")) {
    plugin_calls::LoadBypass(*module, context.item->GetAttribute().AsBool());
  }
}

void YAudioPluginModular::Processor::StoreModuleSettings(const YStoreContext& context) {
  StoreBool(context, "Renamed", renamed, false);
  if (!module) return;
  YXMLItem* child = context.item->GetOrAddSubItem(YString("PluginSettings"));
  YAudioPlugin::StoreNested(*module, context.WithItem(child));
  // The item was added only to give the module a place to work in. If it is still empty it goes
  // again, on a load as on a save.
  if (child->GetAttributeCount() == 0 && child->GetSubItemCount() == 0) context.item->RemoveSubItem(child, false);
}

void YAudioPluginModular::Processor::ResolveRouting(std::int32_t defaultLane) {
  defaultLane = std::clamp(defaultLane, 0, kLaneCount - 1);
  maskOut = 0;
  sustainState = 0;
  controllerState = 0;
  // Variable inputs: the set bits become the inputs in rising lane order. With maskIn 10 and
  // maskInSteal 8, input 0 reads lane 1 without stealing, input 1 reads lane 3 and steals it, and
  // inputCount is 2. Bits from lane 6 up are ignored, and an empty mask gives no inputs.
  if (declaredInputCount < 0) {
    inputCount = 0;
    for (std::int32_t n = 0; n < kLaneCount; ++n) {
      if ((maskIn & (std::uint64_t{1} << n)) == 0) continue;
      inputIndex[inputCount] = n;
      inputSteal[inputCount] = (maskInSteal & (std::uint64_t{1} << n)) != 0 ? 1 : 0;
      ++inputCount;
    }
    if (module) {
      plugin_calls::SetChainInputCount(*module, inputCount);
    }
  } else {
    maskIn = 0;
    maskInSteal = 0;
    inputCount = std::clamp(inputCount, 0, kLaneCount);
    for (std::int32_t i = 0; i < inputCount; ++i) {
      std::int32_t lane = inputIndex[i];
      if (lane >= kLaneCount) lane = -1;
      // The second of two inputs follows the first when only the first has a chosen lane. With
      // default lane 2, indices 4 and -1 both read lane 4 (maskIn 16), while -1 and -1 both read
      // lane 2 (maskIn 4). The result is not written back to inputIndex, so an unset input follows
      // the default lane when that changes.
      if (lane < 0) lane = (declaredInputCount == 2 && i == 1 && inputIndex[0] >= 0 && inputIndex[0] < kLaneCount)
                               ? inputIndex[0]
                               : defaultLane;
      maskIn |= std::uint64_t{1} << lane;
      // Two inputs on one lane share its bit, so the lane counts as stolen as soon as either of
      // them steals.
      if (inputSteal[i] != 0) maskInSteal |= std::uint64_t{1} << lane;
    }
  }
  outputCount = std::clamp(outputCount, 0, kLaneCount);
  std::int32_t lane = defaultLane;
  // Outputs take neighbouring lanes from the default lane on, wrapping after the last, whatever a
  // load put there. Three outputs from lane 4 get lanes 4, 5 and 0, and maskOut is 49.
  for (std::int32_t j = 0; j < outputCount; ++j) {
    outputIndex[j] = lane;
    maskOut |= std::uint64_t{1} << lane;
    lane = lane + 1 < kLaneCount ? lane + 1 : 0;
  }
  if (module) plugin_calls::SetOutputBusCount(*module, outputCount);
}
