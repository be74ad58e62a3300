/*
 * Builds the settings window of a style and writes changes back to that style. The controls edit
 * working copies held by the window: the colours, the two flags and the size index. The copies are
 * filled from the style before the controls that show them are made. Change events go to handlers
 * of the base class, and ApplySettings lays the copies over the style's full settings and loads
 * the result. When the style itself changes or a preset is restored, the copies are read back and
 * the buttons repainted.
 */
#include "gui/controls/looks/YTexturedStyleConfiguration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/graphics/YColor.h"
#include "gui/controls/base/CaptionTypes.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/controls/base/PresetHeader.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/colors/YColorSelectButton.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyle.h"
#include "storage/values/YVariant.h"
#include "values/YEnumValue.h"

namespace {

constexpr std::int32_t kLarge2Font = 5;

// Parallel to kSizePercents: an index must mean the same size in both, as index 4 is "120%" here
// and 120 there. A size added to one has to be added to the other at the same place, and counted
// in kSizeCount.
constexpr const char* kSizeTexts[] = {"60%", "80%", "90%", "100%", "120%", "140%",
                                      "160%", "180%", "200%", "250%", "300%"};
constexpr std::int32_t kSizeCount = 11;

// An index outside the table gives an empty text instead of reading past the array.
const char* SizeText(std::int32_t index) { return index >= 0 && index < kSizeCount ? kSizeTexts[index] : ""; }

// The whole text has to match, percent sign included: "100%" gives 3, while "100" gives -1.
std::int32_t FindSizeText(const YString& text) {
  for (std::int32_t i = 0; i < kSizeCount; ++i)
    if (text.CompareNoCase(YString::Literal(kSizeTexts[i])) == 0) return i;
  return -1;
}

// Gives the size value its texts in both directions through the two functions above, so it needs
// no table of its own. The default index 2 is "90%".
constexpr YEnumList kSizeList{"", kSizeCount, YTexturedStyleConfiguration::kDefaultSizeIndex, &FindSizeText,
                              &SizeText};

// Read by colour index when the buttons are built, so there must be a label for each of the
// style's main colours, in their order.
constexpr const char* kColorLabels[] = {"Background", "Title & border", "Text & shapes", "Highlights",
                                        "Inactive window overlay"};

constexpr const char* kColorsHelp =
    "<name>Color settings panel</name> contains additional visual settings for the selected style, mainly "
    "colors. This way you can alter the appearance of the selected style. The presets available here are the "
    "color schemes (palettes) available for the style. You can organise them into folders, manage them, export "
    "and import them. <p>When you first look at the schemes for a particular style you will see 8 color schemes "
    "contained in the Root folder. There may be more or there may be some in sub-folders. These first 8 "
    "(remember that they run across, then down) have a special use. When the default style is selected for a "
    "plugin then the color scheme to be used is chosen from these 8 presets, depending on the category into "
    "which the software falls (with one or two exceptions).The recommended conventions for the color schemes "
    "are:<p>Blue - dynamics<p>Green - equalization, filtering<p>Brown - reverb, delay<p>Grey/blue - "
    "modulation<p>Red - limiting, saturation, distortion<p>Cyan/yellow - stereo<p>Purple/pink - time, pitch, "
    "unison...<p>Grey - utilities, tools<p>in that order. For some styles (e.g. Tarrovel) the distinguishing "
    "color is the Background color (the first of the 4 or 5); for others (e.g. Quillane) it is the Highlights "
    "color (the fourth of the 4 or 5) and for others (e.g. Vessik) both are used.";
constexpr const char* kColorButtonHelp =
    "<name>Color</name> button shows a color editor to configure particular color.";
constexpr const char* kInvertHelp =
    "<name>Invert</name> button toggles between the normal and inverted state, where bright colors become dark "
    "and vice versa.";
constexpr const char* kUpperCaseHelp =
    "<name>Upper-case</name> button enables the upper-case transformation, which makes most labels displayed in "
    "upper-case.";
constexpr const char* kOkHelp = "<name><img icon=ok> Ok</name> button accepts the settings and closes the window.";
constexpr const char* kCancelHelp = "<name><img icon=cancel> Cancel</name> button cancels any changes.";

// Works on a copy, so the control keeps its name: "Resize" gives "ResizeLabel".
YString LabelName(const YString& controlName) {
  YString name = controlName;
  name.Append(Text("Label"));
  return name;
}

// A label named after its control, then the control, in the grid.
void AddLabelled(YControl* parent, YLayout& grid, YControl& control, const char* label) {
  // Each call fills two cells, label first, so a grid needs an even number of columns to keep the
  // pairs together.
  grid.AddControl(*new YLabel(parent, LabelName(control.GetName()), YCaptionRef(Text(label), YCaption::kSingleLine)));
  grid.AddControl(control);
}

void SetText(YXMLItem& tree, const YHashedName& key, const YString& text) {
  YVariant value;
  value.SetString(text);
  tree.SetAttribute(key, value);
}

// Switches are stored as an 8-bit integer, 1 or 0, unlike the colours and the style name, which
// are texts.
void SetSwitch(YXMLItem& tree, const YHashedName& key, bool on) {
  YVariant value;
  value.SetInt8(on ? 1 : 0);
  tree.SetAttribute(key, value);
}

}  // namespace

