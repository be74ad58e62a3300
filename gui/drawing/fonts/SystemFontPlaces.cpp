/*
 * Works out where fonts are looked for: a copy of the places last given to Set while those name an
 * own folder, else defaults built afresh on each call from the data paths, the profile folder and
 * XDG_DATA_HOME.
 */
#include "gui/drawing/fonts/SystemFontPlaces.h"

#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileNames.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"

namespace {

YCriticalSection placesLock;
SystemFontPlaces chosenPlaces;

YString FromEnvironment(const char* name) {
  const char* value = platform::GetEnvironmentValue(name);
  // An unset variable and an empty one both come back as an empty string.
  return value != nullptr && value[0] != 0 ? DecodeSystemName(value) : YString();
}

}  // namespace

SystemFontPlaces SystemFontPlaces::Get() {
  {
    YLocker locker(&placesLock);
    // OwnFolder alone decides: places set without it count as none, whatever their other members
    // hold.
    if (!chosenPlaces.OwnFolder.IsEmpty()) return chosenPlaces;
  }
  SystemFontPlaces places;
  places.OwnFolder = YDataPaths::GetDataPath_Global("Fonts");
  places.SystemFolders = {YFile::GetSystemPath(kSystemPathFonts), YString("/usr/local/share/fonts")};
  const YString home = YFile::GetSystemPath(kSystemPathProfile);
  YString dataHome = FromEnvironment("XDG_DATA_HOME");
  // Without XDG_DATA_HOME a profile folder /home/u gives /home/u/.local/share/fonts.
  if (dataHome.IsEmpty() && !home.IsEmpty()) dataHome = YFile::CombinePath(home, ".local/share");
  if (!dataHome.IsEmpty()) places.SystemFolders.push_back(YFile::CombinePath(dataHome, "fonts"));
  if (!home.IsEmpty()) places.SystemFolders.push_back(YFile::CombinePath(home, ".fonts"));
  places.CacheFile = YDataPaths::GetDataPath_File_User("SystemFonts11all.cache");
  return places;
}

void SystemFontPlaces::Set(const SystemFontPlaces& places) {
  YLocker locker(&placesLock);
  chosenPlaces = places;
}
