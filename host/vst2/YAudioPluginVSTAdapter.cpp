/*
 * Presents a plug-in to a VST2 host: it answers the host's questions from the plug-in, passes the
 * host's settings in, and sends parameter, latency and name changes out. Construct binds the
 * plug-in and fixes the pin names and parameter count that later calls rely on. Parameter values
 * cross in both directions through hostKnownValues, where setParameter records what the host set
 * and SendToHost what the host was told, so that neither side's value comes back as a new change.
 * Periodic work runs from a 100 ms timer until the host's idle calls take it over.
 */
#include "host/vst2/YAudioPluginVSTAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/system/Guard.h"
#include "foundation/system/MessageBox.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/threads/YTimerService.h"
#include "host/common/AbbreviateName.h"
#include "host/vst2/VSTText.h"
#include "host/vst2/YAudioPluginVSTEditor.h"
#include "platform/PlatformClock.h"
#include "plugin/base/PluginBaseCalls.h"

namespace {

constexpr std::int32_t kHostNameBuffer = 256;
// What the adapter writes into host fields, the terminator not counted: the effect name, vendor,
// product and pin fields are the interface's; parameter texts get the room that hosts give in
// practice, not the nominal eight bytes.
constexpr std::int32_t kEffectNameCharacters = vst2::kEffectNameLength - 1;
constexpr std::int32_t kStringCharacters = vst2::kVendorStringLength - 1;
constexpr std::int32_t kLabelCharacters = vst2::kLabelLength - 1;
constexpr std::int32_t kParameterCharacters = 24;
constexpr std::int32_t kProgramNameCharacters = vst2::kProgramNameLength - 1;
constexpr std::int32_t kKeyNameCharacters = vst2::kKeyNameLength - 1;

// Appends one bus's pin names, numbered from 1: "Input" with two channels gives "Input 1" and
// "Input 2". A bus name that ends in a digit gets " ch " in between, so "Aux 1" gives "Aux 1 ch 1"
// and not the confusing "Aux 1 1".
void AddChannelNames(YStringList& names, const YString& busName, std::int32_t channels) {
  YString stem = busName;
  const char16_t last = stem.IsEmpty() ? 0 : stem[stem.GetLength() - 1];
  stem.Append(last >= u'0' && last <= u'9' ? YString(" ch ") : YString(" "));
  for (std::int32_t j = 1; j <= channels; ++j) {
    YString name = stem;
    name.Append(YString::FromLatin1(std::to_string(j).c_str()));
    names.Add(name);
  }
}

}  // namespace

// A YException from Construct is shown to the user and not passed on, so the object exists even
// when its setup stopped early. That is why entries further down test GetPlugin() for null before
// they use it.
YAudioPluginVSTAdapter::YAudioPluginVSTAdapter(vst2::HostCallback audioMaster, std::unique_ptr<YAudioPlugin>& owned,
                                               std::int32_t uniqueID)
    : YVSTEffect(audioMaster, 1, 0) {
  try {
    Construct(owned, uniqueID);
  } catch (const YException& exception) {
    ShowMessageBox(exception.GetMessage());
  }
  CheckHostName();
  // Comes last because the timer's thread calls into the whole object, which has to be set up by
  // then.
  StartTimer();
}

