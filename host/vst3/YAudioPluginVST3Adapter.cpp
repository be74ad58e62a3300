/*
 * Carries the host's calls around the audio block: taking over the plug-in, reference counting,
 * buses, processing set-up, state and track information. initialize fills the bus lists and
 * parameters that later queries read, and setBusArrangements rebuilds the audio lists for a new
 * layout. Set-up calls pass layout, block length and sample rate on at once, while setActive and
 * setProcessing only store flags. After a state load, a pending flag leaves the notice to the host
 * for the timer.
 */
#include "host/vst3/YAudioPluginVST3Adapter.h"

#include <algorithm>
#include <cmath>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/Guard.h"
#include "host/vst3/VST3Text.h"
#include "host/vst3/YVST3Editor.h"
#include "plugin/base/PluginBaseCalls.h"

namespace {

// Bytes asked of the host's stream per read; the buffer of this size sits on setState's stack.
constexpr std::int32_t kStateReadChunk = 4096;
// A state larger than this is no state of ours; reading stops there rather than exhausting memory.
constexpr std::int64_t kMaximumStateSize = std::int64_t{1} << 30;

YVST3Bus MakeBus(const YString& name, std::int32_t channels, std::int32_t busType) {
  YVST3Bus bus;
  bus.name = name;
  bus.channelCount = channels;
  bus.busType = busType;
  bus.flags = vst3::kDefaultActive;
  return bus;
}

// Hands out self only on a matching id, with a reference added that the caller must release. The
// pointer leaves as void*, so self must already be typed as the requested interface: with several
// bases, each has its own address inside the object.
template <class Interface>
bool Answer(const char* iid, const vst3::InterfaceID& id, Interface* self, void** object) {
  if (!id.Matches(iid)) return false;
  self->addRef();
  *object = self;
  return true;
}

}  // namespace

YAudioPluginVST3Adapter::YAudioPluginVST3Adapter(std::unique_ptr<YAudioPlugin>& owned) {
  // release() empties owned, so from this call on the caller no longer deletes the plug-in.
  SetPlugin(owned.release(), YString("VST3"));
  if (GetPlugin() != nullptr && plugin_calls::SendsMIDI(*GetPlugin())) {
    midiOutput = std::make_unique<YEventRing<QueuedEvent>>();
    // As large as the ring itself, so that even a full queue fits into the copy.
    takenEvents.reset(new QueuedEvent[YEventRing<QueuedEvent>::kCapacity]);
  }
  // Started last: the timer's thread may call in as soon as it runs, and by then the plug-in is
  // bound and the MIDI ring is either made or left out.
  StartTimer();
}

YAudioPluginVST3Adapter::~YAudioPluginVST3Adapter() {
  // Before any part of the adapter goes: the timer's thread calls into the whole object.
  StopTimer();
  // The host may still hold its view: it stays alive, without adapter.
  if (view != nullptr) view->Detach();
  // Gives back the reference held on the host's handler, in case terminate was not called before
  // the last release.
  SetHandler(nullptr);
}

vst3::tresult YAudioPluginVST3Adapter::queryInterface(const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (iid == nullptr) return vst3::kNoInterface;
  // The host connects a separate controller through it; this object is its own controller.
  if (vst3::kIConnectionPointID.Matches(iid)) return vst3::kNoInterface;
  // The casts choose the base whose layout matches the id. The plug-in base and FUnknown ids both
  // go through IComponent, because FUnknown can be reached along several bases and the host must
  // get the same pointer for it on each query.
  if (Answer(iid, vst3::kIComponentID, static_cast<vst3::IComponent*>(this), object) ||
      Answer(iid, vst3::kIAudioProcessorID, static_cast<vst3::IAudioProcessor*>(this), object) ||
      Answer(iid, vst3::kIMidiMappingID, static_cast<vst3::IMidiMapping*>(this), object) ||
      Answer(iid, vst3::kIInfoListenerID, static_cast<vst3::IInfoListener*>(this), object) ||
      Answer(iid, vst3::kIUnitInfoID, static_cast<vst3::IUnitInfo*>(this), object) ||
      Answer(iid, vst3::kIEditControllerID, static_cast<vst3::IEditController*>(this), object) ||
      Answer(iid, vst3::kIEditController2ID, static_cast<vst3::IEditController2*>(this), object) ||
      Answer(iid, vst3::kIPluginBaseID, static_cast<vst3::IComponent*>(this), object) ||
      Answer(iid, vst3::kFUnknownID, static_cast<vst3::IComponent*>(this), object)) {
    return vst3::kResultOk;
  }
  return vst3::kNoInterface;
}

