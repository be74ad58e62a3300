#include "plugin/multiparameters/YMultiParameterTarget.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

static_assert(std::endian::native == std::endian::little, "bank values are stored little-endian");

// A bank value goes straight to a target: limited to 0..1, and one that is not finite reads as the
// value of a new bank.
double ClampBank(double x) {
  if (!std::isfinite(x)) return YMultiParameterTarget::kDefaultBank;
  return std::clamp(x, 0.0, 1.0);
}

}  // namespace

YMultiParameterTarget::YMultiParameterTarget(YParameterOwner* plugin) : YParameterLink(plugin) {}

const double* YMultiParameterTarget::DefaultBanks() {
  // Constant-initialised: the audio thread's first read runs no initialisation of its own.
  static constexpr auto kValues = [] {
    std::array<double, kMaxBanks + 1> filled{};
    filled.fill(kDefaultBank);
    return filled;
  }();
  return kValues.data();
}

double* YMultiParameterTarget::GetWritableBanks() {
  if (!banks) {
    banks = std::make_unique<double[]>(kMaxBanks + 1);
    std::fill_n(banks.get(), kMaxBanks + 1, kDefaultBank);
  }
  return banks.get();
}

void YMultiParameterTarget::ResetBanks() {
  // A save resets too, beside blocks that may read the values: what the target holds is kept,
  // and only its destruction frees it.
  if (banks) std::fill_n(banks.get(), kMaxBanks + 1, kDefaultBank);
  Interpolate = true;
}

void YMultiParameterTarget::Store(const YStoreContext& context, const YMultiParameter& owner) {
  YParameterLink::Store(context);
  if (owner.Mode != YMultiParameter::Banks && owner.Mode != YMultiParameter::Meter) {
    ResetBanks();
    return;
  }
  const std::int32_t count = owner.GetBankCount();
  StoreBool(context, "Interpolate", Interpolate, true);
  if (context.IsSaving()) {
    YVariant doubles;
    doubles.SetBool(true);
    context.item->SetAttribute("ExtRes", std::move(doubles));
    context.item->SetValueBuffer(GetBanks(), static_cast<std::int64_t>(count) * 8, false);
    return;
  }
  bool doubles = false;
  StoreBool(context, "ExtRes", doubles, false);
  const std::int64_t size = doubles ? 8 : 4;
  unsigned char bytes[kMaxBanks * 8];
  // An item without a value keeps the banks as they are; a shorter one raises.
  if (context.item->ReadValueBuffer(bytes, count * size, true, 0) <= 0) return;
  double* values = GetWritableBanks();
  for (std::int32_t i = 0; i < count; ++i) {
    if (doubles) {
      std::memcpy(&values[i], bytes + i * size, sizeof(double));
    } else {
      float stored;
      std::memcpy(&stored, bytes + i * size, sizeof(float));
      values[i] = stored;
    }
    values[i] = ClampBank(values[i]);
  }
}
