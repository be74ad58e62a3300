#include "storage/tree/YXMLItem.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "storage/tree/TreeLimits.h"
#include "storage/tree/XMLNodePools.h"

namespace {

bool NameMatches(const YXMLItem& item, const YString& name) {
  const YString& own = item.GetName();
  // Folding maps a unit to one unit, so names of different lengths differ, unless the longer one
  // holds a U+0000 where the shorter ends (the compare stops there): most children are told apart
  // without folding a unit.
  const bool ownLonger = own.GetLength() > name.GetLength();
  const YString& shorter = ownLonger ? name : own;
  const YString& longer = ownLonger ? own : name;
  if (shorter.GetLength() != longer.GetLength() && longer[shorter.GetLength()] != 0) return false;
  return own.CompareNoCase(name) == 0;
}

// The item after `node` in pre-order, staying inside the subtree of `top` (node lies below top).
const YXMLItem* NextBelow(const YXMLItem* node, const YXMLItem* top) {
  if (node->GetFirstSubItem() != nullptr) return node->GetFirstSubItem();
  for (; node != top; node = node->GetParent()) {
    if (node->GetNext() != nullptr) return node->GetNext();
  }
  return nullptr;
}

// Names, values and attributes of two items, children aside.
std::int32_t CompareOwnParts(const YXMLItem& a, const YXMLItem& b) {
  if (a.GetAttributeCount() != b.GetAttributeCount() || a.GetSubItemCount() != b.GetSubItemCount()) return 1;
  if (const std::int32_t names = a.GetName().CompareNoCase(b.GetName()); names != 0) return names;
  if (const std::int32_t values = a.GetValue().Compare(b.GetValue()); values != 0) return values;
  // Lists with the same names in the same order (every copy and every reload) pair up in order,
  // which also pairs attributes that a reader appended twice under one name. Otherwise each
  // attribute meets the first of its name in the other list.
  bool sameOrder = true;
  for (const YXMLAttribute *x = a.GetAttributes().GetFirst(), *y = b.GetAttributes().GetFirst(); x != nullptr;
       x = x->GetNext(), y = y->GetNext()) {
    if (x->GetName().Compare(y->GetName()) != 0) {
      sameOrder = false;
      break;
    }
  }
  const YXMLAttribute* paired = sameOrder ? b.GetAttributes().GetFirst() : nullptr;
  for (const YXMLAttribute* attribute = a.GetAttributes().GetFirst(); attribute != nullptr;
       attribute = attribute->GetNext()) {
    const YXMLAttribute* match =
        sameOrder ? std::exchange(paired, paired->GetNext()) : b.GetAttributes().Find(attribute->GetName());
    if (match == nullptr) return 1;
    if (const std::int32_t result = attribute->GetValue().Compare(match->GetValue()); result != 0) return result;
  }
  return 0;
}

// Receives a value's bytes straight into a caller's block; the variant never offers more than
// the block holds, as it is told the block's size.
class BlockStream final : public YStream {
 public:
  BlockStream(void* block, std::int64_t size) : block(static_cast<std::uint8_t*>(block)), size(size) {}

  void Write(const void* data, std::int64_t length) override {
    if (length < 0 || length > size - used) throw YException("Value doesn't have correct format.");
    if (length > 0) std::memcpy(block + used, data, static_cast<std::size_t>(length));
    used += length;
  }

 private:
  std::uint8_t* block;
  std::int64_t size;
  std::int64_t used = 0;
};

void ZeroFill(void* block, std::int64_t count) {
  if (count > 0) std::memset(block, 0, static_cast<std::size_t>(count));
}

}  // namespace

YXMLItem::YXMLItem(const YString& name) : name(name) {}

YXMLItem::~YXMLItem() { ReleaseChildren(); }

YXMLItem* YXMLItem::AllocateXMLItem(const YString& name) {
  void* storage = YXMLItemPool::Allocate();
  try {
    return new (storage) YXMLItem(name);
  } catch (...) {
    YXMLItemPool::Free(storage);
    throw;
  }
}

void YXMLItem::FreeXMLItem(YXMLItem* item) {
  item->~YXMLItem();
  YXMLItemPool::Free(item);
}

YXMLItem* YXMLItem::NewSubItemOf(YXMLItem* parentItem, const YString& childName) {
  YXMLItem* child = AllocateXMLItem(childName);
  parentItem->children.PushBack(child);
  child->parent = parentItem;
  return child;
}