std::uint32_t YAudioPluginVST3Adapter::addRef() { return references.fetch_add(1, std::memory_order_acq_rel) + 1; }

std::uint32_t YAudioPluginVST3Adapter::release() {
  // fetch_sub returns the count before the subtraction. The count starts at 1 for the creator, so
  // a lone release gives 0 and deletes the object; the result is kept in a local because no member
  // may be read after that.
  const std::uint32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

// Swaps the stored handler and its reference. The new handler is referenced before it becomes
// visible to the timer's thread, and the old one is released only after it has been replaced.
// Setting the same handler again changes no count; null just drops the old one.
void YAudioPluginVST3Adapter::SetHandler(vst3::IComponentHandler* handler) {
  if (handler == GetComponentHandler()) return;
  if (handler != nullptr) handler->addRef();
  vst3::IComponentHandler* previous = componentHandler.exchange(handler, std::memory_order_acq_rel);
  if (previous != nullptr) previous->release();
}

vst3::tresult YAudioPluginVST3Adapter::initialize(vst3::FUnknown* context) {
  // A second initialisation builds nothing twice.
  if (hostContext != nullptr) return vst3::kResultOk;
  if (context == nullptr) return vst3::kInvalidArgument;
  // This reference lasts until terminate, which also resets hostContext; the pointer doubles as
  // the mark that initialisation has been done.
  context->addRef();
  hostContext = context;
  Guarded("YAudioPluginVST3Adapter::initialize", [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return;
    void* found = nullptr;
    // A successful query returns an added reference, which is released below once the name has
    // been copied.
    if (context->queryInterface(reinterpret_cast<const char*>(vst3::kIHostApplicationID.bytes), &found) ==
            vst3::kResultOk &&
        found != nullptr) {
      auto* application = static_cast<vst3::IHostApplication*>(found);
      vst3::String128 name = {};
      if (application->getName(name) == vst3::kResultOk) hostInformation.hostName = ReadVST3Text(name, 128);
      application->release();
    }
    // The arrangements must be stored before CreateBuses, which derives each bus's channel count
    // from them.
    inputArrangement = vst3::kArrangementStereo;
    outputArrangement = vst3::kArrangementStereo;
    SetChannelCounts(2, 2);
    CreateBuses();
    eventInputs.clear();
    eventOutputs.clear();
    // An event bus exists only for a direction the plug-in uses, so getBusCount answers 0 for the
    // other. Its channel count of 16 stands for the MIDI channels.
    if (plugin_calls::ReceivesMIDI(*plugin)) eventInputs.push_back(MakeBus(YString("Midi In"), 16, vst3::kMain));
    if (plugin_calls::SendsMIDI(*plugin)) eventOutputs.push_back(MakeBus(YString("Midi Out"), 16, vst3::kMain));
    CreateParameters();
    UpdateChannelConfiguration(false);
  });
  CheckHostName();
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::terminate() {
  parameters.Clear();
  SetHandler(nullptr);
  if (hostContext != nullptr) {
    hostContext->release();
    // Null again, so that a later initialize runs in full instead of returning early.
    hostContext = nullptr;
  }
  return vst3::kResultOk;
}

// Needs a bound plug-in; the callers check for it. The entries are built anew, so an active flag
// set through activateBus does not survive this call.
void YAudioPluginVST3Adapter::CreateBuses() {
  YAudioPlugin& plugin = *GetPlugin();
  audioInputs.clear();
  audioOutputs.clear();
  for (std::int32_t i = 0; i < plugin_calls::GetBusLayout(plugin).inputBuses; ++i) {
    // The second input bus, index 1, is announced as auxiliary, the usual role of a side chain;
    // the other inputs are main buses.
    YVST3Bus bus = MakeBus(plugin_calls::GetInputBusName(plugin, i), CountChannels(inputArrangement), i == 1 ? vst3::kAux : vst3::kMain);
    bus.arrangement = inputArrangement;
    audioInputs.push_back(bus);
  }
  for (std::int32_t j = 0; j < plugin_calls::GetOutputBusCount(plugin); ++j) {
    YVST3Bus bus = MakeBus(plugin_calls::GetOutputBusName(plugin, j), CountChannels(outputArrangement), vst3::kMain);
    bus.arrangement = outputArrangement;
    audioOutputs.push_back(bus);
  }
}

// Any direction other than kInput selects the outputs, and an unknown media type gives null. For
// kAudio the result is therefore never null, which getBusArrangement relies on.
YVST3BusList* YAudioPluginVST3Adapter::FindBusList(std::int32_t type, std::int32_t direction) {
  if (type == vst3::kAudio) return direction == vst3::kInput ? &audioInputs : &audioOutputs;
  if (type == vst3::kEvent) return direction == vst3::kInput ? &eventInputs : &eventOutputs;
  return nullptr;
}

std::int32_t YAudioPluginVST3Adapter::getBusCount(std::int32_t type, std::int32_t direction) {
  const YVST3BusList* list = FindBusList(type, direction);
  return list != nullptr ? static_cast<std::int32_t>(list->size()) : 0;
}

vst3::tresult YAudioPluginVST3Adapter::getBusInfo(std::int32_t type, std::int32_t direction, std::int32_t index,
                                                  vst3::BusInfo* info) {
  const YVST3BusList* list = FindBusList(type, direction);
  if (list == nullptr || info == nullptr || index < 0 || index >= static_cast<std::int32_t>(list->size())) {
    return vst3::kResultFalse;
  }
  const YVST3Bus& bus = (*list)[static_cast<std::size_t>(index)];
  info->mediaType = type;
  info->direction = direction;
  info->channelCount = bus.channelCount;
  WriteVST3Text(info->name, 128, bus.name);
  info->busType = bus.busType;
  info->flags = bus.flags;
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::activateBus(std::int32_t type, std::int32_t direction, std::int32_t index,
                                                   vst3::TBool state) {
  YVST3BusList* list = FindBusList(type, direction);
  if (list == nullptr || index < 0 || index >= static_cast<std::int32_t>(list->size())) return vst3::kResultFalse;
  (*list)[static_cast<std::size_t>(index)].active = state != 0;
  return vst3::kResultOk;
}

// Checks the whole request before storing anything, so a refused one leaves the present layout as
// it was. An accepted one stores the arrangements, rebuilds the buses, updates the plug-in if the
// channel counts call for it, and then gives each bus its own arrangement.
vst3::tresult YAudioPluginVST3Adapter::setBusArrangements(vst3::SpeakerArrangement* inputs, std::int32_t numIns,
                                                          vst3::SpeakerArrangement* outputs, std::int32_t numOuts) {
  return Guarded("YAudioPluginVST3Adapter::setBusArrangements", vst3::tresult{vst3::kResultFalse}, [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr || numIns < 0 || numOuts < 0) return vst3::tresult{vst3::kResultFalse};
    if ((numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr)) {
      return vst3::tresult{vst3::kResultFalse};
    }
    // The widest and narrowest bus of each direction. Stereo plus mono inputs give maxIn 2 and
    // minIn 1. With no buses passed, the minimum keeps its huge start value and so passes the test
    // for empty buses below.
    std::int32_t maxIn = 0, minIn = 2147483647, maxOut = 0, minOut = 2147483647;
    for (std::int32_t i = 0; i < numIns; ++i) {
      maxIn = std::max(maxIn, CountChannels(inputs[i]));
      minIn = std::min(minIn, CountChannels(inputs[i]));
    }
    for (std::int32_t i = 0; i < numOuts; ++i) {
      maxOut = std::max(maxOut, CountChannels(outputs[i]));
      minOut = std::min(minOut, CountChannels(outputs[i]));
    }
    const std::int32_t limit = plugin_calls::GetMaximumChannelCount(*plugin);
    // Refuses a bus wider than the plug-in's maximum and an output bus without channels. An input
    // bus without channels is refused only if the plug-in has input buses.
    if (maxIn > limit || (plugin_calls::GetBusLayout(*plugin).inputBuses > 0 && minIn <= 0) || maxOut > limit || minOut <= 0) {
      return vst3::tresult{vst3::kResultFalse};
    }
    // The first bus speaks for its direction here, since CreateBuses gives all buses of a
    // direction the same arrangement. The loops below then correct the individual buses.
    if (numIns > 0) inputArrangement = inputs[0];
    if (numOuts > 0) outputArrangement = outputs[0];
    CreateBuses();
    // A new layout is set up here, on the host's main thread, so that activation later changes no
    // storage; a latency it changes is told by the timer, outside the host's set-up.
    if (SetChannelCounts(maxIn, maxOut)) {
      // The guard may already be held by a latency restart. The set-up goes ahead regardless, but
      // only a guard taken here is given back, so the other holder keeps its own.
      const bool held = TakeActivationGuard();
      UpdateChannelConfiguration(true);
      if (held) ReleaseActivationGuard();
    }
    // Bounded by both counts, as the host may pass more or fewer arrangements than there are
    // buses. Buses beyond numIns keep the first arrangement.
    for (std::size_t k = 0; k < audioInputs.size() && k < static_cast<std::size_t>(numIns); ++k) {
      audioInputs[k].arrangement = inputs[k];
      audioInputs[k].channelCount = CountChannels(inputs[k]);
    }
    for (std::size_t k = 0; k < audioOutputs.size() && k < static_cast<std::size_t>(numOuts); ++k) {
      audioOutputs[k].arrangement = outputs[k];
      audioOutputs[k].channelCount = CountChannels(outputs[k]);
    }
    return vst3::tresult{vst3::kResultOk};
  });
}

vst3::tresult YAudioPluginVST3Adapter::getBusArrangement(std::int32_t direction, std::int32_t index,
                                                         vst3::SpeakerArrangement* arrangement) {
  const YVST3BusList* list = FindBusList(vst3::kAudio, direction);
  if (arrangement == nullptr || index < 0 || index >= static_cast<std::int32_t>(list->size())) return vst3::kResultFalse;
  *arrangement = (*list)[static_cast<std::size_t>(index)].arrangement;
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::canProcessSampleSize(std::int32_t symbolicSampleSize) {
  // Only 32-bit samples are accepted; setupProcessing uses this same answer to refuse other
  // formats.
  return symbolicSampleSize == vst3::kSample32 ? vst3::kResultOk : vst3::kResultFalse;
}

std::uint32_t YAudioPluginVST3Adapter::getLatencySamples() {
  return Guarded("YAudioPluginVST3Adapter::getLatencySamples", std::uint32_t{0}, [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return 0u;
    // The host's type is unsigned: a negative latency would turn into a huge one, so it becomes 0.
    const std::int32_t latency = std::max(plugin_calls::GetReportedLatency(*plugin), 0);
    // The host learns the latency through this answer, so it is recorded as the one it knows.
    hostLatency.store(latency, std::memory_order_release);
    return static_cast<std::uint32_t>(latency);
  });
}

std::uint32_t YAudioPluginVST3Adapter::getTailSamples() {
  return Guarded("YAudioPluginVST3Adapter::getTailSamples", std::uint32_t{0}, [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return 0u;
    const std::int32_t tail = plugin_calls::GetReportedTailLength(*plugin);
    // A negative tail length means endless: -1 is answered as kInfiniteTail, 0 as no tail.
    return tail < 0 ? vst3::kInfiniteTail : static_cast<std::uint32_t>(tail);
  });
}

// Tries once to move the guard from 0 to 1 and never waits. False means someone else holds it, and
// the caller must then not release it.
bool YAudioPluginVST3Adapter::TakeActivationGuard() {
  std::int32_t expected = 0;
  return activationGuard.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
}

void YAudioPluginVST3Adapter::ReleaseActivationGuard() { activationGuard.store(0, std::memory_order_release); }

// The set-up is done by setupProcessing and setBusArrangements, on the host's main thread: hosts
// such as Ardour switch activation and processing from their audio thread, where nothing may be
// allocated or waited for.
vst3::tresult YAudioPluginVST3Adapter::setActive(vst3::TBool state) {
  active.store(state != 0, std::memory_order_release);
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::setProcessing(vst3::TBool state) {
  processing.store(state != 0, std::memory_order_release);
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::setupProcessing(vst3::ProcessSetup* setup) {
  if (setup == nullptr || canProcessSampleSize(setup->symbolicSampleSize) != vst3::kResultOk) return vst3::kResultFalse;
  Guarded("YAudioPluginVST3Adapter::setupProcessing", [&] {
    YAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr) return;
    SetOffline(setup->processMode == vst3::kOffline);
    // The host's longest block becomes the plug-in's block maximum; longer blocks the base splits.
    plugin_calls::SetMaximumBlockLength(*plugin, std::clamp(setup->maxSamplesPerBlock, 1, kMaximumBlockSize));
    const double rate = setup->sampleRate;
    // A rate the host cannot mean (not finite, absurdly high) changes nothing.
    if (std::isfinite(rate) && rate > 100.0 && rate <= 10000000.0) SetSampleRate(rate);
    // Comes after mode, block length and rate, so that the update works with the new values.
    UpdateForHostSetupCall();
  });
  return vst3::kResultOk;
}

vst3::tresult YAudioPluginVST3Adapter::setState(vst3::IBStream* state) {
  return Guarded("YAudioPluginVST3Adapter::setState", vst3::tresult{vst3::kInternalError}, [&] {
    if (state == nullptr || GetPlugin() == nullptr) return vst3::tresult{vst3::kInvalidArgument};
    YMemoryStream memory;
    std::uint8_t chunk[kStateReadChunk];
    for (;;) {
      std::int32_t read = 0;
      // A stream may deliver less than asked, so reading goes on until it fails or returns no
      // bytes. Bytes that come with a failing result are not used.
      const vst3::tresult result = state->read(chunk, kStateReadChunk, &read);
      if (result != vst3::kResultOk || read <= 0) break;
      // A host may report more bytes than the buffer holds; the cap keeps Write inside chunk.
      read = std::min(read, kStateReadChunk);
      // Checked before the bytes are added. Nothing has been loaded at this point, so an oversized
      // state leaves the plug-in's settings untouched.
      if (memory.GetSize() + read > kMaximumStateSize) return vst3::tresult{vst3::kInternalError};
      memory.Write(chunk, read);
    }
    // The controller side is handed the component's state again: the same bytes, with no change
    // since, are not loaded twice.
    if (!LoadSettingsUnlessLoaded(memory.GetData(), memory.GetSize())) return vst3::tresult{vst3::kInternalError};
    // Set only after a successful load. The timer tells the host about the changed values later,
    // not from inside the host's own call.
    valuesRestartPending.store(true, std::memory_order_release);
    return vst3::tresult{vst3::kResultOk};
  });
}

vst3::tresult YAudioPluginVST3Adapter::getState(vst3::IBStream* state) {
  return Guarded("YAudioPluginVST3Adapter::getState", vst3::tresult{vst3::kResultFalse}, [&] {
    if (state == nullptr || GetPlugin() == nullptr) return vst3::tresult{vst3::kInvalidArgument};
    // The host asks the controller side for the state too, mostly right after the component.
    std::vector<std::uint8_t> saved;
    if (!SaveSettingsUnlessSaved(saved)) return vst3::tresult{vst3::kResultFalse};
    const std::uint8_t* bytes = saved.data();
    std::int64_t left = static_cast<std::int64_t>(saved.size());
    // A host stream may take part of a buffer per call: write on until every byte is taken.
    while (left > 0) {
      // The stream counts in 32 bits, so a larger state goes out in pieces of at most 1 << 30
      // bytes: 1.5 GiB takes one piece of 1 GiB and one of 512 MiB, if each is taken whole.
      const std::int32_t piece = static_cast<std::int32_t>(std::min<std::int64_t>(left, 1 << 30));
      std::int32_t written = 0;
      // The interface takes a non-const buffer even for writing, hence the cast.
      const vst3::tresult result = state->write(const_cast<std::uint8_t*>(bytes), piece, &written);
      if (result != vst3::kResultOk) return result == vst3::kResultFalse ? result : vst3::tresult{vst3::kResultFalse};
      // Success with no bytes taken would otherwise repeat this loop forever.
      if (written <= 0) return vst3::tresult{vst3::kResultFalse};
      // Capped at what was offered, so that bytes cannot run past the end of saved and left cannot
      // fall below 0.
      written = std::min(written, piece);
      bytes += written;
      left -= written;
    }
    return vst3::tresult{vst3::kResultOk};
  });
}

vst3::tresult YAudioPluginVST3Adapter::setChannelContextInfos(vst3::IAttributeList* list) {
  if (list == nullptr) return vst3::kResultFalse;
  return Guarded("YAudioPluginVST3Adapter::setChannelContextInfos", vst3::tresult{vst3::kResultOk}, [&] {
    vst3::String128 name = {};
    // The size is given in bytes, not units: 256 for the 128 units of a String128.
    if (list->getString("channel name", name, sizeof(name)) == vst3::kResultOk) {
      // Ends the text even if the host filled the whole field.
      name[127] = 0;
      const YString text = ReadVST3Text(name, 128);
      // The comparison ignores case, so a track renamed from "bass" to "Bass" keeps its earlier
      // spelling here.
      if (text.CompareNoCase(hostInformation.trackName) != 0) hostInformation.trackName = text;
    }
    std::int64_t color = 0;
    // The host may send a list without this key; the colour received before then stays.
    if (list->getInt("channel color", &color) == vst3::kResultOk) {
      // Keeps the low 32 bits as they are, so a colour with its top bit set, such as 0xFF112233,
      // is stored as a negative number.
      channelColor = static_cast<std::int32_t>(static_cast<std::uint32_t>(color & 0xFFFFFFFF));
    }
    return vst3::tresult{vst3::kResultOk};
  });
}
