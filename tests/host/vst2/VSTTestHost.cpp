/*
 * Plays both sides of a VST 2 adapter for the tests: a host that logs the calls it gets and
 * answers from its own fields, and a plug-in whose features a test can set. The host callback is a
 * plain function, so it finds its host through the static current pointer, which must be set for
 * calls to be logged or answered. The recording adapter notes each audio block before the real
 * processing runs.
 */
#include "VSTTestHost.h"

#include <cstring>
#include <memory>

#include "host/module/YPluginInstanceFactory.h"

FakeHost* FakeHost::current = nullptr;

std::intptr_t FakeHost::Callback(vst2::Effect*, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                 void* ptr, float opt) {
  FakeHost* host = current;
  if (host == nullptr) return 0;
  {
    // The lock covers only the log and ends before the switch, so onSizeWindow may cause further
    // callbacks or read the log without a deadlock.
    const std::lock_guard<std::mutex> guard(host->callsMutex);
    host->calls.push_back(Call{opcode, index, value, opt});
  }
  switch (opcode) {
    case vst2::kHostVersion:
      return host->version;
    case vst2::kHostGetProductString:
      std::strncpy(static_cast<char*>(ptr), host->product.c_str(), 63);
      return 1;
    case vst2::kHostGetCurrentProcessLevel:
      return host->processLevel;
    case vst2::kHostGetTime:
      host->lastTimeFilter = static_cast<std::int32_t>(value);
      return reinterpret_cast<std::intptr_t>(host->timeInfo);
    case vst2::kHostProcessEvents: {
      const auto* list = static_cast<const vst2::Events*>(ptr);
      std::vector<vst2::MidiEvent> events;
      for (std::int32_t i = 0; i < list->numEvents; ++i) {
        vst2::MidiEvent event;
        // The events belong to the caller, so they are copied out while the call lasts.
        std::memcpy(&event, list->events[i], sizeof(event));
        events.push_back(event);
      }
      host->received.push_back(events);
      return 1;
    }
    case vst2::kHostSizeWindow:
      // Runs before the answer is read, so the hook can still change it.
      if (host->onSizeWindow) host->onSizeWindow();
      return host->sizeWindowAnswer;
    default:
      return 0;
  }
}

std::int32_t FakeHost::Count(std::int32_t opcode) const { return static_cast<std::int32_t>(CallsOf(opcode).size()); }

std::vector<FakeHost::Call> FakeHost::CallsOf(std::int32_t opcode) const {
  std::vector<Call> found;
  const std::lock_guard<std::mutex> guard(callsMutex);
  for (const Call& call : calls) {
    if (call.opcode == opcode) found.push_back(call);
  }
  return found;
}

VSTTestPlugin::VSTTestPlugin(const YPluginCreationInfo& info) : TablePlugin(info) {
  SetPluginName(YString("Kelvory"), YString());
}

TextParameter& VSTTestPlugin::AddText(const char* name, const char* text, const char* unit) {
  return texts.emplace_back(this, name, text, unit);
}

void VSTTestPlugin::SetMIDI(bool receives, bool sends) {
  // Both bits are cleared first, so SetMIDI(false, true) also drops an earlier receiving role; the
  // other role flags stay as they were.
  features.roleFlags = static_cast<std::uint8_t>(features.roleFlags & ~(FeatureSettings::ReceivesMIDI | FeatureSettings::SendsMIDI));
  if (receives) features.roleFlags |= FeatureSettings::ReceivesMIDI;
  if (sends) features.roleFlags |= FeatureSettings::SendsMIDI;
}

YPluginEditorRoot* VSTTestPlugin::CreateEditorRoot(void*, const YString&) {
  root = new FakeEditorRoot;
  return root;
}

bool VSTTestPlugin::GetMidiKeyName(std::int32_t, std::int32_t, YString& name) {
  // An empty key name stands for a plug-in without key names, and the caller's string is left
  // untouched.
  if (keyName.IsEmpty()) return false;
  name = keyName;
  return true;
}

std::function<YAudioPlugin*(const YPluginCreationInfo&)> makeTestPlugin;

YAudioPlugin* CreatePluginInstance(const YPluginCreationInfo& info) {
  // A test that sets makeTestPlugin decides which plug-in is made; otherwise it is the default
  // one.
  if (makeTestPlugin) return makeTestPlugin(info);
  return new VSTTestPlugin(info);
}

void RecordingVSTAdapter::ProcessAudio(float** inputs, float** outputs, std::int32_t frames) {
  YAudioPlugin& plugin = *GetPlugin();
  const std::int32_t stride = plugin.GetChannelStride();
  Block block;
  // Copies the channel pointers, not the samples. Each bus takes stride entries, so 3 buses with a
  // stride of 2 give 6 pointers.
  block.inputs.assign(inputs, inputs + stride * plugin.GetInputBusCount());
  block.outputs.assign(outputs, outputs + stride * plugin.GetOutputBusCount());
  block.frames = frames;
  block.transport = transport;
  blocks.push_back(block);
  YAudioPluginVSTAdapter::ProcessAudio(inputs, outputs, frames);
}

RecordingVSTAdapter* MakeRecordingAdapter(YAudioPlugin* plugin) {
  plugin->GetFeatures().containerFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::SurroundInVST2);
  // The adapter's constructor takes this pointer by reference; whatever it leaves in it is deleted
  // here, also when it throws.
  std::unique_ptr<YAudioPlugin> owned(plugin);
  return new RecordingVSTAdapter(&FakeHost::Callback, owned, vst2::FourCharacters('K', 'v', 'L', 'y'));
}
