#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "gui/controls/base/YControlFlags.h"

namespace flags {

using ByteMasks = std::array<std::uint8_t, kByteCount>;
// The bits as one mask per byte, so a test costs one load whether the bit is known when compiling
// or not.
constexpr ByteMasks MasksOf(std::initializer_list<Bit> bits) {
  ByteMasks masks{};
  for (const Bit each : bits) masks[each.byte] = std::uint8_t(masks[each.byte] | each.mask);
  return masks;
}

}  // namespace flags

// A control's flag bytes, read and written by the named bits of YControlFlags.h.
class YControlFlagSet {
 public:
  bool HasFlag(flags::Bit bit) const { return (flagBytes[bit.byte] & bit.mask) != 0; }
  // True when the bit changed.
  bool SetFlag(flags::Bit bit, bool on) {
    const std::uint8_t before = flagBytes[bit.byte];
    flagBytes[bit.byte] = std::uint8_t(on ? before | bit.mask : before & ~bit.mask);
    if (flagBytes[bit.byte] == before) return false;
    if (DecidesTreeState(bit)) TreeStateChanged();
    return true;
  }
  std::uint8_t GetFlagByte(std::int32_t index) const { return flagBytes[std::size_t(index)]; }

  // Counts the changes of any control's flags that decide whether it is shown or enabled in its
  // tree or, of a window, whether it paints its controls, and of its place in the tree: what an
  // input dispatch or an invalidation found true of a control and all above it holds while the
  // count stays. GUI thread only, like the controls.
  static std::uint32_t GetTreeStateCount() { return treeStateCount; }
  static void TreeStateChanged() { ++treeStateCount; }

 private:
  friend class YControl;
  using ByteMasks = flags::ByteMasks;
  static constexpr ByteMasks kTreeStateMasks = flags::MasksOf(
      {flags::kVisible, flags::kEnabled, flags::kFramePart, flags::kChildrenInherit, flags::kInheritsEnabled,
       flags::kLaidOut, flags::kHasNativeWindow, flags::kOpenGLWindow});
  // The flags the hit test of a child reads (kChildrenInherit: the parent's own).
  static constexpr ByteMasks kHitMasks =
      flags::MasksOf({flags::kVisible, flags::kMouseTransparent, flags::kRound, flags::kEnabled, flags::kAcceptsInput,
               flags::kFramePart, flags::kInheritsEnabled, flags::kChildrenInherit});
  static constexpr bool DecidesTreeState(flags::Bit bit) { return (kTreeStateMasks[bit.byte] & bit.mask) != 0; }
  static constexpr bool DecidesHit(flags::Bit bit) { return (kHitMasks[bit.byte] & bit.mask) != 0; }
  // The flags a layout pass reads of the controls it places.
  static constexpr ByteMasks kLayoutMasks = flags::MasksOf(
      {flags::kVisible, flags::kPlastic, flags::kKeepRatioX, flags::kKeepRatioY, flags::kOverlay, flags::kNoScroll});
  static constexpr bool DecidesLayout(flags::Bit bit) { return (kLayoutMasks[bit.byte] & bit.mask) != 0; }

  std::array<std::uint8_t, flags::kByteCount> flagBytes{};
  inline static std::uint32_t treeStateCount = 0;
};
