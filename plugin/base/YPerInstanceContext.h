#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

class YAudioPlugin;

// The processing state of one caller of a plug-in that runs for several callers, built in storage
// the caller owns (YAudioPlugin::GetProcessingContextSize). A container's context holds the
// contexts of its modules inside its own storage. Whoever built a context destroys it through the
// virtual destructor, which frees what the context owns but never the storage itself.
class YPerInstanceContext {
 public:
  YPerInstanceContext() = default;
  explicit YPerInstanceContext(YAudioPlugin* owner) : plugin(owner) {}
  YPerInstanceContext(const YPerInstanceContext&) = delete;
  YPerInstanceContext& operator=(const YPerInstanceContext&) = delete;
  virtual ~YPerInstanceContext() = default;

  // The further operation a container passes to every context inside it; nothing here.
  virtual void Forward(std::int32_t) {}

  std::uint64_t reserved[2] = {0, 0};
  // The plug-in the context belongs to.
  YAudioPlugin* plugin = nullptr;
};

// A module's offer of its Context to a hosting chain: the size, and a context built in storage of
// at least that size. The chain places contexts at multiples of the largest fundamental alignment.
template <class Context>
std::int32_t OfferPerInstanceContext(void* storage, std::int32_t capacity) {
  static_assert(alignof(Context) <= alignof(std::max_align_t));
  constexpr auto size = static_cast<std::int32_t>(sizeof(Context));
  if (storage != nullptr && capacity >= size) new (storage) Context();
  return size;
}

// A context a caller hands back as the base it was offered as.
template <class Context>
Context& PerInstanceContextAt(void* context) {
  return static_cast<Context&>(*static_cast<YPerInstanceContext*>(context));
}
