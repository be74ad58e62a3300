#include "values/DescribedValueTypes.h"

#include "foundation/math/LogFrequencyRange.h"
#include "storage/tree/YXMLItem.h"
#include "values/EnumerationLists.h"
#include "values/YEnumValue.h"
#include "values/YFloatValue.h"
#include "values/YFrequencyValue.h"
#include "values/YGainValue.h"
#include "values/YIntValue.h"
#include "values/YIntegerValue.h"
#include "values/YLogFrequencyValue.h"
#include "values/YLogarithmicValue.h"
#include "values/YPercentValue.h"
#include "values/YStepValue.h"
#include "values/YTimeValue.h"

namespace DescribedValueTypes {

namespace {

template <class Kind>
std::unique_ptr<YValue> Plain() {
  return std::make_unique<Kind>();
}

// A double kind with its own number over a range of the type's.
template <class Kind>
std::unique_ptr<YValue> Ranged(double min, double max, double start) {
  auto value = std::make_unique<Kind>();
  value->Min = min;
  value->Max = max;
  value->Put(start);
  value->Default = start;
  value->UpdateSteps();
  return value;
}

// log10 of 20 Hz, 20 kHz and 440 Hz.
constexpr double kLog20Hertz = 1.3010299956639813;
constexpr double kLog20000Hertz = 4.301029995663981;
constexpr double kLog440Hertz = 2.6434526764861874;

template <int List>
std::unique_ptr<YValue> Enumeration() {
  return std::make_unique<YEnumValue>(*EnumerationLists::DescriptionLists[List]);
}

// In the order of EnumerationLists::DescriptionLists.
constexpr YValueCreator kEnumerationTypes[EnumerationLists::kDescriptionListCount] = {
    &Enumeration<0>,  &Enumeration<1>,  &Enumeration<2>,  &Enumeration<3>, &Enumeration<4>,
    &Enumeration<5>,  &Enumeration<6>,  &Enumeration<7>,  &Enumeration<8>, &Enumeration<9>,
    &Enumeration<10>, &Enumeration<11>, &Enumeration<12>, &Enumeration<13>};

}  // namespace

const YValueTypeCreator NumericTypes[kNumericTypeCount] = {
    {"int", &Plain<YIntValue>},
    {"int32", &Plain<YIntValue>},
    {"int64", &Plain<YInt64Value>},
    {"int16", &Plain<YInt16Value>},
    {"float", &Plain<YFloatValue>},
    {"double", &Plain<YDoubleValue>},
    {"stepdouble", &Plain<YStepValue>},
    {"percents", &Plain<YPercentValue>},
    {"frequency", [] { return std::unique_ptr<YValue>(std::make_unique<YLogarithmicValue>(kAudibleLowHertz, kAudibleHighHertz)); }},
    {"frequencylog", [] { return Ranged<YLogFrequencyValue>(kLog20Hertz, kLog20000Hertz, kLog440Hertz); }},
    {"frequencylinear", &Plain<YFrequencyValue>},
    {"volume", [] { return Ranged<YGainValue>(0.0, 1.0, 1.0); }},
    {"timems", &Plain<YLinearTimeValue>},
};

YValueCreator FindCreator(const YString& typeName) {
  for (const YValueTypeCreator& entry : NumericTypes) {
    if (typeName.CompareNoCase(YString::Literal(entry.typeName)) == 0) return entry.create;
  }
  const YEnumList* list = EnumerationLists::FindDescriptionList(typeName);
  if (list == nullptr) return nullptr;
  for (int i = 0; i < EnumerationLists::kDescriptionListCount; ++i) {
    if (EnumerationLists::DescriptionLists[i] == list) return kEnumerationTypes[i];
  }
  return nullptr;
}

std::unique_ptr<YValue> Create(const YString& typeName, YXMLItem& item) {
  const YValueCreator create = FindCreator(typeName);
  if (create == nullptr) return nullptr;
  std::unique_ptr<YValue> value = create();
  value->ReadDefinition(item);
  return value;
}

}  // namespace DescribedValueTypes
