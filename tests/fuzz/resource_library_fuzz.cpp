// Skins, resource files and preset backups come from users: any bytes must load as a small or a
// large resource library or raise a YException, and every resource and entry of a library that
// loaded must read without touching memory outside the data, through a stream and through the
// mapped file alike.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/resources/YLargeResourceLibrary.h"
#include "storage/resources/YResourceLibrary.h"
#include "storage/tree/YXMLWalker.h"

namespace {

// Inflated resources and entries can be far larger than the input; a bounded read still shows
// whether the first bytes lie where they should.
constexpr std::int64_t kReadBound = 1 << 20;
constexpr int kEntryBound = 64;

void ReadBounded(YStream& stream) {
  static char buffer[65536];
  for (std::int64_t total = 0; total < kReadBound;) {
    const std::int64_t got = stream.Read(buffer, sizeof buffer);
    if (got <= 0) break;
    total += got;
  }
}

void ReadSmall(const std::uint8_t* data, std::size_t size) {
  YMemoryStream source;
  source.Attach(data, static_cast<std::int64_t>(size));
  YResourceLibrary library;
  try {
    library.Load(source);
  } catch (const YException&) {
    return;
  }
  for (YResource* resource : library.GetResources()) {
    try {
      ReadBounded(resource->OpenStream());
    } catch (const YException&) {
    }
  }
}

void ReadEntries(YLargeResourceLibrary& library) {
  int entries = 0;
  YXMLWalker walker;
  for (walker.Begin(&library.GetDefinition()); walker.Next() && entries < kEntryBound;) {
    YXMLItem& item = *walker.GetCurrent();
    if (!item.HasAttribute("filestart")) continue;
    ++entries;
    try {
      ReadBounded(*library.OpenEntry(item));
    } catch (const YException&) {
    }
  }
}

void ReadLarge(const std::uint8_t* data, std::size_t size) {
  YMemoryStream source;
  source.Attach(data, static_cast<std::int64_t>(size));
  {
    YLargeResourceLibrary library;
    try {
      library.ReadDefinition(source);
    } catch (const YException&) {
      return;
    }
    ReadEntries(library);
  }
  // The definition is sound, so the same bytes go through the mapping as well.
  static const std::string path = "/tmp/resource_library_fuzz." + std::to_string(getpid());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  YLargeResourceLibrary mapped;
  try {
    mapped.Open(YString::FromLatin1(path.c_str()));
  } catch (const YException&) {
  }
  // The mapping outlives the name.
  std::remove(path.c_str());
  if (mapped.GetDefinition().GetFirstSubItem() != nullptr) ReadEntries(mapped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadSmall(data, size);
  ReadLarge(data, size);
  return 0;
}
