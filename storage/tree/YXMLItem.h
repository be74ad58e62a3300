#pragma once

#include <cstdint>
#include <optional>

#include "foundation/containers/YLinkedList.h"
#include "foundation/system/YException.h"
#include "foundation/text/YHashedName.h"
#include "foundation/text/YString.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/values/YVariant.h"

class XMLEntityTable;
class YBuffer;
class YSearchWordList;
class YStream;
class YTextWriter;
class YWriteBuffer;

// The one data tree of the system: settings, presets, state chunks, configuration and GUI
// descriptions all live in it, and it is stored as YBX or XML. An item has a name, one typed value,
// named attributes and an ordered list of children.
//
// A root is a plain object embedded in its owner; every child is a pooled item that the tree owns
// and frees. Child names compare with accents and case folded; attribute keys are hashed names, so
// "name" and "Name" are one attribute but 'Ä' and 'ä' are two. Several children may share a name;
// every lookup takes the first. A value counts as present unless it is an empty text or buffer
// (numbers, 0 included, always count).
//
// No operation recurses over the tree: destroying, copying, comparing, counting and writing walk it
// through the parent and sibling links, so a tree of any depth costs no stack.
//
// Items carry no lock: one thread at a time uses a tree, and its owner serialises access.
class YXMLItem {
 public:
  explicit YXMLItem(const YString& name = YString());
  YXMLItem(const YXMLItem&) = delete;
  YXMLItem& operator=(const YXMLItem&) = delete;
  ~YXMLItem();

  // A new unlinked item from the item pool, which the caller links (AppendSubItem) or frees.
  static YXMLItem* AllocateXMLItem(const YString& name = YString());
  // Destroys an unlinked pooled item with everything it holds and returns it to the pool.
  static void FreeXMLItem(YXMLItem* item);

  const YString& GetName() const { return name; }
  void SetName(const YString& newName) { name = newName; }
  YVariant& GetValue() { return value; }
  const YVariant& GetValue() const { return value; }
  bool HasValue() const { return !value.IsEmpty(); }
  // Bits 0 to 2 belong to the users of a tree (the preset marks); creating, copying and clearing an
  // item clear them.
  std::uint8_t GetFlags() const { return flags; }
  void SetFlags(std::uint8_t newFlags) { flags = newFlags; }

  YXMLItem* GetParent() const { return parent; }
  YXMLItem* GetPrevious() const { return previous; }
  YXMLItem* GetNext() const { return next; }
  YXMLItem* GetFirstSubItem() const { return children.first; }
  YXMLItem* GetLastSubItem() const { return children.last; }
  std::int32_t GetSubItemCount() const { return children.count; }
  const YXMLAttributeList& GetAttributes() const { return attributes; }
  std::int32_t GetAttributeCount() const { return attributes.GetCount(); }
  // Moves the nodes, in order, behind this item's own attributes; nodes is left empty.
  void TakeAttributes(YXMLAttributeList& nodes) { attributes.TakeAll(nodes); }

  // Value, attributes and children cleared, caches emptied, flag bits 0 to 2 cleared; the name and
  // the item's place among its siblings stay.
  void Clear();
  // A deep copy of the other item's name, value, attributes and children; this item keeps its
  // parent and siblings. The other item may lie inside this one.
  YXMLItem& Assign(const YXMLItem& other);
  // Sets every attribute of the other item in order, then appends deep copies of its children
  // (children are never merged by name).
  void MergeFrom(const YXMLItem& other);
  // Sets this item's parent link, then appends deep copies of every child of source.
  void CopySubItems(const YXMLItem& source, YXMLItem* newParent);

  // Overwrites the value of the first attribute of that key, else appends one; returns the stored
  // value. The caches are not touched.
  YVariant& SetAttribute(const YHashedName& key, const YVariant& newValue);
  // The same with the key and the value moved in: a save sets thousands of fresh values.
  YVariant& SetAttribute(YHashedName key, YVariant&& newValue);
  // SetAttribute with an empty text, returned for the caller to set: no value is made aside and
  // moved in.
  YVariant& SetEmptyAttribute(YHashedName key);
  // SetAttribute with a text value.
  YVariant& SetAttributeString(const YHashedName& key, YShortString text);
  // Finds the first attribute of that key and keeps it for GetAttribute (null when absent).
  bool HasAttribute(const YHashedName& key);
  // The value that the last HasAttribute found; raises when it found nothing.
  YVariant& GetAttribute() const;
  YVariant& GetRequiredAttribute(const YHashedName& key) const;
  YString GetAttributeString(const YHashedName& key, const YString& defaultText) const;
  void RemoveAttribute(const YHashedName& key);
  void ClearAttributes();

