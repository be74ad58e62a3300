/*
 * Brings up the process services and framework state a module relies on, locates its library and
 * resource file, and lets the services go again at the end. Initialize runs after construction and
 * fills the file path and folder name; GetDataPath_File_User builds on that folder name, so it is
 * of use after Initialize or SetFolderName.
 */
#include "host/module/YModule.h"

#include "foundation/memory/YBlockPool.h"
#include "foundation/system/CPULevel.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YTextCodec.h"
#include "gui/drawing/fonts/FontLibraryUsers.h"
#include "host/module/YModuleRegistry.h"
#include "platform/PlatformModule.h"
#include "platform/PlatformThreads.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/resources/YResourceStore.h"

YModule::YModule() {
  // Picks the processor-specific build of the vector kernels.
  GetCPULevel();
  if (platform::StartSystemServices() != 0) throw YException("WinSock could not be initialized.", kErrorNetwork);
  try {
    YLibraryGlobals::Get().Start();
  } catch (...) {
    // A constructor that throws gets no destructor call, so what was started above has to be
    // stopped here.
    platform::StopSystemServices();
    throw;
  }
  creatorThread = platform::CurrentThreadId();
  platform::SetFlushDenormalsToZero();
  Guarded("InitYLibrarySubSystems", [this] {
    FontLibraryUsers::Acquire();
    // Set once Acquire has returned, so that the destructor releases a use that was really taken.
    fontLibraryHeld = true;
  });
}

YModule::~YModule() {
  Guarded("YModule::YModule", [this] {
    platform::StopSystemServices();
    if (fontLibraryHeld) {
      fontLibraryHeld = false;
      FontLibraryUsers::Release();
    }
    YBlockPool::ReleaseAll();
    YTextCodec::ReleaseCodePages();
  });
}

// May delete this object, so the caller must not touch the module afterwards unless it holds
// another reference.
void YModule::DecRef() { YModuleDecRef(this); }

void YModule::Initialize() {
  Guarded("YModule::Initialize", [this] {
    filePath = YDataPaths::GetLibraryPath();
    if (folderName.IsEmpty()) folderName = YFile::GetFileNameWithoutExtension(filePath);
    YResourceLibrary& store = GetResourceStore();
    // A store that already has content is left as it is, and a missing yrf file is no error: both
    // end the method quietly.
    if (!store.IsEmpty()) return;
    const YString resourcePath = YFile::ChangeExtension(filePath, "yrf");
    if (!YFile::Exists(resourcePath)) return;
    YFileStream stream(resourcePath, YFileStream::kRead);
    try {
      store.Load(stream);
    } catch (...) {
      // A partly read library is of no use to anyone.
      store.Clear();
      throw;
    }
  });
}

YString YModule::GetDataPath_User(const YString& subPath) const { return YDataPaths::GetDataPath_User(subPath); }

YString YModule::GetDataPath_File_User(const YString& fileName) const {
  return YFile::CombinePath(YDataPaths::GetDataPath_User(folderName), fileName);
}
