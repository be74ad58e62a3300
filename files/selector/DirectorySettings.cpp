#include "files/selector/DirectorySettings.h"

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/Guard.h"
#include "foundation/text/Vocabularies.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

// "priority": a text gives its leading integer kept to 8 bits ("300" is 44), an 8-bit number its
// value, any other number 1 when it is not 0.
std::int8_t OrderOf(const YVariant& value) {
  switch (value.GetType()) {
    case YVariant::String:
    case YVariant::Int8: return static_cast<std::int8_t>(value.AsInt32());
    default: return value.AsBool() ? 1 : 0;
  }
}

// "font": the index of a known font name (case folded); an empty or unknown name is "normal".
std::int32_t FontOf(const YVariant& value) {
  const std::int32_t found = Vocabularies::Font.Lookup(value.AsString());
  return found > 0 ? found : 0;
}

}  // namespace

void ParseDirectorySettings(const void* bytes, std::int64_t length, YDirectorySettings& settings) {
  Guarded("Load directory settings", [&] {
    YMemoryStream stream;
    stream.Attach(bytes, length);
    YXMLItem root;
    root.LoadFromStream(stream);
    if (root.HasAttribute(YHashedName(YString::Literal("font")))) settings.fontIndex = FontOf(root.GetAttribute());
    if (root.HasAttribute(YHashedName(YString::Literal("priority")))) settings.order = OrderOf(root.GetAttribute());
  });
}

void ReadDirectorySettings(const YString& folder, YDirectorySettings& settings) {
  Guarded("Load directory settings", [&] {
    const YString path = YFile::CombinePath(folder, YString::Literal(".dirsettings"));
    // Only a plain file: a pipe would wait for a writer.
    if (!IsPlainFile(path)) return;
    YFileStream file(path, YFileStream::kRead);
    // One byte past the limit tells a file that is too large, without asking for its size.
    YMemoryStream bytes;
    std::uint8_t block[4096];
    for (std::int64_t left = kMaxDirectorySettingsBytes + 1; left > 0;) {
      const std::int64_t got = file.Read(block, left < std::int64_t(sizeof block) ? left : std::int64_t(sizeof block));
      if (got <= 0) break;
      bytes.Write(block, got);
      left -= got;
      // A plain file gives all it has: a short read is its end.
      if (got < std::int64_t(sizeof block)) break;
    }
    if (bytes.GetSize() == 0 || bytes.GetSize() > kMaxDirectorySettingsBytes) return;
    file.Close();
    ParseDirectorySettings(bytes.GetData(), bytes.GetSize(), settings);
  });
}
