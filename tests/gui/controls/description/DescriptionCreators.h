#pragma once

// Stand-in element creators for the layout elements and a few control elements, installed while
// an object of StandInCreators lives: layouts are built on the parent, read their attributes and
// build their elements into themselves; a control reads its definition and, in a layout, is added
// to the parent's innermost one and reads its layout attributes there.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/streams/YMemoryStream.h"

#include "gui/controls/base/YControl.h"
#include "gui/controls/description/YGUITypeRegistry.h"
#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/layouts/YOverlayLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"

// A description from XML text; the reader takes attribute values in double quotes, the tests
// write single ones.
inline std::unique_ptr<YXMLItem> Description(std::string xml) {
  std::replace(xml.begin(), xml.end(), '\'', '"');
  auto tree = std::make_unique<YXMLItem>();
  YMemoryStream stream;
  stream.Attach(xml.data(), static_cast<std::int64_t>(xml.size()));
  tree->ReadXML(stream);
  return tree;
}

namespace stand_in {

inline void CreateElementsInLayout(YControl* parent, YXMLItem& node) {
  const YGUITypeRegistry& registry = EnsureTypeRegistry();
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (YGUIElementType* element = registry.FindElement(*child)) element->Create(parent, *child, true);
  }
}

inline void BuildLayout(YLayout* layout, YControl* parent, YXMLItem& node) {
  layout->ReadDefinition(node);
  CreateElementsInLayout(parent, node);
}

inline void Grid(YControl* parent, YXMLItem& node, bool) { BuildLayout(new YGridLayout(parent, 1), parent, node); }
inline void Top(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YSideLayout(parent, YSideLayout::kTop), parent, node);
}
inline void Left(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YSideLayout(parent, YSideLayout::kLeft), parent, node);
}
inline void Right(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YSideLayout(parent, YSideLayout::kRight), parent, node);
}
inline void Bottom(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YSideLayout(parent, YSideLayout::kBottom), parent, node);
}
inline void Corner(YControl* parent, YXMLItem& node, bool) { BuildLayout(new YCornerLayout(parent), parent, node); }
inline void Vertical(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YLineLayout(parent, YLineLayout::kVertical), parent, node);
}
inline void Horizontal(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YLineLayout(parent, YLineLayout::kHorizontal), parent, node);
}
inline void Overlay(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YOverlayLayout(parent, true), parent, node);
}
inline void OccupyBorder(YControl* parent, YXMLItem& node, bool) {
  BuildLayout(new YOccupyBorderLayout(parent, 0, 0, 0, 0), parent, node);
}

inline void PlainControl(YControl* parent, YXMLItem& node, bool inLayout, std::int32_t look) {
  auto* control = new YControl(parent, node.GetName());
  control->SetControlType(look);
  control->ReadDefinition(node);
  if (!inLayout || parent->GetClientControl() == control || parent->GetLayouts().empty()) return;
  YLayout* layout = parent->GetLayouts().back();
  layout->AddControl(*control);
  layout->ReadControlDefinition(*control, node);
}

inline void Control(YControl* parent, YXMLItem& node, bool inLayout) {
  PlainControl(parent, node, inLayout, style::kLookControl);
}
inline void Panel(YControl* parent, YXMLItem& node, bool inLayout) {
  PlainControl(parent, node, inLayout, style::kLookPanel);
}
inline void Button(YControl* parent, YXMLItem& node, bool inLayout) {
  PlainControl(parent, node, inLayout, style::kLookButton);
}

struct Entry {
  const char* name;
  YGUITypeRegistry::ElementCreator creator;
};
inline constexpr Entry kEntries[] = {{"grid", &Grid},       {"top", &Top},         {"left", &Left},
                                     {"right", &Right},     {"bottom", &Bottom},   {"corner", &Corner},
                                     {"vertical", &Vertical}, {"horizontal", &Horizontal}, {"overlay", &Overlay},
                                     {"occupyborder", &OccupyBorder}, {"control", &Control}, {"panel", &Panel},
                                     {"button", &Button}};

}  // namespace stand_in

class StandInCreators {
 public:
  StandInCreators() {
    for (const auto& entry : stand_in::kEntries) YGUITypeRegistry::InstallElementCreator(entry.name, entry.creator);
  }
  ~StandInCreators() {
    for (const auto& entry : stand_in::kEntries) YGUITypeRegistry::InstallElementCreator(entry.name, nullptr);
  }
  StandInCreators(const StandInCreators&) = delete;
  StandInCreators& operator=(const StandInCreators&) = delete;
};
