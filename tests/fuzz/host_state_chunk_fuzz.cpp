// Host projects are shared files: whatever chunk a host hands over, loading it into a live plug-in
// must fail cleanly or leave settings that the processing can use, with every lock free, and a
// save of what was loaded must load back to the same chunk.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/MessageBox.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzServices.h"
#include "tests/support/QuietInterface.h"

namespace {

// The feature flags are set in the constructor, so they are already in place when Live hands the
// plug-in to the host and the first settings are saved or loaded.
class Plugin final : public YAudioPlugin {
 public:
  explicit Plugin(const YPluginCreationInfo& info) : YAudioPlugin(info) {
    features.maximumChannelCount = 8;
    features.permissionFlags |= FeatureSettings::AllowsParameterLock | FeatureSettings::StoresParallelization;
    features.modulationFeatureFlags |= FeatureSettings::HasParameterLock;
    features.featureSetFlags |= FeatureSettings::StoresSinc | FeatureSettings::StoresPhaseSynchronization;
    features.globalSettingFlags |= FeatureSettings::KeepsBypass | FeatureSettings::HasLimiter;
  }
};

// The timer and dialog services are registered by address before the host and the plug-in are
// built. They are declared ahead of host, so they are also destroyed after it. The struct keeps
// only a raw pointer to the plug-in and never deletes it.
struct Live {
  Live() {
    SetTimerService(&timers);
    SetDialogService(&dialogs);
    SetMessageBoxPresenter([](const YString&) {});
    host = std::make_unique<QuietInterface>();
    plugin = new Plugin(YPluginCreationInfo(nullptr, YString("Fuzz"), YString("FuzzVST3")));
    plugin->SetPluginName(YString("Fuzz"), YString("fz"));
    host->SetPlugin(plugin, YString("VST3"));
  }
  NoTimers timers;
  QuietDialogs dialogs;
  std::unique_ptr<QuietInterface> host;
  Plugin* plugin = nullptr;
};

// Tries each lock in turn and releases it at once, so a passing check leaves nothing locked. The
// first lock that cannot be taken ends the check with false.
bool LocksAreFree(YAudioPlugin& plugin) {
  YLockable* locks[] = {&plugin.GetParameterTableLock(), plugin.GetSettingsLock(), plugin.GetProcessingLock()};
  for (YLockable* lock : locks) {
    if (!lock->Lock(false, true)) return false;
    lock->Unlock(true);
  }
  return true;
}

// The bytes are copied into a string because the stream ends with this call. A string also keeps
// zero bytes and its length, so comparing two saves compares whole chunks.
std::string Saved(QuietInterface& host) {
  YMemoryStream stream;
  FuzzCheck(host.SaveSettings(stream));
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One plug-in serves every input, so a load meets whatever the previous input left. That is why
  // the state before the load is saved anew each time instead of being compared with fixed
  // defaults.
  static Live live;
  Plugin& plugin = *live.plugin;
  const std::string before = Saved(*live.host);
  const bool loaded = live.host->LoadSettings(data, static_cast<std::int64_t>(size));
  // The lock, depth and flag checks come before the result is looked at, so they bind a refused
  // chunk as much as an accepted one.
  FuzzCheck(LocksAreFree(plugin));
  FuzzCheck(plugin.GetHostSendDepth() == 0 && plugin.GetStoreDepth() == 0);
  FuzzCheck((plugin.GetFeatures().lifecycleFlags & YAudioPlugin::FeatureSettings::StoreRunning) == 0);
  const std::string after = Saved(*live.host);
  if (!loaded) {
    // A refused chunk must not change a single saved byte; a partly applied load would show up
    // here.
    FuzzCheck(after == before);
    return 0;
  }
  const YPluginContextRecord& record = *plugin.GetSharedContexts()[1];
  FuzzCheck(record.maxLFOBlockSize >= 1 && record.maxLFOBlockSizeOffline >= 1);
  FuzzCheck(plugin.GetChannelModeSetting() >= 0 && plugin.GetChannelModeSetting() <= 12);
  FuzzCheck(plugin.GetOversamplingNormalValue() >= 0 && plugin.GetOversamplingNormalValue() <= 14);
  FuzzCheck(plugin.GetOversamplingOfflineValue() >= 0 && plugin.GetOversamplingOfflineValue() <= 14);
  const std::int32_t order = plugin.GetSurroundSettings().GetUsableAmbisonicsOrder();
  FuzzCheck(order >= 0 && order <= 7 && plugin.GetSurroundSettings().GetUsableCustomChannelCount() >= 1);
  for (std::int32_t slot = 0; slot < 16; ++slot) {
    const std::int32_t code = plugin.GetGlobalController(slot);
    FuzzCheck(code >= 0 && code <= 150);
  }
  // Volumes have no range here; only NaN and the infinities are ruled out.
  for (double volume : plugin.GetSurroundSettings().values) FuzzCheck(std::isfinite(volume));
  // What was loaded saves to a chunk that loads back to itself.
  FuzzCheck(live.host->LoadSettings(after.data(), static_cast<std::int64_t>(after.size())));
  // The comparison is with the save made after the load, not with the input, because an accepted
  // chunk need not be byte for byte what the plug-in writes.
  FuzzCheck(Saved(*live.host) == after);
  return 0;
}
