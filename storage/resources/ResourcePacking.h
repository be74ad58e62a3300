#pragma once

#include <cstdint>

class YStream;
class YXMLItem;

// The flags of a large resource library, stored in its trailer.
enum YLargeResourceFlags : std::int32_t {
  kResourceEntriesCompressed = 0x01,
  kResourceDefinitionCompressed = 0x02,
  kResourceBZIP2 = 0x04,       // for entries and definition; otherwise zlib
  kResourceSequential = 0x08,  // compressed entries are still written on the calling thread
  kResourceTransform = 0x10,   // the zlib streams run with their byte transform
};

// Copies the whole source into target, in blocks of 64 KiB until the first short one: raw, or with
// `compress` through the compressor the flags choose (bzip2, else zlib with the transform when
// asked) at setting 100, finished at the end. Returns the number of bytes read from the source.
std::int64_t CopyPacked(YStream& source, YStream& target, bool compress, std::int32_t flags);

// The place of an entry in its item: "filestart" relative to where writing began and "filesize"
// before compression, both 64-bit integers.
void SetEntryPlace(YXMLItem& item, std::int64_t start, std::int64_t size);
