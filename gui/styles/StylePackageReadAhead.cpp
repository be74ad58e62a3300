#include "gui/styles/StylePackageReadAhead.h"

#include <atomic>
#include <cstdint>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YThread.h"
#include "gui/drawing/fonts/YFont.h"
#include "platform/PlatformMemory.h"
#include "storage/resources/YResourceLibrary.h"
#include "storage/resources/YResourceStore.h"

namespace {

// The store's package when it is compiled in and stored plain: the bytes a read ahead may use.
YMemoryStream* PlainPackage() {
  YResourceLibrary& store = GetResourceStore();
  if (!store.HasResource(YString("ystyle"))) return nullptr;
  YResource& resource = store.Find(YString("ystyle"));
  if (!resource.IsCompiledIn() || resource.IsCompressed()) return nullptr;
  return &resource.GetMemoryStream();
}

// kTaken: handed over (the thread may still list the installed fonts); kClosed: dropped while it
// read.
enum ReadState : int { kNone, kReading, kReady, kTaken, kClosed };

struct ReadAhead {
  // The handover: the thread moves kReading to kReady after filling `package`; the callers close
  // it with one exchange and touch `package` only when they saw kReady, or after a join.
  std::atomic<int> state{kNone};
  // Held by Start, Take and Stop, which come from the hosts' creating threads and the GUI thread:
  // one of them at a time touches the fields. The read never takes it, so none waits for a read
  // but Stop, which joins it.
  YCriticalSection callers;
  std::unique_ptr<YResourceLibrary> package;
  const std::uint8_t* bytes = nullptr;
  std::int64_t size = 0;
  std::span<const StylePackageReadAhead::ConstantBlock> readFirst;
  std::unique_ptr<YThread> thread;

  bool IsRunning() const { return thread != nullptr && thread->GetState() == YThread::kRunning; }

  void Join() {
    if (thread != nullptr) thread->Stop();
    thread.reset();
    package.reset();
    state.store(kNone, std::memory_order_release);
  }

  std::int32_t Read() {
    auto made = std::make_unique<YResourceLibrary>();
    try {
      YMemoryStream stream;
      stream.Attach(bytes, size);
      made->LoadEmbedded(stream);
    } catch (const YException&) {
      made.reset();
    }
    package = std::move(made);
    int reading = kReading;
    state.compare_exchange_strong(reading, kReady, std::memory_order_acq_rel);
    // The skin names a family the program does not carry: the first open would list the installed
    // fonts on the GUI thread.
    YFont::ScanSystemFontsAhead();
    // Pages of the program's image, faulted in one by one on the GUI thread at the first paint.
    for (const StylePackageReadAhead::ConstantBlock& block : readFirst) platform::PrefaultConstantBlock(block.data, block.bytes);
    return 0;
  }
};

// Defined before the registration, so it outlives the registration's end.
ReadAhead pendingRead;

ReadAhead& Pending() { return pendingRead; }

// The framework's stop ends a running read before the tree names and the store it reads with go.
// At this file's end the read is joined and the step taken back: a stop after it (the process's
// end, or the library's unload) then never reaches the ended read.
struct Registration {
  Registration() { YLibraryGlobals::Get().RegisterMember(YGlobalsMember::kReadsAhead, {nullptr, StylePackageReadAhead::Stop, nullptr}); }
  ~Registration() {
    StylePackageReadAhead::Stop();
    YLibraryGlobals::Get().RegisterMember(YGlobalsMember::kReadsAhead, {});
  }
} registration;

}  // namespace

void StylePackageReadAhead::Start(std::span<const ConstantBlock> readFirst) {
  ReadAhead& pending = Pending();
  const YLocker locker(&pending.callers);
  const int state = pending.state.load(std::memory_order_acquire);
  if (state == kReading || state == kReady) return;
  // A dropped or taken read may still run: never wait for it here, where the GUI thread's take
  // would wait on the lock too.
  if ((state == kClosed || state == kTaken) && pending.IsRunning()) return;
  pending.Join();
  YMemoryStream* bytes = PlainPackage();
  if (bytes == nullptr) return;
  pending.bytes = bytes->GetData();
  pending.size = bytes->GetSize();
  pending.readFirst = readFirst;
  pending.state.store(kReading, std::memory_order_release);
  try {
    pending.thread = std::make_unique<YThread>([&pending] { return pending.Read(); });
    pending.thread->SetPriority(0);
    pending.thread->Start();
  } catch (const YException&) {
    // Without a thread the style reads its package itself.
    pending.thread.reset();
    pending.state.store(kNone, std::memory_order_release);
  }
}

std::unique_ptr<YResourceLibrary> StylePackageReadAhead::Take() {
  ReadAhead& pending = Pending();
  const YLocker locker(&pending.callers);
  int ready = kReady;
  if (pending.state.compare_exchange_strong(ready, kTaken, std::memory_order_acq_rel)) {
    // A store changed since the start (another package in its place) makes the read stale.
    YMemoryStream* bytes = PlainPackage();
    if (bytes == nullptr || bytes->GetData() != pending.bytes || bytes->GetSize() != pending.size) return nullptr;
    return std::move(pending.package);
  }
  int reading = kReading;
  pending.state.compare_exchange_strong(reading, kClosed, std::memory_order_acq_rel);
  return nullptr;
}

void StylePackageReadAhead::Stop() {
  ReadAhead& pending = Pending();
  const YLocker locker(&pending.callers);
  pending.Join();
}

bool StylePackageReadAhead::IsReady() { return Pending().state.load(std::memory_order_acquire) == kReady; }

bool StylePackageReadAhead::IsRunning() {
  ReadAhead& pending = Pending();
  const YLocker locker(&pending.callers);
  return pending.IsRunning();
}
