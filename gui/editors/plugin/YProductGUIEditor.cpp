#include "gui/editors/plugin/YProductGUIEditor.h"

#include <algorithm>
#include <cmath>

#include "foundation/graphics/YColor.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatScanner.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YBusyScope.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/binding/skinned/YSkinnedImage.h"
#include "gui/binding/skinned/YSkinnedNeedle.h"
#include "gui/binding/skinned/YSkinnedText.h"
#include "gui/binding/skinned/YSkinnedValueControl.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/editors/plugin/LockGroups.h"
#include "gui/editors/plugin/ProductDefinitionReading.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YEditorStateSlots.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "gui/editors/plugin/YProductControlLink.h"
#include "gui/editors/plugin/YProductModuleViews.h"
#include "gui/editors/plugin/controls/YImageMenuControl.h"
#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/editors/plugin/controls/YImageSwitchControl.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"
#include "gui/editors/plugin/controls/YPresetDisplay.h"
#include "gui/editors/plugin/controls/YSetControl.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/YPresetBrowser.h"
#include "storage/tree/YXMLItem.h"

namespace {

using namespace product_definition;

// Background rows between the top of the band views and the top of the panel they lie in.
constexpr std::int32_t kBandViewPanelMargin = 28;

// A definition's positions and sizes are held to ±2^24 pixels, as the skinned painters hold their
// lengths, so that a rectangle's far edge and its scaled size never overflow; a size is at least 0.
constexpr std::int32_t kLargestExtent = 1 << 24;

// The common end of a skinned control over the Value parameter: it reads its template node,
// follows the parameter and scales on both axes.
template <class Control>
YProductGUIEditor::Created ReadAndBind(Control* made, const YProductGUIEditor::ControlItem& control,
                                       YParameter& parameter) {
  made->ReadTemplate(*control.item, GetGlobalImageRepository());
  BindParameterToControl(parameter, *made);
  return {made, &ScaleBoth<Control>};
}

bool IsBandViewItem(YXMLItem& item) {
  return Attribute(item, "type").CompareNoCase(YString("bandview")) == 0;
}

std::int32_t IntegerAttribute(YXMLItem& item, const char* key, std::int32_t fallback) {
  const YHashedName name = YHashedName::FromCString(key);
  return item.HasAttribute(name) ? item.GetAttribute().AsInt32() : fallback;
}

// Two integers separated by "," or else by ";", each held to ±kLargestExtent; what is missing
// stays as it was.
void ReadPair(const YString& text, std::int32_t& first, std::int32_t& second) {
  std::int32_t a = first;
  std::int32_t b = second;
  YFormatScanner comma(YString("{0},{1}"), text);
  comma.ReadInt(a).ReadInt(b);
  if (comma.GetPlaceholdersMet() < 2) {
    a = first;
    b = second;
    YFormatScanner(YString("{0};{1}"), text).ReadInt(a).ReadInt(b);
  }
  first = std::clamp(a, -kLargestExtent, kLargestExtent);
  second = std::clamp(b, -kLargestExtent, kLargestExtent);
}

}  // namespace

YProductGUIEditor::YProductGUIEditor(YControl* parent, const YString& name, YAudioPlugin& plugin,
                                     YXMLItem& newDefinition, bool subEditor)
    : YPluginGUIEditor(parent, name, plugin, subEditor), definition(newDefinition) {
  SetDefinition(&definition);
  // A sub-editor's background belongs to the editor it sits in, whose menu that one opens.
  if (!subEditor) Events().RightClick.AddHandler(this, &YProductGUIEditor::ShowMainMenu);
}

YProductGUIEditor::~YProductGUIEditor() {
  if (stateValues.analysis != nullptr) stateValues.analysis->SetActive(false);
  presetBrowser.reset();
}

void YProductGUIEditor::TogglePresetBrowser(YPresetDisplay& display) {
  YEditorStateSlots* slots = GetStateSlots();
  if (slots == nullptr) return;
  ::TogglePresetBrowser(presetBrowser, display, YPluginPresets{GetPlugin(), slots->GetPluginDefinition(), this},
                        display.GetPresetId());
}

void YProductGUIEditor::ShowMainMenu() { ProductMainMenu(*this).Show(); }