void YXMLItem::ReleaseChildren() noexcept {
  // Frees leaves only, so no destructor below ever meets a child: always descend to the first
  // leaf, free it, and go on with its sibling, or with its parent once that has become a leaf.
  YXMLItem* node = children.first;
  while (node != nullptr) {
    while (node->children.first != nullptr) node = node->children.first;
    YXMLItem* up = node->parent;
    YXMLItem* after = node->next;
    up->children.first = after;
    FreeXMLItem(node);
    node = after != nullptr ? after : (up == this ? nullptr : up);
  }
  children = YLinkedList<YXMLItem>();
  subItemCache = nullptr;
}

void YXMLItem::TakeContentsOf(YXMLItem& other) noexcept {
  std::swap(name, other.name);
  std::swap(value, other.value);
  attributes.Swap(other.attributes);
  std::swap(children, other.children);
  for (YXMLItem* child = children.first; child != nullptr; child = child->next) child->parent = this;
  for (YXMLItem* child = other.children.first; child != nullptr; child = child->next) child->parent = &other;
  attributeCache = other.attributeCache = nullptr;
  subItemCache = other.subItemCache = nullptr;
}

void YXMLItem::Clear() {
  value.Clear();
  attributes.Clear();
  ReleaseChildren();
  attributeCache = nullptr;
  flags &= ~kUserFlagBits;
}

YXMLItem& YXMLItem::Assign(const YXMLItem& other) {
  if (&other == this) return *this;
  // Built aside first: the other item may lie inside this one, and a failure changes nothing.
  YXMLItem copy(other.name);
  copy.value = other.value;
  copy.attributes.Assign(other.attributes);
  copy.CopySubItems(other, nullptr);
  TakeContentsOf(copy);
  flags &= ~kUserFlagBits;
  return *this;
}

void YXMLItem::MergeFrom(const YXMLItem& other) {
  for (const YXMLAttribute* attribute = other.attributes.GetFirst(); attribute != nullptr;
       attribute = attribute->GetNext()) {
    SetAttribute(attribute->GetName(), attribute->GetValue());
  }
  CopySubItems(other, parent);
}

void YXMLItem::CopySubItems(const YXMLItem& source, YXMLItem* newParent) {
  parent = newParent;
  // The copies grow under a scratch root and move over at the end, so the source may be this item
  // or lie inside it, and a failure leaves this item's children as they were.
  YXMLItem copies;
  const YXMLItem* from = source.children.first;
  YXMLItem* into = &copies;
  while (from != nullptr) {
    YXMLItem* copy = NewSubItemOf(into, from->name);
    copy->value = from->value;
    copy->attributes.Assign(from->attributes);
    if (from->children.first != nullptr) {
      from = from->children.first;
      into = copy;
      continue;
    }
    while (from->next == nullptr && from->parent != &source) {
      from = from->parent;
      into = into->parent;
    }
    from = from->next;
  }
  while (YXMLItem* child = copies.children.first) {
    copies.children.Unlink(child);
    AppendSubItem(child);
  }
}

YVariant& YXMLItem::SetAttribute(const YHashedName& key, const YVariant& newValue) {
  if (YXMLAttribute* node = attributes.Find(key)) {
    node->GetValue() = newValue;
    return node->GetValue();
  }
  return attributes.Append(YHashedName(key), YVariant(newValue)).GetValue();
}

YVariant& YXMLItem::SetAttribute(YHashedName key, YVariant&& newValue) {
  if (YXMLAttribute* node = attributes.Find(key)) {
    node->GetValue() = std::move(newValue);
    return node->GetValue();
  }
  return attributes.Append(std::move(key), std::move(newValue)).GetValue();
}

YVariant& YXMLItem::SetEmptyAttribute(YHashedName key) {
  if (YXMLAttribute* node = attributes.Find(key)) {
    node->GetValue() = YVariant();
    return node->GetValue();
  }
  return attributes.Append(std::move(key)).GetValue();
}

YVariant& YXMLItem::SetAttributeString(const YHashedName& key, YShortString text) {
  YVariant& value = SetEmptyAttribute(key);
  value.SetString(std::move(text));
  return value;
}

bool YXMLItem::HasAttribute(const YHashedName& key) {
  attributeCache = attributes.Find(key);
  return attributeCache != nullptr;
}

YVariant& YXMLItem::GetAttribute() const {
  if (attributeCache == nullptr) {
    throw YException("There is no attribute in the cache. Previous call to HasAttribute probably did not succeed.");
  }
  return attributeCache->GetValue();
}

