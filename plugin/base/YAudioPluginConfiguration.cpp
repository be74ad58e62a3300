// The two configuration files of the plug-in base: "YPluginConfiguration.xml" in the per-user data
// root, read once per process into the global options, and "GlobalConfiguration.xml" in the
// module's folder, which holds the editor's GUI variant.
#include <mutex>
#include <optional>

#include "foundation/system/YException.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/system/YPluginModule.h"
#include "foundation/text/YFormatter.h"
#include "plugin/base/YAudioPlugin.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kUserDataRoot = 1;

const YString kPluginConfigurationName("YPluginConfiguration.xml");
const YString kGlobalConfigurationName("GlobalConfiguration.xml");

// A missing or unreadable file leaves the item named "Configuration" with whatever was read.
void ReadConfigurationFile(const YString& path, YXMLItem& item) {
  try {
    YFileStream file(path, YFileStream::kRead);
    item.LoadFromStream(file);
  } catch (const YException&) {
    item.SetName(YString("Configuration"));
  }
}

YString GlobalConfigurationPath(YAudioPlugin* plugin, bool pluginFolder) {
  YPluginModule* module = plugin != nullptr ? plugin->GetModule() : nullptr;
  if (module == nullptr) throw YException(YString("The plugin has no module, so it has no data folder."));
  if (pluginFolder) {
    return YFile::CombinePath(module->GetDataPath_User(plugin->GetNameTexts()[YAudioPluginCore::Folder]),
                              kGlobalConfigurationName);
  }
  return module->GetDataPath_File_User(kGlobalConfigurationName);
}

// Two plug-ins made at once on two threads read the file once.
std::optional<std::once_flag>& OptionsRead() {
  static std::optional<std::once_flag> flag{std::in_place};
  return flag;
}

std::uint8_t OptionByte(YXMLItem& item, const YHashedName& key, std::uint8_t absent) {
  return item.HasAttribute(key) ? static_cast<std::uint8_t>(item.GetRequiredAttribute(key).AsInt32() != 0) : absent;
}

}  // namespace

void YAudioPlugin::ReadGlobalOptions(YAudioPlugin* plugin) {
  std::call_once(*OptionsRead(), [plugin] {
    YXMLItem item;
    ReadPluginConfiguration(plugin, item);
    YGlobalOptions& options = GetGlobalOptions();
    options.acm.store(OptionByte(item, "ACM", 0), std::memory_order_release);
    options.surround.store(OptionByte(item, "Surround", 0), std::memory_order_release);
    options.ambisonics.store(OptionByte(item, "Ambisonics", 0), std::memory_order_release);
    options.allowStyleChangeToFit.store(OptionByte(item, "AllowStyleChangeToFit", 1), std::memory_order_release);
  });
}

void ForgetGlobalOptions() {
  OptionsRead().emplace();
  GetGlobalOptions().acm.store(255, std::memory_order_release);
}

void YAudioPlugin::ReadPluginConfiguration(YAudioPlugin*, YXMLItem& item) {
  ReadConfigurationFile(YFile::CombinePath(YFile::GetSystemPath(kUserDataRoot), kPluginConfigurationName), item);
}

void YAudioPlugin::ReadGlobalConfiguration(YAudioPlugin* plugin, YXMLItem& item, bool pluginFolder) {
  YString path;
  try {
    path = GlobalConfigurationPath(plugin, pluginFolder);
  } catch (const YException&) {
    item.SetName(YString("Configuration"));
    return;
  }
  ReadConfigurationFile(path, item);
}

void YAudioPlugin::WriteGlobalConfiguration(YAudioPlugin* plugin, YXMLItem& item) {
  item.SetName(YString("Configuration"));
  item.RemoveSubItemsNamed(YString("BandPluginDefaultSettings"));
  const YString path = GlobalConfigurationPath(plugin, false);
  // The item came from a read that falls back to an empty one: writing it over a file that could
  // not be read would lose everything that file held.
  if (YFile::Exists(path)) {
    try {
      YXMLItem current;
      YFileStream file(path, YFileStream::kRead);
      current.LoadFromStreamChecked(file);
    } catch (const YException&) {
      throw YException(YFormatter("Could not read the configuration file {0}. It was left unchanged.").ArgString(path));
    }
  }
  item.SaveToFile(path, false);
}
