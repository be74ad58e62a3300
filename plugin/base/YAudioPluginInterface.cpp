#include "plugin/base/YAudioPluginInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/memory/LibraryStatic.h"
#include "foundation/system/AudioThreadGuard.h"
#include "foundation/system/Guard.h"
#include "foundation/system/MessageBox.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/system/YPluginModule.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/HostCallLock.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YBlockHandoff.h"

namespace {

constexpr std::uint32_t kTimerPeriod = 100;
const YString kQuirkHostName("Bitwig");

// The interfaces whose timer runs, and the lock their starts, stops and moves hold.
struct RunningTimers {
  YCriticalSection lock;
  std::vector<YAudioPluginInterface*> interfaces;
};

RunningTimers& Running() { return LibraryStatic<RunningTimers>(); }

}  // namespace

YAudioPluginInterface::YAudioPluginInterface() = default;

void YAudioPluginInterface::StartTimer() {
  RunningTimers& running = Running();
  const YLocker locker(&running.lock);
  if (timerStarted) return;
  timerStarted = true;
  timers = &GetTimerService();
  timers->Start(this, kTimerPeriod);
  running.interfaces.push_back(this);
}

void YAudioPluginInterface::StopTimer() {
  RunningTimers& running = Running();
  const YLocker locker(&running.lock);
  if (!timerStarted) return;
  timerStarted = false;
  std::erase(running.interfaces, this);
  // The library may be unloaded once the last instance goes: nothing of the list stays on the heap.
  if (running.interfaces.empty()) std::vector<YAudioPluginInterface*>().swap(running.interfaces);
  timers->Stop(this);
}

void YAudioPluginInterface::FollowTimerService() {
  RunningTimers& running = Running();
  const YLocker locker(&running.lock);
  YTimerService& installed = GetTimerService();
  for (YAudioPluginInterface* each : running.interfaces) {
    each->timers->Stop(each);
    each->timers = &installed;
    installed.Start(each, kTimerPeriod);
  }
}

YAudioPluginInterface::~YAudioPluginInterface() {
  // Before the plug-in goes: the timer may run on a thread of its own.
  StopTimer();
  // A kept stand-in is an instance of the bound one's module.
  delete keptStandIn.exchange(nullptr, std::memory_order_acq_rel);
  if (plugin != nullptr) {
    Guarded("YAudioPluginInterface::~YAudioPluginInterface", [&] {
      YAudioPlugin* bound = plugin;
      YPluginModule* module = bound->GetModule();
      bound->ShutdownPlugin();
      plugin = nullptr;
      delete bound;
      if (module != nullptr) module->DecRef();
    });
  }
  NotifyDestroyed();
}

void YAudioPluginInterface::SetPlugin(YAudioPlugin* bound, const YString& formatName) {
  YLocker message(&MessageThreadLock());
  if (bound->GetModule() != nullptr) bound->GetModule()->AddRef();
  plugin = bound;
  bound->SetInterface(this);
  hostInformation.formatName = formatName;
  bound->SetHostInformation(&hostInformation);
  try {
    bound->InitializePlugin();
  } catch (const YException& exception) {
    if (ShowsUser()) ShowMessageBox(exception.GetMessage());
  }
  const std::int32_t channels = bound->GetFeatures().maximumChannelCount;
  hostInputChannels.store(channels, std::memory_order_release);
  hostOutputChannels.store(channels, std::memory_order_release);
  bound->SetBusChannelCount(channels);
}

void YAudioPluginInterface::CheckHostName() {
  const YString& name = hostInformation.hostName;
  const std::int32_t length = kQuirkHostName.GetLength();
  if (name.GetLength() >= length && name.CompareNoCaseAt(0, kQuirkHostName, 0, length) == 0) {
    GetGlobalOptions().hostQuirk.store(true, std::memory_order_release);
  }
}

bool YAudioPluginInterface::SetSampleRate(double rate) {
  if (plugin == nullptr) return false;
  NoteStateChange();
  // The audio thread reads the rate under the settings lock.
  YLocker settingsLocker(plugin->GetSettingsLock());
  if (!(std::fabs(rate - plugin->GetHostSampleRate()) >= 1e-10)) return false;
  plugin->SetHostSampleRate(rate);
  return true;
}

bool YAudioPluginInterface::SetChannelCounts(std::int32_t inputCount, std::int32_t outputCount) {
  if (inputCount == hostInputChannels.load(std::memory_order_acquire) &&
      outputCount == hostOutputChannels.load(std::memory_order_acquire)) {
    return false;
  }
  hostInputChannels.store(inputCount, std::memory_order_release);
  hostOutputChannels.store(outputCount, std::memory_order_release);
  return true;
}

