#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/memory/YBuffer.h"
#include "storage/resources/YResource.h"
#include "storage/tree/YXMLItem.h"

class YMemoryStream;
class YStream;

// The resources of a library in the order of their items; Clear(forget, freeStorage) drops the
// pointers only with forget, else destroys each resource.
using YResourceList = YOwnedPointerArray<YResource>;

// The small resource library (styles, skins, the module's resource file), read whole into memory:
//
//   offset 0   int32  reserved, written 0, ignored on reading
//   offset 4   int32  D, the definition's length
//   offset 8   int32  N, the data block's length
//   offset 12  D      the definition tree as SaveToStream writes it compressed
//   12 + D     N      the data block
//
// The tree's root holds "resources", whose "resource" children carry "id" (text), "offset" and
// "size" (32-bit, within the data block) and optionally "compressed" (non-zero: a zlib stream).
// Skins and resource files can come from users, so every length and place is checked before use.
class YResourceLibrary {
 public:
  YResourceLibrary() = default;
  YResourceLibrary(const YResourceLibrary&) = delete;
  YResourceLibrary& operator=(const YResourceLibrary&) = delete;
  ~YResourceLibrary() { Clear(); }

  // Replaces the content with the library read from the stream. Data that breaks the format
  // raises "Invalid file contents. ..." (code 0x100), a short header "Could not read the required
  // data from stream.", a resource item without "id", "offset" or "size" "Could not find required
  // attribute ({0})."; the library is then partly filled and the caller discards it.
  void Load(YStream& stream);
  void Save(YStream& stream) const;
  // The same from bytes that stay in place for the library's life (compiled into the program):
  // the data block is borrowed, not copied. A short header, or sizes beyond the bytes after it,
  // raise "Could not read the required data from stream." (code 0x100); on any failure the library
  // is left empty.
  void LoadEmbedded(YMemoryStream& stream);
  // The library stored in a resource: borrowed in place when that resource is compiled in and
  // stored plain (its bytes live as long as the program), else read as Load reads it.
  void LoadFrom(YResource& resource);

  // The first resource of that name (accents and case folded), rewound; raises "Cannot find
  // requested resource ({0})." when there is none.
  YResource& Find(const YString& name);
  bool HasResource(const YString& name) const;
  // Destroys the resources, clears the definition and frees the data block (a borrowed one is only
  // forgotten); the library is empty.
  void Clear();

  YXMLItem& GetDefinition() { return definition; }
  const YResourceList& GetResources() const { return resources; }
  const YBuffer& GetData() const { return data; }
  // Neither items nor attributes in the definition.
  bool IsEmpty() const;

 private:
  void BuildResourceTable();
  YResource* FindResource(const YString& name) const;

  YXMLItem definition;
  YResourceList resources;
  // The same resources by their names as CompareNoCase folds them, in that order.
  struct NamedResource {
    std::u16string folded;
    YResource* resource;
  };
  std::vector<NamedResource> byName;
  YBuffer data;
};

// Writes a library in the layout above: the definition compressed, then the data block. Raises
// "The resource library is too large to be saved." when either length passes 32 bits.
void WriteResourceLibrary(YStream& stream, const YXMLItem& definition, const void* data, std::int64_t size);
