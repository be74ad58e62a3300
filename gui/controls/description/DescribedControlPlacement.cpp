/*
 * Lets a control read its element and then, where it belongs to a layout, adds it to the last one
 * in its parent's list.
 */
#include "gui/controls/description/DescribedControlPlacement.h"

#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YLayout.h"

void FinishDescribedControl(YControl* parent, YControl& control, YXMLItem& node, bool inLayout) {
  control.ReadDefinition(node);
  // Tested after ReadDefinition, because reading the element can make this the client control.
  if (!inLayout || parent == nullptr || parent->GetClientControl() == &control || parent->GetLayouts().empty())
    return;
  YLayout* layout = parent->GetLayouts().back();
  // The control is added first, so the layout already holds it when it reads that control's
  // attributes.
  layout->AddControl(control);
  layout->ReadControlDefinition(control, node);
}
