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
