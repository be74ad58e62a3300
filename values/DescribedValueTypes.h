#pragma once

#include <memory>

#include "foundation/text/YString.h"
#include "values/YValue.h"

class YXMLItem;

// A new value of one value type of the GUI description language, in the state the type starts
// from, before its description is read.
using YValueCreator = std::unique_ptr<YValue> (*)();

struct YValueTypeCreator {
  const char* typeName;
  YValueCreator create;
};

// The value types that the values layer builds: the numeric types "int" to "timems" and the
// enumerations "stdicon" to "checkboxstate". "panorama" and "pitch" are kinds of the modulators,
// and "signalgeneratorshape" (a YStepValue) takes its text from the signal generator: the
// registry, which sees both layers, creates those three.
namespace DescribedValueTypes {

constexpr int kNumericTypeCount = 13;
extern const YValueTypeCreator NumericTypes[kNumericTypeCount];

// The creator of a numeric or enumeration type name (case ignored), or null.
YValueCreator FindCreator(const YString& typeName);
// The value of a type name with its description read from item; null for a name not built here.
// The caller owns it.
std::unique_ptr<YValue> Create(const YString& typeName, YXMLItem& item);

}  // namespace DescribedValueTypes
