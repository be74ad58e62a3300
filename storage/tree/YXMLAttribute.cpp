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
  for (YXMLAttribute* node = nodes.first; node != nullptr;) FreeNode(std::exchange(node, node->next));
  nodes = YLinkedList<YXMLAttribute>();
  nameBits = 0;
}

void YXMLAttributeList::Swap(YXMLAttributeList& other) noexcept {
  std::swap(nodes, other.nodes);
  std::swap(nameBits, other.nameBits);
}

YXMLAttribute* YXMLAttributeList::Find(const YHashedName& key) const {
  // Most nodes differ in their hash: those cost no call.
  const std::uint32_t hash = key.GetHash();
  if ((nameBits & NameBit(hash)) == 0) return nullptr;
  for (YXMLAttribute* node = nodes.first; node != nullptr; node = node->next) {
    if (node->name.GetHash() == hash && node->name.Compare(key) == 0) return node;
  }
  return nullptr;
}

YXMLAttribute& YXMLAttributeList::Append(YHashedName&& key, YVariant&& value) {
  void* storage = YXMLAttributePool::Allocate();
  YXMLAttribute* node;
  try {
    node = new (storage) YXMLAttribute(std::move(key), std::move(value));
  } catch (...) {
    YXMLAttributePool::Free(storage);
    throw;
  }
  nodes.PushBack(node);
  nameBits |= NameBit(node->name.GetHash());
  return *node;
}

void YXMLAttributeList::TakeAll(YXMLAttributeList& other) noexcept {
  if (&other == this) return;
  while (other.nodes.first != nullptr) nodes.PushBack(other.nodes.Unlink(other.nodes.first));
  nameBits |= std::exchange(other.nameBits, 0);
}

void YXMLAttributeList::Remove(YXMLAttribute* node) { FreeNode(nodes.Unlink(node)); }
