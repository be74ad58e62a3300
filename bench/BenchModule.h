/*
 * Answers what plug-ins ask of their module with fixed names, paths under one system folder and no
 * parent window, holding no state of its own.
 */
#pragma once

#include "foundation/system/YPluginModule.h"
#include "storage/files/YFile.h"

// The module a benchmark's plug-ins are made from: named "Kelvory", with the user's data folder.
class BenchModule final : public YPluginModule {
 public:
  // Counting does nothing, so the module's creator decides its lifetime and must keep it while
  // plug-ins use it.
  void AddRef() override {}
  void DecRef() override {}
  YString GetName() const override { return YString("Kelvory"); }
  YString GetFolderName() const override { return YString("Kelvory"); }
  YString GetCurrentPluginName() const override { return YString(); }
  void SetCurrentPluginName(const YString&) override {}
  YString GetDataPath_User(const YString& subPath) const override {
    return YFile::CombinePath(YFile::GetSystemPath(1), subPath);
  }
  YString GetDataPath_File_User(const YString& fileName) const override {
    return YFile::CombinePath(GetDataPath_User(YString("Kelvory")), fileName);
  }
  void* GetParentWindow() const override { return nullptr; }
  bool GetWindowPlacementSwitch() const override { return false; }
};
