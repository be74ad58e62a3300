#include "storage/resources/YResourceStore.h"

#include "foundation/memory/LibraryStatic.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YLibraryGlobals.h"

namespace {

void LoadEmbeddedLibrary() {
  const std::uint8_t* bytes = YLibraryGlobals::GetEmbeddedResourceLibrary();
  const std::uint32_t size = YLibraryGlobals::GetEmbeddedResourceLibrarySize();
  if (bytes == nullptr || size == 0) return;
  YMemoryStream stream;
  stream.Attach(bytes, size);
  GetResourceStore().LoadEmbedded(stream);
}

void EmptyStore() { GetResourceStore().Clear(); }

// Joins the framework state when the library loads, before anything can start it.
struct Registration {
  Registration() {
    YLibraryGlobals::Get().RegisterMember(YGlobalsMember::kResourceStore,
                                          {LoadEmbeddedLibrary, EmptyStore, EmptyStore});
  }
} registration;

}  // namespace

YResourceLibrary& GetResourceStore() {
  // Never destroyed, only emptied by the framework state's teardown, so a reader late in the
  // process exit finds an empty store.
  return LibraryStatic<YResourceLibrary>();
}
