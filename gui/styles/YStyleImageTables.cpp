/*
 * Finds the streams of the standard icons and cursors by turning an index into a resource name and
 * looking it up in one library. Acquire holds that library through a weak reference: it is loaded
 * on the first request, shared while a caller keeps it, and loaded anew after the last one lets
 * go.
 */
#include "gui/styles/YStyleImageTables.h"

#include "foundation/system/YException.h"
#include "foundation/text/Vocabularies.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/resources/YResourceStore.h"

YStyleImageTables::YStyleImageTables(std::unique_ptr<YResourceLibrary> library) : library(std::move(library)) {}

std::shared_ptr<YStyleImageTables> YStyleImageTables::Acquire() {
  // GUI thread only, like the styles that ask.
  static std::weak_ptr<YStyleImageTables> shared;
  if (std::shared_ptr<YStyleImageTables> alive = shared.lock()) return alive;
  YResourceLibrary& store = GetResourceStore();
  if (!store.HasResource("ystyle")) return nullptr;
  try {
    auto library = std::make_unique<YResourceLibrary>();
    library->LoadFrom(store.Find("ystyle"));
    auto tables = std::make_shared<YStyleImageTables>(std::move(library));
    // Set after LoadFrom has succeeded, so a failed load leaves nothing shared and the next call
    // tries again.
    shared = tables;
    return tables;
  } catch (const YException&) {
    return nullptr;
  }
}

YStream* YStyleImageTables::Open(const YString& name) {
  if (library == nullptr || !library->HasResource(name)) return nullptr;
  return &library->Find(name).OpenStream();
}

YStream* YStyleImageTables::OpenIcon(std::int32_t set, std::int32_t index) {
  if (index < 0 || index >= style::kIconCount) return nullptr;
  return Open(IconResourceName(set, index));
}

YStream* YStyleImageTables::OpenCursor(std::int32_t index) {
  if (index < 0 || index >= style::kCursorCount) return nullptr;
  return Open(CursorResourceName(index));
}

YString YStyleImageTables::IconResourceName(std::int32_t set, std::int32_t index) {
  // Any set from 26 up picks the larger table: 25 gives "icon13/", 26 gives "icon26/".
  YString name = set >= 26 ? YString("icon26/") : YString("icon13/");
  name.Append(YString::Literal(Vocabularies::Icon.GetKeyword(index)));
  return name;
}

YString YStyleImageTables::CursorResourceName(std::int32_t index) {
  YString name("cursor");
  // No leading zero: 7 gives "cursor7" and 12 gives "cursor12". Two digits are the limit, as 100 /
  // 10 would step past u'9'.
  if (index >= 10) name.Append(static_cast<char16_t>(u'0' + index / 10));
  name.Append(static_cast<char16_t>(u'0' + index % 10));
  return name;
}
