/*
 * Keeps a forward-linked chain of pool-allocated nodes together with its last node, count and name
 * bits. Both appends go through Emplace, and nodes are freed through FreeNode, which destroys them
 * before their storage returns to the pool. Whatever changes the chain must keep those fields in
 * step, since Find relies on the bits and Emplace on the last node.
 */
#include "storage/tree/YXMLAttribute.h"

#include <cstdint>
#include <new>
#include <utility>

#include "storage/tree/XMLNodePools.h"

namespace {

void FreeNode(YXMLAttribute* node) {
  node->~YXMLAttribute();
  YXMLAttributePool::Free(node);
}

}  // namespace

YXMLAttributeList::YXMLAttributeList(const YXMLAttributeList& other) {
  try {
    for (const YXMLAttribute* node = other.GetFirst(); node != nullptr; node = node->GetNext()) {
      Append(YHashedName(node->GetName()), YVariant(node->GetValue()));
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the nodes copied so
    // far are freed here.
    Clear();
    throw;
  }
}

void YXMLAttributeList::Assign(const YXMLAttributeList& other) {
  if (&other == this) return;
  YXMLAttributeList copy(other);
  Swap(copy);
}

void YXMLAttributeList::Clear() {
  // No node outlives the walk, so none is unlinked from its neighbours first: a save's tree frees
  // thousands, and each unlink wrote to the next node before it was freed too.
  for (YXMLAttribute* node = first; node != nullptr;) FreeNode(std::exchange(node, node->next));
  first = last = nullptr;
  count = 0;
  nameBits = 0;
}

void YXMLAttributeList::Swap(YXMLAttributeList& other) noexcept {
  std::swap(first, other.first);
  std::swap(last, other.last);
  std::swap(count, other.count);
  std::swap(nameBits, other.nameBits);
}

YXMLAttribute* YXMLAttributeList::Find(const YHashedName& key) const {
  // Most nodes differ in their hash: those cost no call.
  const std::uint32_t hash = key.GetHash();
  // A name of hash 70 sets bit 6; a key of hash 134 shares that bit, so it passes here and the
  // walk decides.
  if ((nameBits & NameBit(hash)) == 0) return nullptr;
  for (YXMLAttribute* node = first; node != nullptr; node = node->next) {
    if (node->name.GetHash() == hash && node->name.Compare(key) == 0) return node;
  }
  return nullptr;
}

template <class... Parts>
YXMLAttribute& YXMLAttributeList::Emplace(Parts&&... parts) {
  void* storage = YXMLAttributePool::Allocate();
  YXMLAttribute* node;
  try {
    node = new (storage) YXMLAttribute(std::forward<Parts>(parts)...);
  } catch (...) {
    YXMLAttributePool::Free(storage);
    throw;
  }
  (last != nullptr ? last->next : first) = node;
  last = node;
  ++count;
  nameBits |= NameBit(node->name.GetHash());
  return *node;
}

YXMLAttribute& YXMLAttributeList::Append(YHashedName&& key, YVariant&& value) {
  return Emplace(std::move(key), std::move(value));
}

YXMLAttribute& YXMLAttributeList::Append(YHashedName&& key) { return Emplace(std::move(key)); }

void YXMLAttributeList::TakeAll(YXMLAttributeList& other) noexcept {
  if (&other == this) return;
  // Without this return, an empty other list would set last to null while this list still has
  // nodes.
  if (other.first == nullptr) return;
  (last != nullptr ? last->next : first) = std::exchange(other.first, nullptr);
  last = std::exchange(other.last, nullptr);
  count += std::exchange(other.count, 0);
  nameBits |= std::exchange(other.nameBits, 0);
}

void YXMLAttributeList::Remove(YXMLAttribute* node) {
  YXMLAttribute* before = nullptr;
  for (YXMLAttribute* at = first; at != node; at = at->next) before = at;
  (before != nullptr ? before->next : first) = node->next;
  if (last == node) last = before;
  // The name's bit stays set, because another node may share it; a stale bit costs a walk, not a
  // wrong answer.
  --count;
  FreeNode(node);
}
