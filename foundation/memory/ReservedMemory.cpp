#include "foundation/memory/ReservedMemory.h"

#include <cstddef>

#include "foundation/system/ErrorText.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "platform/PlatformMemory.h"

namespace {

std::size_t WholePages(std::int64_t size) {
  const std::size_t page = platform::MemoryPageSize();
  const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 0;
  return (bytes + page - 1) / page * page;
}

[[noreturn]] void ThrowResizeError() {
  const YString reason = GetLastErrorText();
  throw YException(StartFormat("Error reallocating virtual memory: {0}").ArgString(reason));
}

}  // namespace

void* ReserveVirtualMemory(std::int64_t size) {
  if (size <= 0) return nullptr;
  return platform::ReserveAddressRange(static_cast<std::size_t>(size));
}

void ResizeVirtualMemory(void* base, std::int64_t oldSize, std::int64_t newSize) {
  const std::size_t committed = WholePages(oldSize);
  const std::size_t wanted = WholePages(newSize);
  if (wanted > committed) {
    if (!platform::CommitPages(base, committed, wanted - committed)) ThrowResizeError();
  } else if (wanted < committed) {
    if (!platform::DecommitPages(base, wanted, committed - wanted)) ThrowResizeError();
  }
}

void ReleaseVirtualMemory(void* base) { platform::ReleaseAddressRange(base); }
