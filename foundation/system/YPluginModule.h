#pragma once

#include "foundation/text/YString.h"

// What the plug-in base needs of the module (the per-library object) that made it. The module
// runtime implements it with YModule; the plug-in base holds it without knowing that class.
//
// The module provides:
// - its reference count: one reference per plug-in that an adapter has bound;
// - its names: the name it is registered under, the name of its own data folder, and the current
//   plug-in name that the plug-in class writes when it prepares its parameters;
// - its folders: the per-user data folder of a sub-path and a file in the module's own folder;
// - the parent window of editor roots and of dialogs of a plug-in without an open editor, and the
//   window-placement switch that the editor window reads.
class YPluginModule {
 public:
  // Atomic +1 on the reference count.
  virtual void AddRef() = 0;
  // Atomic -1; the last release removes and deletes the module, so the caller must not use it again.
  virtual void DecRef() = 0;

  virtual YString GetName() const = 0;
  virtual YString GetFolderName() const = 0;
  virtual YString GetCurrentPluginName() const = 0;
  virtual void SetCurrentPluginName(const YString& name) = 0;

  // The per-user data folder joined with subPath, created when missing (failures are not raised).
  virtual YString GetDataPath_User(const YString& subPath) const = 0;
  // fileName inside the module's own per-user folder; the file itself is neither checked nor made.
  virtual YString GetDataPath_File_User(const YString& fileName) const = 0;

  // The window object that the window layer gives meaning to; null while there is none.
  virtual void* GetParentWindow() const = 0;
  virtual bool GetWindowPlacementSwitch() const = 0;

 protected:
  ~YPluginModule() = default;
};