void YAudioPluginVSTAdapter::Construct(std::unique_ptr<YAudioPlugin>& owned, std::int32_t uniqueID) {
  // From here on owned is empty, even when a later step raises, so the caller must not expect to
  // delete the plug-in itself.
  SetPlugin(owned.release(), YString("VST"));
  YAudioPlugin& plugin = *GetPlugin();
  // The MIDI buffers exist just for a plug-in that sends MIDI. The event list gets its header plus
  // one pointer for each place in the queue, so even a full queue fits without allocating later.
  if (plugin_calls::SendsMIDI(plugin)) {
    midiOutput = std::make_unique<YVSTMIDIQueue>();
    takenEvents.reset(new vst2::MidiEvent[YVSTMIDIQueue::kCapacity]);
    hostEventList.reset(new std::uint8_t[vst2::kEventsHeaderSize + sizeof(vst2::Event*) * YVSTMIDIQueue::kCapacity]);
  }
  record.numParams = plugin_calls::GetHostRowCount(plugin);
  // Sized by the same count the host is told, as rows and host parameter indices are the same
  // numbers. Rows start as NaN, which equals nothing, so the host's first set of a row is never
  // mistaken for an echo.
  hostKnownValues.Resize(record.numParams);
  const std::int32_t hostVersion = getMasterVersion();

  char productName[kHostNameBuffer] = {};
  CallHost(vst2::kHostGetProductString, 0, 0, productName, 0.0f);
  // Keeps the text terminated even when the host filled the whole buffer.
  productName[kHostNameBuffer - 1] = 0;
  hostInformation.hostName = YString::FromLatin1(productName);
  // False for this one host, whatever the case of its name; setSampleRate and resume then never
  // switch the plug-in to offline mode.
  offlinePermitted = hostInformation.hostName.CompareNoCase(YString("Dream II")) != 0;

  const plugin_calls::BusLayout layout = plugin_calls::GetBusLayout(plugin);
  // The cap has to be in place before the maximum is read on the next line, since that number
  // sizes the pin names, the pin counts and the bus setup below.
  if (hostVersion <= 2299 && layout.inputBuses >= 1) plugin_calls::LimitMaximumChannelCount(plugin, 2);
  std::int32_t channels = plugin_calls::GetMaximumChannelCount(plugin);
  const YGlobalOptions& options = GetGlobalOptions();
  // Without either option and without the plug-in's own offer of surround, buses are held to
  // stereo. The maximum was already read, so channels has to be changed along with the cap.
  if (!options.IsOn(options.ambisonics) && !options.IsOn(options.surround) && !plugin_calls::OffersSurroundInVST2(plugin)) {
    plugin_calls::LimitMaximumChannelCount(plugin, 2);
    channels = 2;
  }
  for (std::int32_t bus = 0; bus < layout.inputBuses; ++bus) {
    AddChannelNames(inputNames, plugin_calls::GetInputBusName(plugin, bus), channels);
  }
  for (std::int32_t bus = 0; bus < layout.outputBuses; ++bus) {
    AddChannelNames(outputNames, plugin_calls::GetOutputBusName(plugin, bus), channels);
  }
  // Counts pins over all buses: 2 channels with 2 input buses and 1 output bus make 4 inputs and 2
  // outputs.
  hostInputCount = channels * layout.inputBuses;
  hostOutputCount = channels * layout.outputBuses;
  layoutMatches = true;
  // Stored with release order, so a thread that reads the new count with an acquire load also sees
  // the pin counts written before it.
  hostInputChannels.store(channels, std::memory_order_release);
  hostOutputChannels.store(channels, std::memory_order_release);
  plugin_calls::SetBusChannelCount(plugin, channels);

  // A host that reports version 99 or less is told 2 inputs when the real number is 0, 1 or 2;
  // hostInputCount keeps the real number for the adapter's own use.
  setNumInputs(hostVersion > 99 || hostInputCount >= 3 ? hostInputCount : 2);
  setNumOutputs(hostOutputCount);
  setUniqueID(uniqueID);
  canProcessReplacing(true);
  programsAreChunks(true);
  // Taking MIDI is not enough to count as an instrument: an effect with audio inputs that also
  // listens to MIDI stays an effect.
  isSynth(plugin_calls::ReceivesMIDI(plugin) && (layout.inputBuses == 0 || channels == 0));

  // Follows the pin setup because ReportLatency also calls ioChanged, and a host that reacts by
  // reading the effect should find its final pin counts.
  ReportLatency(plugin_calls::GetReportedLatency(plugin));
  editorObject = new YEditor(this);
  setEditor(editorObject);
  hasEditor(plugin_calls::OffersEditor(plugin));
}

YAudioPluginVSTAdapter::~YAudioPluginVSTAdapter() {
  // Before any part of the adapter goes: the timer's thread calls into the whole object.
  StopTimer();
}

// The first idle call stops the timer and takes over its work; later ones run OnTimer when at
// least 100 ms have passed since the last tick. Calls at 0, 40 and 110 ms thus stop the timer,
// check the latency, and run OnTimer.
void YAudioPluginVSTAdapter::OnHostIdle() {
  Guarded("YAudioPluginVSTAdapter::idle", [&] {
    const std::uint32_t now = platform::MillisecondTicks();
    if (!idleDriven) {
      GetTimerService().Stop(this);
      idleDriven = true;
      lastIdleTick = now;
      return;
    }
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967290 to
    // 20 it gives 26.
    if (now - lastIdleTick < 100) {
      // A latency that changed meanwhile does not wait for the next tick.
      ReportChangedLatency();
      return;
    }
    // Taken before the work, so the interval runs from the start of one tick to the start of the
    // next, however long OnTimer takes.
    lastIdleTick = now;
    OnTimer();
  });
}

