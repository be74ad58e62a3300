#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../settings/ProductFixture.h"
#include "gui/controls/base/YControlDialogService.h"
#include "presets/plugin/PluginPresets.h"
#include "storage/files/YFile.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

// Error boxes and questions recorded instead of shown; every question gets the next answer of
// the script (yes when it runs out).
class ScriptedDialogs final : public YControlDialogService {
 public:
  ScriptedDialogs() { SetControlDialogService(this); }
  ~ScriptedDialogs() { SetControlDialogService(nullptr); }
  void ShowErrorBox(YControl*, const YString& text) override { errors.push_back(Printable(text)); }
  std::int32_t AskQuestion(YControl*, const YCaptionRef&) override {
    ++questions;
    if (answers.empty()) return 1;
    const std::int32_t answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::vector<std::string> errors;
  std::vector<std::int32_t> answers;
  std::int32_t questions = 0;
};

// The user's documents and the shared data folder inside temporary folders, set before the first
// lookup of the system folders and forgotten afterwards, so no test reaches a real home.
class PresetFolderSetting {
 public:
  PresetFolderSetting()
      : documentsDir("XDG_DOCUMENTS_DIR", documents.Native()),
        dataDirs("XDG_DATA_DIRS", shared.Native() + ":/usr/share") {
    YFile::ForgetSystemPaths();
  }
  ~PresetFolderSetting() { YFile::ForgetSystemPaths(); }
  PresetFolderSetting(const PresetFolderSetting&) = delete;
  PresetFolderSetting& operator=(const PresetFolderSetting&) = delete;

  // The user's preset folder and the factory one, as the product names them.
  static std::string UserFolder() { return "Tessvane/Kelvory"; }
  static std::string SharedFolder() { return "Tessvane/Kelvory"; }

  const DialogSink sink;
  ScriptedDialogs dialogs;
  TemporaryFolder documents;
  TemporaryFolder shared;
  ScopedEnvironment documentsDir;
  ScopedEnvironment dataDirs;
};

class PresetFolders : public ::testing::Test, public PresetFolderSetting {};

// A ready product and its presets.
struct ProductPresets {
  ProductPresets() : plugin(ReadyProduct()), presets{*plugin, *plugin->state, nullptr} {}
  std::unique_ptr<CustomPlugin> plugin;
  YPluginPresets presets;
};
