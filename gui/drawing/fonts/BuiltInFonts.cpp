// The fonts compiled into the program: the plain resources "font/<file>" of the process's resource
// store, read where they lie. A request they serve opens no file and needs no scan of the system's.
#include <atomic>

#include "foundation/system/Guard.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "gui/drawing/fonts/FontLists.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "storage/resources/YResourceLibrary.h"
#include "storage/resources/YResourceStore.h"

namespace {

FontList builtInFonts;
// Set once the list is complete: readers after that take no lock.
std::atomic<bool> builtInFontsDescribed{false};

YCriticalSection& DescribeLock() {
  static YCriticalSection lock;
  return lock;
}

// Only bytes compiled in and stored plain outlive every face made over them.
void DescribeBuiltInFonts() {
  const YResourceList& resources = GetResourceStore().GetResources();
  for (std::int32_t i = 0; i < resources.GetCount(); ++i) {
    YResource& resource = *resources[i];
    if (!resource.IsCompiledIn() || resource.IsCompressed() || resource.GetName().Mid(0, 5).CompareNoCase(YString("font/")) != 0)
      continue;
    Guarded("Describe built-in font", [&] {
      YMemoryStream& bytes = resource.GetMemoryStream();
      auto description = std::make_unique<YFontDescription>();
      if (!YFontFace::DescribeMemory(bytes.GetData(), bytes.GetSize(), *description)) return;
      description->Path = resource.GetName();
      builtInFonts.push_back(std::move(description));
    });
  }
  SortFontList(builtInFonts);
}

void EnsureBuiltInFonts() {
  if (builtInFontsDescribed.load(std::memory_order_acquire)) return;
  YLocker locker(&DescribeLock());
  if (builtInFontsDescribed.load(std::memory_order_relaxed)) return;
  DescribeBuiltInFonts();
  builtInFontsDescribed.store(true, std::memory_order_release);
}

}  // namespace

const YFontDescription* YFont::FindBuiltInFont(const YString& family, bool bold, bool italic, bool allowOtherStyle) {
  EnsureBuiltInFonts();
  bool nameFound = false;
  return FindInFontList(builtInFonts, family, bold, italic, allowOtherStyle, nameFound);
}

void YFont::DeleteBuiltInFonts() {
  YLocker locker(&DescribeLock());
  builtInFonts.clear();
  builtInFonts.shrink_to_fit();
  builtInFontsDescribed.store(false, std::memory_order_release);
}