// Gives the periodic work back to the timer. When idle calls never took over, the timer was not
// stopped by them, and nothing is started here.
void YAudioPluginVSTAdapter::EndHostIdle() {
  if (!idleDriven) return;
  idleDriven = false;
  GetTimerService().Start(this, 100);
}

// Shows the part after the last tilde: in "Bank~Lead" the tilde is at 4, the first 5 characters
// go, and "Lead" is left. A name without a tilde is used whole, and no plug-in gives an empty
// text.
void YAudioPluginVSTAdapter::getProgramName(char* text) {
  YString name = GetPlugin() != nullptr ? plugin_calls::GetProgramName(*GetPlugin()) : YString();
  const std::int32_t tilde = name.FindLast(YString("~"), name.GetLength());
  if (tilde >= 0) name.Delete(0, tilde + 1);
  WriteHostText(text, name, kProgramNameCharacters);
}

// The field is emptied before anything can fail, so the host reads an empty text and not leftover
// bytes when there is no plug-in or the guard ends the work early.
void YAudioPluginVSTAdapter::getParameterName(std::int32_t index, char* text) {
  text[0] = 0;
  Guarded("YAudioPluginVSTAdapter::getParameterName", [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return;
    const plugin_calls::HostRow row(*plugin, index);
    WriteHostText(text, AbbreviateName(row.GetName(), kParameterCharacters), kParameterCharacters);
  });
}

bool YAudioPluginVSTAdapter::canParameterBeAutomated(std::int32_t index) {
  return Guarded("YAudioPluginVSTAdapter::canParameterBeAutomated", false, [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return false;
    const plugin_calls::HostRow row(*plugin, index);
    // The row is tested before it is used, so an index that has no row answers false.
    return row && row->IsAutomatable();
  });
}

void YAudioPluginVSTAdapter::getParameterDisplay(std::int32_t index, char* text) {
  text[0] = 0;
  if (GetPlugin() == nullptr) return;
  // Declared inside the if, the row object lives until the text has been written, and whatever it
  // holds is let go right after.
  if (const plugin_calls::HostRow row(*GetPlugin(), index); row) WriteHostText(text, row->GetText(), kParameterCharacters);
}

void YAudioPluginVSTAdapter::getParameterLabel(std::int32_t index, char* text) {
  text[0] = 0;
  if (GetPlugin() == nullptr) return;
  if (const plugin_calls::HostRow row(*GetPlugin(), index); row) WriteHostText(text, row->GetUnitLabel(), kParameterCharacters);
}

// The finite test is needed besides the clamp, because std::clamp hands a NaN straight through.
// The host thus gets a number from 0 to 1 in every case.
float YAudioPluginVSTAdapter::getParameter(std::int32_t index) {
  return Guarded("YAudioPluginVSTAdapter::getParameter", 0.0f, [&] {
    if (GetPlugin() == nullptr) return 0.0f;
    const double value = plugin_calls::ReadHostRowValue(*GetPlugin(), index);
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 0.0f;
  });
}

// Two kinds of echo are dropped: one that arrives while this thread is still inside SendToHost,
// known by the SendScope there, and a later one, known by being equal as a float to the value in
// hostKnownValues. A real change goes to the plug-in first and is recorded second.
void YAudioPluginVSTAdapter::setParameter(std::int32_t index, float value) {
  // Hosts automate from their audio threads too.
  GuardedOnAudioThread("YAudioPluginVSTAdapter::setParameter", [&] {
    YAudioPlugin* plugin = GetPlugin();
    // The echo of our own SendParameterValue, at once or later.
    if (plugin == nullptr || plugin_calls::IsSendingOnThisThread(*plugin)) return;
    // The row is checked against the table under its lock: a load may be building it again.
    if (!std::isfinite(value) || index < 0 || hostKnownValues.Knows(index, value)) return;
    plugin_calls::SetParameterFromHost(*plugin, 2147483647, index, std::clamp(static_cast<double>(value), 0.0, 1.0));
    // Counted once the plug-in took it, so that a refresh that read the row before sends nothing.
    hostKnownValues.HostSet(index, value);
  });
}

