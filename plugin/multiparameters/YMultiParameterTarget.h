#pragma once

#include <cstdint>
#include <memory>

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

  // The kMaxBanks + 1 bank values (the upper neighbour of the last bank is the one after it):
  // kDefaultBank each, shared and read-only, until a write makes the target's own. Only the Banks
  // and Meter modes give them other values, so most targets never hold any.
  const double* GetBanks() const { return banks ? banks.get() : DefaultBanks(); }
  // The target's own values, made at the first call. Never called by the audio thread: a load
  // writes them into a target before its list holds it, and the blocks only read.
  double* GetWritableBanks();
  bool HoldsBanks() const { return banks != nullptr; }

  bool Interpolate = true;

 private:
  static const double* DefaultBanks();

  std::unique_ptr<double[]> banks;
};
