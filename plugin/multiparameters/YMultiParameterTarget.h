#pragma once

#include <cstdint>

#include "plugin/links/YParameterLink.h"
#include "storage/store/YStoreContext.h"

class YMultiParameter;

// A target of a multiparameter: a link with one value per bank for the Banks mode and the choice
// between mixing neighbouring banks and taking the nearest one.
class YMultiParameterTarget : public YParameterLink {
 public:
  static constexpr std::int32_t kMaxBanks = 128;
  static constexpr double kDefaultBank = 0.5;

  explicit YMultiParameterTarget(YParameterOwner* plugin);

  // The link, then, only in the Banks and Meter modes, "Interpolate", "ExtRes" and the bank
  // values as the item's own value (doubles; older data floats). In the other modes the banks
  // go back to 0.5 and nothing more is stored. Loaded banks are limited to 0..1, those that are
  // not finite read as 0.5. Raises "Value doesn't have correct format." when the stored banks
  // are fewer than the bank count; an item without a value keeps the banks.
  void Store(const YStoreContext& context, const YMultiParameter& owner);

  void ResetBanks();

  // The upper neighbour of the last of 128 banks is the 129th.
  double Banks[kMaxBanks + 1];
  bool Interpolate = true;
};
