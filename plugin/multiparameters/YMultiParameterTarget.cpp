#include "plugin/multiparameters/YMultiParameterTarget.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

YMultiParameterTarget::YMultiParameterTarget(YParameterOwner* plugin) : YParameterLink(plugin) { ResetBanks(); }

void YMultiParameterTarget::ResetBanks() {
  std::fill(std::begin(Banks), std::end(Banks), kDefaultBank);
  Interpolate = true;
}

void YMultiParameterTarget::Store(const YStoreContext& context, const YMultiParameter& owner) {
  YParameterLink::Store(context);
  if (owner.Mode != YMultiParameter::Banks && owner.Mode != YMultiParameter::Meter) {
    ResetBanks();
    return;
  }
  const std::int32_t count = owner.GetBankCount();
  StoreBool(context, YString("Interpolate"), Interpolate, true);
  if (context.IsSaving()) {
    YVariant doubles;
    doubles.SetBool(true);
    context.item->SetAttribute(YString("ExtRes"), doubles);
    context.item->SetValueBuffer(Banks, static_cast<std::int64_t>(count) * 8, false);
    return;
  }
  bool doubles = false;
  StoreBool(context, YString("ExtRes"), doubles, false);
  const std::int64_t size = doubles ? 8 : 4;
  unsigned char bytes[kMaxBanks * 8];
  // An item without a value keeps the banks as they are; a shorter one raises.
  if (context.item->ReadValueBuffer(bytes, count * size, true, 0) > 0) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (doubles) {
        std::memcpy(&Banks[i], bytes + i * size, sizeof(double));
      } else {
        float stored;
        std::memcpy(&stored, bytes + i * size, sizeof(float));
        Banks[i] = stored;
      }
    }
  }
  for (std::int32_t i = 0; i < count; ++i) Banks[i] = ClampBank(Banks[i]);
}
