#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YFileNameFilter;
class YFolderFilter;
class YStringList;
struct YDateTime;

// The kinds of system folders; the numbers are what callers pass. The Linux folder behind each kind
// is given with the table in YFileSystemFolders.cpp.
enum YSystemPathKind : std::int32_t {
  kSystemPathCommonData = 0,
  kSystemPathUserData = 1,
  kSystemPathProfile = 2,
  kSystemPathCommonDocuments = 3,
  kSystemPathDocuments = 4,
  kSystemPathProgramFiles = 5,
  kSystemPathCommonProgramFiles = 6,
  kSystemPathCommonStartMenu = 7,
  kSystemPathStartMenu = 8,
  kSystemPathCommonPrograms = 9,
  kSystemPathPrograms = 10,
  kSystemPathCommonDesktop = 11,
  kSystemPathDesktop = 12,
  kSystemPathSystem = 13,
  kSystemPathCommonLibraries = 14,
  kSystemPathFonts = 15,
  kSystemPathDownloads = 16,
  kSystemPathMusic = 17,
  kSystemPathVideos = 18,
  kSystemPathPictures = 19,
  kSystemPathTemporary = 20,
  kSystemPathScratch = 21,
  kSystemPathKindCount = 22,
};

// Paths and the file system. Every path the framework builds has one form: "/" separators, no
// separator at the end, absolute from "/" (the root itself stays "/"). Stored Windows paths keep
// working as text: "\" is read as "/", and "C:" and "//server" starts are understood by the pure
// string functions. The empty path stands for the list of drives and places.
//
// File-system changes raise YException (code 0) whose message names the path in double quotes,
// followed by a blank and the system's text for the error; tests never raise.
class YFile {
 public:
  // Absolute form: relative paths are taken from the current folder.
  static YString NormalizePath(const YString& path);
  // folder and name joined by one "/"; leading ".." of name climb out of folder.
  static YString CombinePath(const YString& folder, const YString& name);
  static YString GetFileName(const YString& path);
  static YString GetExtension(const YString& path);
  static YString GetFileNameWithoutExtension(const YString& path);
  // extension without its point.
  static YString ChangeExtension(const YString& path, const YString& extension);
  static YString GetRelativePath(const YString& path, const YString& base);
  static YString GetSiblingPath(const YString& path, const YString& name);
  // The folder of a YSystemPathKind, filled once per process; empty for a kind outside the table
  // or one the system has no folder for. The scratch folder is created on every request.
  static YString GetSystemPath(std::int32_t kind);
  // Makes the next request fill the table again from the environment: for tests.
  static void ForgetSystemPaths();

  // A file or folder of that name exists (a link counts by its target); the empty path does.
  static bool Exists(const YString& name);

  static void CreateDirectory(const YString& path);
  static void CreatePath(const YString& path);
  // A file, or a symbolic link itself.
  static void Delete(const YString& name);
  static void RemoveDirectory(const YString& path);
  // Never replaces an existing destination: that is a failure. Equal names (accents folded, case
  // kept) change nothing.
  static void Rename(const YString& oldName, const YString& newName);

  using WalkCallback = void (*)(const YString& path, void* data, bool isFolder);
  // Calls callback for every file and folder below path, folders after their content, and for
  // path itself last unless skipRoot. Symbolic links are reported as files and never entered,
  // so a walk stays inside path; "." and ".." in path and a final "/" are read as the text says,
  // never through a link. An exception from the callback ends the walk.
  static void WalkTree(const YString& path, WalkCallback callback, void* data, bool skipRoot);
  // Deletes path and everything below it; a link inside is deleted, never what it points to.
  // Refuses the empty path.
  static void DeleteTree(const YString& path);
  // Copies the bytes of a file into a new file through the file stream, whose messages it raises;
  // an existing destination is replaced as the stream's create replaces it.
  static void Copy(const YString& source, const YString& destination);
  // Copies a file, or a folder with everything below it, to destination, creating the folders it
  // needs. Links to files are copied as their files; links to folders are left out, never entered.
  static void CopyFolderRecursive(const YString& source, const YString& destination);
  // Any output may be null. Times are UTC with the microseconds left 0.
  static void GetFileTimes(const YString& name, YDateTime* creation, YDateTime* lastWrite, YDateTime* lastAccess);
  // Appends the root of every drive: on this system the one root "/".
  static void AddDrives(YStringList& list);

  // Appends the paths of the entries below path (relative to base, or full when base is empty)
  // and sorts the whole list in natural order. Never raises for missing or unreadable folders.
  static void GetFileList(bool listFolders, bool listFiles, const YString& base, const YString& path, bool recurse,
                          YStringList& list, const YFileNameFilter* filter, YFolderFilter* folderFilter);
  // The recursive worker of GetFileList; it catches every exception itself.
  static void GetFileListRecursed(bool listFolders, bool listFiles, const YString& path, const YString& prefix,
                                  bool recurse, YStringList& list, const YFileNameFilter* filter,
                                  YFolderFilter* folderFilter);

  // Starts target as a program with the arguments (null for none), each one argument of its own;
  // when that fails, or with throughShell, opens target with the application the desktop
  // associates with it. workingFolder applies to the started program only. With wait the result is
  // the exit code, else 0 or the started process's id. Raises "Could not execute file \"{0}\"."
  // when neither works.
  static std::int32_t Execute(const YString& target, const YStringList* arguments, const YString& workingFolder,
                              bool wait, bool throughShell);
  // Opens an http, https or mailto address in the desktop's application for it; anything else is
  // ignored. Never raises.
  static void ExecuteWWW(const YString& address);
  // Opens a new message to address; an address holding '?', '&', CR, LF or another control unit is
  // ignored, the subject travels percent-encoded. Never raises.
  static void ExecuteMail(const YString& address, const YString& subject);
};

// The text before the last separator (the last "\", or when there is none the last "/"); empty
// when there is none. The parent of a folder directly under the root is "/".
YString ExtractFilePath(const YString& path);
// True for the empty path, a bare drive ("Q:") without asking the system, and an existing folder.
bool IsDirectory(const YString& path);
// True for the empty path and existing folders; never for drive or UNC forms this system lacks.
bool DirectoryExists(const YString& path);
// An existing regular file (a link counts by its target): opening it for reading never waits, as
// a pipe's open waits for a writer.
bool IsPlainFile(const YString& path);
// Whether a listing should hide name in folder: names starting with ".".
bool IsHiddenSystemFile(const YString& folder, const YString& name);

// Whether a name or relative path taken from stored data may be joined to a folder without
// leaving it: not empty, no "..", no leading "/" or "\", no drive colon, no U+0000. A name holds no
// separator at all.
bool IsSafeRelativeName(const YString& name);
bool IsSafeRelativePath(const YString& path);
