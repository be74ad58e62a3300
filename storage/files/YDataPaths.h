#pragma once

#include "foundation/text/YString.h"

// The folders in which the framework keeps configuration, caches and presets. Per-user data lies
// in $XDG_DATA_HOME/Tessvane (~/.local/share/Tessvane), each module in a sub-folder of its own;
// shared data lies beside the plug-in bundle: in the folder holding "Kelvory.vst3", or the VST 2.4
// library itself. The folders are created when missing; a failure to create one is not raised and
// the path is returned all the same.
class YDataPaths {
 public:
  static YString GetDataPath_User(const YString& subPath);
  static YString GetDataPath_Global(const YString& subPath);
  // fileName directly in the per-user or the shared folder; the file is neither checked nor made.
  static YString GetDataPath_File_User(const YString& fileName);
  static YString GetDataPath_File_Global(const YString& fileName);

  // The normalised path of the library this code runs in; empty when the system cannot tell.
  static YString GetLibraryPath();
  // The shared data folder for a library path: the folder that holds its ".vst3" bundle, or else
  // the library's own folder.
  static YString GetBundleFolder(const YString& libraryPath);
};
