#include "plugin/base/YSyncPanel.h"

#include "foundation/graphics/CategoryColor.h"

void YSyncPanel::CreateSyncParameter(YParameterOwner* owner) {
  YString name("Synchronization");
  if (!Suffix.IsEmpty()) {
    name.Append(YString(" "));
    name.Append(Suffix);
  }
  YString key("sync");
  key.Append(Suffix);
  Enabled.SetupBoolParameter(
      owner, name, key,
      YString("<name>Synchronization panel</name> contains parameters for the to-host synchronization."), false, 0,
      true);
  Enabled.SwitchFlags |= YSectionSwitchParameter::StoresValue;
  Enabled.HostName = YString("Sync");
  // The colour of no known category: a control with a colour of its own uses that.
  Enabled.Color = kDefaultCategoryColor;
}
