#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/events/YTrackedObject.h"
#include "foundation/system/YPluginModule.h"
#include "foundation/text/YString.h"

// The per-library object of the framework: one per module name, made by the product's module
// factory on the host's first call (YModuleGetOrCreate) and deleted when the last plug-in bound to
// it goes. Its constructor starts the process-wide services and the framework state and sets the
// floating-point mode of the creating thread; Initialize finds the library's file and reads the
// resource file beside it when the framework has no embedded resources.
class YModule : public YTrackedObject, public YPluginModule {
 public:
  // Raises "WinSock could not be initialized." (code 0x200) when the system services do not start,
  // and passes on a failure to start the framework state; the module is then not made.
  YModule();
  // Never raises.
  ~YModule() override;

  virtual void SetName(const YString& newName) { name = newName; }
  // Never raises. Overrides end by running this one.
  virtual void Initialize();
  // Reserved for derived modules; 0 here.
  virtual std::int32_t Query() const { return 0; }

  void AddRef() override { references.fetch_add(1, std::memory_order_acq_rel); }
  // The last release removes the module from the registry and deletes it.
  void DecRef() override;
  // Atomic -1; the new count.
  std::int32_t ReleaseReference() { return references.fetch_sub(1, std::memory_order_acq_rel) - 1; }
  std::int32_t GetReferenceCount() const { return references.load(std::memory_order_acquire); }

  YString GetName() const override { return name; }
  YString GetFolderName() const override { return folderName; }
  // A folder name set before Initialize is kept.
  void SetFolderName(const YString& newName) { folderName = newName; }
  const YString& GetFilePath() const { return filePath; }
  std::int64_t GetCreatorThread() const { return creatorThread; }
  YString GetCurrentPluginName() const override { return currentPluginName; }
  void SetCurrentPluginName(const YString& text) override { currentPluginName = text; }

  YString GetDataPath_User(const YString& subPath) const override;
  // fileName inside the module's own per-user folder.
  YString GetDataPath_File_User(const YString& fileName) const override;

  // The window system (YWindowsModule) gives these their meaning.
  void* GetParentWindow() const override { return nullptr; }
  bool GetWindowPlacementSwitch() const override { return false; }

 private:
  std::atomic<std::int32_t> references{0};
  YString name;
  YString filePath;
  YString folderName;
  std::int64_t creatorThread = 0;
  YString currentPluginName;
  bool fontLibraryHeld = false;
};