YVariant& YXMLItem::GetRequiredAttribute(const YHashedName& key) const {
  YXMLAttribute* node = attributes.Find(key);
  if (node == nullptr) {
    throw YException(YFormatter("Could not find required attribute ({0}).").ArgString(key.GetText()));
  }
  return node->GetValue();
}

YString YXMLItem::GetAttributeString(const YHashedName& key, const YString& defaultText) const {
  const YXMLAttribute* node = attributes.Find(key);
  return node != nullptr ? node->GetValue().AsString() : defaultText;
}

void YXMLItem::RemoveAttribute(const YHashedName& key) {
  YXMLAttribute* node = attributes.Find(key);
  if (node == nullptr) return;
  if (attributeCache == node) attributeCache = nullptr;
  attributes.Remove(node);
}

void YXMLItem::ClearAttributes() {
  attributes.Clear();
  attributeCache = nullptr;
}

bool YXMLItem::HasSubItem(const YString& childName) {
  subItemCache = FindSubItem(childName);
  return subItemCache != nullptr;
}

bool YXMLItem::HasSubItemRecursive(const YString& childName) {
  // Every item whose subtree is searched keeps what was found there, null when nothing was, the
  // way a search that recursed into each child would leave them.
  YXMLItem* node = children.first;
  while (node != nullptr) {
    if (NameMatches(*node, childName)) {
      for (YXMLItem* up = node->parent; up != this; up = up->parent) up->subItemCache = node;
      subItemCache = node;
      return true;
    }
    if (node->children.first != nullptr) {
      node = node->children.first;
      continue;
    }
    node->subItemCache = nullptr;
    while (node->next == nullptr && node->parent != this) {
      node = node->parent;
      node->subItemCache = nullptr;
    }
    node = node->next;
  }
  subItemCache = nullptr;
  return false;
}

YXMLItem* YXMLItem::GetSubItem() const {
  if (subItemCache == nullptr) {
    throw YException("There is no subitem in the cache. Previous call to HasSubItem probably did not succeed.");
  }
  return subItemCache;
}

YXMLItem* YXMLItem::FindSubItem(const YString& childName) const {
  for (YXMLItem* child = children.first; child != nullptr; child = child->next) {
    if (NameMatches(*child, childName)) return child;
  }
  return nullptr;
}

YXMLItem* YXMLItem::GetRequiredSubItem(const YString& childName) const {
  YXMLItem* child = FindSubItem(childName);
  if (child == nullptr) throw YException(YFormatter("Could not find required subitem ({0}).").ArgString(childName));
  return child;
}

YXMLItem* YXMLItem::GetOrAddSubItem(const YString& childName) {
  YXMLItem* child = FindSubItem(childName);
  return child != nullptr ? child : AddSubItem(childName);
}

YXMLItem* YXMLItem::AddSubItem(const YString& childName) { return NewSubItemOf(this, childName); }

void YXMLItem::AppendSubItem(YXMLItem* child) {
  children.PushBack(child);
  child->parent = this;
}

YXMLItem* YXMLItem::FindSubItemByAttribute(const YString& childName, const YHashedName& attributeName,
                                           const YVariant& attributeValue) {
  for (YXMLItem* child = children.first; child != nullptr; child = child->next) {
    if (!NameMatches(*child, childName)) continue;
    // The match stays in the child's attribute cache, so GetAttribute on the result reads it.
    child->attributeCache = child->attributes.Find(attributeName);
    if (child->attributeCache != nullptr && child->attributeCache->GetValue().Compare(attributeValue) == 0) {
      return child;
    }
  }
  return nullptr;
}

YXMLItem* YXMLItem::GetOrAddSubItemWithAttribute(const YString& childName, const YHashedName& attributeName,
                                                 const YVariant& attributeValue) {
  if (YXMLItem* child = FindSubItemByAttribute(childName, attributeName, attributeValue)) return child;
  YXMLItem* child = AddSubItem(childName);
  child->SetAttribute(attributeName, attributeValue);
  return child;
}

YXMLItem* YXMLItem::FindSubItemByValue(const YString& childName, const YString& text) const {
  YVariant wanted;
  wanted.SetString(text);
  for (YXMLItem* child = children.first; child != nullptr; child = child->next) {
    if (NameMatches(*child, childName) && child->value.Compare(wanted) == 0) return child;
  }
  return nullptr;
}

