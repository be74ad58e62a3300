#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "gui/drawing/fonts/FontLists.h"
#include "gui/drawing/fonts/SystemFontPlaces.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "storage/files/YFile.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

FontList systemFonts;
// Set once the list is complete: readers after that take no lock.
std::atomic<bool> systemFontsScanned{false};

// Held for the whole scan, so a second caller waits for the complete list.
YCriticalSection& ScanLock() {
  static YCriticalSection lock;
  return lock;
}

// The family every request falls back to when its own is not installed, by style.
const char* const kFallbackFaces[] = {"DejaVu Sans Book", "DejaVu Sans", "DejaVu Sans Oblique", "DejaVu Sans Bold Oblique"};

void ListFonts(const YString& folder, YStringList& paths) {
  if (folder.IsEmpty()) return;
  YFileFilterList filter;
  filter.Add("Fonts", "ttf;otf");
  YFile::GetFileList(false, true, YString(), folder, true, paths, &filter, nullptr);
}

// Lists the installed fonts into `into`, sorted, describing the files the cache lacks (and saving
// the cache then) when describeNew is set; without it a file the cache lacks ends the scan, which
// then returns false, so that a scan made ahead on another thread needs no FreeType and writes no
// file.
bool ScanFonts(FontList& into, bool describeNew) {
  const SystemFontPlaces places = SystemFontPlaces::Get();
  YStringList found;
  ListFonts(places.OwnFolder, found);
  if (found.GetCount() == 0) {
    for (const YString& folder : places.SystemFolders) ListFonts(folder, found);
  }
  found.SortNoCase();
  // Paths the cache already describes are taken and never opened.
  std::vector<bool> taken(static_cast<std::size_t>(found.GetCount()), false);

  YXMLItem tree("YSystemFontCacheAll");
  Guarded("Load font cache", [&] {
    if (YFile::Exists(places.CacheFile)) tree.LoadFromFile(places.CacheFile);
  });
  Guarded("Load font cache", [&] {
    YXMLItem* child = tree.GetFirstSubItem();
    while (child != nullptr) {
      YXMLItem* next = child->GetNext();
      if (child->GetName() == YString("Font")) {
        const YString path = child->GetAttributeString("Path", YString());
        const std::int32_t index = YStringList::FindSortedNoCase(0, found.GetCount() - 1, found, path);
        if (index >= 0 && !taken[static_cast<std::size_t>(index)]) {
          auto description = std::make_unique<YFontDescription>();
          YStoreContext context{0, child};
          description->Store(context);
          into.push_back(std::move(description));
          taken[static_cast<std::size_t>(index)] = true;
        } else {
          tree.RemoveSubItem(child, false);
        }
      }
      child = next;
    }
  });

  bool changed = false;
  for (std::int32_t i = 0; i < found.GetCount(); ++i) {
    if (taken[static_cast<std::size_t>(i)]) continue;
    if (!describeNew) return false;
    Guarded("YFont::ReScanSystemFonts", [&] {
      auto description = std::make_unique<YFontDescription>();
      if (!YFontFace::DescribeFile(found[i], *description)) return;
      YXMLItem* child = tree.AddSubItem("Font");
      YStoreContext context{YStoreContext::kSaving, child};
      description->Store(context);
      into.push_back(std::move(description));
      changed = true;
    });
  }
  Guarded("Save font cache", [&] {
    if (changed) tree.SaveToFile(places.CacheFile, false);
  });
  SortFontList(into);
  return true;
}

// The list a scan ahead made, waiting to be taken; once taken (or passed over) it holds the mark
// until the engine stops, so a scan ahead runs at most once an engine run and one that ends late
// frees its own list.
std::atomic<FontList*> aheadFonts{nullptr};
FontList aheadTakenMark;

// The list scanned ahead when it is complete, else null, with `next` left in its place: the mark
// keeps the engine run's later scans ahead out, null lets the next run's in.
std::unique_ptr<FontList> TakeAheadFonts(FontList* next) {
  FontList* taken = aheadFonts.exchange(next, std::memory_order_acq_rel);
  return std::unique_ptr<FontList>(taken != &aheadTakenMark ? taken : nullptr);
}

// A list nobody took goes with the library, whose reads ahead have ended by then.
struct AheadFontsRelease {
  ~AheadFontsRelease() { TakeAheadFonts(nullptr); }
} aheadFontsRelease;