bool YAudioPluginInterface::SetOffline(bool offline) {
  if (plugin == nullptr) return false;
  // The VST 2.4 block asks at every block: on the audio thread a busy settings lock leaves the
  // change to the next block instead of waiting.
  const HostCallLocker settings(*plugin->GetSettingsLock(), true);
  if (!settings.IsHeld() || plugin->IsOffline() == offline) return false;
  offlineSet.store(offline, std::memory_order_release);
  plugin->SetProcessingModeFlags(static_cast<std::uint8_t>(
      (plugin->GetProcessingModeFlags() & ~YAudioPlugin::Offline) | (offline ? YAudioPlugin::Offline : 0)));
  return true;
}

void YAudioPluginInterface::SetOfflineAndUpdate(bool offline) {
  if (SetOffline(offline)) UpdateChannelConfiguration(false);
}

void YAudioPluginInterface::SetOfflineFromBlock(bool offline, bool settingsHeld) {
  if (plugin == nullptr || (settingsHeld && plugin->IsOffline() == offline) || !SetOffline(offline)) return;
  if (offline) {
    const YTryLocker message(&MessageThreadLock(), true);
    // The block holds the settings lock shared; as its only reader it may take it exclusive.
    const YTryLocker settings(message.IsHeld() ? plugin->GetSettingsLock() : nullptr, true);
    if (message.IsHeld() && settings.IsHeld()) {
      ConfigureChannels(false);
      ReportPluginLatency();
      latencyReportMark.store(1, std::memory_order_release);
      return;
    }
  }
  setupDue.store(true, std::memory_order_release);
}

bool YAudioPluginInterface::ConfigureChannels(bool onlyIfChanged, bool unlessSetUpAsNow) {
  std::int32_t n = std::max(hostInputChannels.load(std::memory_order_acquire),
                            hostOutputChannels.load(std::memory_order_acquire));
  n = plugin->AdjustChannelCount(n);
  if (onlyIfChanged && n == plugin->GetBusChannelCount()) return false;
  plugin->SetBusChannelCount(n);
  if (unlessSetUpAsNow && plugin->IsSetUpAsNow()) return false;
  plugin->Setup();
  ReserveChannelArrays(plugin->GetPreparedLength());
  return true;
}

void YAudioPluginInterface::UpdateChannelConfiguration(bool onlyIfChanged) { UpdateChannels(onlyIfChanged, false); }

void YAudioPluginInterface::UpdateForHostSetupCall() { UpdateChannels(false, true); }

void YAudioPluginInterface::UpdateChannels(bool onlyIfChanged, bool unlessSetUpAsNow) {
  if (plugin == nullptr) return;
  NoteStateChange();
  YLocker message(&MessageThreadLock());
  {
    // The set-up and the arrays change together, while no block runs.
    YLocker settingsLocker(plugin->GetSettingsLock());
    if (!ConfigureChannels(onlyIfChanged, unlessSetUpAsNow)) return;
  }
  ReportPluginLatency();
  latencyReportMark.store(1, std::memory_order_release);
}

void YAudioPluginInterface::ReportPluginLatency() {
  plugin->PublishChangedLatency();
  const std::int32_t latency = plugin->GetProcessingLatency();
  plugin->SetReportedPluginLatency(latency);
  ReportLatency(plugin->GetEnableLatencyReporting() != 0 ? latency : 0);
  plugin->OnLatencyChanged();
}

void YAudioPluginInterface::ReportLatency(std::int32_t latency) {
  reportedLatency.store(latency, std::memory_order_release);
  if (latency != 0) latencyChanged.store(1, std::memory_order_release);
}

void YAudioPluginInterface::RunStorageStep(const YArray<YAudioPlugin*, 0>& plugins) {
  NoteStateChange();
  // What blocks may not allocate (longer detector windows, an arpeggiator bank automation
  // selected, a routing for moved switches) is made here, editor open or not.
  for (YAudioPlugin* each : plugins) Guarded("YAudioPluginInterface::RunStorageStep", [&] { each->PrepareStorage(); });
}

void YAudioPluginInterface::RunStorageStepNow() {
  if (plugin == nullptr) return;
  const YLocker message(&MessageThreadLock());
  YArray<YAudioPlugin*, 0> plugins;
  plugin->CollectPlugins(plugins);
  RunStorageStep(plugins);
}

void YAudioPluginInterface::OnTimer() {
  FreeStaleStandIn();
  // When the host's thread is inside the plug-in (a load, a set-up), the next tick does the work.
  YLockable& message = MessageThreadLock();
  const YTryLocker held(&message, true);
  if (!held.IsHeld()) return;
  NoteStateChange();
  // What failed on the audio thread is written to the log here, off that thread.
  LogAudioThreadFailures();
  if (plugin != nullptr) {
    YArray<YAudioPlugin*, 0> plugins;
    Guarded("YAudioPluginInterface::OnTimer", [&] { plugin->CollectPlugins(plugins); });
    for (YAudioPlugin* each : plugins) each->DrainParameterChanges();
    // The next tick makes again what no block took in time.
    const YDeferrableStorageStep deferrable;
    RunStorageStep(plugins);
  }
  // What hosts read of the latency and the tail follows the settings on every tick.
  if (plugin != nullptr) Guarded("YAudioPluginInterface::OnTimer", [&] { plugin->RefreshReportedTimes(); });
  EndIdleGestures();
  if (plugin != nullptr && setupDue.exchange(false, std::memory_order_acq_rel)) UpdateChannelConfiguration(false);
  ReportLatencySteps();
}

