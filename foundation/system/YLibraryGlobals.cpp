#include "foundation/system/YLibraryGlobals.h"

#include <initializer_list>

#include "foundation/system/CoreStartup.h"
#include "foundation/system/YException.h"
#include "foundation/threads/GlobalReferenceLock.h"
#include "foundation/threads/YLocker.h"

// The core start-up object lives in a file of its own inside a static library: this reference makes
// every program that links the framework state link the start-up with it.
[[gnu::used]] static YStartupSequence& (*const linkCoreStartup)() = CoreStartupSequence;

namespace {

// Set by static initialisers of the final library; constant-initialised, so they hold their
// values whichever initialiser runs first.
constinit const std::uint8_t* embeddedLibrary = nullptr;
constinit std::uint32_t embeddedLibrarySize = 0;
constinit const YEmbeddedText* embeddedTexts = nullptr;

}  // namespace

YLibraryGlobals& YLibraryGlobals::Get() {
  static YLibraryGlobals globals;
  return globals;
}

void YLibraryGlobals::SetEmbeddedResourceLibrary(const std::uint8_t* bytes, std::uint32_t size) {
  embeddedLibrary = bytes;
  embeddedLibrarySize = size;
}

const std::uint8_t* YLibraryGlobals::GetEmbeddedResourceLibrary() { return embeddedLibrary; }
std::uint32_t YLibraryGlobals::GetEmbeddedResourceLibrarySize() { return embeddedLibrarySize; }
void YLibraryGlobals::SetEmbeddedTexts(const YEmbeddedText* table) { embeddedTexts = table; }

YLibraryGlobals::MemberSlot& YLibraryGlobals::SlotOf(YGlobalsMember member) {
  switch (member) {
    case YGlobalsMember::kImages:
      return images;
    case YGlobalsMember::kFontFaces:
      return fontFaces;
    case YGlobalsMember::kNamedTreeItems:
      return namedTreeItems;
    case YGlobalsMember::kResourceStore:
      return resourceStore;
    case YGlobalsMember::kCodePageTable:
      return codePageTable;
    case YGlobalsMember::kReadsAhead:
      return readsAhead;
    default:
      throw YException("The framework state has no place for this member.");
  }
}

void YLibraryGlobals::RegisterMember(YGlobalsMember member, const YGlobalsMemberSteps& steps) {
  SlotOf(member).steps = steps;
}

void YLibraryGlobals::RunStop(const MemberSlot& slot) {
  if (slot.steps.stop != nullptr) slot.steps.stop();
}

void YLibraryGlobals::Start() {
  if (IsRunning()) return;
  for (const MemberSlot* slot : {&images, &fontFaces, &namedTreeItems, &resourceStore, &codePageTable}) {
    if (slot->steps.start != nullptr) slot->steps.start();
  }
  if (embeddedTexts != nullptr) {
    YLocker locker(&textLock);
    for (const YEmbeddedText* entry = embeddedTexts; entry->name != nullptr; ++entry) {
      texts.Set(YString::Literal(entry->name), YString::Literal(entry->text));
    }
  }
  secondPool.SetPriorityLevel(kSecondPoolPriorityLevel);
  running.store(true, std::memory_order_release);
  GlobalReferenceLock::SetEffective(&referenceLock);
}

void YLibraryGlobals::Stop() {
  // The workers go first: a task still running may post events, which needs the global reference
  // lock to be effective until it has ended.
  defaultPool.StopAll();
  secondPool.StopAll();
  RunStop(readsAhead);
  running.store(false, std::memory_order_release);
  GlobalReferenceLock::SetEffective(nullptr);
  guiTypeRegistry.reset();
  {
    YLocker locker(&fontFaceLock);
    RunStop(fontFaces);
  }
  {
    YLocker locker(&textureLock);
    texturesToDelete.Clear(true);
    liveTextures.Clear(true);
  }
  RunStop(namedTreeItems);
  RunStop(resourceStore);
  RunStop(codePageTable);
  YLocker locker(&textLock);
  texts.Clear(false, true);
}

YGUITypeRegistryBase& YLibraryGlobals::EnsureGUITypeRegistry(std::unique_ptr<YGUITypeRegistryBase> (*make)()) {
  if (guiTypeRegistry == nullptr) guiTypeRegistry = make();
  return *guiTypeRegistry;
}

void YLibraryGlobals::SetText(const YString& name, const YString& text) {
  YLocker locker(&textLock);
  texts.Set(name, text);
}

YString YLibraryGlobals::GetText(const YString& name) {
  YLocker locker(&textLock);
  return ExpandText(name, 0);
}

YString YLibraryGlobals::ExpandText(const YString& name, std::int32_t depth) {
  const YString* stored = texts.Find(name);
  if (stored == nullptr) return YString();
  YString text = *stored;
  std::int32_t position = 0;
  for (;;) {
    const std::int32_t start = text.FindNoCase("{{{", position);
    if (start < 0) break;
    const std::int32_t end = text.FindNoCase("}}}", start + 3);
    if (end < 0) break;
    const YString inner = text.Mid(start + 3, end - start - 3);
    // Rescanned from the reference's place: the expansion can close a reference begun before it.
    text.ReplaceRange(start, end + 3 - start, depth < kTextReferenceDepth ? ExpandText(inner, depth + 1) : YString());
    position = start;
  }
  return text;
}
