// The system folders of YFile::GetSystemPath on Linux, from the XDG base and user folders and $HOME:
//
//  kind  folder
//   0    first entry of $XDG_DATA_DIRS (else /usr/local/share) + "/Tessvane"
//   1    $XDG_DATA_HOME (else ~/.local/share) + "/Tessvane"
//   2    $HOME, the user's profile
//   3    first entry of $XDG_DATA_DIRS (else /usr/local/share): the documents all users share,
//        where installed presets lie
//   4    XDG_DOCUMENTS_DIR (else ~/Documents)
//   5    /usr/lib
//   6    /usr/local/lib
//   7    first entry of $XDG_DATA_DIRS + "/applications" (the common start menu)
//   8    $XDG_DATA_HOME + "/applications" (the user's start menu)
//   9    as kind 7
//  10    as kind 8
//  11    empty: there is no common desktop
//  12    XDG_DESKTOP_DIR (else ~/Desktop)
//  13    "/"
//  14    kind 0's data folder + "/Tessvane/LIB"
//  15    /usr/share/fonts
//  16    XDG_DOWNLOAD_DIR (else ~/Downloads)
//  17    XDG_MUSIC_DIR (else ~/Music)
//  18    XDG_VIDEOS_DIR (else ~/Videos)
//  19    XDG_PICTURES_DIR (else ~/Pictures)
//  20    $TMPDIR (else /tmp)
//  21    kind 1 + "/!temp", created on every request
//
// An XDG_*_DIR user folder is taken from the environment variable of that name when it is set,
// else from $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs). Only absolute
// values count, as the XDG rules say. A folder whose base is unknown (no $HOME) stays empty.
#include <string>

#include "foundation/system/YException.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

struct SystemPathTable {
  YCriticalSection lock;
  bool filled = false;
  YString paths[kSystemPathKindCount];
};

SystemPathTable& Table() {
  static SystemPathTable table;
  return table;
}

bool IsAbsolute(const YString& path) { return !path.IsEmpty() && path[0] == u'/'; }

YString Environment(const char* name) {
  const char* value = platform::GetEnvironmentValue(name);
  return value == nullptr ? YString() : DecodeSystemName(value);
}

YString AbsoluteEnvironment(const char* name) {
  const YString value = Environment(name);
  return IsAbsolute(value) ? YFile::NormalizePath(value) : YString();
}

// base joined with name, or empty when the base is unknown (a bare name would be relative).
YString Below(const YString& base, const char* name) {
  return base.IsEmpty() ? YString() : YFile::CombinePath(base, YString::Literal(name));
}

// The user-dirs.dirs file, small enough to read whole.
std::string ReadUserDirs(const YString& configHome) {
  std::string content;
  if (configHome.IsEmpty()) return content;
  try {
    YFileStream file(YFile::CombinePath(configHome, YString("user-dirs.dirs")), YFileStream::kRead);
    char block[4096];
    constexpr std::size_t kLimit = 1 << 16;
    for (;;) {
      const std::int64_t count = file.Read(block, sizeof block);
      if (count <= 0 || content.size() > kLimit) break;
      content.append(block, static_cast<std::size_t>(count));
    }
  } catch (const YException&) {
    // A missing or unreadable file gives what was read: the defaults fill the rest.
  }
  return content;
}

// XDG_NAME_DIR="$HOME/Folder" or ="/absolute/folder" from the user-dirs.dirs text.
YString FromUserDirs(const std::string& content, const char* name, const YString& home) {
  const std::string key = std::string(name) + "=\"";
  std::size_t at = 0;
  while (at < content.size()) {
    std::size_t end = content.find('\n', at);
    if (end == std::string::npos) end = content.size();
    const std::string line = content.substr(at, end - at);
    at = end + 1;
    if (line.compare(0, key.size(), key) != 0) continue;
    const std::size_t close = line.find('"', key.size());
    if (close == std::string::npos) continue;
    std::string value = line.substr(key.size(), close - key.size());
    if (value.compare(0, 5, "$HOME") == 0) {
      if (home.IsEmpty()) return YString();
      YString result = home;
      result.Append(DecodeSystemName(value.c_str() + 5));
      return YFile::NormalizePath(result);
    }
    const YString result = DecodeSystemName(value.c_str());
    return IsAbsolute(result) ? YFile::NormalizePath(result) : YString();
  }
  return YString();
}