void YAudioPluginInterface::ReportChangedLatency() {
  const YTryLocker held(&MessageThreadLock(), true);
  if (held.IsHeld()) ReportLatencySteps();
}

void YAudioPluginInterface::ReportLatencySteps() {
  if (plugin != nullptr && plugin->GetRecheckDue()) {
    // A refusal leaves it due for the next tick.
    if (plugin->RecheckLatency(true, false)) {
      plugin->SetRecheckDue(false);
      latencyReportMark.store(1, std::memory_order_release);
    }
  }
  const std::int8_t mark = latencyReportMark.load(std::memory_order_acquire);
  if (mark == 0 || plugin == nullptr) return;
  const std::int32_t latency = plugin->GetEnableLatencyReporting() != 0 ? plugin->GetProcessingLatency() : 0;
  if (mark <= 1 && latency == comparedLatency.load(std::memory_order_acquire)) {
    latencyReportMark.store(0, std::memory_order_release);
    return;
  }
  comparedLatency.store(latency, std::memory_order_release);
  ReportPluginLatency();
  latencyReportMark.store(0, std::memory_order_release);
}

void YAudioPluginInterface::GrowFill(Direction& direction, std::int32_t samples, bool zero) {
  const std::int32_t length = direction.fill.GetCount();
  if (length >= samples) return;
  std::int32_t capacity = samples;
  if (samples >= 3) {
    capacity = 1;
    while (capacity < samples) capacity <<= 1;
  }
  if (capacity > direction.fill.GetCapacity()) direction.fill.SetCapacity(capacity);
  direction.fill.SetCount(samples);
  if (zero) std::memset(direction.fill.GetItems() + length, 0, sizeof(float) * static_cast<std::size_t>(samples - length));
}

void YAudioPluginInterface::ReserveChannelArrays(std::int32_t maxSamples) {
  if (plugin == nullptr) return;
  const std::int32_t stride = std::max({plugin->GetChannelStride(), plugin->GetBusChannelCount(), 1});
  const std::int32_t inputSlots = std::max(plugin->GetInputBusCount(), 1) * stride;
  const std::int32_t outputSlots = std::max(plugin->GetOutputBusCount(), 1) * stride;
  const std::int32_t samples = std::max(maxSamples, 1);
  inputs.pointers.SetCount(inputSlots);
  outputs.pointers.SetCount(outputSlots);
  sliceInputs.SetCount(inputSlots);
  sliceOutputs.SetCount(outputSlots);
  GrowFill(inputs, samples, true);
  GrowFill(outputs, samples, false);
  if (inputCopies.GetCapacity() < inputSlots * samples) inputCopies.SetCapacity(inputSlots * samples);
  inputCopies.SetCount(inputSlots * samples);
  reservedSamples = samples;
  reservedStride.store(std::max(plugin->GetChannelStride(), 1), std::memory_order_release);
}

float** YAudioPluginInterface::PrepareChannelArrays(float* const* pointers, std::int32_t hostChannels,
                                                    std::int32_t busCount, bool input, std::int32_t samples) {
  Direction& direction = input ? inputs : outputs;
  const std::int32_t stride = std::max(plugin->GetChannelStride(), 1);
  // A plug-in channel beyond the stride would be another bus's slot.
  const std::int32_t n = std::min(plugin->GetBusChannelCount(), stride);
  const std::int32_t h = std::min(hostChannels, stride);
  if (h <= 0 || busCount <= 0) return direction.pointers.GetItems();
  // Only when the host exceeds the block size or the buses of the set-up.
  if (direction.pointers.GetCount() < busCount * stride) direction.pointers.SetCount(busCount * stride);
  GrowFill(direction, samples, input);
  float* const fill = direction.fill.GetItems();
  float** own = direction.pointers.GetItems();
  for (std::int32_t bus = 0; bus < busCount; ++bus) {
    float* const* host = pointers + bus * stride;
    float** slots = own + bus * stride;
    for (std::int32_t c = 0; c < stride; ++c) slots[c] = c < h ? host[c] : nullptr;
    if (slots[0] == nullptr) {
      for (std::int32_t c = 0; c < std::max(n, 1); ++c) slots[c] = fill;
      continue;
    }
    const std::int32_t copied = std::min(h, n);
    for (std::int32_t c = 1; c < copied; ++c) {
      if (slots[c] == nullptr) slots[c] = slots[c - 1];
    }
    for (std::int32_t c = h; c < n; ++c) slots[c] = fill;
    if (input && h == 1 && n == 2) slots[1] = slots[0];
  }
  return own;
}
