#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/YXMLItem.h"

// Builders of small resource library files for the tests and the fuzz seeds: the format has no
// writer of new resources, so the bytes are put together here.

inline std::string BytesOf(YMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

inline std::string ZlibBytes(const std::string& data) {
  YMemoryStream out;
  YZLIBStream zlib;
  zlib.Open(&out, true, 100);
  zlib.Write(data.data(), static_cast<std::int64_t>(data.size()));
  zlib.Finish();
  zlib.Close();
  return BytesOf(out);
}

inline std::string Int32Bytes(std::int64_t value) {
  const auto word = static_cast<std::uint32_t>(value);
  return {static_cast<char>(word), static_cast<char>(word >> 8), static_cast<char>(word >> 16),
          static_cast<char>(word >> 24)};
}

// The header {reserved, D, N}, then the definition and the data as given.
inline std::string SmallLibraryFile(std::int64_t reserved, std::int64_t definitionSize, std::int64_t dataSize,
                                    const std::string& definition, const std::string& data) {
  return Int32Bytes(reserved) + Int32Bytes(definitionSize) + Int32Bytes(dataSize) + definition + data;
}

inline std::string SavedTree(const YXMLItem& tree) {
  YMemoryStream out;
  tree.SaveToStream(out, true);
  return BytesOf(out);
}

struct SmallResource {
  std::string id;
  std::string bytes;
  bool compressed;
};

// A well-formed library holding the resources in order, compressed ones as zlib streams.
inline std::string SmallLibraryOf(const std::vector<SmallResource>& resources) {
  YXMLItem root("library");
  YXMLItem* list = root.AddSubItem("resources");
  std::string data;
  for (const SmallResource& resource : resources) {
    const std::string stored = resource.compressed ? ZlibBytes(resource.bytes) : resource.bytes;
    YXMLItem* item = list->AddSubItem("resource");
    YVariant id;
    id.SetString(YString::FromLatin1(resource.id.c_str()));
    item->SetAttribute("id", id);
    YVariant number;
    number.SetInt32(static_cast<std::int32_t>(data.size()));
    item->SetAttribute("offset", number);
    number.SetInt32(static_cast<std::int32_t>(stored.size()));
    item->SetAttribute("size", number);
    if (resource.compressed) {
      number.SetInt32(1);
      item->SetAttribute("compressed", number);
    }
    data += stored;
  }
  const std::string definition = SavedTree(root);
  return SmallLibraryFile(0, static_cast<std::int64_t>(definition.size()), static_cast<std::int64_t>(data.size()),
                          definition, data);
}
