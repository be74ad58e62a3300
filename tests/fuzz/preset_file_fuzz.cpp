// A ".preset" file is whatever lies in the user's folder: loading one into a live product must
// either apply it, leaving every public value finite and within 0 to 1, or raise with every value
// as it was and no undo step recorded.
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "presets/plugin/PluginPresets.h"
#include "product/CustomPlugin.h"
#include "storage/files/YFile.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzServices.h"

namespace {

struct Live {
  Live() {
    SetTimerService(&timers);
    SetDialogService(&dialogs);
    SetMessageBoxPresenter([](const YString&) {});
    char pattern[] = "/tmp/kelvory-preset-fuzz-XXXXXX";
    folder = mkdtemp(pattern);
    setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    YFile::ForgetSystemPaths();
    plugin = std::make_unique<CustomPlugin>(YPluginCreationInfo{nullptr, YString("Kelvory"), YString("Kelvory")});
    plugin->AfterCreate();
    presets = std::make_unique<YPluginPresets>(YPluginPresets{*plugin, *plugin->state, nullptr});
    file = folder + "/Tessvane/Kelvory/Fuzz.preset";
    GetPresetFolder(*plugin, &plugin->state->definition, nullptr, YString(), false);
    plugin->state->GetCurrentPresetName(YString()) = YString("Fuzz");
  }
  std::vector<double> Values() const {
    std::vector<double> values;
    for (std::int32_t i = 0; i < plugin->GetMultiParameterCount(); ++i) values.push_back(plugin->GetMultiParameterValue(i));
    return values;
  }
  NoTimers timers;
  QuietDialogs dialogs;
  std::string folder;
  std::string file;
  std::unique_ptr<CustomPlugin> plugin;
  std::unique_ptr<YPluginPresets> presets;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Live live;
  {
    std::ofstream out(live.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::vector<double> before = live.Values();
  const std::int32_t steps = live.plugin->GetUndoHistory().GetCount();
  bool applied = true;
  try {
    LoadPresetFile(*live.presets, YString());
  } catch (const YException&) {
    applied = false;
  }
  const std::vector<double> after = live.Values();
  if (!applied) {
    FuzzCheck(after == before);
    FuzzCheck(live.plugin->GetUndoHistory().GetCount() == steps);
  }
  const std::int32_t publicCount = live.plugin->state->GetPublicCount();
  for (std::int32_t i = 0; i < publicCount && i < static_cast<std::int32_t>(after.size()); ++i)
    FuzzCheck(std::isfinite(after[static_cast<std::size_t>(i)]) && after[static_cast<std::size_t>(i)] >= 0.0 &&
              after[static_cast<std::size_t>(i)] <= 1.0);
  // The current preset names the fuzz file again, whatever a bookkeeping child said.
  live.plugin->state->GetCurrentPresetName(YString()) = YString("Fuzz");
  live.plugin->state->GetCurrentPresetFolder(YString()) = YString();
  return 0;
}
