/*
 * Supplies the functions that build value objects from description nodes and registers them by
 * type name. Install and Uninstall walk the same list in InstallAll, one passing functions and the
 * other null, so a type added there is covered both ways. Each creator returns an owning raw
 * pointer.
 */
#include "gui/controls/description/DescribedValueCreators.h"

#include <memory>

#include "gui/controls/description/YGUITypeRegistry.h"
#include "modulation/generator/YSignalGenerator.h"
#include "modulation/modulators/SmallValueParts.h"
#include "modulation/modulators/YSignedDoubleValue.h"
#include "storage/tree/YXMLItem.h"
#include "values/DescribedValueTypes.h"
#include "values/YStepValue.h"

namespace DescribedValueCreators {

namespace {

// The number a described value keeps itself, made before the value that binds to it.
struct OwnNumber {
  double number = 0.0;
};

// A pan position typed in percent: "50" is halfway right.
class DescribedPanValue final : public YPanValue {
 public:
  DescribedPanValue() {
    Min = -1.0;
    Max = 1.0;
    Put(0.0);
    Default = 0.0;
    Centre = 0.5;
    UpdateSteps();
  }

 protected:
  // The base parses into a local first, so a failure leaves the caller's value untouched. A typed
  // 50 becomes 0.5 within the range of -1 to 1.
  bool ParseFormatted(const YString& text, double& value) const override {
    double typed = 0.0;
    if (!YPanValue::ParseFormatted(text, typed)) return false;
    value = typed * 0.01;
    return true;
  }
};

// Semitones, −12 to 12.
class DescribedPitchValue final : private OwnNumber, public YSignedDoubleValue {
 public:
  // OwnNumber is the first base, so number already exists when the second base receives it; a
  // member would be constructed too late.
  DescribedPitchValue() : YSignedDoubleValue(number, -12.0, 12.0) {}
};

// The unique_ptr frees the value if ReadDefinition throws; release then hands ownership to the
// caller.
template <class Value>
Value* Described(std::unique_ptr<Value> value, YXMLItem& node) {
  value->ReadDefinition(node);
  return value.release();
}

// One function serves all names in kValueTypeNames, since the node's required "type" attribute
// picks the class.
YValue* FromParametersLayer(YXMLItem& node) {
  return DescribedValueTypes::Create(node.GetRequiredAttribute("type").AsString(), node).release();
}

YValue* Panorama(YXMLItem& node) { return Described(std::make_unique<DescribedPanValue>(), node); }

YValue* Pitch(YXMLItem& node) { return Described(std::make_unique<DescribedPitchValue>(), node); }

YValue* SignalGeneratorShape(YXMLItem& node) {
  return Described(std::make_unique<YStepValue>(YDoubleRef::Own(5.0), &YSignalGenerator::GetShapeName), node);
}

void InstallAll(bool on) {
  for (const char* name : YGUITypeRegistry::kValueTypeNames)
    YGUITypeRegistry::InstallValueCreator(name, on ? &FromParametersLayer : nullptr);
  YGUITypeRegistry::InstallValueCreator("panorama", on ? &Panorama : nullptr);
  YGUITypeRegistry::InstallValueCreator("pitch", on ? &Pitch : nullptr);
  YGUITypeRegistry::InstallValueCreator("signalgeneratorshape", on ? &SignalGeneratorShape : nullptr);
}

}  // namespace

void Install() { InstallAll(true); }

void Uninstall() { InstallAll(false); }

}  // namespace DescribedValueCreators