std::int32_t YAudioPluginVSTAdapter::getChunk(void** data, bool) {
  *data = nullptr;
  // The host is given a pointer into this stream and no copy, so the bytes stay in place after the
  // return and are freed here, at the next call.
  chunkStream.FreeBuffer();
  if (GetPlugin() == nullptr || !SaveSettings(chunkStream)) {
    chunkStream.FreeBuffer();
    return 0;
  }
  const std::int64_t size = chunkStream.GetSize();
  // The size goes back as a 32-bit number, so a larger state is reported as none, with the pointer
  // still null.
  if (size <= 0 || size > 2147483647) return 0;
  *data = const_cast<std::uint8_t*>(chunkStream.GetData());
  return static_cast<std::int32_t>(size);
}

std::int32_t YAudioPluginVSTAdapter::setChunk(void* data, std::int32_t size, bool) {
  if (data == nullptr || size <= 0 || GetPlugin() == nullptr) return 0;
  const bool loaded = LoadSettings(data, size);
  // A host may render right after a load: the latency the state brings reaches it now, from the
  // host's own thread, not from a timer that may not run.
  Guarded("YAudioPluginVSTAdapter::setChunk", [&] { ReportChangedLatency(); });
  // The answer depends on the load alone; the latency check above runs after a refused state too.
  return loaded ? 1 : 0;
}

// Expects a plug-in, which both callers check first. index counts through the buses: with a limit
// of 2 and 2 buses, 0 to 3 are valid and 3 is the second channel of the second bus. The names were
// made during construction while the limit is read now, so the list's length is checked as well.
bool YAudioPluginVSTAdapter::GetPinProperties(std::int32_t index, vst2::PinProperties* properties,
                                              std::int32_t busCount, const YStringList& names) {
  const std::int32_t limit = plugin_calls::GetMaximumChannelCount(*GetPlugin());
  if (index < 0 || index >= limit * busCount || index >= names.GetCount()) return false;
  WriteHostText(properties->label, names[index], kLabelCharacters);
  // Goes by the most channels a bus can have, not by the arrangement the host chose, so the answer
  // does not change with setSpeakerArrangement.
  switch (limit) {
    case 1:
      properties->flags = vst2::kPinIsActive;
      properties->arrangementType = vst2::kArrangementMono;
      break;
    case 2:
      properties->flags = vst2::kPinIsActive | vst2::kPinIsStereo;
      properties->arrangementType = vst2::kArrangementStereo;
      break;
    case 8:
      properties->flags = vst2::kPinIsActive | vst2::kPinUseSpeaker;
      properties->arrangementType = vst2::kArrangement80Music;
      break;
    // Other limits, 6 for instance, are reported as user-defined.
    default:
      properties->flags = vst2::kPinIsActive | vst2::kPinUseSpeaker;
      properties->arrangementType = vst2::kArrangementUserDefined;
      break;
  }
  return true;
}

bool YAudioPluginVSTAdapter::getInputProperties(std::int32_t index, vst2::PinProperties* properties) {
  return Guarded("YAudioPluginVSTAdapter::getInputProperties", false, [&] {
    return GetPlugin() != nullptr && GetPinProperties(index, properties, plugin_calls::GetBusLayout(*GetPlugin()).inputBuses, inputNames);
  });
}

bool YAudioPluginVSTAdapter::getOutputProperties(std::int32_t index, vst2::PinProperties* properties) {
  return Guarded("YAudioPluginVSTAdapter::getOutputProperties", false, [&] {
    return GetPlugin() != nullptr && GetPinProperties(index, properties, plugin_calls::GetBusLayout(*GetPlugin()).outputBuses, outputNames);
  });
}