void YProductGUIEditor::BuildGUI() {
  // The flag goes back to 0 however the build ends.
  YBusyScope busy(building);
  if (!busy.IsClaimed()) return;
  Build();
}

YXMLItem& YProductGUIEditor::SelectVariant() {
  YXMLItem configuration{YString("Configuration")};
  YAudioPlugin::ReadGlobalConfiguration(&GetPlugin(), configuration, false);
  guiIndex = IntegerAttribute(configuration, "GUI", 0);
  // The remainder keeps the sign of the index; a count below 1 has only the first variant.
  const std::int32_t count = std::max(IntegerAttribute(definition, "GUICount", 1), 1);
  guiIndex %= count;
  YXMLItem* variant = definition.FindSubItem(YFormatter(YString("GUI{0}")).ArgInt(guiIndex).GetResult());
  return variant != nullptr ? *variant : definition;
}

void YProductGUIEditor::Build() {
  YXMLItem& gui = SelectVariant();
  YImageSet& background = GetBackground();
  background.Clear();
  YString backgroundName = Attribute(gui, "Background");
  if (backgroundName.IsEmpty()) backgroundName = YString("plugin");
  background.AddNumberedImages(backgroundName, nullptr, YImageAdjustment(), YString());
  if (background.GetCount() == 0) throw YException(YString("Main image is not available."));
  SetBottomStretch(IntegerAttribute(gui, "BottomStretch", 0));
  const YString bottomColor = Attribute(gui, "BottomColor");
  SetBottomColor(bottomColor.IsEmpty() ? 0 : HexToColor(bottomColor).ToARGB());
  if (!built) ApplyBuildZoom();
  undoButton = redoButton = lastFollowable = nullptr;
  bandViews.clear();
  // The analyzers and tuners of the last build go; this one makes its own.
  sourcesMade = 0;
  if (stateValues.analysis != nullptr) stateValues.analysis->Clear();
  AssignLockGroups(GetPlugin());
  YString viewFailure;
  for (YXMLItem* item = gui.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    if (item->GetName().CompareNoCase(YString("control")) != 0) continue;
    try {
      CreateControl(*item);
    } catch (const YException& error) {
      YString message = YFormatter(YString("Error loading control {0} of type {1}.\n\nError: {2}"))
                            .ArgString(Attribute(*item, "target"))
                            .ArgString(Attribute(*item, "type"))
                            .ArgString(error.GetMessage())
                            .GetResult();
      if (!IsBandViewItem(*item)) throw YException(message);
      if (viewFailure.IsEmpty()) viewFailure = message;
    }
  }
  SortChildren();
  ApplyBandViewsCollapse();
  if (!built) ApplyInitialSize();
  if (sourcesMade > 0) {
    GetPlugin().SetupAnalyzers(true);
    stateValues.analysis->SetActive(true);
  }
  built = true;
  if (!viewFailure.IsEmpty()) throw YException(viewFailure);
}

