/*
 * Holds the value side of parameters: formatting, range keeping and lookup by identifier or index.
 */
#include "platform/aax/AAXParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

std::string AAX_CNumberDisplayDelegate::ValueToString(double real) const {
  char text[64];
  // The precision is held to 0 to 16 digits, and text beyond 63 characters is cut. With precision
  // 2, 1.5 gives "1.50".
  std::snprintf(text, sizeof text, "%.*f", std::clamp(precision, 0, 16), real);
  return text;
}

// Null texts become empty ones, because a std::string cannot be built from null. The value starts
// at the default.
AAX_CParameter::AAX_CParameter(AAX_CParamID identifier, const char* name, double normalizedDefault,
                               std::unique_ptr<AAX_ITaperDelegate> taper, std::unique_ptr<AAX_IDisplayDelegate> display,
                               bool automatable)
    : identifier(identifier != nullptr ? identifier : ""),
      name(name != nullptr ? name : ""),
      normalizedDefault(normalizedDefault),
      normalizedValue(normalizedDefault),
      taper(std::move(taper)),
      display(std::move(display)),
      automatable(automatable) {}

void AAX_CParameter::SetNormalizedValue(double value) {
  // NaN would pass through clamp unchanged, so a value that is not finite keeps the previous one;
  // 1.5 becomes 1.0.
  normalizedValue = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : normalizedValue;
}

AAX_CParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier) const {
  if (identifier == nullptr) return nullptr;
  for (const auto& parameter : parameters) {
    // Compares text, not pointers; with duplicate identifiers the first one added is found.
    if (std::strcmp(parameter->Identifier(), identifier) == 0) return parameter.get();
  }
  return nullptr;
}

AAX_CParameter* AAX_CParameterManager::GetParameter(std::int32_t index) const {
  return index >= 0 && index < NumParameters() ? parameters[static_cast<std::size_t>(index)].get() : nullptr;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket(AAX_CParamID identifier, AAX_CFieldIndex field) {
  packets.push_back({identifier != nullptr ? identifier : "", field});
  return AAX_SUCCESS;
}
