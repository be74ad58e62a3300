#pragma once

#include <cstdint>

#include "foundation/text/YString.h"
#include "plugin/links/YControllerLinkParameter.h"
#include "plugin/parameters/YBoolParameter.h"
#include "storage/store/YStoreContext.h"

class YParameterOwner;

// The parts the MIDI and note controllers share: their parameters' names, their linked values
// and the stored switch and target name.
namespace controller_parameters {

// The parameter name of controller number n: "n Enabled", "n Value" and so on.
YString NameOf(std::int32_t n, const char* word);
// A normalised value shown in the units of the row at *targetIndex (a plain number without one).
void SetupLinkedValue(YControllerLinkParameter& parameter, const YString& name, double defaultValue,
                      YParameterOwner& owner, const std::int32_t* targetIndex);
void SetupSwitch(YBoolParameter& parameter, const YString& name);
// The switch under its key, its default off.
void StoreSwitch(const YStoreContext& context, const char* key, YBoolParameter& parameter);
// "ParameterName": false when the rest of the item is not stored (saving without a target,
// loading without a name). A loaded name is resolved through the legacy names into targetIndex.
bool StoreTarget(const YStoreContext& context, YParameterOwner& owner, YString& targetName,
                 std::int32_t& targetIndex);
// The head both kinds share: what they drive, whether they are on and their two values.
struct ControllerHead {
  YParameterOwner& owner;
  YBoolParameter& enabled;
  YString& targetName;
  std::int32_t& targetIndex;
  YControllerLinkParameter& value;
  YControllerLinkParameter& maxValue;
};
// No target and the defaults.
void ResetHead(const ControllerHead& head);
// "Enabled", "ParameterName", "Value" and "MaxValue"; false when the rest of the item is not
// stored (see StoreTarget): a load then resets the controller.
bool StoreHead(const YStoreContext& context, const ControllerHead& head);
// The row of the stored name again (-1 for none).
std::int32_t ResolveTarget(YParameterOwner& owner, const YString& targetName);
bool IsTarget(const YParameterOwner& owner, std::int32_t targetIndex, const YParameterBase* parameter);

}  // namespace controller_parameters
