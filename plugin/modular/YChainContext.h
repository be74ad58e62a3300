#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin/base/YPerInstanceContext.h"
#include "plugin/container/YProcessingContext.h"
#include "plugin/modular/YAudioPluginModular.h"

// The context of one caller of a modular plug-in, in the caller's storage: the header, one part
// per step (its active flag and its module's own context), the table of where each step's context
// lies counted from the start of the table, then the steps' contexts in step order. A module that
// keeps no context of its own gets a bare YPerInstanceContext. The context's own lane buffers are
// made with it, so processing never allocates.
class YChainContext final : public YProcessingContext {
 public:
  using LanePool = std::vector<YAudioPluginModular::LaneRecord>;

  // Header, parts and table; the steps' contexts follow, each at a multiple of kAlignment.
  static constexpr std::size_t kAlignment = alignof(std::max_align_t);
  static std::size_t HeaderSize(std::int32_t steps);
  static std::size_t RoundUp(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }

  // The contexts built so far are destroyed in step order, after the lane buffers.
  ~YChainContext() override;
  // Forward of every step's context, in step order.
  void Forward(std::int32_t argument) override;

  YPerInstanceContext* GetStepContext(std::int32_t step) const;

  std::int32_t stepCount = 0;
  // Steps whose context has been built; a busy module stops the building.
  std::int32_t builtCount = 0;
  std::int32_t* offsets = nullptr;
  std::unique_ptr<LanePool> ownPool;
};
