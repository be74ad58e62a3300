#include "plugin/parameters/YEnumParameter.h"

void YEnumParameter::SetupEnumParameter(YParameterOwner* plugin, const YString& name, const YString& shortName,
                                        const YString& help, std::int32_t index) {
  SetNames(plugin, name, shortName, help);
  SetFlags(Stepped, true);
  *Value.Target = index;
  Value.Changed = true;
  Value.Clamp();
  Value.Default = index;
  Value.ListFlags = static_cast<std::uint8_t>((Value.ListFlags & 0xE0) | 0x15);
}

bool YEnumParameter::SetNormalized(double x) {
  const std::int32_t index = Value.IndexFor(x);
  if (index == *Value.Target) return false;
  Value.Assign(index);
  PostValueChanged();
  return true;
}