// Panel "colors": the colour-scheme presets store and restore the configured style's colours.
class YTexturedStyleConfiguration::ColorSettingsPanel final : public YPanel, public YPresetNameSource {
 public:
  ColorSettingsPanel(YControl* parent, YStyleSettingsPresets& presets)
      : YPanel(parent, Text("colors"), true), presets(presets) {}

  // The header step first, as every control's store: it names the preset.
  std::int32_t StorePreset(YXMLItem& node) override {
    // The order counts: when the header step refuses the node, the presets write nothing into it
    // and the result is 0.
    return PassesPresetHeader(*this, node) && presets.StorePreset(node) ? 1 : 0;
  }
  bool RestorePreset(YXMLItem& node) override { return presets.RestorePreset(node); }
  void ReadPresetName(YXMLItem& node, YCaptionRef& caption) override {
    std::shared_ptr<YBitmap> icon = presets.MakePreviewIcon(node);
    caption.Edit().SetIcon(std::move(icon));
  }

 private:
  // Not owned: the panel only refers to the presets handed over by the window, which must outlive
  // it.
  YStyleSettingsPresets& presets;
};

// Defined here and not in the header, since the conversion to YControl needs the complete
// ColorSettingsPanel, which only this file has.
YControl* YTexturedStyleConfiguration::GetColorsPanel() const { return colorsPanel; }

std::int32_t YTexturedStyleConfiguration::SizeIndexFor(double factor) {
  // Rounding keeps a factor such as 1.2 on its own entry even if the product comes out slightly
  // above 120. A factor of 1.1 gives 110 and so index 4 (120%), 0.5 gives index 0, and 4.0 lies
  // above the table and gives the default.
  const double percent = std::round(factor * 100.0);
  // Written as a negated comparison so that NaN, for which each comparison is false, takes this
  // way out too.
  if (!(percent <= kSizePercents.back())) return kDefaultSizeIndex;
  for (std::int32_t i = 0; i < kSizeCount; ++i)
    if (percent <= kSizePercents[static_cast<std::size_t>(i)]) return i;
  return kDefaultSizeIndex;
}

std::int32_t YTexturedStyleConfiguration::StyleColumnsFor(std::int32_t styles) {
  // 8 styles give 2 columns, 9 give 3, and 30 give 5, which is cut to 4. The lower bound of 0
  // keeps a negative count out of the square root, and none at all still gives one column.
  const auto root = static_cast<std::int32_t>(std::floor(std::sqrt(static_cast<double>(std::max(styles, 0)))));
  return std::clamp(root, 1, 4);
}

YTexturedStyleConfiguration::YTexturedStyleConfiguration(YControl* owner, YStyle* style)
    : YBaseStyleConfiguration(owner, style), sizeValue(std::make_unique<YEnumValue>(kSizeList, sizeIndex)) {
  sizeIndex = kDefaultSizeIndex;
  auto* bottom = new YSideLayout(this, YSideLayout::kBottom);
  auto* lines = new YLineLayout(this, YLineLayout::kVertical);

  // The names have to be there before the selector is built from them. The current style's name is
  // then taken from its stored settings.
  style->GetStyleNames(styleNames);
  YXMLItem current;
  style->StoreSettings(current);
  BuildStylesSelector(*lines, current.GetAttributeString("Style", YString()));
  BuildSizePanel(*lines);
  BuildColorsPanel(*lines);

  // Ok carries only a modal value and gets no handler here: the changes were loaded into the style
  // as they were made, so nothing is left to apply.
  auto* ok = new YButton(this, Text("ok"), YCaptionRef(Text("Ok"), YCaption::kSingleLineCentred));
  ok->SetModalValue(1);
  ok->SetMinimalClientSize({0, 24});
  ok->SetHelpText(Text(kOkHelp));
  bottom->AddControl(*ok);
  auto* cancel = new YButton(this, Text("cancel"), YCaptionRef(Text("Cancel"), YCaption::kSingleLineCentred), this,
                             &YBaseStyleConfiguration::OnCancel);
  cancel->SetMinimalClientSize({0, 24});
  cancel->SetHelpText(Text(kCancelHelp));
  bottom->AddControl(*cancel);

  // Has to come last: it needs the selected style found by BuildStylesSelector and the panel made
  // by BuildColorsPanel.
  SetPresetsStyleName(GetSelectedStyleName(), *colorsPanel, *colorsPanel);
}

