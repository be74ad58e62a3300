#pragma once

#include <cstdint>
#include <memory>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/text/YString.h"
#include "storage/streams/YZLIBStream.h"

class YXMLItem;

// One named block of bytes of a small resource library, read in place from the library's data
// block: it may be used only while its library lives and has not been loaded again. It has one
// memory stream and one inflating stream, so one reader at a time.
class YResource {
 public:
  YResource() = default;
  YResource(const YResource&) = delete;
  YResource& operator=(const YResource&) = delete;

  const YString& GetName() const { return name; }
  bool IsCompressed() const { return compressed != 0; }
  // Part of a library compiled into the program: its stored bytes live as long as the program.
  bool IsCompiledIn() const { return builtIn; }
  // The resource's "resource" item in the library's definition tree.
  YXMLItem* GetItem() const { return item; }

  // The resource's bytes from the start, inflated when it is compressed; the stream is the
  // resource's own, and opening again restarts it.
  YStream& OpenStream();
  // The stored bytes from the start; raises "Attempt to attach compressed resource using
  // memory-stream." for a compressed resource.
  YMemoryStream& GetMemoryStream();

 private:
  friend class YResourceLibrary;

  YString name;
  YMemoryStream memory;
  // Made at the first compressed read: a library holds hundreds of resources, most never read, and
  // the stream's buffers are 8 KB.
  std::unique_ptr<YZLIBStream> inflating;
  std::int64_t compressed = 0;
  // Compiled in with its library (YResourceLibrary::LoadEmbedded): inflated without the check value.
  bool builtIn = false;
  YXMLItem* item = nullptr;
};
