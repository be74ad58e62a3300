#pragma once

#include <cstddef>

#include "foundation/memory/YBuffer.h"
#include "foundation/text/YString.h"

// A file name as the bytes the system takes: UTF-8, with the code points that stand for
// undecodable bytes of listed names written back as those bytes, so such a file reopens.
class FileNameBytes {
 public:
  explicit FileNameBytes(const YString& name);
  const char* GetText() const { return bytes.GetSize() > 0 ? reinterpret_cast<const char*>(bytes.GetData()) : ""; }
  std::size_t GetLength() const { return static_cast<std::size_t>(bytes.GetSize()); }

 private:
  YBuffer bytes;
};
