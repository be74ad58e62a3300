// Reading a control from a GUI description node: the attributes every control element shares,
// then the elements nested in the node.
#include <algorithm>

#include "foundation/graphics/YColor.h"
#include "foundation/system/YException.h"
#include "foundation/text/Vocabularies.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/description/YGUITypeRegistry.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// Described lengths, places and ratios stay within 16 bits, so that the layout pass's sums over
// them cannot overflow whatever numbers a description holds.
constexpr std::int32_t kMaxDescribed = 0x7FFF;
// Elements build their children recursively: a description nested deeper than this raises
// before the reading could exhaust the stack.
constexpr std::int32_t kMaxNesting = 256;

YKeywordTable<style::kLookKindCount> ControlType(style::kLookKindNames);

// A word of the list by its position; an empty text or a word not in the list gives the fallback.
template <int N>
std::int32_t ReadWord(YKeywordTable<N>& words, const YVariant& value, std::int32_t fallback) {
  const YString text = value.AsString();
  if (text.IsEmpty()) return fallback;
  const std::int32_t index = words.Lookup(text);
  return index >= 0 ? index : fallback;
}

}  // namespace

void YControl::ReadDefinition(YXMLItem& node) {
  const auto flag = [&node, this](const YHashedName& key, flags::Bit bit) {
    if (node.HasAttribute(key)) SetFlag(bit, node.GetAttribute().AsBool());
  };
  const auto number = [&node](const YHashedName& key, std::int32_t& target, std::int32_t least) {
    if (node.HasAttribute(key)) target = std::clamp(node.GetAttribute().AsInt32(), least, kMaxDescribed);
  };

  if (node.HasAttribute("id")) name = node.GetAttribute().AsString();
  if (node.HasAttribute("visible")) SetVisible(node.GetAttribute().AsBool());
  if (node.HasAttribute("controltype")) controlType = ReadWord(ControlType, node.GetAttribute(), style::kLookWindow);
  if (node.HasAttribute("enabled")) SetEnabled(node.GetAttribute().AsBool());
  flag("tabstop", flags::kTabStop);
  if (node.HasAttribute("font")) fontIndex = ReadWord(Vocabularies::Font, node.GetAttribute(), 0);
  if (node.HasAttribute("colorize")) colorize = HexToColor(node.GetAttribute().AsString()).ToARGB();
  number("posx", position.x, -kMaxDescribed);
  number("posy", position.y, -kMaxDescribed);
  number("sizex", size.width, 0);
  number("sizey", size.height, 0);
  number("minclientsizex", minimalClientSize.width, 0);
  number("minclientsizey", minimalClientSize.height, 0);
  if (node.HasAttribute("autodetectminimalsize")) {
    const bool detect = node.GetAttribute().AsBool();
    SetFlag(flags::kDetectMinimalWidth, detect);
    SetFlag(flags::kDetectMinimalHeight, detect);
  }
  flag("overlaycontrol", flags::kOverlay);
  flag("plastic", flags::kPlastic);
  flag("plasticadaptsize", flags::kPlasticAdaptsSize);
  flag("collapsable", flags::kCollapsable);
  if (node.HasAttribute("collapsed")) SetCollapsed(YCollapseRef::Value(node.GetAttribute().AsBool()));
  // Ratios are weights of shared room: a negative one would cancel another's share and leave the
  // layouts dividing by a zero sum, so it reads as 0. Sizes and borders are at least 0.
  YSize ratio = layoutRatio;
  number("layoutratiox", ratio.width, 0);
  number("layoutratioy", ratio.height, 0);
  SetLayoutRatio(ratio.width, ratio.height);
  number("layoutborderx", layoutBorder.width, 0);
  number("layoutbordery", layoutBorder.height, 0);
  if (node.HasAttribute("clientlayout") && node.GetAttribute().AsInt32() != 0 && parent != nullptr)
    parent->SetClientControl(this);
  if (node.HasAttribute("layoutplacement"))
    layoutPlacement = std::uint8_t(ReadWord(Vocabularies::Alignment, node.GetAttribute(), 0));
  flag("layoutsaveratiox", flags::kKeepRatioX);
  flag("layoutsaveratioy", flags::kKeepRatioY);
  if (node.HasAttribute("caption")) SetCaption(node.GetAttribute().AsString(), style::kCaptionNormal);
  if (node.HasAttribute("captiontype")) {
    captionType = ReadWord(Vocabularies::CaptionType, node.GetAttribute(), style::kCaptionNone);
    if (window->HasFlag(flags::kLaidOut)) {
      if (IsWindow()) {
        LayoutWindow();
      } else if (HasFlag(flags::kVisible)) {
        Invalidate();
        UpdatePlacementTree();
      }
    }
  }
  if (!node.HasAttribute("showhelp") || node.GetAttribute().AsInt32() != 0) captionBarButtons |= YControlLook::kHelpCaptionButton;
  if (node.HasAttribute("help")) {
    helpText = node.GetAttribute().AsString();
    if (!helpText.IsEmpty()) {
      SetFlag(flags::kUseParentHelp, false);
      captionBarButtons |= YControlLook::kHelpCaptionButton;
    }
  }
  flag("useparenthelp", flags::kUseParentHelp);
  flag("closeonescape", flags::kCloseOnEscape);
  flag("movetoscreencenter", flags::kMoveToScreenCentre);
  flag("autosavestate", flags::kAutoSaveState);
  flag("savewindowpos", flags::kSaveWindowPosition);
  flag("savewindowsize", flags::kSaveWindowSize);
  flag("enablesavestate", flags::kEnableSaveState);
  flag("savesubcontrolstate", flags::kSaveSubControlState);

  const YGUITypeRegistry& registry = EnsureTypeRegistry();
  if (node.GetFirstSubItem() == nullptr) return;
  std::int32_t depth = 0;
  for (const YControl* up = parent; up != nullptr; up = up->parent) ++depth;
  if (depth >= kMaxNesting)
    throw YException(YString("The GUI description is nested more than 256 levels deep."), kErrorStreamData);
  for (YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (YGUIElementType* element = registry.FindElement(*child)) element->Create(this, *child, false);
  }
}
