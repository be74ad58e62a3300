#include "gui/controls/description/YGUITypeRegistry.h"

#include <cstring>

#include "foundation/system/YLibraryGlobals.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/description/DescribedControlPlacement.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

const char* const YGUITypeRegistry::kElementNames[kElementCount] = {
    // The layouts.
    "grid", "top", "left", "right", "bottom", "corner", "vertical", "horizontal", "overlay", "occupyborder",
    // The controls.
    "control", "panel", "display", "editor", "container", "static", "label", "multilinestatic", "button",
    "repeaterbutton", "checkbox", "comboedit", "edit", "multilineedit", "tabset", "listbox", "treecontrol", "menubar",
    "progressbar", "scrollbar", "tracker", "vtracker", "rotator", "knob", "valuebutton", "zoomer", "splitter",
    "switcher", "selector", "directorytree", "coloreditor", "colorselectbutton", "filelistbox", "fileselector",
    "grapheditor", "signalgeneratoreditor", "vector2deditor"};

const char* const YGUITypeRegistry::kValueTypeNames[kValueTypeCount] = {
    "int", "int32", "int64", "int16", "float", "double", "stepdouble", "percents", "signalgeneratorshape",
    "frequency", "frequencylog", "frequencylinear", "volume", "panorama", "pitch", "timems", "stdicon", "stdbitmap",
    "stdcursor", "stdfont", "stdcolor", "horizontalobjectlayout", "verticalobjectlayout", "language", "country",
    "threadpriority", "controltype", "captiontype", "modalvalue", "checkboxstate"};

namespace {

// The installed creators by position in the name tables; written at start-up, read on the GUI
// thread.
YGUITypeRegistry::ElementCreator elementCreators[YGUITypeRegistry::kElementCount] = {};
YGUITypeRegistry::ValueCreator valueCreators[YGUITypeRegistry::kValueTypeCount] = {};

template <std::int32_t N>
std::int32_t PositionOf(const char* const (&names)[N], const YString& name) {
  for (std::int32_t i = 0; i < N; ++i) {
    if (name.CompareNoCase(YString::Literal(names[i])) == 0) return i;
  }
  return -1;
}

// Until its class is installed, an element is a plain control of the look its name has among the
// control types ("control" for the others) that reads the common attributes and its own
// elements and takes its place in a layout; a layout element adds nothing.
void PlainControl(YControl* parent, YXMLItem& node, const YString& name, bool inLayout) {
  const std::int32_t look = PositionOf(style::kLookKindNames, name);
  auto* control = new YControl(parent, name);
  control->SetControlType(look >= 0 ? look : style::kLookControl);
  FinishDescribedControl(parent, *control, node, inLayout);
}

class ElementType final : public YGUIElementType {
 public:
  ElementType(const YString& name, std::int32_t position) : YGUIElementType(name), position(position) {}
  void Create(YControl* parent, YXMLItem& node, bool inLayout) override {
    if (position >= 0 && elementCreators[position] != nullptr) {
      elementCreators[position](parent, node, inLayout);
    } else if (position >= YGUITypeRegistry::kLayoutElementCount || position < 0) {
      PlainControl(parent, node, GetName(), inLayout);
    }
  }

 private:
  std::int32_t position;
};

class ValueType final : public YGUIValueType {
 public:
  ValueType(const YString& name, std::int32_t position) : YGUIValueType(name), position(position) {}
  YValue* Create(YXMLItem& node) override {
    return position >= 0 && valueCreators[position] != nullptr ? valueCreators[position](node) : nullptr;
  }

 private:
  std::int32_t position;
};

// "int" is "int32" under a second name: one creator serves both.
std::int32_t ValuePosition(const YString& name) {
  const std::int32_t position = PositionOf(YGUITypeRegistry::kValueTypeNames, name);
  return position == 0 ? 1 : position;
}

std::unique_ptr<YGUITypeRegistryBase> MakeRegistry() { return std::make_unique<YGUITypeRegistry>(); }

}  // namespace

YGUITypeRegistry::YGUITypeRegistry() {
  for (const char* name : kElementNames) RegisterElement(YString::Literal(name));
  for (const char* name : kValueTypeNames) RegisterValueType(YString::Literal(name));
}

YGUITypeRegistry::~YGUITypeRegistry() {
  valueTypes.Clear();
  elements.Clear();
}

void YGUITypeRegistry::RegisterElement(const YString& name) {
  elements.Add(new ElementType(name, PositionOf(kElementNames, name)));
}

void YGUITypeRegistry::RegisterValueType(const YString& name) {
  valueTypes.Add(new ValueType(name, ValuePosition(name)));
}

YGUIElementType* YGUITypeRegistry::FindElement(const YXMLItem& node) const { return elements.Find(node.GetName()); }

std::unique_ptr<YValue> YGUITypeRegistry::CreateValue(YXMLItem& node) const {
  const YString type = node.GetRequiredAttribute("type").AsString();
  YGUIValueType* entry = valueTypes.Find(type);
  return std::unique_ptr<YValue>(entry != nullptr ? entry->Create(node) : nullptr);
}

bool YGUITypeRegistry::InstallElementCreator(const char* name, ElementCreator creator) {
  const std::int32_t position = PositionOf(kElementNames, YString::Literal(name));
  if (position < 0) return false;
  elementCreators[position] = creator;
  return true;
}

void YGUITypeRegistry::InstallElementCreators(std::span<const NamedElementCreator> rows, bool on) {
  for (const NamedElementCreator& row : rows) InstallElementCreator(row.name, on ? row.creator : nullptr);
}

bool YGUITypeRegistry::InstallValueCreator(const char* name, ValueCreator creator) {
  const std::int32_t position = ValuePosition(YString::Literal(name));
  if (position < 0) return false;
  valueCreators[position] = creator;
  return true;
}

YGUITypeRegistry& EnsureTypeRegistry() {
  return static_cast<YGUITypeRegistry&>(YLibraryGlobals::Get().EnsureGUITypeRegistry(&MakeRegistry));
}
