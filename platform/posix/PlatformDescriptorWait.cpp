#include "platform/PlatformDescriptorWait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

WakeUpSignal::WakeUpSignal() : descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeUpSignal::~WakeUpSignal() {
  if (descriptor >= 0) close(descriptor);
}

void WakeUpSignal::Signal() {
  if (descriptor < 0) return;
  const std::uint64_t one = 1;
  // A full counter is readable already: a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = write(descriptor, &one, sizeof one);
}

void WakeUpSignal::Clear() {
  if (descriptor < 0) return;
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(descriptor, &count, sizeof count);
}

void WaitForReadable(const std::vector<int>& descriptors, int timeoutMilliseconds) {
  std::vector<pollfd> watched;
  watched.reserve(descriptors.size());
  for (int descriptor : descriptors)
    if (descriptor >= 0) watched.push_back({descriptor, POLLIN, 0});
  poll(watched.data(), watched.size(), timeoutMilliseconds < 0 ? -1 : timeoutMilliseconds);
}

}  // namespace platform
