#include "foundation/text/YTextCodec.h"

#include <cstring>

#include "foundation/containers/YHashTable.h"
#include "foundation/memory/LibraryStatic.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YASCIICodec.h"
#include "foundation/text/YCodePageCodec.h"
#include "foundation/text/YUTF16Codec.h"
#include "foundation/text/YUTF8Codec.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"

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

// The names and aliases of the code pages, each to its page's index; filled on the first lookup by
// name after it was emptied, under its lock. Never destroyed: the framework state's stop, which
// empties it, may run from a static destructor.
struct CodePageNameTable {
  YCriticalSection lock;
  bool filled = false;
  YHashTable<YString, std::int32_t> names;
};

CodePageNameTable& CodePageNames() { return LibraryStatic<CodePageNameTable>(); }

// Every name and alias of the code pages, each under the index of its page.
void FillCodePageNames(YHashTable<YString, std::int32_t>& names) {
  for (std::int32_t index = 0; index < kCodePageCount; ++index) {
    for (const char* name : kCodePages[index].names) {
      if (name != nullptr) names.Insert(YString::Literal(name), index);
    }
  }
}

}  // namespace

const YTextCodec& FindTextCodec(const YString& name) {
  if (name.IsEmpty()) return YASCIICodec::Get();
  if (name.CompareNoCase("utf8") == 0 || name.CompareNoCase("utf-8") == 0) return YUTF8Codec::Get();
  if (name.CompareNoCase("utf16") == 0 || name.CompareNoCase("utf-16") == 0) return YUTF16Codec::Get();
  CodePageNameTable& table = CodePageNames();
  std::int32_t index = -1;
  {
    YLocker locker(&table.lock);
    if (!table.filled) {
      table.names.Clear(false, true);
      FillCodePageNames(table.names);
      table.filled = true;
    }
    const std::int32_t* found = table.names.Find(name);
    if (found != nullptr) index = *found;
  }
  if (index < 0) throw YException(StartFormat("No codec found for encoding {0}.").ArgString(name));
  return YCodePageCodec::Get(index);
}

void YTextCodec::ForgetCodePageNames() {
  CodePageNameTable& table = CodePageNames();
  YLocker locker(&table.lock);
  table.names.Clear(false, true);
  table.filled = false;
}

bool YTextCodec::HasCodePageNames() {
  CodePageNameTable& table = CodePageNames();
  YLocker locker(&table.lock);
  return table.filled;
}

void YTextCodec::ReleaseCodePages() {
  ForgetCodePageNames();
  for (std::int32_t index = 0; index < kCodePageCount; ++index) YCodePageCodec::Get(index).ReleaseReverseMap();
}