std::int32_t YXMLItem::CountSubItems(const YString& childName) const {
  std::int32_t count = 0;
  for (const YXMLItem* node = children.first; node != nullptr; node = NextBelow(node, this)) {
    if (NameMatches(*node, childName)) ++count;
  }
  return count;
}

void YXMLItem::ClearSubItemCache(const YXMLItem* removed) {
  // The cache may hold an item deep inside the removed child (HasSubItemRecursive).
  for (const YXMLItem* item = subItemCache; item != nullptr && item != this; item = item->parent) {
    if (item == removed) {
      subItemCache = nullptr;
      return;
    }
  }
}

void YXMLItem::RemoveSubItem(YXMLItem* child, bool detachOnly) {
  ClearSubItemCache(child);
  children.Unlink(child);
  child->parent = nullptr;
  if (!detachOnly) FreeXMLItem(child);
}

void YXMLItem::RemoveSubItems() { ReleaseChildren(); }

void YXMLItem::RemoveSubItemsNamed(const YString& childName) {
  for (YXMLItem* child = children.first; child != nullptr;) {
    YXMLItem* after = child->next;
    if (NameMatches(*child, childName)) RemoveSubItem(child, false);
    child = after;
  }
}

void YXMLItem::RemoveAllSubItems() {
  ReleaseChildren();
}

void YXMLItem::Delete() {
  if (parent != nullptr) {
    parent->RemoveSubItem(this, false);
    return;
  }
  ReleaseChildren();
  value.Clear();
}

std::int32_t YXMLItem::Compare(const YXMLItem& other) const {
  if (const std::int32_t result = CompareOwnParts(*this, other); result != 0) return result;
  // Both trees are walked in step; equal child counts at every pair keep the walks aligned.
  const YXMLItem* a = children.first;
  const YXMLItem* b = other.children.first;
  while (a != nullptr) {
    if (const std::int32_t result = CompareOwnParts(*a, *b); result != 0) return result;
    if (a->children.first != nullptr) {
      a = a->children.first;
      b = b->children.first;
      continue;
    }
    while (a->next == nullptr && a->parent != this) {
      a = a->parent;
      b = b->parent;
    }
    a = a->next;
    b = b->next;
  }
  return 0;
}

void YXMLItem::SortSubItems(const YHashedName& attributeName) {
  if (children.count < 2) return;
  // A stable sort over keys read once gives the order that exchanging strictly greater
  // neighbours would, in n log n.
  std::vector<std::pair<YString, YXMLItem*>> keyed;
  keyed.reserve(static_cast<std::size_t>(children.count));
  for (YXMLItem* child = children.first; child != nullptr; child = child->next) {
    keyed.emplace_back(child->GetAttributeString(attributeName, YString()), child);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first.CompareNoCase(b.first) < 0; });
  children = YLinkedList<YXMLItem>();
  for (const auto& entry : keyed) children.PushBack(entry.second);
}

void YXMLItem::SetValueBuffer(const void* bytes, std::int64_t length, bool compress) {
  value.SetBuffer(bytes, length, compress);
}

void YXMLItem::WriteValueToStream(YStream& stream, bool decompress) const {
  if (!HasValue()) return;
  // A compressed value is read like a compressed tree: a bomb stops at the same bound.
  if (value.WriteBufferToStream(stream, decompress, true, kMaxInflatedTreeBytes + 1) > kMaxInflatedTreeBytes) {
    ThrowInflatedTooLarge();
  }
  try {
    stream.Seek(0, 0);
  } catch (const YException&) {
    // A stream that cannot rewind still received the bytes.
  }
}

std::int64_t YXMLItem::ReadValueBuffer(void* destination, std::int64_t length, bool decompress,
                                       std::int32_t mode) const {
  length = std::max<std::int64_t>(length, 0);
  if (!HasValue()) {
    if (mode != 0) ZeroFill(destination, length);
    return 0;
  }
  BlockStream block(destination, length);
  std::int64_t written;
  try {
    written = value.WriteBufferToStream(block, decompress, true, length);
  } catch (const YException&) {
    if (mode == 0) throw;
    ZeroFill(destination, length);
    return 0;
  }
  if (written < length) {
    if (mode == 0) throw YException("Value doesn't have correct format.");
    if (mode != 1) ZeroFill(static_cast<std::uint8_t*>(destination) + written, length - written);
  }
  return written;
}