// The size selector, a child, goes with the control base after the value it links: it never
// reads the value while it is destroyed.
YTexturedStyleConfiguration::~YTexturedStyleConfiguration() = default;

void YTexturedStyleConfiguration::BuildStylesSelector(YLayout& layout, const YString& styleName) {
  // No value is linked to this selector, unlike the size selector, so ApplySettings has to ask it
  // for the selected index.
  stylesSelector = new YSelector(this, Text("Styles"), nullptr, false, false);
  for (std::int32_t i = 0; i < styleNames.GetCount(); ++i)
    stylesSelector->AddItem(YCaptionRef(styleNames[i], YCaption::kSingleLineCentred));
  stylesSelector->SetGridMode(true);
  stylesSelector->SetColumns(StyleColumnsFor(styleNames.GetCount()));
  stylesSelector->SetFont(kLarge2Font);
  stylesSelector->SetMinimalClientSize({300, 200});
  for (std::int32_t i = 0; i < styleNames.GetCount(); ++i) {
    // Case is ignored and the first match wins. Without a match selectedStyle stays -1 and
    // GetSelectedStyleName gives an empty name.
    if (styleNames[i].CompareNoCase(styleName) != 0) continue;
    selectedStyle = i;
    stylesSelector->Select(i, false);
    break;
  }
  layout.AddControl(*stylesSelector);
  // Added after the initial selection above, so that opening the window cannot count as a change
  // of style. The cast is needed because the handler is a member of the base class.
  stylesSelector->Events().Changed.AddHandler(static_cast<YBaseStyleConfiguration*>(this),
                                              &YBaseStyleConfiguration::OnStyleChanged);
}

void YTexturedStyleConfiguration::BuildSizePanel(YLayout& layout) {
  auto* panel = new YPanel(this, Text("size"), true);
  panel->SetCaption(Text("Size"), kNormalCaption);
  layout.AddControl(*panel);
  auto* grid = new YGridLayout(panel, 2);
  // Set before the selector is made, so that it opens on the style's size. Showing an entry does
  // not touch the style: one with a factor of 1.1 is shown as 120% and keeps 1.1 until a change is
  // applied, which writes the size of the table.
  sizeIndex = SizeIndexFor(configured->GetResize());
  sizeSelector = new YSelector(panel, Text("Resize"), sizeValue.get(), false, true);
  AddLabelled(panel, *grid, *sizeSelector, "Resize");
  sizeSelector->Events().Changed.AddHandler(static_cast<YBaseStyleConfiguration*>(this),
                                            &YBaseStyleConfiguration::OnSettingChanged);
}

