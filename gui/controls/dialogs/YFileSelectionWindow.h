#pragma once

#include <cstdint>
#include <memory>

#include "foundation/system/YFileFilter.h"
#include "gui/controls/base/YControl.h"

class YFileSelectionWindow;

// What fills a file selection window: the path field, the selector with folder tree and file
// list, a file name field when saving, the filter button and the buttons. The file selector
// installs its own; the neutral one leaves the window empty. GUI thread only.
class YFileSelectionBody {
 public:
  virtual void Build(YFileSelectionWindow& window, bool save, const YString& startPath, std::uint32_t flags) = 0;

 protected:
  ~YFileSelectionBody() = default;
};

// The body's own part of a window: what it saves and restores beside the window's place.
class YFileSelectionParts {
 public:
  virtual ~YFileSelectionParts() = default;
  virtual void SaveState(YXMLItem& node) = 0;
  virtual void LoadState(YXMLItem& node) = 0;
};

// Null restores the neutral body.
void SetFileSelectionBody(YFileSelectionBody* body);
YFileSelectionBody& GetFileSelectionBody();

// The framework's file selection window, "File_" followed by the identifier: a top-level window
// owned by the parent's window, with a copy of the file types offered, filled by the installed
// body. Its result event tells the body's choice. GUI thread only.
class YFileSelectionWindow : public YControl {
 public:
  YFileSelectionWindow(YControl* parent, const YString& identifier, bool save, const YString& title,
                       const YFileFilterList& filters, const YString& startPath, std::uint32_t flags);

  YFileFilterList& GetFilters() { return filters; }
  YEventOf<YControlEventArgs>& ResultEvent() { return resultEvent; }
  // Given by the body while it builds the window; owned.
  void SetParts(std::unique_ptr<YFileSelectionParts> made) { parts = std::move(made); }
  YFileSelectionParts* GetParts() const { return parts.get(); }

  // A file was chosen: the window's change event and the result event are posted.
  void PostChosen();

  // The window's place, then the body's part.
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;

  // The body's controls, null until it made them.
  YControl* pathField = nullptr;
  YControl* selector = nullptr;
  YControl* fileNameField = nullptr;
  YControl* filterButton = nullptr;

 private:
  YFileFilterList filters;
  YEventOf<YControlEventArgs> resultEvent;
  std::unique_ptr<YFileSelectionParts> parts;
};
