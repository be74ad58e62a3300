#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/text/YString.h"

class YControl;
class YFileFilterList;
class YSampleBuffer;

// The file dialog the editor's own menu uses for screenshots and settings files, and the dialog
// that loads an audio file into a sample buffer. GUI thread only.

// What a system file dialog is asked: the mode, the title, the filter text and the flags.
struct YSystemFileDialogRequest {
  static constexpr std::uint32_t kSaveFlags = 0x2802;  // ask before replacing; path and creation checked
  static constexpr std::uint32_t kOpenFlags = 0x1800;  // path and file must exist
  YControl* parent = nullptr;
  bool save = false;
  YString title;
  const YFileFilterList* filters = nullptr;
  std::u16string filterText;
  std::uint32_t flags = 0;
};

// The filter text of a dialog: per filter its name, a zero, its patterns as "*.p" joined by ";", a
// zero; one more zero ends it. Without filters "All files", zero, "*.*", zero, zero.
std::u16string BuildFileDialogFilterText(const YFileFilterList* filters);

// Answers a request with a full path, empty when cancelled.
using SystemFileDialogRunner = std::function<YString(const YSystemFileDialogRequest& request)>;
// Installs a runner (empty: the framework's file selection window again); returns the previous.
SystemFileDialogRunner SetSystemFileDialogRunner(SystemFileDialogRunner runner);

// The chosen full path, "/" between names; empty when the user cancelled.
YString ShowSystemFileDialog(YControl* parent, bool save, const YString& title, const YFileFilterList* filters);

// Runs the file selection window over the audio types and loads the chosen file: true when loaded,
// with the buffer named by the path. An empty title reads "Load audio file", an empty identifier
// "LoadAudio". chosenPath (when given) receives the path before loading. A failed load shows
// "Error loading file "<path>"." and gives false.
bool LoadAudioFileDialog(YControl* parent, YSampleBuffer& buffer, const YString& title, const YString& identifier,
                         YString* chosenPath, const YString& rootPath);