void YProductGUIEditor::CreateControl(YXMLItem& item) {
  ControlItem control;
  control.item = &item;
  control.type = Attribute(item, "type");
  control.target = Attribute(item, "target");
  ReadPair(Attribute(item, "pos"), control.position.x, control.position.y);
  const bool isText = control.type.CompareNoCase(YString("text")) == 0;
  const auto isType = [&](const char* name) { return control.type.CompareNoCase(YString::FromLatin1(name)) == 0; };
  if (isType("bandview")) {
    lastFollowable = nullptr;
    const Created made = CreateBandView(control);
    if (made.control == nullptr) return;
    PlaceControl(made, control);
    // It has no size of its own until the editor places it: its item's from the start.
    const YControlPlacement& placed = GetPlacements().back();
    made.control->Place({placed.left, placed.top}, {placed.right - placed.left + 1, placed.bottom - placed.top + 1});
    bandViews.push_back({made.control, placed.top});
    return;
  }
  if (isType("analyzer") || isType("tuner")) {
    lastFollowable = nullptr;
    const Created made = isType("analyzer") ? CreateAnalyzer(control) : CreateTuner(control);
    if (made.control != nullptr) PlaceControl(made, control);
    return;
  }
  if (!isText && control.target.IsEmpty()) {
    throw YException(YFormatter(YString("Control at position {0} has no target."))
                         .ArgSize(YSize{control.position.x, control.position.y})
                         .GetResult());
  }
  Created created;
  if (control.type.CompareNoCase(YString("lock")) == 0) {
    created = CreateLock(control);
  } else if (IsNumberTarget(control.target) || control.target.IsEmpty()) {
    const std::int64_t number = NumberOf(control.target);
    const std::int32_t count = GetPlugin().GetMultiParameterCount();
    const bool inRange = !control.target.IsEmpty() && number >= 1 && number <= count;
    if (!isText && !inRange) {
      throw YException(YFormatter(YString("Control attached to multiparameter {0} by specifying '{2}' (mp count is {1})."))
                           .ArgInt(number - 1)
                           .ArgInt(count)
                           .ArgString(control.target)
                           .GetResult());
    }
    if (inRange) {
      control.multiParameter = GetPlugin().GetMultiParameter(static_cast<std::int32_t>(number - 1));
      control.multiParameter->XYPartner = nullptr;
    }
    created = CreateParameterControl(control);
  } else {
    created = CreateCommandControl(control);
  }
  if (created.control == nullptr) return;
  const bool follows = FollowPrevious(created, control);
  if (IntegerAttribute(item, "static", 0) != 0) created.control->SetFlag(flags::kMouseTransparent, true);
  const YHashedName sortIndex("sortindex");
  if (item.HasAttribute(sortIndex)) created.control->SetOrderKey(item.GetAttribute().AsInt32());
  if (control.multiParameter != nullptr) ApplyMultiParameterSettings(*created.control, control, !follows);
  PlaceControl(created, control);
}

bool YProductGUIEditor::FollowPrevious(const Created& created, const ControlItem& control) {
  const bool isKnob = control.multiParameter != nullptr && control.type.IsEmpty();
  const bool isSlider = control.multiParameter != nullptr && control.type.CompareNoCase(YString("slider")) == 0;
  auto* knob = isKnob ? dynamic_cast<YImageValueControl*>(created.control) : nullptr;
  const bool follows = knob != nullptr && IntegerAttribute(*control.item, "followprevctrl", 0) != 0;
  // Without a knob or slider just before it, the knob repaints alone.
  if (follows && lastFollowable != nullptr) knob->FollowPrevious(lastFollowable);
  lastFollowable = knob != nullptr || isSlider ? created.control : nullptr;
  return follows;
}

void YProductGUIEditor::PlaceControl(const Created& created, const ControlItem& control) {
  // The template readers size their controls from their images or their "size"; a control
  // without one (the order control, a display) measures its content instead.
  const YSize own = created.control->GetSize();
  std::int32_t width = own.width;
  std::int32_t height = own.height;
  if (width <= 0 || height <= 0) created.control->GetContentSize(width, height);
  const YString size = Attribute(*control.item, "size");
  if (!size.IsEmpty()) ReadPair(size, width, height);
  width = std::clamp(width, 0, kLargestExtent);
  height = std::clamp(height, 0, kLargestExtent);
  const YRect rect{control.position.x, control.position.y, control.position.x + width - 1,
                   control.position.y + height - 1};
  // A panel without a size of its own (a meter) has the placement's until the editor's layout
  // scales it.
  if (own.width <= 0 || own.height <= 0) created.control->SetFixedSize({width, height});
  AddPlacement(created.control, created.setScale, rect);
}

YImageSwitchControl* YProductGUIEditor::NewSwitch(const YString& name, YValue* value, bool ownsValue) {
  auto* button = new YImageSwitchControl(this, name, value, ownsValue);
  button->SetSquareFramesAllowed(false);
  return button;
}

