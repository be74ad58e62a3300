#pragma once

#include <cstdint>
#include <memory>

#include "storage/files/YMappedFile.h"
#include "storage/resources/ResourcePacking.h"
#include "storage/resources/YLargeResourceEntryStream.h"
#include "storage/resources/YResourceSourceOpener.h"
#include "storage/tree/YXMLItem.h"

// The large resource library (the backup of all presets): many files in one, written entry by
// entry and read back through a memory-mapped file.
//
//   from where writing began  the entries, raw, zlib or bzip2 as the flags say
//   then                      S bytes: the definition tree as SaveToStream writes it compressed,
//                             compressed once more under kResourceDefinitionCompressed
//   end - 28                  16 bytes: MD5 of the definition before that second compression
//   end - 12                  8 bytes: S, unsigned
//   end - 4                   4 bytes: the flags (YLargeResourceFlags)
//
// Every item with an entry carries "filestart" and "filesize" (64-bit integers). The files come
// from users, so every place and size is checked before use, even when the digest matches: the
// digest guards against damage, not against a crafted file.
class YLargeResourceLibrary {
 public:
  static constexpr std::int64_t kTrailerSize = 28;
  static constexpr std::int64_t kMaxDefinitionSize = 0x200000;
  // Parallel writing holds at most this many compressed entries in memory at once.
  static constexpr std::int32_t kBatchSize = 65;

  YLargeResourceLibrary() = default;
  YLargeResourceLibrary(const YLargeResourceLibrary&) = delete;
  YLargeResourceLibrary& operator=(const YLargeResourceLibrary&) = delete;

  // Maps the file and reads its definition; the mapping stays until the library is destroyed.
  void Open(const YString& fileName);
  // Reads trailer and definition; the library keeps the stream for its entries. Raises "Could not
  // read the required data from stream." for a trailer cut short, "Invalid large resource library
  // format (incorrect definition size {0})." above 2 MiB, "Resource library file is corrupt." for
  // a definition outside the file, a wrong digest or a second compression that does not inflate.
  void ReadDefinition(YStream& stream);
  // The entry of an item with "filestart" and "filesize"; "Resource library file is corrupt." when
  // they do not lie within the file. The caller deletes it before the library.
  std::unique_ptr<YLargeResourceEntryStream> OpenEntry(YXMLItem& item);

  // Writes every entry that the opener gives for the items of the tree, depth first, then the
  // definition and the trailer, from the output's current position. Compressed entries are
  // compressed on the default worker pool unless kResourceSequential is set; a failure of any
  // entry raises with the collected messages, and no definition is written then.
  static void Write(const YString& basePath, YXMLItem& tree, YStream& output, YResourceSourceOpener& opener,
                    std::int32_t flags);
  static void WriteDefinition(const YXMLItem& tree, YStream& output, std::int32_t flags);

  YXMLItem& GetDefinition() { return definition; }
  std::int32_t GetFlags() const { return flags; }

 private:
  static void WriteSequentially(const YString& basePath, YXMLItem& tree, YStream& output,
                                YResourceSourceOpener& opener, std::int32_t flags);
  static void WriteInParallel(const YString& basePath, YXMLItem& tree, YStream& output, YResourceSourceOpener& opener,
                              std::int32_t flags);

  YXMLItem definition;
  YMappedFile mapped;
  YStream* stream = nullptr;
  std::int32_t flags = 0;
};

// "Resource library file is corrupt." (code 0)
[[noreturn]] void ThrowResourceLibraryCorrupt();