// A null arrangement keeps the present count of that side. The counts are checked before any
// member is written, so a refusal leaves the layout as it was.
bool YAudioPluginVSTAdapter::setSpeakerArrangement(vst2::SpeakerArrangement* input, vst2::SpeakerArrangement* output) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return false;
  const std::int32_t limit = plugin_calls::GetMaximumChannelCount(*plugin);
  const plugin_calls::BusLayout layout = plugin_calls::GetBusLayout(*plugin);
  const std::int32_t inputs = input != nullptr ? input->numChannels : hostInputCount;
  const std::int32_t outputs = output != nullptr ? output->numChannels : hostOutputCount;
  if (inputs < 0 || outputs < 0 || inputs > layout.inputBuses * limit || outputs > layout.outputBuses * limit) {
    return false;
  }
  hostInputCount = layout.inputBuses == 0 ? 0 : inputs;
  // hostInputCount holds the pins over all buses, while this is what a single bus uses: 4 inputs
  // on two stereo buses give 4 there and 2 here.
  const std::int32_t usedInputs = layout.inputBuses == 0 ? 0 : std::min(inputs, limit);
  hostOutputCount = outputs;
  const std::int32_t usedOutputs = std::min(outputs, limit);
  // True when the host uses every pin there is. With one stereo bus each way, a mono input gives 1
  // against 2, and so false.
  layoutMatches = hostInputCount == layout.inputBuses * limit && hostOutputCount == layout.outputBuses * limit;
  // The output side is never set below one channel, even when the host asks for 0.
  SetChannelCounts(usedInputs, usedOutputs >= 2 ? usedOutputs : 1);
  return true;
}

std::int32_t YAudioPluginVSTAdapter::getAutomationState() {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return vst2::kAutomationUnsupported;
  // One host row is enough to announce both reading and writing; which rows may really be
  // automated is answered one by one in canParameterBeAutomated.
  return plugin_calls::CountHostRows(*plugin) > 0 ? vst2::kAutomationReadWrite : vst2::kAutomationUnsupported;
}

bool YAudioPluginVSTAdapter::getEffectName(char* text) {
  return Guarded("YAudioPluginVSTAdapter::getEffectName", false, [&] {
    WriteHostText(text, GetPlugin() != nullptr ? plugin_calls::GetName(*GetPlugin()) : YString(), kEffectNameCharacters);
    return true;
  });
}

// Gives the same name as getEffectName, cut to this field's own limit; without a plug-in the text
// is empty and the answer still true.
bool YAudioPluginVSTAdapter::getProductString(char* text) {
  return Guarded("YAudioPluginVSTAdapter::getProductString", false, [&] {
    WriteHostText(text, GetPlugin() != nullptr ? plugin_calls::GetName(*GetPlugin()) : YString(), kStringCharacters);
    return true;
  });
}

bool YAudioPluginVSTAdapter::getVendorString(char* text) {
  return Guarded("YAudioPluginVSTAdapter::getVendorString", false, [&] {
    WriteHostText(text, YString("Tessvane"), kStringCharacters);
    return true;
  });
}

// Answers 1 for yes, -1 for no and 0 for a question it does not know. The MIDI answers follow the
// plug-in and are -1 when there is none; the texts must match exactly, case included. resume asks
// this method too, so a change to the receiving list can change which plug-ins request events.
std::int32_t YAudioPluginVSTAdapter::canDo(const char* text) {
  YAudioPlugin* plugin = GetPlugin();
  static const char* const receiving[] = {"receiveVstEvents", "receiveVstEvent", "receiveVstMidiEvents",
                                          "receiveVstMidiEvent"};
  static const char* const sending[] = {"sendVstEvents", "sendVstEvent", "sendVstMidiEvents", "sendVstMidiEvent"};
  static const char* const supported[] = {"midiProgramNames", "plugAsChannelInsert", "canMono", "plugAsSend",
                                          "receiveVstTimeInfo"};
  for (const char* name : receiving) {
    if (std::strcmp(text, name) == 0) return plugin != nullptr && plugin_calls::ReceivesMIDI(*plugin) ? 1 : -1;
  }
  for (const char* name : sending) {
    if (std::strcmp(text, name) == 0) return plugin != nullptr && plugin_calls::SendsMIDI(*plugin) ? 1 : -1;
  }
  for (const char* name : supported) {
    if (std::strcmp(text, name) == 0) return 1;
  }
  // A definite no, where falling through would tell the host 0.
  if (std::strcmp(text, "bypass") == 0) return -1;
  return 0;
}

// keyName carries both question and answer: the key number is read from it and the name written
// back into it. When the plug-in has no name for the key, the result is 0 and this method writes
// no text.
std::int32_t YAudioPluginVSTAdapter::getMidiKeyName(std::int32_t channel, vst2::MidiKeyName* keyName) {
  YAudioPlugin* plugin = GetPlugin();
  YString name;
  if (plugin == nullptr || !plugin_calls::GetMIDIKeyName(*plugin, channel, keyName->thisKeyNumber, name)) return 0;
  WriteHostText(keyName->keyName, AbbreviateName(name, kKeyNameCharacters), kKeyNameCharacters);
  return 1;
}

