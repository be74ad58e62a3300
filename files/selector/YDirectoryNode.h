#pragma once

#include <cstdint>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "gui/controls/lists/YTreeControlItem.h"

class YBitmap;
class YDirectoryEntry;

// One folder of a folder tree: a drive, one of the user's places (named by its full path), a
// folder, or the root the tree starts at. Children are listed from the file system the first time
// they are needed, and whether a folder has visible sub-folders at all is probed on its own, up
// to the first one, so the tree can show an expander without listing every folder. A decorated
// node shows its icon and reads its folder's ".dirsettings" (font and order) once, when made.
// A node made from a symbolic link is never entered by a probe or a whole-branch expansion: only
// the user's own opening lists it. GUI thread only.
class YDirectoryNode : public YTreeControlItem {
 public:
  // Load flags.
  static constexpr std::uint8_t kLoaded = 0x01;
  static constexpr std::uint8_t kProbed = 0x02;
  static constexpr std::uint8_t kEmpty = 0x04;
  // Flags of a new node: enabled, may show a check box.
  static constexpr std::uint8_t kNewNodeFlags = kEnabled | kHasCheckBox;

  // A child of the folder parentPath, from its listing entry.
  YDirectoryNode(const YString& parentPath, bool decorated, const YDirectoryEntry& entry);
  // The root of a tree that starts at rootPath (empty: the computer's top level).
  YDirectoryNode(const YString& rootPath, bool decorated);

  YDirectoryNode* GetParentNode() const { return static_cast<YDirectoryNode*>(GetParent()); }
  YDirectoryNode* GetChildNode(std::int32_t index) const { return static_cast<YDirectoryNode*>(GetChild(index)); }

  const YString& GetName() const { return name; }
  // The caption's text: the last name of a node named by its full path, else the name.
  YString GetDisplayText() const;
  // After the folder was renamed on disk: name and caption text.
  void Rename(const YString& newName);
  bool IsRoot() const { return GetParent() == nullptr; }
  bool NameIsPath() const { return nameIsPath; }
  bool IsLink() const { return isLink; }
  std::int8_t GetOrder() const { return order; }
  std::int32_t GetFontIndex() const { return fontIndex; }
  bool IsDecorated() const { return decorated; }
  const YBitmap* GetIcon() const { return icon; }
  std::uint8_t GetLoadFlags() const { return loadFlags; }
  const YString& GetRootPath() const { return rootPath; }

  // The file-system path: the root path for the root, else the names down from the root joined
  // below the root path.
  YString GetFullPath() const;
  // The names below the root joined with "/"; empty for the root.
  YString GetRelativePath() const;

  // Lists the folder (once) unless it is listed already.
  void EnsureLoaded();
  // Appends a child for every visible sub-folder (the drives and places for the top level), then
  // sorts them. A folder that cannot be listed keeps what was made before the failure.
  void LoadChildren();
  // Destroys the children; the next look at them lists the folder again. The probe stays.
  void Unload();
  // Unload, and the probe is made again too.
  void Forget();
  // True when the node is known to show nothing below it: a listed node without children, or a
  // probe that found no visible sub-folder. A link is never probed: it counts as having some.
  bool IsLeaf() const;

  // By order value (smaller first), then by name in natural order with case and accents folded;
  // equal ones keep their order.
  void SortChildren();
  // The first child whose name compares equal in that order, or -1 (lists the folder first).
  std::int32_t FindChild(const YString& childName);
  // Destroys the child at index; "Index out of range." for an index outside the children.
  void RemoveChildAt(std::int32_t index);
  void ClearChildren() { RemoveChildren(); }

 private:
  void MakeCaption();
  // Lists the visible sub-folders of path, handing each to visit until it answers false.
  template <class Visit>
  static void ListSubFolders(const YString& path, Visit&& visit);

  YString name;
  YString rootPath;
  const YBitmap* icon = nullptr;
  std::int32_t fontIndex = -1;
  std::int8_t order = 0;
  bool nameIsPath = false;
  bool isLink = false;
  bool decorated = false;
  mutable std::uint8_t loadFlags = 0;
};

// How a folder tree treats its nodes: a node is listed when it is open and its children are
// looked at, probed for its expander, unloaded when it closes, known in saved states by its name.
struct YDirectoryNodeTraits {
  static void EnsureLoaded(YDirectoryNode& node) {
    if (node.IsOpen()) node.EnsureLoaded();
  }
  static bool IsLeaf(const YDirectoryNode& node) { return node.IsLeaf(); }
  static void Unload(YDirectoryNode& node) { node.Unload(); }
  static YString GetKey(const YDirectoryNode& node) { return node.GetName(); }
  static YCaptionRef GetCaption(const YDirectoryNode& node) { return node.GetCaption(); }
};

// The roots of the computer's drives: "/" and the mount points below /media/$USER and
// /run/media/$USER, in that order.
void GetLogicalDrivePaths(YStringList& paths);
