#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/system/YPluginModule.h"
#include "storage/files/YFile.h"

// A module for plug-ins made in tests: counts its references and keeps its folders below the
// user data folder of the environment (a test points $XDG_DATA_HOME at a temporary folder).
class FakeModule final : public YPluginModule {
 public:
  explicit FakeModule(const YString& name = YString("Kelvory")) : name(name), folderName(name) {}

  void AddRef() override { ++references; }
  void DecRef() override { --references; }
  YString GetName() const override { return name; }
  YString GetFolderName() const override { return folderName; }
  YString GetCurrentPluginName() const override { return currentPluginName; }
  void SetCurrentPluginName(const YString& text) override { currentPluginName = text; }
  YString GetDataPath_User(const YString& subPath) const override {
    const YString path = YFile::CombinePath(YFile::GetSystemPath(1), subPath);
    if (!YFile::Exists(path)) YFile::CreatePath(path);
    return path;
  }
  YString GetDataPath_File_User(const YString& fileName) const override {
    return YFile::CombinePath(GetDataPath_User(folderName), fileName);
  }
  void* GetParentWindow() const override { return nullptr; }
  bool GetWindowPlacementSwitch() const override { return placesWindows; }

  std::atomic<std::int32_t> references{0};
  bool placesWindows = false;
  YString name;
  YString folderName;
  YString currentPluginName;
};
