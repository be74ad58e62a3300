#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YGUITypeRegistryBase.h"
#include "foundation/containers/YHashTable.h"
#include "foundation/containers/YPointerArray.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YWorkerPool.h"

class YOpenGLTexture;

// The members of the framework state, in their order. The state's own members are built here;
// the others belong to higher layers (the resource store to storage, images and font faces to the
// GUI) or to the text codecs (the code-page names), which register the steps that start, stop and
// destroy them.
enum class YGlobalsMember : std::int32_t {
  kImages = 1,
  kRegistryLock,
  kReferenceLock,
  kDefaultPool,
  kSecondPool,
  kFontFaces,
  kTimerWindowLock,
  kWindowSystemLock,
  kGUITypeRegistry,
  kTexturesToDelete,
  kLiveTextures,
  kNamedTreeItems,
  kResourceStore,
  kCodecs,
  kCodePageTable,
  kTexts,
  kRecordPools,
  // Threads of a higher layer that read ahead for it at idle priority: they end before the members
  // they use stop.
  kReadsAhead,
};

// What a higher layer does for its member; any step may be null. Start runs in Start (before the
// texts are loaded) and may raise, which ends the start; stop and destroy never raise.
struct YGlobalsMemberSteps {
  void (*start)() = nullptr;
  void (*stop)() = nullptr;
  void (*destroy)() = nullptr;
};

// A text compiled into the library; a table of them ends with a null name.
struct YEmbeddedText {
  const char* name;
  const char* text;
};

// The process-wide framework state, one object built when the library loads and destroyed at
// process exit. The first module starts it and the last one stops it; a stopped state keeps its
// objects and locks and starts again for the next module.
class YLibraryGlobals {
 public:
  // The second pool's workers run at this level once the framework runs.
  static constexpr std::int32_t kSecondPoolPriorityLevel = 5;
  // References nested deeper than this are removed from a text instead of expanded, so a cycle of
  // references ends.
  static constexpr std::int32_t kTextReferenceDepth = 32;

  YLibraryGlobals() = default;
  YLibraryGlobals(const YLibraryGlobals&) = delete;
  YLibraryGlobals& operator=(const YLibraryGlobals&) = delete;
  // Stops, then destroys the members in reverse order: the registered members' destroy steps run
  // at their members' places, the images last.
  ~YLibraryGlobals() { Stop(); }

  static YLibraryGlobals& Get();

  // The library's embedded resource library and texts, set by static initialisers of the final
  // library before any host call; read by Start.
  static void SetEmbeddedResourceLibrary(const std::uint8_t* bytes, std::uint32_t size);
  static const std::uint8_t* GetEmbeddedResourceLibrary();
  static std::uint32_t GetEmbeddedResourceLibrarySize();
  static void SetEmbeddedTexts(const YEmbeddedText* table);

  // A higher layer's member; registering again replaces the steps.
  void RegisterMember(YGlobalsMember member, const YGlobalsMemberSteps& steps);

  // Does nothing while running. Runs the registered start steps (the resource store loads the
  // embedded library), stores the embedded texts, gives the second pool its priority level and, as
  // its last step, sets the running flag and makes the global reference lock effective. A start
  // step's exception passes on and leaves the state stopped.
  void Start();
  // Stops both pools' workers (queued tasks stay queued: their owners keep them) and the reads
  // ahead, clears the running flag, then empties the GUI type registry, the font faces, the texture lists, the named
  // items, the resource store, the code-page table and the texts, in that order.
  void Stop();
  bool IsRunning() const { return running.load(std::memory_order_acquire); }

  // The text under name with every "{{{other}}}" in it replaced by GetText(other), recursively; an
  // unknown reference is removed; empty for an unknown name.
  YString GetText(const YString& name);
  // Stores a text under a name, replacing the text of an existing name.
  void SetText(const YString& name, const YString& text);

  YCriticalSection& GetRegistryLock() { return registryLock; }
  // The global reference lock's critical section; use it through GlobalReferenceLock.
  YCriticalSection& GetReferenceLock() { return referenceLock; }
  // Given workers by its users on first use (SetThreadCount(-1)).
  YWorkerPool& GetDefaultPool() { return defaultPool; }
  YWorkerPool& GetSecondPool() { return secondPool; }
  YCriticalSection& GetFontFaceLock() { return fontFaceLock; }
  YCriticalSection& GetTimerWindowLock() { return timerWindowLock; }
  YCriticalSection& GetWindowSystemLock() { return windowSystemLock; }
  // Null until EnsureGUITypeRegistry creates it; Stop drops it (the pointer first, so a later use
  // builds a new one). GUI thread only.
  YGUITypeRegistryBase* GetGUITypeRegistry() { return guiTypeRegistry.get(); }
  YGUITypeRegistryBase& EnsureGUITypeRegistry(std::unique_ptr<YGUITypeRegistryBase> (*make)());
  // Texture names released on any thread wait here until the drawing thread deletes them.
  YCriticalSection& GetTextureLock() { return textureLock; }
  YAlignedArray<std::int32_t, 0>& GetTexturesToDelete() { return texturesToDelete; }
  YPointerArray<YOpenGLTexture>& GetLiveTextures() { return liveTextures; }

 private:
  // A registered member's steps, kept at the member's place so it is destroyed in order.
  struct MemberSlot {
    YGlobalsMemberSteps steps;
    ~MemberSlot() {
      if (steps.destroy != nullptr) steps.destroy();
    }
  };

  MemberSlot& SlotOf(YGlobalsMember member);
  static void RunStop(const MemberSlot& slot);
  YString ExpandText(const YString& name, std::int32_t depth);

  // Declared in member order, so the destructor releases them in the reverse order.
  MemberSlot images;
  YCriticalSection registryLock;
  YCriticalSection referenceLock;
  YWorkerPool defaultPool;
  YWorkerPool secondPool;
  MemberSlot fontFaces;
  YCriticalSection fontFaceLock;
  YCriticalSection timerWindowLock;
  YCriticalSection windowSystemLock;
  std::unique_ptr<YGUITypeRegistryBase> guiTypeRegistry;
  YAlignedArray<std::int32_t, 0> texturesToDelete;
  YCriticalSection textureLock;
  YPointerArray<YOpenGLTexture> liveTextures;
  MemberSlot namedTreeItems;
  MemberSlot resourceStore;
  MemberSlot codePageTable;
  YCriticalSection textLock;
  YHashTable<YString, YString> texts;
  std::atomic<bool> running{false};
  MemberSlot readsAhead;
};
