/*
 * Builds data folder paths from a system folder or from the place of the running library, creating
 * the folder when it is missing. The user and global getters differ only in the base they hand to
 * CreatedPath. The file getters pass an empty subPath and append the name afterwards, so only the
 * folder is created.
 */
#include "storage/files/YDataPaths.h"

#include "foundation/system/Guard.h"
#include "platform/PlatformModule.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

YString CreatedPath(const YString& base, const YString& subPath, const char* label) {
  const YString path = YFile::NormalizePath(YFile::CombinePath(base, subPath));
  if (YFile::Exists(path)) return path;
  // A folder that cannot be made (a read-only parent) only fails its users later, when they write.
  Guarded(label, [&] { YFile::CreatePath(path); });
  return path;
}

}  // namespace

YString YDataPaths::GetDataPath_User(const YString& subPath) {
  return CreatedPath(YFile::GetSystemPath(kSystemPathUserData), subPath, "YModule::GetDataPath_User");
}

YString YDataPaths::GetDataPath_Global(const YString& subPath) {
  return CreatedPath(GetBundleFolder(GetLibraryPath()), subPath, "YModule::GetDataPath_Global");
}

YString YDataPaths::GetDataPath_File_User(const YString& fileName) {
  return YFile::CombinePath(GetDataPath_User(YString()), fileName);
}

YString YDataPaths::GetDataPath_File_Global(const YString& fileName) {
  return YFile::CombinePath(GetDataPath_Global(YString()), fileName);
}

YString YDataPaths::GetLibraryPath() {
  char path[4096];
  if (platform::GetOwnLibraryPath(path, sizeof(path)) == 0) return YString();
  return YFile::NormalizePath(DecodeSystemName(path));
}

YString YDataPaths::GetBundleFolder(const YString& libraryPath) {
  YString folder = ExtractFilePath(libraryPath);
  // Climbs from the inside out, so the innermost bundle wins: for
  // "/opt/Kelvory.vst3/Contents/x/a.so" the names tried are "x", "Contents" and "Kelvory.vst3",
  // and the result is "/opt". The root ends the climb.
  for (YString at = folder; !at.IsEmpty() && !(at == YString("/")); at = ExtractFilePath(at)) {
    // "~/.vst3" is the folder of bundles, not one.
    const YString name = YFile::GetFileName(at);
    if (!name.IsEmpty() && name[0] != u'.' && YFile::GetExtension(name).CompareNoCase("vst3") == 0) {
      return ExtractFilePath(at);
    }
  }
  return folder;
}