void YAudioPluginVSTAdapter::setSampleRate(float rate) {
  Guarded("YAudioPluginVSTAdapter::setSampleRate", [&] {
    // A rate the host cannot mean changes nothing at all.
    if (!std::isfinite(rate)) return;
    YVSTEffect::setSampleRate(rate);
    // Offline mode is settled before the rate, so that the update below finds both in place.
    SetOffline(getCurrentProcessLevel() == vst2::kLevelOffline && offlinePermitted);
    // The base class gets any finite rate, the plug-in just those above 100 and up to 10000000:
    // 44100 reaches both, while 0 stops here without a setup update.
    if (rate > 100.0f && rate <= 10000000.0f) {
      SetSampleRate(static_cast<double>(rate));
      UpdateForHostSetupCall();
    }
  });
}

void YAudioPluginVSTAdapter::setBlockSize(std::int32_t size) {
  Guarded("YAudioPluginVSTAdapter::setBlockSize", [&] {
    // Brings the size into 1 to kMaximumBlockSize, so a host that sends 0 gets blocks of 1.
    const std::int32_t limited = std::clamp(size, 1, kMaximumBlockSize);
    YVSTEffect::setBlockSize(limited);
    YAudioPlugin* plugin = GetPlugin();
    // A host that repeats the length already in use causes no new setup update.
    if (plugin == nullptr || plugin_calls::GetMaximumBlockLength(*plugin) == limited) return;
    plugin_calls::SetMaximumBlockLength(*plugin, limited);
    UpdateForHostSetupCall();
  });
}

void YAudioPluginVSTAdapter::resume() {
  Guarded("YAudioPluginVSTAdapter::resume", [&] {
    if ((record.flags & vst2::kIsSynth) != 0 || canDo("receiveVstMidiEvent") == 1) wantEvents();
    // The process level is read again here because the host may have gone offline or come back
    // since the rate was set.
    SetOffline(getCurrentProcessLevel() == vst2::kLevelOffline && offlinePermitted);
    UpdateForHostSetupCall();
  });
}

// Tells the value whatever the host has set meanwhile; RefreshParameterValue is the one that gives
// way to the host.
void YAudioPluginVSTAdapter::SendParameterValue(std::int32_t index, double value) {
  SendToHost(index, value, std::nullopt);
}

// hostSets is the row's count of host sets, taken before value was read. If it was 3 then and a
// set by the host has made it 4, the value is out of date: nothing is sent and the result is
// false.
bool YAudioPluginVSTAdapter::RefreshParameterValue(std::int32_t index, double value, std::uint32_t hostSets) {
  return SendToHost(index, value, hostSets);
}

bool YAudioPluginVSTAdapter::SendToHost(std::int32_t index, double value, std::optional<std::uint32_t> unlessSetSince) {
  YAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return false;
  // Lasts to the end of the method, so a host that calls setParameter from inside
  // setParameterAutomated on this thread is recognised and ignored.
  const plugin_calls::SendScope sending(*plugin);
  // One float is both recorded and sent, so a host that hands it back unchanged matches the record
  // exactly.
  const float sent = std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 0.0f;
  // Recorded before the host hears of it, so that an echo arriving at once on another thread
  // already finds the value known.
  if (!hostKnownValues.Tell(index, sent, unlessSetSince)) return false;
  setParameterAutomated(index, sent);
  return true;
}

// ioChanged comes last, so a host that reads the delay in answer to it finds the new one.
void YAudioPluginVSTAdapter::ReportLatency(std::int32_t latency) {
  Guarded("YAudioPluginVSTAdapter::ReportLatency", [&] {
    YAudioPluginInterface::ReportLatency(latency);
    setInitialDelay(latency);
    ioChanged();
  });
}

void YAudioPluginVSTAdapter::UpdateParameterNames() {
  Guarded("YAudioPluginVSTAdapter::UpdateParameterNames", [&] { updateDisplay(); });
}

// Sends the host the same updateDisplay as a change of parameter names does, so the host cannot
// tell the two apart.
void YAudioPluginVSTAdapter::NotifyPresetChanged() {
  Guarded("YAudioPluginVSTAdapter::NotifyPresetChanged", [&] { updateDisplay(); });
}
