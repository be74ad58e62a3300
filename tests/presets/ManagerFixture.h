#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "gui/controls/base/YControlDialogService.h"
#include "presets/manager/CollectionFileObserver.h"
#include "presets/manager/PresetHeader.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetManagerServices.h"
#include "presets/manager/YPresetOwner.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"
#include "support/Trees.h"

// An owner whose settings are one text, "value": stores write it after the header step, recalls
// record what they read (and refuse when told to).
class ValueOwner final : public YPresetOwner {
 public:
  bool StorePreset(YXMLItem& item) override;
  bool RestorePreset(YXMLItem& tree, YControl*) override {
    recalled.push_back(Printable(tree.GetAttributeString(YHashedName("value"), YString("none"))));
    const YXMLItem* root = &tree;
    while (root->GetParent() != nullptr) root = root->GetParent();
    markedDuringRecall.push_back((root->GetFlags() & 1) != 0);
    return accept;
  }
  void PresetHook() override { ++hooks; }

  YString value = YString("v0");
  bool accept = true;
  std::vector<std::string> recalled;
  std::vector<bool> markedDuringRecall;
  std::int32_t hooks = 0;
};

// Error boxes recorded instead of shown.
class RecordedBoxes final : public YControlDialogService {
 public:
  RecordedBoxes() : previous(GetControlDialogService()) { SetControlDialogService(this); }
  ~RecordedBoxes() { SetControlDialogService(previous); }
  void ShowErrorBox(YControl*, const YString& text) override { errors.push_back(Printable(text)); }
  std::int32_t AskQuestion(YControl*, const YCaptionRef& question) override {
    questions.push_back(Printable(question.Get().GetText()));
    return answer;
  }
  std::int32_t answer = 1;
  std::vector<std::string> errors;
  std::vector<std::string> questions;

 private:
  YControlDialogService* previous;
};

// Counts every file access of preset managers.
class FileAccessCount {
 public:
  FileAccessCount() : previous(SetCollectionFileObserver(&Count)) { Accesses() = 0; }
  ~FileAccessCount() { SetCollectionFileObserver(previous); }
  static std::int32_t& Accesses() {
    static std::int32_t count = 0;
    return count;
  }

 private:
  static void Count(const YString&) { ++Accesses(); }
  YCollectionFileObserver previous;
};

// The user data folder ($XDG_DATA_HOME/Tessvane) and the shared one ($XDG_DATA_DIRS/Tessvane)
// inside temporary folders, forgotten afterwards so no test reaches a real home.
class ManagerTest : public ::testing::Test {
 protected:
  ManagerTest()
      : dataHome("XDG_DATA_HOME", userRoot.Native()), dataDirs("XDG_DATA_DIRS", sharedRoot.Native() + ":/usr/share") {
    YFile::ForgetSystemPaths();
    userRoot.MakeFolder("Tessvane");
    sharedRoot.MakeFolder("Tessvane");
  }
  ~ManagerTest() override {
    SetPresetNameAsker(nullptr);
    YFile::ForgetSystemPaths();
  }

  static std::string User(const std::string& name) { return "Tessvane/" + name; }
  void Bind(YPresetManager& manager, const char* kind = "ytest") {
    manager.SetKind(&owner, YString::FromLatin1(kind), nullptr, YString());
  }
  // A collection file written from XML text.
  void WriteUserXML(const std::string& name, const std::string& xml) const { userRoot.Write(User(name), xml); }

  TemporaryFolder userRoot;
  TemporaryFolder sharedRoot;
  ScopedEnvironment dataHome;
  ScopedEnvironment dataDirs;
  ValueOwner owner;
  RecordedBoxes boxes;
};

inline bool ValueOwner::StorePreset(YXMLItem& item) {
  if (!RunPresetHeaderStep(item, nullptr, false)) return false;
  item.SetAttribute(YHashedName("value"), TextValue(value));
  return true;
}

// A packed collection item as the tests build them: name, optional info, value.
inline YXMLItem* AddPreset(YXMLItem& folder, const char* name, const char* value) {
  YXMLItem* item = folder.AddSubItem(YString::Literal("preset"));
  if (name != nullptr) item->SetAttribute(YHashedName("name"), TextValue(YString::FromLatin1(name)));
  if (value != nullptr) item->SetAttribute(YHashedName("value"), TextValue(YString::FromLatin1(value)));
  return item;
}

inline YXMLItem* AddFolder(YXMLItem& parent, const char* name) {
  YXMLItem* folder = parent.AddSubItem(YString::Literal("Directory"));
  folder->SetAttribute(YHashedName("Name"), TextValue(YString::FromLatin1(name)));
  return folder;
}
