/*
 * The reset follows the set-up and uses whatever Default the value holds by then.
 */
#include "modulation/parameters/YGeneratorFloat32Parameter.h"

void YGeneratorFloat32Parameter::SetNameAndReset(YParameterOwner* plugin, const YString& name,
                                                 const YString& shortName, const YString& help) {
  SetupContinuousParameter(plugin, name, shortName, help);
  Value.Put(Value.Default);
  Value.MarkChanged();
}
