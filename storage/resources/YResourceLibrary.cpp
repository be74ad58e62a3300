#include "storage/resources/YResourceLibrary.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/Folding.h"
#include "foundation/text/YFormatter.h"
#include "storage/resources/ReadBlock.h"

namespace {

[[noreturn]] void ThrowInvalidContents(const YString& message) {
  YString text("Invalid file contents. ");
  text.Append(message);
  throw YException(text, kErrorStreamData);
}

std::int32_t ReadInt32(YStream& stream) {
  std::uint8_t bytes[4];
  if (stream.Read(bytes, 4) != 4) ThrowReadError();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[3]) << 24);
}

void WriteInt32(YStream& stream, std::int64_t value) {
  const auto word = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                 static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
  stream.Write(bytes, 4);
}

// A name as CompareNoCase reads it: each unit folded, up to the first zero.
std::u16string Folded(const YString& name) {
  std::u16string folded;
  folded.reserve(static_cast<std::size_t>(name.GetLength()));
  for (std::int32_t i = 0; i < name.GetLength() && name[i] != 0; ++i) folded.push_back(CharFold(name[i]));
  return folded;
}

}  // namespace

void YResourceLibrary::Clear() {
  // Freed, not only emptied: the store outlives the library's teardown, which only clears it.
  std::vector<NamedResource>().swap(byName);
  resources.Clear(false, true);
  definition.Clear();
  data.Clear();
}

void YResourceLibrary::Load(YStream& stream) {
  Clear();
  ReadInt32(stream);
  const std::int32_t definitionSize = ReadInt32(stream);
  const std::int32_t dataSize = ReadInt32(stream);
  if (definitionSize < 0) {
    ThrowInvalidContents(YFormatter("The definition size {0} is negative.").ArgInt(definitionSize).GetResult());
  }
  if (dataSize < 0) ThrowInvalidContents(YFormatter("The data size {0} is negative.").ArgInt(dataSize).GetResult());

  const YBuffer definitionBytes = ReadBlock(stream, definitionSize);
  if (definitionBytes.GetSize() != definitionSize) ThrowInvalidContents("The definition is cut short.");
  YMemoryStream definitionStream;
  definitionStream.AttachBuffer(definitionBytes);
  definition.LoadFromStream(definitionStream);

  data = ReadBlock(stream, dataSize);
  if (data.GetSize() != dataSize) ThrowInvalidContents("The data block is cut short.");
  BuildResourceTable();
}

void YResourceLibrary::LoadEmbedded(YMemoryStream& stream) {
  Clear();
  try {
    ReadInt32(stream);
    const auto definitionSize = static_cast<std::uint32_t>(ReadInt32(stream));
    const auto dataSize = static_cast<std::uint32_t>(ReadInt32(stream));
    const std::int64_t left = stream.GetSize() - stream.GetPosition();
    if (std::int64_t{definitionSize} + dataSize > left) ThrowReadError();
    const std::uint8_t* bytes = stream.GetData() + stream.GetPosition();
    YMemoryStream definitionStream;
    definitionStream.Attach(bytes, definitionSize);
    definition.LoadFromStream(definitionStream);
    stream.Seek(definitionSize, 1);
    data.Attach(bytes + definitionSize, dataSize);
    BuildResourceTable();
    for (YResource* resource : resources) resource->builtIn = true;
  } catch (...) {
    Clear();
    throw;
  }
}

void YResourceLibrary::LoadFrom(YResource& resource) {
  if (!resource.builtIn || resource.IsCompressed()) {
    Load(resource.OpenStream());
    return;
  }
  YMemoryStream& bytes = resource.GetMemoryStream();
  LoadEmbedded(bytes);
}

bool YResourceLibrary::IsEmpty() const {
  return definition.GetFirstSubItem() == nullptr && definition.GetAttributeCount() == 0;
}

void YResourceLibrary::BuildResourceTable() {
  YXMLItem* list = definition.GetOrAddSubItem("resources");
  for (YXMLItem* item = list->GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    if (item->GetName().CompareNoCase("resource") != 0) continue;
    auto resource = std::make_unique<YResource>();
    resource->item = item;
    resource->name = item->GetRequiredAttribute("id").AsString();
    resource->compressed = item->HasAttribute("compressed") ? item->GetAttribute().AsInt64() : 0;
    const std::int64_t size = item->GetRequiredAttribute("size").AsInt32();
    const std::int64_t offset = item->GetRequiredAttribute("offset").AsInt32();
    // Both are 32-bit, so the sum cannot overflow in 64 bits.
    if (offset < 0 || size < 0 || offset + size > data.GetSize()) {
      ThrowInvalidContents(YFormatter("Resource ({0}) lies outside the data block.").ArgString(resource->name).GetResult());
    }
    resource->memory.Attach(data.GetData() + offset, size);
    byName.push_back({Folded(resource->name), resource.get()});
    resources.Append(resource.release());
  }
  // A style asks for its images by name hundreds of times: they are looked up in name order. The
  // sort is stable, so the first of equal names stays the one found.
  std::stable_sort(byName.begin(), byName.end(),
                   [](const NamedResource& a, const NamedResource& b) { return a.folded < b.folded; });
}

void YResourceLibrary::Save(YStream& stream) const {
  WriteResourceLibrary(stream, definition, data.GetData(), data.GetSize());
}

void WriteResourceLibrary(YStream& stream, const YXMLItem& definition, const void* data, std::int64_t size) {
  YMemoryStream saved;
  definition.SaveToStream(saved, true);
  // Both lengths are stored in 32 bits; a longer one would make a file that no reader accepts.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  if (saved.GetSize() > kLimit || size > kLimit) {
    throw YException("The resource library is too large to be saved.");
  }
  WriteInt32(stream, 0);
  WriteInt32(stream, saved.GetSize());
  WriteInt32(stream, size);
  stream.Write(saved.GetData(), saved.GetSize());
  stream.Write(data, size);
}

YResource* YResourceLibrary::FindResource(const YString& name) const {
  const std::u16string key = Folded(name);
  const auto found = std::lower_bound(byName.begin(), byName.end(), key,
                                      [](const NamedResource& entry, const std::u16string& wanted) { return entry.folded < wanted; });
  return found != byName.end() && found->folded == key ? found->resource : nullptr;
}

YResource& YResourceLibrary::Find(const YString& name) {
  YResource* resource = FindResource(name);
  if (resource == nullptr) throw YException(YFormatter("Cannot find requested resource ({0}).").ArgString(name));
  resource->memory.Seek(0, 0);
  return *resource;
}

bool YResourceLibrary::HasResource(const YString& name) const { return FindResource(name) != nullptr; }
