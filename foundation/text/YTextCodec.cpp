#include "foundation/text/YTextCodec.h"

#include <cstring>

#include "foundation/containers/YHashTable.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YASCIICodec.h"
#include "foundation/text/YCodePageCodec.h"
#include "foundation/text/YUTF16Codec.h"
#include "foundation/text/YUTF8Codec.h"

void YTextCodec::WriteLine(YWriteBuffer& out, const YString& text) const {
  // The LF goes on its own, so an unpaired surrogate at the end of the text cannot take it along.
  Write(out, text);
  Write(out, "\n");
}

void YTextCodec::AppendUnits(YString& line, const char16_t* units, std::int32_t count) {
  if (count == 0) return;
  const std::int32_t length = line.GetLength();
  line.Resize(length + count);
  std::memcpy(line.GetWritableUnits() + length, units, sizeof(char16_t) * count);
  line.SetLength(length + count);
}

namespace {

// Every name and alias of the code pages, each under the index of its page.
struct CodecNameTable {
  CodecNameTable() {
    for (std::int32_t index = 0; index < kCodePageCount; ++index) {
      for (const char* name : kCodePages[index].names) {
        if (name != nullptr) names.Insert(YString::Literal(name), index);
      }
    }
  }
  YHashTable<YString, std::int32_t> names;
};

}  // namespace

const YTextCodec& FindTextCodec(const YString& name) {
  if (name.IsEmpty()) return YASCIICodec::Get();
  if (name.CompareNoCase("utf8") == 0 || name.CompareNoCase("utf-8") == 0) return YUTF8Codec::Get();
  if (name.CompareNoCase("utf16") == 0 || name.CompareNoCase("utf-16") == 0) return YUTF16Codec::Get();
  // Filled on the first lookup of a code page, once, whichever thread gets there first.
  static const CodecNameTable table;
  const std::int32_t* index = table.names.Find(name);
  if (index == nullptr) throw YException(StartFormat("No codec found for encoding {0}.").ArgString(name));
  return YCodePageCodec::Get(*index);
}
