// Stored settings come from host chunks, presets and pasted text: whatever tree they hold, loading
// parameters and value descriptions from it must leave every value inside its range and finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YGainParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr const char* kTypes[3] = {"Peak", "LowShelf", "HighShelf"};

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckContinuous(const YFormattedParameter& parameter) {
  const double edited = parameter.GetEdited();
  const double applied = parameter.GetApplied();
  Check(std::isfinite(edited) && edited >= parameter.Value.Min && edited <= parameter.Value.Max);
  Check(std::isfinite(applied) && applied >= parameter.Value.Min && applied <= parameter.Value.Max);
}

void LoadParameters(YXMLItem& item, std::uint32_t flags, bool generic) {
  std::int32_t order = 0, type = 0;
  bool enabled = false;
  double frequency = 0.0, gain = 0.0;
  YIntParameter orderParameter(order);
  orderParameter.Value.Min = 1;
  orderParameter.Value.Max = 8;
  orderParameter.Setup(nullptr, YString("Order"), YString(), YString(), 2);
  YBoolParameter enabledParameter(enabled);
  enabledParameter.SetupBoolParameter(nullptr, YString("Enabled"), YString(), YString(), true, 0, true);
  YEnumParameter typeParameter(type);
  typeParameter.Value.SetItems(kTypes, 3);
  typeParameter.SetupEnumParameter(nullptr, YString("Type"), YString(), YString(), 0);
  YFormattedParameter frequencyParameter(frequency);
  frequencyParameter.Value.Min = 20.0;
  frequencyParameter.Value.Max = 20000.0;
  frequencyParameter.SetupContinuousParameter(nullptr, YString("Frequency"), YString("Freq"), YString());
  YGainParameter gainParameter(gain, -24.0, 24.0);
  gainParameter.SetupContinuousParameter(nullptr, YString("Gain"), YString(), YString());

  const YStoreContext context{flags, &item};
  for (YParameter* parameter : std::initializer_list<YParameter*>{&orderParameter, &enabledParameter, &typeParameter,
                                                                  &frequencyParameter, &gainParameter}) {
    parameter->Store(context, generic);
  }
  Check(order >= 1 && order <= 8);
  Check(type >= 0 && type <= 2);
  CheckContinuous(frequencyParameter);
  CheckContinuous(gainParameter);
  double start = 0.0, step = 0.0;
  gainParameter.GetRamp(64, start, step, 1.0);
  Check(std::isfinite(start) && std::isfinite(step));
}

void ReadDescriptions(YXMLItem& item) {
  YIntValue integer;
  integer.ReadDefinition(item);
  if (integer.Min <= integer.Max) Check(integer.Get() >= integer.Min && integer.Get() <= integer.Max);
  YDoubleValue continuous;
  continuous.ReadDefinition(item);
  Check(std::isfinite(continuous.Get()) && std::isfinite(continuous.Inc) && std::isfinite(continuous.MaxInc));
  try {
    continuous.GetFormattedText();
  } catch (const YException&) {
    // A format that ends inside a placeholder.
  }
  YListValue list;
  list.SetItems(kTypes, 3);
  list.ReadDefinition(item);
  list.Store(YStoreContext{0, &item});
  Check(list.Get() >= 0 && list.Get() <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YMemoryStream stream;
  stream.Write(data, static_cast<std::int64_t>(size));
  stream.Seek(0, 0);
  YXMLItem tree;
  try {
    tree.LoadFromStream(stream);
  } catch (const YException&) {
    return 0;
  }
  for (YXMLItem* item = &tree; item != nullptr; item = item == &tree ? tree.GetFirstSubItem() : item->GetNext()) {
    for (std::uint32_t flags : {0u, std::uint32_t{YParameter::kCurrentKeyForm}}) {
      LoadParameters(*item, flags, false);
      LoadParameters(*item, flags, true);
    }
    ReadDescriptions(*item);
  }
  return 0;
}
