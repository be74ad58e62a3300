#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/lists/YListModel.h"
#include "storage/files/YFileListItem.h"

class YBitmap;
class YFileFilterList;

// One row of a file list: the listed entry (its file name is the row's text, which saved states
// and lookups use) with the shown name and, when the list shows icons, the file's icon.
class YFileListRow : public YCaptionListItem, public YFileListItem {
 public:
  YFileListRow(const YDirectoryEntry& entry, const YString& shownName, const YBitmap* icon);

  YString GetText() const override { return path; }
  // Natural order with case and accents folded against the file name; 0 is equal.
  std::int32_t CompareToText(const YString& text) const override;
  std::int32_t CompareTo(const YListItem& other) const override { return CompareToText(other.GetText()); }

  // After a rename: the file name and the shown name.
  void Rename(const YString& fileName, const YString& shownName);
  const YBitmap* GetIcon() const { return icon; }

 private:
  void MakeCaption();
  const YBitmap* icon;
};

// The rows of a file list, owned.
class YFileRows : public YListModel {
 public:
  std::int32_t GetItemCount() const override { return std::int32_t(rows.size()); }
  YListItem* GetItem(std::int32_t index) const override { return At(index); }
  std::int32_t IndexOf(const YListItem* item) const override;
  bool Move(std::int32_t from, std::int32_t to) override;

  YFileListRow* At(std::int32_t index) const {
    return index >= 0 && index < GetItemCount() ? rows[std::size_t(index)].get() : nullptr;
  }
  void Append(std::unique_ptr<YFileListRow> row) { rows.push_back(std::move(row)); }
  void RemoveAt(std::int32_t index);
  void Clear() { rows.clear(); }
  // SortFileListItems over the rows.
  void Sort();

 private:
  std::vector<std::unique_ptr<YFileListRow>> rows;
};

// True when the filters hold exactly one pattern in all: a list of such files shows them without
// their extension (and a new name typed for one gets it back), and needs no icons.
bool HasSinglePattern(const YFileFilterList* filters);

// The files (never folders) of one folder that the filters let through, in file-list order
// ("filelistbox"). The Delete key deletes the selected file after asking. GUI thread only.
class YFileList : public YListBox {
 public:
  YFileList(YControl* parent, const YString& name, bool icons);

  // Lists the folder again. The filters are the caller's and must outlive the listing.
  void Fill(const YString& directory, const YFileFilterList* filters);
  // Destroys every row.
  void Clear();
  // The shown name of a file: without its extension when the listing's filters hold one pattern.
  YString GetDisplayName(const YString& fileName) const;
  // The selected file's full path; empty when none is selected.
  YString GetSelectedPath() const;
  YFileListRow* GetRow(std::int32_t row) const { return rows->At(row); }
  YFileRows& GetRows() { return *rows; }
  const YString& GetDirectory() const { return directory; }
  const YFileFilterList* GetFilters() const { return filters; }
  bool ShowsIcons() const { return icons; }

  bool OnDeleteKey() override;
  // The command bar's buttons (FileCommands.cpp).
  std::int32_t OnCommandButton(YControlEventArgs& args);
  bool OnItemDoubleClick(std::int32_t row) override;

  // Posted with the list when a row is double-clicked with the left button.
  YEventOf<YListEventArgs> RowActivated;

 private:
  YFileRows* rows;
  YString directory;
  const YFileFilterList* filters = nullptr;
  bool icons;
};