  // Finds the first child of that name and keeps it for GetSubItem (null when absent).
  bool HasSubItem(const YString& childName);
  // Depth first, each child before its own children; keeps the first item found for GetSubItem.
  bool HasSubItemRecursive(const YString& childName);
  // The item that the last HasSubItem or HasSubItemRecursive found; raises when it found nothing.
  YXMLItem* GetSubItem() const;
  YXMLItem* FindSubItem(const YString& childName) const;
  YXMLItem* GetRequiredSubItem(const YString& childName) const;
  YXMLItem* GetOrAddSubItem(const YString& childName);
  // A new last child with that name and an empty value.
  YXMLItem* AddSubItem(const YString& childName);
  // Links an unlinked pooled item as the last child; the tree owns it from then on.
  void AppendSubItem(YXMLItem* child);
  // The first child of that name whose attribute equals the value (YVariant::Compare).
  YXMLItem* FindSubItemByAttribute(const YString& childName, const YHashedName& attributeName,
                                   const YVariant& attributeValue);
  YXMLItem* GetOrAddSubItemWithAttribute(const YString& childName, const YHashedName& attributeName,
                                         const YVariant& attributeValue);
  // The first child of that name whose value equals the text (YVariant::Compare).
  YXMLItem* FindSubItemByValue(const YString& childName, const YString& text) const;
  // Items of that name at every depth below this one (this one not counted).
  std::int32_t CountSubItems(const YString& childName) const;

  // Unlinks a child; unless only detached it is destroyed and freed.
  void RemoveSubItem(YXMLItem* child, bool detachOnly);
  void RemoveSubItems();
  void RemoveSubItemsNamed(const YString& childName);
  // Removes all children.
  void RemoveAllSubItems();
  // A child unlinks itself from its parent and is freed; a root only clears itself.
  void Delete();

  // 0 when both items are equal: names folded, values by YVariant::Compare, attributes in any
  // order, children in order; otherwise non-zero.
  std::int32_t Compare(const YXMLItem& other) const;
  // Items of that name at every depth below this one whose attribute texts, first then second
  // joined by one blank (an absent attribute as empty text), match the search.
  std::int32_t CountSearchMatches(const YString& itemName, const YHashedName& firstAttribute,
                                  const YHashedName& secondAttribute, const YSearchWordList& search) const;
  // Blends other into this item under the shared random generator: the value, children matched by
  // name in order (kept, replaced by, doubled with or dropped for their match, or mixed with it
  // when `deep`), children of other that matched none, and other's attributes. Other is consumed:
  // it loses every child that matched. The same generator state and trees give the same result.
  void RandomMix(YXMLItem& other, bool deep);

  // Orders the children by the text of that attribute (absent counts as empty), accents and case
  // folded; children with equal keys keep their order.
  void SortSubItems(const YHashedName& attributeName);

  // The value becomes a copy of the bytes (zlib-compressed when asked); a length below 1 clears it.
  void SetValueBuffer(const void* bytes, std::int64_t length, bool compress);
  // Writes the bytes the value stands for (inflated with `decompress`), then rewinds the stream;
  // an item without a value writes nothing. Raises when the value inflates to more than 256 MiB.
  void WriteValueToStream(YStream& stream, bool decompress) const;
  // Copies the value's bytes into a block of length bytes and returns their number. Without a value
  // the result is 0 and any mode but 0 zero-fills the block. Fewer bytes than length: mode 0 raises
  // "Value doesn't have correct format.", mode 1 leaves the rest, others zero-fill it. A failing
  // transfer: mode 0 passes it on, others zero-fill the block and return 0.
  std::int64_t ReadValueBuffer(void* destination, std::int64_t length, bool decompress, std::int32_t mode) const;

