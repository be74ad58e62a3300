#pragma once

#include <string>
#include <unordered_map>

#include "foundation/text/YString.h"

class YBitmap;

// The icon shown before a folder or file name in folder trees and file lists, shared by every
// caller (never freed or changed by them) and kept until the process ends:
// - an existing folder takes the ".directoryicon" PNG of itself or of the nearest folder above it
//   that has one as a plain file (a pipe or folder of that name counts as none); a picture that
//   cannot be read, or is over 1 MiB, gives null (no icon) and is tried again next time;
// - else a folder takes the profile, documents, downloads or desktop icon when it is that user
//   folder (case folded), or the folder icon;
// - a file (or a path that names no folder) takes the audio, image or text icon by its extension,
//   or the file icon.
// Built-in icons are 32 x 32 pixels drawn at 16 x 16 logical units, and so is a folder picture
// wider than 19 pixels; a narrower one keeps its size. GUI thread only.
const YBitmap* GetFileIcon(const YString& path);
// The same for a path known to name an existing folder (a listed one), without asking again.
const YBitmap* GetFolderIcon(const YString& folder);

// While one is alive (the first of nested ones counts), the folder-picture search looks at each
// level above the paths once: for the children of one listed folder. GUI thread only.
class YFolderPictureScope {
 public:
  YFolderPictureScope();
  ~YFolderPictureScope();
  YFolderPictureScope(const YFolderPictureScope&) = delete;
  YFolderPictureScope& operator=(const YFolderPictureScope&) = delete;

 private:
  std::unordered_map<std::u16string, const YBitmap*> levels;
  bool owner = false;
};