void YTexturedStyleConfiguration::BuildColorsPanel(YLayout& layout) {
  colorsPanel = new ColorSettingsPanel(this, GetPresets());
  colorsPanel->SetCaption(Text("Color settings"), kNormalCaption);
  colorsPanel->SetHelpText(Text(kColorsHelp));
  layout.AddControl(*colorsPanel);
  // Fills the copies before the buttons below are bound to them, so the buttons open with the
  // style's colours and switches.
  CopyFromStyle();

  // Four columns hold two pairs of label and button in a row, so five colours take three rows.
  auto* grid = new YGridLayout(colorsPanel, 4);
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) {
    YString name = Text("maincoloreditor");
    name.Append(YString::FromLatin1(std::to_string(i).c_str()));
    // The button edits the window's copy in place through its address. The copies are members in a
    // fixed array, so the address holds as long as the window does.
    auto* button = new YColorSelectButton(colorsPanel, name, YValueLink<std::uint32_t>::Bound(&ColorCopy(i)));
    button->SetMinimalClientSize({0, 32});
    button->SetHelpText(Text(kColorButtonHelp));
    AddLabelled(colorsPanel, *grid, *button, kColorLabels[i]);
    button->Events().Changed.AddHandler(static_cast<YBaseStyleConfiguration*>(this),
                                        &YBaseStyleConfiguration::OnSettingChanged);
    // Kept so that ApplySettings can repaint the buttons when the copies change behind them.
    colorButtons[static_cast<std::size_t>(i)] = button;
  }

  struct Toggle {
    const char* name;
    const char* caption;
    const char* help;
    // Points at the window's own flag byte, which ApplySettings reads when the button reports its
    // use.
    std::uint8_t* state;
  };
  for (const Toggle& toggle : {Toggle{"InvertColors", "Invert", kInvertHelp, &invertFlag},
                               Toggle{"EnableUpperCase", "Upper-case", kUpperCaseHelp, &upperCaseFlag}}) {
    std::unique_ptr<YButtonInfo> info =
        MakeButtonInfo(Text(toggle.name), YCaptionRef(Text(toggle.caption), YCaption::kSingleLineCentred), true,
                       toggle.state);
    // The help text and the handler have to be set before the move below, which leaves info empty.
    info->helpText = Text(toggle.help);
    info->Used.AddHandler(static_cast<YBaseStyleConfiguration*>(this), &YBaseStyleConfiguration::OnSettingChanged);
    colorsPanel->AttachObject(std::move(info));
  }
}

// Overwrites the colour copies and both flags with what the style has now. The size index and the
// selected style are not read again.
void YTexturedStyleConfiguration::CopyFromStyle() {
  for (std::int32_t i = 0; i < style::kMainColorCount; ++i) ColorCopy(i) = configured->GetSettingsColor(i);
  invertFlag = configured->GetInvertColors() ? 1 : 0;
  upperCaseFlag = configured->GetEnableUpperCase() ? 1 : 0;
}

YString YTexturedStyleConfiguration::GetSelectedStyleName() const {
  return selectedStyle >= 0 && selectedStyle < styleNames.GetCount() ? styleNames[selectedStyle] : YString();
}

// Starts from everything the style stores and replaces only what this window edits, so the other
// keys survive the load. A setting change writes the name, colours, size and switches; a style
// change leaves the colours out; a restored preset writes none of the copies.
void YTexturedStyleConfiguration::ApplySettings(bool styleChanged, bool presetRestored) {
  // Every key the style has, "Style" and "ColorScheme" among them.
  YXMLItem settings;
  configured->StoreSettings(settings);
  // After a preset the copies still hold the values from before it, and writing them would undo
  // the preset's colours.
  if (!presetRestored) {
    if (styleChanged) selectedStyle = stylesSelector->GetSelectedIndex();
    SetText(settings, YHashedName("Style"), GetSelectedStyleName());
    // With a new style the copies are still the old style's colours, so they are not written;
    // "SetDefaultColors" is switched on below instead.
    if (!styleChanged)
      for (std::int32_t i = 0; i < style::kMainColorCount; ++i)
        SetText(settings, YHashedName(style::MainColorKey(i)), ColorToHex(YColor::FromARGB(GetColorCopy(i))));
    YVariant resize;
    // Index 4 gives 120 * 0.01 = 1.2. The clamp keeps the lookup inside the table whatever the
    // linked value has put into sizeIndex.
    resize.SetDouble(kSizePercents[static_cast<std::size_t>(std::clamp(sizeIndex, 0, kSizeCount - 1))] * 0.01);
    settings.SetAttribute("Resize", resize);
    SetSwitch(settings, "InvertColors", invertFlag != 0);
    SetSwitch(settings, "EnableUpperCase", upperCaseFlag != 0);
    if (styleChanged) SetSwitch(settings, "SetDefaultColors", true);
  }
  // The settings were gathered before this step and are loaded into the style returned here, which
  // need not be the object they were read from.
  YStyle* unique = MakeStyleUnique();
  unique->LoadStyle(settings);
  RefreshStyle(false);
  if (styleChanged || presetRestored) {
    // The buttons show what the new style or the preset gave.
    CopyFromStyle();
    // The buttons only refer to the copies and are not told that these were rewritten, so they
    // have to be repainted by hand. The panel follows for the two switches.
    for (YColorSelectButton* button : colorButtons) button->Invalidate();
    colorsPanel->Invalidate();
  }
  SetPresetsStyleName(GetSelectedStyleName(), *colorsPanel, *colorsPanel);
}
