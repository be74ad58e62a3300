// How the product's definition shapes its host parameters, and the output ceiling.

#include <algorithm>
#include <cmath>

#include "foundation/system/YException.h"
#include "foundation/text/LeadingInteger.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "product/CustomPlugin.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kDefaultSmartInterpolation = 32;
constexpr std::int32_t kLargestSmartInterpolation = 65536;

// The argument-free GetAttribute() reads what the HasAttribute just before it found, so no other
// lookup on root may come between the two.
std::int32_t ReadInteger(YXMLItem& root, const char* key, std::int32_t absent) {
  return root.HasAttribute(YString::Literal(key)) ? root.GetAttribute().AsInt32() : absent;
}

}  // namespace

void CustomPlugin::ParameterListChanged() {
  YAudioPluginModularEffect::ParameterListChanged();
  // The factory state links multiparameters to the ranges of other multiparameters' links: those
  // need rows in the table (hidden from hosts).
  multiParameterHostOptions.exposeDetails = true;
  YXMLItem& root = state->definition;
  const auto count = [&](const char* key) {
    // A missing or negative count gives 0, and 5000 gives 4096.
    return std::clamp(ReadInteger(root, key, 0), 0, kLargestDefinitionCount);
  };
  features.multiParameterCount = count("multi");
  features.lfoCount = count("mod");
  features.controllerCount = count("midi");
  resetOnPreset = ReadInteger(root, "resetonpreset", 0) != 0;
  inputBusCount = ReadInteger(root, "sidechain", 0) != 0 ? 2 : 1;
  state->ReadDefinition();
  editorResizable = ReadInteger(root, "resizable", 1) != 0;
  // The length stays at least 1: a stored 0 becomes 1, 100000 becomes 65536, and a missing key
  // gives 32.
  const std::int32_t smart =
      std::clamp(ReadInteger(root, "smartinterpolation", kDefaultSmartInterpolation), 1, kLargestSmartInterpolation);
  sharedContext[1]->maxLFOBlockSize = smart;
  sharedContext[1]->maxLFOBlockSizeOffline = smart;
}

void CustomPlugin::CreateExtraParameters() {
  YAudioPluginModularEffect::CreateExtraParameters();
  ignoredMultiParameters.clear();
  YXMLItem& root = state->definition;
  if (!root.HasSubItem(YString("ignoremultiparameters"))) return;
  // All start storable again, so that only the numbers listed below end up excluded.
  for (YMultiParameter* multiParameter : multiParameters) multiParameter->Storable = true;
  const YString text = root.GetSubItem()->GetValue().AsString();
  const std::int32_t length = text.GetLength();
  // Splits at commas: "3,7" gives indexes 2 and 6. Because of the <=, an empty text or a trailing
  // comma still yields a last, empty entry.
  for (std::int32_t begin = 0; begin <= length;) {
    std::int32_t end = begin;
    while (end < length && text[end] != u',') ++end;
    std::int32_t at = begin;
    const std::int64_t number = ReadLeadingInteger(text, at, end, std::int64_t{1} << 40);
    // The range is checked in 64 bits, before the cast below could wrap a huge number into a valid
    // index.
    if (number < 1 || number > multiParameters.GetCount()) {
      throw YException("Incorrect ignore multiparameters settings.");
    }
    ignoredMultiParameters.push_back(static_cast<std::int32_t>(number - 1));
    begin = end + 1;
  }
  MarkIgnoredMultiParameters();
}

// StoreSettings calls this after a load too, ahead of ApplySlot, which skips whatever is not
// storable.
void CustomPlugin::MarkIgnoredMultiParameters() {
  for (const std::int32_t index : ignoredMultiParameters) {
    if (YMultiParameter* multiParameter = GetMultiParameter(index)) multiParameter->Storable = false;
  }
}

double CustomPlugin::GetOutputCeiling() const {
  // 0 dB gives 1.0 and -6 dB about 0.501.
  if (ceilingParameter == nullptr) return YAudioPluginModularEffect::GetOutputClipLevel();
  // The gain of the applied decibels, read without moving the parameter's own ramp.
  const double gain = std::pow(10.0, ceilingParameter->GetApplied() / 20.0);
  // Minus infinity gives a gain of 0, which is finite and kept; NaN or an overflow falls back to
  // the framework's level.
  return std::isfinite(gain) ? gain : YAudioPluginModularEffect::GetOutputClipLevel();
}