struct UserFolders {
  YString home;
  std::string userDirs;

  YString Get(const char* name, const char* fallback) const {
    YString folder = AbsoluteEnvironment(name);
    if (folder.IsEmpty()) folder = FromUserDirs(userDirs, name, home);
    return folder.IsEmpty() ? Below(home, fallback) : folder;
  }
};

YString FirstDataFolder() {
  const YString list = Environment("XDG_DATA_DIRS");
  YString first;
  for (std::int32_t i = 0; i < list.GetLength() && list[i] != u':'; ++i) first.Append(list[i]);
  return IsAbsolute(first) ? YFile::NormalizePath(first) : YString("/usr/local/share");
}

void Fill(YString (&paths)[kSystemPathKindCount]) {
  UserFolders user;
  user.home = AbsoluteEnvironment("HOME");
  YString dataHome = AbsoluteEnvironment("XDG_DATA_HOME");
  if (dataHome.IsEmpty()) dataHome = Below(user.home, ".local/share");
  YString configHome = AbsoluteEnvironment("XDG_CONFIG_HOME");
  if (configHome.IsEmpty()) configHome = Below(user.home, ".config");
  user.userDirs = ReadUserDirs(configHome);
  const YString commonData = FirstDataFolder();

  paths[kSystemPathCommonData] = Below(commonData, "Tessvane");
  paths[kSystemPathUserData] = Below(dataHome, "Tessvane");
  paths[kSystemPathProfile] = user.home;
  paths[kSystemPathDocuments] = user.Get("XDG_DOCUMENTS_DIR", "Documents");
  paths[kSystemPathCommonDocuments] = commonData;
  paths[kSystemPathProgramFiles] = YString("/usr/lib");
  paths[kSystemPathCommonProgramFiles] = YString("/usr/local/lib");
  paths[kSystemPathCommonStartMenu] = Below(commonData, "applications");
  paths[kSystemPathStartMenu] = Below(dataHome, "applications");
  paths[kSystemPathCommonPrograms] = paths[kSystemPathCommonStartMenu];
  paths[kSystemPathPrograms] = paths[kSystemPathStartMenu];
  paths[kSystemPathCommonDesktop] = YString();
  paths[kSystemPathDesktop] = user.Get("XDG_DESKTOP_DIR", "Desktop");
  paths[kSystemPathSystem] = YString("/");
  paths[kSystemPathCommonLibraries] = Below(commonData, "Tessvane/LIB");
  paths[kSystemPathFonts] = YString("/usr/share/fonts");
  paths[kSystemPathDownloads] = user.Get("XDG_DOWNLOAD_DIR", "Downloads");
  paths[kSystemPathMusic] = user.Get("XDG_MUSIC_DIR", "Music");
  paths[kSystemPathVideos] = user.Get("XDG_VIDEOS_DIR", "Videos");
  paths[kSystemPathPictures] = user.Get("XDG_PICTURES_DIR", "Pictures");
  const YString temporary = AbsoluteEnvironment("TMPDIR");
  paths[kSystemPathTemporary] = temporary.IsEmpty() ? YString("/tmp") : temporary;
  paths[kSystemPathScratch] = Below(paths[kSystemPathUserData], "!temp");
}

}  // namespace

YString YFile::GetSystemPath(std::int32_t kind) {
  if (kind < 0 || kind >= kSystemPathKindCount) return YString();
  SystemPathTable& table = Table();
  YString result;
  {
    YLocker hold(&table.lock);
    if (!table.filled) {
      Fill(table.paths);
      table.filled = true;
    }
    result = table.paths[kind];
  }
  if (kind == kSystemPathScratch && !result.IsEmpty()) CreatePath(result);
  return result;
}

void YFile::ForgetSystemPaths() {
  SystemPathTable& table = Table();
  YLocker hold(&table.lock);
  table.filled = false;
  for (YString& path : table.paths) path = YString();
}
