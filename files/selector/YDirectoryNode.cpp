#include "files/selector/YDirectoryNode.h"

#include <memory>

#include "files/selector/DirectorySettings.h"
#include "files/selector/FileIcons.h"
#include "files/selector/ListingCursor.h"
#include "foundation/system/YException.h"
#include "foundation/text/StringFolding.h"
#include "foundation/text/YStringList.h"
#include "gui/drawing/images/YBitmap.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileNames.h"
#include "storage/files/YDirectoryIterator.h"
#include "storage/files/YFile.h"

YDirectoryNode::YDirectoryNode(const YString& parentPath, bool decorated, const YDirectoryEntry& entry)
    : YTreeControlItem(YCaptionRef(), kNewNodeFlags),
      name(entry.name),
      order(entry.isPlace ? 1 : 0),
      nameIsPath(entry.isPlace),
      isLink(entry.isLink),
      decorated(decorated) {
  if (decorated) {
    const YString path = YFile::CombinePath(parentPath, name);
    // Listed as a folder: no need to ask the system again.
    icon = entry.isFolder ? GetFolderIcon(path) : GetFileIcon(path);
    if (entry.isFolder) {
      YDirectorySettings settings{fontIndex, order};
      ReadDirectorySettings(path, settings);
      fontIndex = settings.fontIndex;
      order = settings.order;
    }
  }
  MakeCaption();
}

YDirectoryNode::YDirectoryNode(const YString& root, bool decorated)
    : YTreeControlItem(YCaptionRef(), kNewNodeFlags), name(root), rootPath(root), decorated(decorated) {}

void YDirectoryNode::MakeCaption() {
  YCaption& caption = EditCaption().Edit();
  caption.SetText(GetDisplayText());
  caption.Alignment = YCaption::kSingleLineCentred;
  if (icon != nullptr) {
    // The icon cache keeps the bitmap for the process's life: the caption shares it without owning.
    caption.SetIcon(std::shared_ptr<YImage>(std::shared_ptr<YImage>(), const_cast<YBitmap*>(icon)));
  }
  if (fontIndex != -1) caption.FontIndex = fontIndex;
}

YString YDirectoryNode::GetDisplayText() const { return nameIsPath ? YFile::GetFileName(name) : name; }

void YDirectoryNode::Rename(const YString& newName) {
  name = newName;
  if (!IsRoot()) MakeCaption();
}

YString YDirectoryNode::GetFullPath() const {
  if (IsRoot()) return rootPath;
  YString path = name;
  const YDirectoryNode* up = GetParentNode();
  for (; !up->IsRoot(); up = up->GetParentNode()) path = YFile::CombinePath(up->name, path);
  return YFile::CombinePath(up->rootPath, path);
}

YString YDirectoryNode::GetRelativePath() const {
  if (IsRoot()) return YString();
  YString path = name;
  for (const YDirectoryNode* up = GetParentNode(); !up->IsRoot(); up = up->GetParentNode())
    path = YFile::CombinePath(up->name, path);
  return path;
}

void YDirectoryNode::EnsureLoaded() {
  if ((loadFlags & kLoaded) != 0) return;
  loadFlags |= kLoaded;
  LoadChildren();
}

template <class Visit>
void YDirectoryNode::ListSubFolders(const YString& path, Visit&& visit) {
  YDirectoryIterator listing;
  listing.Open(path, true, false, nullptr);
  YDirectoryEntry entry;
  while (listing.Next(entry)) {
    // The top level holds no hidden names; everywhere else a leading "." hides a folder.
    if (!path.IsEmpty() && IsHiddenSystemFile(path, entry.name)) continue;
    if (!visit(entry)) return;
    entry.isFolder = entry.isPlace = entry.isSecondPlace = entry.isLink = false;
  }
}

void YDirectoryNode::LoadChildren() {
  const YString path = GetFullPath();
  const YFolderPictureScope pictures;
  YListingCursor cursor;
  try {
    ListSubFolders(path, [&](const YDirectoryEntry& entry) {
      cursor.Step();
      AddChild(std::make_unique<YDirectoryNode>(path, decorated, entry));
      return true;
    });
    if (path.IsEmpty()) {
      // The mounted drives beside "/", which the listing gives first.
      YStringList drives;
      GetLogicalDrivePaths(drives);
      for (std::int32_t i = 1; i < drives.GetCount(); ++i) {
        YDirectoryEntry drive;
        drive.name = drives[i];
        drive.isFolder = true;
        auto node = std::make_unique<YDirectoryNode>(path, decorated, drive);
        node->nameIsPath = true;
        node->MakeCaption();
        AddChild(std::move(node));
      }
    }
  } catch (const YException&) {
    // A folder gone or unreadable: what was listed stays.
  }
  SortChildren();
}

void YDirectoryNode::Unload() {
  RemoveChildren();
  loadFlags = std::uint8_t(loadFlags & ~kLoaded);
}

void YDirectoryNode::Forget() {
  RemoveChildren();
  loadFlags = 0;
}

bool YDirectoryNode::IsLeaf() const {
  if ((loadFlags & kLoaded) != 0) return !HasChildren();
  if ((loadFlags & kProbed) != 0) return (loadFlags & kEmpty) != 0;
  loadFlags |= kProbed;
  if (isLink) return false;
  loadFlags |= kEmpty;
  try {
    ListSubFolders(GetFullPath(), [this](const YDirectoryEntry&) {
      loadFlags = std::uint8_t(loadFlags & ~kEmpty);
      return false;
    });
  } catch (const YException&) {
    // Unknown: shown with an expander until it is opened.
    loadFlags = std::uint8_t(loadFlags & ~kEmpty);
  }
  return (loadFlags & kEmpty) != 0;
}

namespace {

bool ComesBefore(const YTreeControlItem& first, const YTreeControlItem& second) {
  const auto& a = static_cast<const YDirectoryNode&>(first);
  const auto& b = static_cast<const YDirectoryNode&>(second);
  if (a.GetOrder() != b.GetOrder()) return a.GetOrder() < b.GetOrder();
  return CompareStringsNatural(a.GetName(), b.GetName()) < 0;
}

}  // namespace

void YDirectoryNode::SortChildren() { YTreeControlItem::SortChildren(ComesBefore); }

std::int32_t YDirectoryNode::FindChild(const YString& childName) {
  EnsureLoaded();
  for (std::int32_t i = 0; i < GetChildCount(); ++i)
    if (CompareStringsNatural(GetChildNode(i)->name, childName) == 0) return i;
  return -1;
}

void YDirectoryNode::RemoveChildAt(std::int32_t index) {
  if (index < 0 || index >= GetChildCount()) throw YException(YString::Literal("Index out of range."));
  RemoveChild(GetChild(index));
}

void GetLogicalDrivePaths(YStringList& paths) {
  YFile::AddDrives(paths);
  const char* user = platform::GetEnvironmentValue("USER");
  if (user == nullptr || *user == 0) return;
  const YString userName = DecodeSystemName(user);
  for (const char* base : {"/media", "/run/media"}) {
    const YString folder = YFile::CombinePath(YString::Literal(base), userName);
    if (!DirectoryExists(folder)) continue;
    YStringList mounts;
    YFile::GetFileList(true, false, YString(), folder, false, mounts, nullptr, nullptr);
    for (std::int32_t i = 0; i < mounts.GetCount(); ++i) paths.Add(mounts[i]);
  }
}
