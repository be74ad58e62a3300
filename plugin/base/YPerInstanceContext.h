#pragma once

#include <cstdint>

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