YProductGUIEditor::Created YProductGUIEditor::CreateParameterControl(const ControlItem& control) {
  YMultiParameter* multiParameter = control.multiParameter;
  const YString& type = control.type;
  if (type.CompareNoCase(YString("text")) == 0) {
    auto* text = new YSkinnedText(this, control.target);
    text->ReadTemplate(*control.item, GetGlobalImageRepository());
    if (multiParameter != nullptr) BindParameterToControl(multiParameter->Value, *text);
    return {text, &ScaleBoth<YSkinnedText>};
  }
  if (multiParameter == nullptr) return {};
  if (type.CompareNoCase(YString("xypad")) == 0) return CreateXYPad(control);
  if (type.CompareNoCase(YString("order")) == 0) return CreateOrder(control);
  if (type.CompareNoCase(YString("meter")) == 0) return CreateMeter(control);
  // The Value parameter outlives every editor; its bindings go with their controls.
  YParameter& parameter = multiParameter->Value;
  if (type.IsEmpty()) {
    auto* knob = new YImageValueControl(this, control.target, parameter.GetValue(), false);
    knob->ReadTemplate(*control.item, GetGlobalImageRepository());
    // Its units text is the parameter's own, with the unit, not the bare value.
    knob->SetTextSource(&parameter);
    BindParameterToControl(parameter, *knob);
    return {knob, &ScaleBoth<YImageValueControl>};
  }
  if (type.CompareNoCase(YString("switch")) == 0) {
    YImageSwitchControl* button = NewSwitch(control.target, parameter.GetValue(), false);
    button->ReadTemplate(*control.item, GetGlobalImageRepository());
    if (multiParameter->Mode == YMultiParameter::Trigger) {
      // Each click presses the multiparameter's button, which applies and announces the rise.
      button->SetTrigger(true);
      YProductControlLink::Attach(*this, *button, YProductControlLink::Action::Trigger).TriggerOnChange(*multiParameter);
    } else {
      BindParameterToControl(parameter, *button);
    }
    return {button, &ScaleBoth<YImageSwitchControl>};
  }
  if (type.CompareNoCase(YString("slider")) == 0) {
    return ReadAndBind(new YImageSliderControl(this, control.target, &parameter), control, parameter);
  }
  if (type.CompareNoCase(YString("menu")) == 0) {
    return ReadAndBind(new YImageMenuControl(this, control.target, &parameter), control, parameter);
  }
  if (type.CompareNoCase(YString("image")) == 0) {
    auto* image = new YSkinnedImage(this, control.target);
    image->ReadTemplate(*control.item, GetGlobalImageRepository());
    BindParameterToControl(parameter, *image);
    return {image, nullptr};
  }
  if (type.CompareNoCase(YString("needle")) == 0) {
    auto* needle = new YSkinnedNeedle(this, control.target, parameter.GetValue());
    // Its centre and ends are given in background pixels, measured from its position.
    needle->SetPosition(control.position);
    return ReadAndBind(needle, control, parameter);
  }
  if (type.CompareNoCase(YString("units")) == 0) {
    return ReadAndBind(new YSkinnedValueControl(this, control.target, &parameter), control, parameter);
  }
  if (type.CompareNoCase(YString("set")) == 0) {
    // The set control holds the parameter itself and is not bound.
    auto* set = new YSetControl(this, control.target);
    set->ReadTemplate(*control.item, GetGlobalImageRepository());
    set->SetParameter(&parameter);
    return {set, nullptr};
  }
  return {};
}


bool YProductGUIEditor::AreBandViewsCollapsed() const {
  if (bandViews.empty() || stateValues.moduleViews == nullptr) return false;
  return stateValues.moduleViews->IsBandViewCollapsed(*bandViews.front().control);
}

void YProductGUIEditor::ApplyBandViewsCollapse() {
  const bool collapsed = AreBandViewsCollapsed();
  std::int32_t top = 0;
  for (const BandView& view : bandViews) {
    view.control->SetVisible(!collapsed);
    top = top == 0 ? view.top : std::min(top, view.top);
  }
  // The panel the views lie in starts a little above them: the background is cut above it.
  SetShownBackgroundRows(collapsed ? std::max(1, top - kBandViewPanelMargin) : 0);
}

void YProductGUIEditor::SetBandViewsCollapsed(bool collapsed) {
  if (bandViews.empty() || stateValues.moduleViews == nullptr || collapsed == AreBandViewsCollapsed()) return;
  for (const BandView& view : bandViews) stateValues.moduleViews->SetBandViewCollapsed(*view.control, collapsed);
  ApplyBandViewsCollapse();
  // The same width, the height of the background now shown; through the root's own resize, so
  // that the host's window follows.
  const YSize image = GetBackgroundSize();
  const YSize size = GetSize();
  if (image.width <= 0 || size.width <= 0) return;
  SetSize(size.width, static_cast<std::int32_t>(std::lround(double(size.width) * image.height / image.width)));
  Invalidate();
}
