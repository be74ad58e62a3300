#pragma once

// The fuzz targets of stored settings read their input as a data tree in any form the loader knows.
#include <cstddef>
#include <cstdint>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/tree/YXMLItem.h"

// False when the bytes hold no tree the loader accepts: such input is the tree fuzzer's, not ours.
inline bool LoadFuzzTree(const std::uint8_t* data, std::size_t size, YXMLItem& tree) {
  YMemoryStream stream;
  stream.Write(data, static_cast<std::int64_t>(size));
  stream.Seek(0, 0);
  try {
    tree.LoadFromStream(stream);
  } catch (const YException&) {
    return false;
  }
  return true;
}

// Calls check on the loaded tree's root and on each of its children: a seed can hold one settings
// item or a list of them.
template <typename Check>
int CheckFuzzTreeItems(const std::uint8_t* data, std::size_t size, Check check) {
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  for (YXMLItem* item = &tree; item != nullptr; item = item == &tree ? tree.GetFirstSubItem() : item->GetNext()) {
    check(*item);
  }
  return 0;
}
