/*
 * Lists the files of one folder as rows that keep the real file name apart from the name shown.
 * Fill replaces the rows, sorts them and then updates the list box. Comparisons and full paths go
 * by the real name, while the caption is built from the shown one. The folder and filters of the
 * last Fill are remembered, because the selected path and the shown names are worked out from
 * them.
 */
#include "files/selector/YFileList.h"

#include <algorithm>

#include "files/selector/FileCommands.h"
#include "files/selector/FileIcons.h"
#include "files/selector/ListingCursor.h"
#include "files/selector/FileListSort.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/StringFolding.h"
#include "foundation/text/YStringList.h"
#include "gui/controls/lists/YItemArray.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/files/YDirectoryIterator.h"
#include "storage/files/YFile.h"

YFileListRow::YFileListRow(const YDirectoryEntry& entry, const YString& shownName, const YBitmap* icon)
    : YFileListItem(entry), icon(icon) {
  // MakeCaption reads displayName, so it has to be set first.
  displayName = shownName;
  MakeCaption();
}

void YFileListRow::MakeCaption() {
  YCaption& caption = GetSharedCaption().Edit();
  caption.SetText(displayName);
  caption.Alignment = YCaption::kSingleLineCentred;
  // The icon cache keeps the bitmap for the process's life: the caption shares it without owning.
  if (icon != nullptr) caption.SetIcon(std::shared_ptr<YImage>(std::shared_ptr<YImage>(), const_cast<YBitmap*>(icon)));
}

std::int32_t YFileListRow::CompareToText(const YString& text) const { return CompareStringsNatural(path, text); }

// The row keeps its place and its icon; nothing is sorted again here.
void YFileListRow::Rename(const YString& fileName, const YString& shownName) {
  path = fileName;
  displayName = shownName;
  MakeCaption();
}

std::int32_t YFileRows::IndexOf(const YListItem* item) const {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (static_cast<const YListItem*>(rows[i].get()) == item) return std::int32_t(i);
  return -1;
}

bool YFileRows::Move(std::int32_t from, std::int32_t to) {
  MoveListEntry(rows, from, to);
  return true;
}

void YFileRows::RemoveAt(std::int32_t index) {
  if (index >= 0 && index < GetItemCount()) rows.erase(rows.begin() + index);
}

void YFileRows::Sort() {
  std::vector<YFileListItem*> items;
  items.reserve(rows.size());
  // The sort works on raw pointers to the rows' second base class. Until the last loop takes them
  // back, the entries of rows are null.
  for (auto& row : rows) items.push_back(row.release());
  SortFileListItems(items);
  // The cast down is valid because Append accepts nothing but YFileListRow.
  for (std::size_t i = 0; i < items.size(); ++i) rows[i].reset(static_cast<YFileListRow*>(items[i]));
}

bool HasSinglePattern(const YFileFilterList* filters) {
  if (filters == nullptr) return false;
  std::int32_t patterns = 0;
  // Patterns are summed over the whole list: two filters with one pattern each make 2, which is
  // not a single pattern.
  for (std::int32_t i = 0; i < filters->GetCount(); ++i) patterns += (*filters)[i].GetPatterns().GetCount();
  return patterns == 1;
}

YFileList::YFileList(YControl* parent, const YString& name, bool icons)
    : YListBox(parent, name), rows(new YFileRows), icons(icons) {
  SetItemSource(rows, true);
}

YString YFileList::GetDisplayName(const YString& fileName) const {
  // With one pattern, "a.tar.gz" is shown as "a.tar". The loop stops before index 0, so ".profile"
  // keeps its full name.
  if (!HasSinglePattern(filters)) return fileName;
  // A listed name is one name, whatever "\" it holds: only the text from its last "." goes.
  for (std::int32_t i = fileName.GetLength() - 1; i > 0; --i)
    if (fileName[i] == u'.') return fileName.Mid(0, i);
  return fileName;
}

void YFileList::Fill(const YString& folder, const YFileFilterList* filterList) {
  directory = folder;
  // Set before the rows are made, since GetDisplayName decides by this member whether the
  // extension is dropped.
  filters = filterList;
  rows->Clear();
  YStringList names;
  YFile::GetFileList(false, true, folder, folder, false, names, filters, nullptr);
  YListingCursor cursor;
  for (std::int32_t i = 0; i < names.GetCount(); ++i) {
    cursor.Step();
    YDirectoryEntry entry;
    entry.name = names[i];
    const YBitmap* icon = icons ? GetFileIcon(YFile::CombinePath(folder, names[i])) : nullptr;
    rows->Append(std::make_unique<YFileListRow>(entry, GetDisplayName(names[i]), icon));
  }
  rows->Sort();
  Actualise();
}

// The remembered folder and filters keep their values.
void YFileList::Clear() {
  rows->Clear();
  Actualise();
}

YString YFileList::GetSelectedPath() const {
  const YFileListRow* row = rows->At(GetSelectedRow());
  if (row == nullptr) return YString();
  // A row with an empty file name yields an empty path instead of the folder's own.
  return row->path.IsEmpty() ? row->path : YFile::CombinePath(directory, row->path);
}

bool YFileList::OnDeleteKey() {
  DeleteSelectedFile(*this);
  return true;
}

bool YFileList::OnItemDoubleClick(std::int32_t) {
  PostListEvent(RowActivated);
  return false;
}
