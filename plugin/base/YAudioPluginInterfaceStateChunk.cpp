#include <memory>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/Guard.h"
#include "foundation/system/MessageBox.h"
#include "foundation/text/AsciiUnits.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YTimerService.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "storage/store/YStoreContext.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/SaveTreeCompressed.h"
#include "storage/tree/XMLNodePools.h"
#include "storage/tree/YXMLItem.h"

namespace {

void ShowChunkError(const char* format, YAudioPlugin& plugin, const YString& reason) {
  if (!plugin.ShowsUser()) return;
  ShowErrorMessage(StartFormat(YString::Literal(format)).ArgString(plugin.GetNameTexts()[YAudioPluginCore::Folder]).ArgString(reason).GetResult());
}

}  // namespace

YString YAudioPluginInterface::GetSettingsRootName() const {
  YString root;
  if (plugin != nullptr) {
    const YString& name = plugin->GetNameTexts()[YAudioPluginCore::Folder];
    for (std::int32_t i = 0; i < name.GetLength(); ++i) {
      if (IsAsciiLetterOrDigit(name[i])) root.Append(name[i]);
    }
  }
  root.Append(YString("settings"));
  return root;
}

bool YAudioPluginInterface::SaveSettings(YStream& stream) {
  if (plugin == nullptr) return false;
  return Guarded(
      "YAudioPluginInterface::SaveSettings", false,
      [&] {
        const YLocker oneSave(&savingLock);
        plugin->SettleBeforeSave();
        // What the settling leaves to the storage step (a chain rebuilt for a switch that moved)
        // is done before the state is taken, not at a later timer tick amid the blocks that play
        // it; a loaded state gets its step before the load returns the same way.
        RunStorageStepNow();
        // The tree lives for this call alone: its thousands of nodes come from one block.
        const YXMLNodeArena nodes;
        YXMLItem root(GetSettingsRootName());
        YAudioPlugin::StoreLock(*plugin, YStoreContext{YStoreContext::kSaving, &root});
        SaveTreeCompressedFreeing(root, stream, YZLIBStream::kHostStateSetting);
        return true;
      },
      [&](const YException& exception) {
        ShowChunkError("Error saving plugin settings for {0}.\n\n{1}", *plugin, exception.GetMessage());
      });
}

bool YAudioPluginInterface::LoadSettings(const void* bytes, std::int64_t length) {
  if (plugin == nullptr) return false;
  // Some hosts hand a fresh instance an empty chunk.
  if (length == 0) return true;
  return Guarded(
      "YAudioPluginInterface::LoadSettings", false,
      [&] {
        if (bytes == nullptr || length < 0) {
          throw YException(YString("Invalid file contents. The data is in no known tree form."));
        }
        YMemoryStream source;
        source.Attach(bytes, length);
        // The whole chunk is read and checked before anything of the plug-in is touched.
        YXMLItem root(GetSettingsRootName());
        root.LoadFromStreamChecked(source);
        // While blocks run, an instance of the same kind loaded with the state plays them until
        // this one has loaded it and made its storage: no block meets the load's locks.
        const bool standing =
            PrepareStandIn([&](YAudioPluginInterface& made) { return made.LoadSettings(bytes, length); });
        struct StandInScope {
          YAudioPluginInterface& owner;
          bool started;
          ~StandInScope() {
            if (started) owner.EndStandIn();
          }
        } standInScope{*this, standing};
        if (standing) StartStandIn();
        YAudioPlugin::StoreLock(*plugin, YStoreContext{0, &root});
        // The loaded state's storage is made before the load returns, so that the first block
        // after it plays the state, not the next timer tick. The message lock keeps the timer
        // out meanwhile, as the timer keeps loads out of its own step.
        const YLocker message(&MessageThreadLock());
        RunStorageStepNow();
        plugin->PublishReportedTimes();
        return true;
      },
      [&](const YException& exception) {
        ShowChunkError("Error loading plugin settings for {0}.\n\n{1}", *plugin, exception.GetMessage());
      });
}

bool YAudioPluginInterface::LoadSettingsUnlessLoaded(const std::uint8_t* bytes, std::int64_t length) {
  return stateChanges.Load(bytes, length, [&] { return LoadSettings(bytes, length); });
}

bool YAudioPluginInterface::SaveSettingsUnlessSaved(std::vector<std::uint8_t>& saved) {
  return stateChanges.Save(saved, [&](std::vector<std::uint8_t>& bytes) {
    YMemoryStream memory;
    if (!SaveSettings(memory)) return false;
    bytes.assign(memory.GetData(), memory.GetData() + memory.GetSize());
    return true;
  });
}
