/*
 * Connects three element names of a description with functions that each create an unnamed control
 * and pass it, with its node, to the shared finishing step. Install and Uninstall hand over the
 * same table and differ only in the flag.
 */
#include "gui/controls/colors/ColorElements.h"

#include "gui/controls/colors/YColorEditor.h"
#include "gui/controls/colors/YColorSelectButton.h"
#include "gui/controls/colors/YVector2DEditor.h"
#include "gui/controls/description/DescribedControlPlacement.h"
#include "gui/controls/description/YGUITypeRegistry.h"

namespace {

void ColorEditor(YControl* parent, YXMLItem& node, bool inLayout) {
  FinishDescribedControl(parent, *new YColorEditor(parent, YString()), node, inLayout);
}

void ColorSelectButton(YControl* parent, YXMLItem& node, bool inLayout) {
  FinishDescribedControl(parent, *new YColorSelectButton(parent, YString()), node, inLayout);
}

void Vector2DEditor(YControl* parent, YXMLItem& node, bool inLayout) {
  FinishDescribedControl(parent, *new YVector2DEditor(parent, YString()), node, inLayout);
}

// Both directions read this table, so a new element needs one row here and is then removed again
// under the same name. Its static storage keeps the entries valid after the call.
constexpr YGUITypeRegistry::NamedElementCreator kColorElements[] = {
    {"coloreditor", &ColorEditor},
    {"colorselectbutton", &ColorSelectButton},
    {"vector2deditor", &Vector2DEditor},
};

}  // namespace

namespace ColorElements {

void Install() { YGUITypeRegistry::InstallElementCreators(kColorElements, true); }

void Uninstall() { YGUITypeRegistry::InstallElementCreators(kColorElements, false); }

}  // namespace ColorElements