// A fallback face the program carries serves before an installed one.
const YFontDescription* FindFallbackEntry(const YString& name, bool bold, bool italic, bool allowOtherStyle) {
  bool nameFound = false;
  if (const YFontDescription* entry = YFont::FindBuiltInFont(name, bold, italic, allowOtherStyle)) return entry;
  return FindInFontList(systemFonts, name, bold, italic, allowOtherStyle, nameFound);
}

const YFontDescription* FindFallback(bool bold, bool italic) {
  for (const char* name : kFallbackFaces) {
    if (const YFontDescription* entry = FindFallbackEntry(YString::Literal(name), bold, italic, false)) return entry;
  }
  // Synthetic styles make up what the files lack.
  for (const char* name : kFallbackFaces) {
    if (const YFontDescription* entry = FindFallbackEntry(YString::Literal(name), false, false, true)) return entry;
  }
  return nullptr;
}

}  // namespace

void YFontDescription::Store(YStoreContext& context) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    YVariant text;
    text.SetString(Path);
    item.SetAttribute("Path", text);
    text.SetString(FaceName);
    item.SetAttribute("Face", text);
    YVariant flag;
    flag.SetInt8(1);
    if (Italic) item.SetAttribute("I", flag);
    if (Bold) item.SetAttribute("B", flag);
    return;
  }
  if (item.HasAttribute("Path")) Path = item.GetAttribute().AsString();
  if (item.HasAttribute("Face")) FaceName = item.GetAttribute().AsString();
  Italic = item.HasAttribute("I") && item.GetAttribute().AsBool();
  Bold = item.HasAttribute("B") && item.GetAttribute().AsBool();
}

void YFont::EnsureSystemFonts() {
  if (systemFontsScanned.load(std::memory_order_acquire)) return;
  YLocker locker(&ScanLock());
  if (systemFontsScanned.load(std::memory_order_relaxed)) return;
  // The scan ahead is taken when it has ended; one still running is never waited for.
  if (std::unique_ptr<FontList> ahead = TakeAheadFonts(&aheadTakenMark)) {
    systemFonts = std::move(*ahead);
  } else {
    ReScanSystemFonts();
  }
  systemFontsScanned.store(true, std::memory_order_release);
}

void YFont::ReScanSystemFonts() {
  Guarded("YFont::ReScanSystemFonts", [] { ScanFonts(systemFonts, true); });
}

void YFont::ScanSystemFontsAhead() {
  if (systemFontsScanned.load(std::memory_order_acquire) || aheadFonts.load(std::memory_order_acquire) != nullptr) return;
  auto made = std::make_unique<FontList>();
  bool complete = false;
  Guarded("YFont::ScanSystemFontsAhead", [&] { complete = ScanFonts(*made, false); });
  if (!complete) return;
  FontList* none = nullptr;
  if (aheadFonts.compare_exchange_strong(none, made.get(), std::memory_order_acq_rel)) made.release();
}

void YFont::SortSystemFonts() { SortFontList(systemFonts); }

void YFont::FindSystemFont(const YString& family, bool bold, bool italic, bool allowOtherStyle,
                           YFontDescription& description) {
  EnsureSystemFonts();
  bool nameFound = false;
  const YFontDescription* entry = FindInFontList(systemFonts, family, bold, italic, allowOtherStyle, nameFound);
  if (entry == nullptr && !nameFound) entry = FindFallback(bold, italic);
  if (entry == nullptr) {
    if (!nameFound) throw YException(YFormatter("Font {0} was not found in the system.").ArgString(family));
    throw YException(YFormatter("Font {0} was not found in the system with correct styles.").ArgString(family));
  }
  description = *entry;
}

void YFont::DeleteSystemFonts() {
  YLocker locker(&ScanLock());
  systemFonts.clear();
  systemFonts.shrink_to_fit();
  TakeAheadFonts(nullptr);
  systemFontsScanned.store(false, std::memory_order_release);
}

std::int32_t YFont::GetSystemFontCount() { return static_cast<std::int32_t>(systemFonts.size()); }

const YFontDescription& YFont::GetSystemFont(std::int32_t index) { return *systemFonts[static_cast<std::size_t>(index)]; }