  // YBX: the magic, then the commands of this item and its subtree; through zlib at level 9 with
  // `compress`.
  void SaveToStream(YStream& target, bool compress) const;
  // The commands of this item and its subtree; an item at depth 0 ends the tree with '~'.
  void WriteYBXItem(YWriteBuffer& out, std::int32_t depth) const;
  // "$" and the base64 text of the compressed YBX form: how trees travel through text channels.
  YString& SaveToText(YString& text) const;
  // The tree as SaveToStream writes it (XML under "DisableYBX"), built whole before the file is
  // touched and then put in the old file's place in one step, so a failure keeps the old file.
  void SaveToFile(const YString& path, bool compress) const;
  // As SaveToFile, always as XML text: indented, or compact through zlib with `compress`.
  void SaveXMLFile(const YString& path, bool compress) const;
  // LoadFromStream over the file; raises the file stream's open message when it cannot be read.
  void LoadFromFile(const YString& path);

  // XML text: the declaration, then this item as a document, tab-indented or compact; through zlib
  // at level 9, always compact, with `compress`. Raises before writing anything when a name of
  // the tree could not be read back: empty ("XML entity cannot have empty name.") or holding a
  // blank, a delimiter or '&'.
  void WriteXML(YStream& target, bool compress, bool compact) const;
  // This item and its subtree, elements indented by depth tabs (at most 32) and their text wrapped
  // at blanks.
  void WriteXMLIndented(YTextWriter& out, const XMLEntityTable& entities, std::uint32_t depth) const;
  // This item and its subtree without indentation; items at depth 0 and 1 end a line.
  void WriteXMLCompact(YTextWriter& out, const XMLEntityTable& entities, std::int32_t depth) const;
  // Clears the item and reads one XML document from the stream's position: "Error parsing a XML
  // file." when the text holds no markup, "The XML does not contain any elements." when no element
  // opened, "Invalid file contents. ..." for malformed markup. A document cut off before its root
  // element closes is kept as far as it was read: the result is false then.
  bool ReadXML(YStream& source);
  // XML through a zlib stream (at most 256 MiB inflated), else plain XML from the same position.
  bool ReadXMLCompressed(YStream& source);

  // Reads a tree in any stored form: YBX through zlib, plain YBX, XML through zlib, plain XML, or a
  // "$" line holding one of them as base64. Data in no known form is not an error: the item is left
  // as the failed attempts left it; an XML document cut off before its root closes is kept. Raises
  // when the stream holds no byte at all.
  void LoadFromStream(YStream& source);
  // As LoadFromStream, but data in no known form or rejected by its reader (an XML document cut
  // off included) raises, and on any failure this item is left exactly as it was. Loaders of outside data (host chunks, presets)
  // use this one, so that a corrupt chunk keeps the current settings.
  void LoadFromStreamChecked(YStream& source);
  // YBX through a zlib stream, falling back to plain YBX from the same position. Raises the error
  // of the form that was recognised, else "Not an YBX file.".
  void ReadYBXCompressed(YStream& source);
  // Clears the item, checks the magic ("Not an YBX file."), copies the rest and parses it.
  void ReadYBX(YStream& source);
  // Builds the tree from the commands at offset; a failure leaves the items read so far.
  void ParseYBX(const YBuffer& data, std::int64_t offset);

 private:
  friend struct YLinkedList<YXMLItem>;

  static YXMLItem* NewSubItemOf(YXMLItem* parentItem, const YString& childName);
  void TakeContentsOf(YXMLItem& other) noexcept;
  void ReleaseChildren() noexcept;
  void ClearSubItemCache(const YXMLItem* removed);
  bool ReadCopiedYBX(YStream& source, std::int64_t maxBytes);
  bool ReadCompressedYBX(YStream& source);
  bool ReadEitherYBX(YStream& source, std::optional<YException>& rejection);
  bool ReadEitherXML(YStream& source, bool acceptCutOff, std::optional<YException>& rejection);
  void LoadAnyForm(YStream& source, bool checked);

  static constexpr std::uint8_t kUserFlagBits = 0x07;

  // What every item touches comes first; the inline room of the value's text and of the name,
  // unused for numbers and borrowed names, lies behind it.
  YXMLItem* previous = nullptr;
  YXMLItem* next = nullptr;
  YXMLItem* parent = nullptr;
  YLinkedList<YXMLItem> children;
  YXMLAttributeList attributes;
  YXMLAttribute* attributeCache = nullptr;
  YXMLItem* subItemCache = nullptr;
  std::uint8_t flags = 0;
  YVariant value;
  YString name;
};
