#pragma once

#include <cstdint>
#include <utility>

#include "foundation/text/YHashedName.h"
#include "storage/values/YVariant.h"

// One named value of a tree item. Nodes live in the attribute pool and belong to one list, linked
// forwards only: a save's tree holds thousands of them, and an attribute is rarely removed.
class YXMLAttribute {
 public:
  YXMLAttribute(YHashedName&& name, YVariant&& value) : name(std::move(name)), value(std::move(value)) {}
  // With an empty text, made in place: a save fills thousands of fresh values.
  explicit YXMLAttribute(YHashedName&& name) : name(std::move(name)) {}

  YXMLAttribute* GetNext() const { return next; }
  const YHashedName& GetName() const { return name; }
  YVariant& GetValue() { return value; }
  const YVariant& GetValue() const { return value; }

 private:
  friend class YXMLAttributeList;

  YXMLAttribute* next = nullptr;
  YHashedName name;
  YVariant value;
};

// The attributes of an item in the order they were added. Two attributes may share a name when a
// reader appended both; every lookup takes the first.
class YXMLAttributeList {
 public:
  YXMLAttributeList() = default;
  // Copies of every node in order, values by the variant's copy rules.
  YXMLAttributeList(const YXMLAttributeList& other);
  YXMLAttributeList& operator=(const YXMLAttributeList&) = delete;
  ~YXMLAttributeList() { Clear(); }

  // Replaces the nodes with copies of the other list's; on failure the list is unchanged.
  void Assign(const YXMLAttributeList& other);
  // Frees every node.
  void Clear();
  void Swap(YXMLAttributeList& other) noexcept;

  YXMLAttribute* GetFirst() const { return first; }
  std::int32_t GetCount() const { return count; }

  // The first node whose name equals the key (hash first, then the folded text), or null.
  YXMLAttribute* Find(const YHashedName& key) const;
  // A new last node, the key and value moved in; no check for an existing name.
  YXMLAttribute& Append(YHashedName&& key, YVariant&& value);
  // The same with an empty text for the caller to set.
  YXMLAttribute& Append(YHashedName&& key);
  // Moves the other list's nodes, in order, behind this list's; the other list is left empty.
  void TakeAll(YXMLAttributeList& other) noexcept;
  // Unlinks and frees a node of this list (found from the first: lists are short).
  void Remove(YXMLAttribute* node);

 private:
  static std::uint64_t NameBit(std::uint32_t hash) { return std::uint64_t{1} << (hash & 63); }
  template <class... Parts>
  YXMLAttribute& Emplace(Parts&&... parts);

  YXMLAttribute* first = nullptr;
  YXMLAttribute* last = nullptr;
  std::int32_t count = 0;
  // A bit for the hash (modulo 64) of every name appended since the list was last empty: a key
  // whose bit is clear names no node, so a save, which sets each key of a fresh item once, appends
  // without walking the nodes before it.
  std::uint64_t nameBits = 0;
};
