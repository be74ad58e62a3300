/*
 * Edits one ARGB colour through swatches, a colour field, component trackers, a hexadecimal entry,
 * random buttons and presets. The trackers work on the components array, and their handlers build
 * a colour from it. User edits go through ApplyEdited: NotifyChange stores the colour, brings
 * components and views into line, and then Changed is posted. Definitions, saved states and
 * presets call NotifyChange directly, so they post nothing there.
 */
#include "gui/controls/colors/YColorEditor.h"

#include "foundation/graphics/YColor.h"
#include "foundation/math/SharedRandomState.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/controls/base/PresetHeader.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/colors/ColorControlSupport.h"
#include "gui/controls/colors/YColorButton.h"
#include "gui/controls/colors/YColorField.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/layouts/YOccupyBorderLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YColorBox.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "values/YIntValue.h"

namespace {

// A control's layout placement: at the left of its cell, centred up and down.
constexpr std::uint8_t kPlaceLeft = 0x01;
// Pixels between the component grid's rows and columns beyond the style's spacing.
constexpr std::int32_t kComponentGridSpace = 3;

// The hexadecimal entry: Enter applies its text.
class HexEdit final : public YEdit {
 public:
  HexEdit(YControl* parent, std::function<void()> onEnter)
      : YEdit(parent, YString::Literal("hex"), YString(), false), onEnter(std::move(onEnter)) {}

  std::int32_t OnEvent(YInputEvent* event) override {
    if (event->type == YInputEvent::kKeyDown && event->key == virtual_keys::kEnter) {
      // Enter ends here with 1 and does not reach YEdit; other events do.
      onEnter();
      return 1;
    }
    return YEdit::OnEvent(event);
  }

 private:
  std::function<void()> onEnter;
};

std::uint32_t FromHSV(std::uint8_t h, std::uint8_t s, std::uint8_t v, std::uint8_t alpha) {
  YColor color{0, 0, 0, alpha};
  HSVToRGB(color, h, s, v);
  return color.ToARGB();
}

// Clamps before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would turn 300 into
// 44.
std::uint8_t Byte(std::int32_t v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Gives "Redlabel" for "Red", so a label's name differs from its caption.
YString LabelName(const YString& caption) {
  YString name = caption;
  name.Append(Text("label"));
  return name;
}

}  // namespace

// The order of construction matters. The field must exist before the component grid, which asks it
// for its mode, and NotifyChange comes last because it uses the trackers, the hexadecimal entry
// and both colour boxes without testing for null.
YColorEditor::YColorEditor(YControl* parent, const YString& name, const YValueLink<std::uint32_t>& link)
    : YPanel(parent, name, true) {
  color = link;
  SetFlag(flags::kTabStop, false);
  // While this flag is off, LoadState stops after the base class and leaves the colour alone.
  SetFlag(flags::kSaveSubControlState, false);
  SetCaptionBarButtons(std::uint8_t(GetCaptionBarButtons() & ~YControlLook::kHelpCaptionButton));

  AttachRandomButton("Random", "Random",
                     "<name><img icon=randomize> Random</name> button generates a random color, it does not "
                     "change the alpha channel.",
                     &YColorEditor::OnRandom);
  AttachRandomButton("RandomizeWithAlpha", "Random with alpha",
                     "<name><img icon=randomize> Random</name> button generates a random color, it modifies alpha "
                     "channel as well as all color components.",
                     &YColorEditor::OnRandomWithAlpha);

  YPresetsBarRequest request;
  request.kind = Text("ycolor");
  // RestorePreset posts no change itself; for a loaded preset the listeners hear of it through
  // this callback.
  request.loaded = [this] { Post(Events().Changed); };
  presets = GetPresetsBarService().Attach(*this, *this, std::move(request));

  BuildSwatches();
  new YOccupyBorderLayout(this, 0, 10, 0, 0);
  field = new YColorField(this, Text("field"));
  (new YSideLayout(this, YSideLayout::kLeft))->AddControl(*field);
  field->Events().Changed.AddHandler(this, &YColorEditor::OnFieldChanged);
  BuildComponentGrid();
  new YOccupyBorderLayout(this, 10, 10, 10, 10);

  auto* boxes = new YLineLayout(this, YLineLayout::kHorizontal);
  boxes->SetLayoutSpace(-32767);
  colorBox = new YColorBox(this, Text("ColorBox"));
  previousBox = new YColorBox(this, Text("ColorBoxPrevious"));
  for (YColorBox* box : {colorBox, previousBox}) {
    box->SetColor(color.Get());
    box->SetLayoutRatio(0, 0);
    // A box has no size of its own without a caption.
    box->SetMinimalClientSize({48, 32});
    boxes->AddControl(*box);
  }
  // This box keeps the colour last set by construction, a definition or a loaded state, since
  // edits and presets do not update it. A click brings that colour back.
  previousBox->SetBoxFlags(YColorBox::kShowsPreviousColor);
  previousBox->SetClickable(true);
  previousBox->Events().Click.AddHandler(this, &YColorEditor::OnPreviousClicked);
  // Every view starts from the colour.
  NotifyChange(color, true, true);
}

YColorEditor::~YColorEditor() {
  // The bar and its buttons go before the controls they hang on.
  presets.reset();
}

YColorButton* YColorEditor::AddSwatch(std::uint32_t swatchColor) {
  // The temporary link holds its own written value, so the button copies the colour. A link bound
  // to the parameter would point at storage that ends with this call.
  auto* swatch = new YColorButton(this, YString(), YValueLink<std::uint32_t>(swatchColor));
  swatch->SetControlType(style::kLookNoBackground);
  swatch->SetMinimalClientSize({0, 32});
  swatch->AddActionHandler(this, &YColorEditor::OnSwatchClicked);
  swatches.push_back(swatch);
  return swatch;
}

void YColorEditor::BuildSwatches() {
  auto* greys = new YSideLayout(this, YSideLayout::kTop);
  for (std::int32_t i = 0; i < kGreySwatchCount; ++i) {
    // Even steps from black: 4 gives 127 and 8 gives 255. An index of 9 would give 286 and wrap to
    // 30, so the count must not exceed nine.
    const auto level = std::uint8_t(i * 255 / 8);
    greys->AddControl(*AddSwatch(YColor::FromRGB(level, level, level).ToARGB()));
  }
  auto* palette = new YGridLayout(this, kPaletteColumns);
  // One pass per brightness: 255, 191, 127, 63. Each pass adds ten saturated swatches, a spacer
  // and ten at saturation 127, 21 cells in all, so a pass fills exactly one row only if
  // kPaletteColumns is that number.
  for (std::int32_t n = 4; n >= 1; --n) {
    const auto value = std::uint8_t(n * 255 / 4);
    for (std::int32_t half = 2; half >= 1; --half) {
      const auto saturation = std::uint8_t(half * 255 / 2);
      // The hues run 0, 25, 51 and so on to 229. They stop short of 255, where the colour circle
      // would come round to the first hue again.
      for (std::int32_t i = 0; i < 10; ++i)
        palette->AddControl(*AddSwatch(FromHSV(std::uint8_t(i * 255 / 10), saturation, value, 255)));
      // The empty control takes a cell of its own between the two halves; its zero ratio keeps it
      // from sharing spare width.
      if (half == 2) {
        auto* spacer = new YControl(this, YString());
        spacer->SetControlType(style::kLookEmpty);
        spacer->SetMinimalClientSize({20, 1});
        spacer->SetLayoutRatio(0, 0);
        palette->AddControl(*spacer);
      }
    }
  }
}

// Adds a tracker for one component, in the range 0 to 255, to the layout made last. The caller's
// grid must therefore still be the newest layout; creating another one in between would send the
// trackers there.
void YColorEditor::AddTracker(Component which, const char* caption) {
  // Made on the array element itself: the change handlers read components, not the tracker, and
  // NotifyChange writes components before it refreshes the trackers.
  auto* value = new YIntValue(components[std::size_t(which)]);
  value->Min = 0;
  value->Max = 255;
  auto* tracker = new YTracker(this, Text(caption), value, true);
  tracker->SetMinimalClientSize({64, 0});
  // The trackers share the width beside their captions: at their least width the value text
  // covers the thumb.
  tracker->SetLayoutRatio(1, tracker->GetLayoutRatioY());
  tracker->SetFlag(flags::kUseParentHelp, true);
  // Relies on the order of Component: red, green, blue and alpha come first, then hue, saturation
  // and value.
  tracker->Events().Changed.AddHandler(
      this, which <= kAlpha ? &YColorEditor::OnRGBAChanged : &YColorEditor::OnHSVChanged);
  trackers[std::size_t(which)] = tracker;
  GetLayouts().back()->AddControl(*tracker);
}

void YColorEditor::BuildComponentGrid() {
  auto* grid = new YGridLayout(this, 2);
  grid->SetLayoutSpace(kComponentGridSpace);
  static constexpr const char* kRGBA[] = {"Red", "Green", "Blue", "Alpha"};
  // The component number is also the index into the captions, so both must keep the same order.
  for (std::int32_t i = kRed; i <= kAlpha; ++i) {
    const YString caption = Text(kRGBA[i]);
    grid->AddControl(*new YLabel(this, LabelName(caption), YCaptionRef(caption, YCaption::kSingleLine)));
    AddTracker(Component(i), kRGBA[i]);
  }
  static constexpr const char* kHSV[] = {"Hue", "Saturation", "Value"};
  // The mode number picks the caption, the radio box and, added to kHue, the component. Hue,
  // saturation and value must stay consecutive and in the order of the field's modes.
  for (std::int32_t mode = 0; mode < 3; ++mode) {
    const YString caption = Text(kHSV[mode]);
    // The box of the field's present mode starts checked, so group and field agree before any
    // click.
    auto* box = new YCheckBox(this, LabelName(caption), YCaptionRef(caption, YCaption::kSingleLine),
                              YBoolRef::Value(mode == field->GetMode() ? 1 : 0));
    box->SetOptions(YCheckBox::kRadioButton);
    modeGroup.Add(box);
    box->SetLayoutRatio(0, box->GetLayoutRatioY());
    // At the cell's left, in line with the captions above.
    box->SetLayoutPlacement(kPlaceLeft);
    box->Events().Changed.AddHandler(this, &YColorEditor::OnModeChanged);
    modeBoxes[std::size_t(mode)] = box;
    grid->AddControl(*box);
    AddTracker(Component(kHue + mode), kHSV[mode]);
  }
  grid->AddControl(*new YLabel(this, Text("Hexlabel"), YCaptionRef(Text("Hex"), YCaption::kSingleLine)));
  // The callback reads the member only when Enter is pressed, by which time it has been assigned.
  hexEdit = new HexEdit(this, [this] { ApplyEdited(HexToColor(hexEdit->GetText()).ToARGB(), true); });
  hexEdit->SetMinimalClientSize({64, 16});
  hexEdit->SetLayoutPlacement(kPlaceLeft);
  grid->AddControl(*hexEdit);
}

std::uint32_t YColorEditor::GetComponentColor() const {
  return YColor::FromRGB(Byte(components[kRed]), Byte(components[kGreen]), Byte(components[kBlue]),
                         Byte(components[kAlpha]))
      .ToARGB();
}

void YColorEditor::RenderField() {
  field->RenderStrip();
  field->RenderSquare();
  field->Invalidate();
}

// Takes over a colour and brings components and views into line with it, without posting a change.
// The caller passes updateField as false when the field itself is the source, and updatePrevious
// as true when the colour is a new starting point.
void YColorEditor::NotifyChange(const YValueLink<std::uint32_t>& link, bool updateField, bool updatePrevious) {
  // The constructor passes this very link; assigning it to itself changes nothing, so a binding to
  // another object's storage survives.
  color = link;
  const YColor current = YColor::FromARGB(color.Get());
  components[kRed] = current.r;
  components[kGreen] = current.g;
  components[kBlue] = current.b;
  components[kAlpha] = current.a;
  // Black says nothing of hue and saturation, a grey nothing of hue: those keep their positions.
  std::uint8_t h = 0;
  std::uint8_t s = 0;
  std::uint8_t v = 0;
  RGBToHSV(current, h, s, v);
  components[kValue] = v;
  // With hue 100 and saturation 200 set, a mid grey sets saturation to 0 and leaves hue at 100;
  // black leaves both. Raising the value from black again thus returns to the same tint.
  if (v != 0) {
    components[kSaturation] = s;
    if (s != 0) components[kHue] = h;
  }
  // Must follow the writes to components, since that is where the trackers get their values.
  for (YTracker* tracker : trackers) tracker->Actualise();

  if (updateField) {
    field->SetComponents(Byte(components[kHue]), Byte(components[kSaturation]), Byte(components[kValue]));
    field->SetValue(v);
    // The same conditions as for the components, so the field's hue and saturation do not jump on
    // black or grey either.
    if (v != 0) {
      field->SetSaturation(s);
      if (s != 0) field->SetHue(h);
    }
    RenderField();
  }
  hexEdit->SetText(ColorToHex(current));
  colorBox->SetColor(color.Get());
  colorBox->Invalidate();
  if (updatePrevious) {
    previousBox->SetColor(color.Get());
    previousBox->Invalidate();
  }
  Invalidate();
}

// The common end of user edits. The views are updated before Changed is posted, and the previous
// colour stays as it was so that the user can go back to it.
void YColorEditor::ApplyEdited(std::uint32_t newColor, bool updateField) {
  NotifyChange(YValueLink<std::uint32_t>(newColor), updateField, false);
  Post(Events().Changed);
}

void YColorEditor::Randomize(bool withAlpha) {
  // Drawn in this order: alpha, blue, green, red.
  std::uint8_t draws[4];
  // All four bytes are drawn even when the alpha draw is not used, so both buttons advance the
  // shared random state by the same number of steps.
  for (std::uint8_t& draw : draws) draw = std::uint8_t(NextSharedRandom());
  const std::uint8_t alpha = withAlpha ? draws[0] : Byte(components[kAlpha]);
  ApplyEdited(YColor::FromRGB(draws[3], draws[2], draws[1], alpha).ToARGB(), true);
}

void YColorEditor::AttachRandomButton(const char* id, const char* caption, const char* help,
                                      std::int32_t (YColorEditor::*action)(YControlEventArgs&)) {
  std::unique_ptr<YButtonInfo> info = MakeButtonInfo(Text(id), YCaptionRef(caption, YCaption::kSingleLineCentred), false);
  info->helpText = Text(help);
  // The handler has to be added before the move below, which leaves the pointer empty.
  info->Used.AddHandler(this, action);
  AttachObject(std::move(info));
}

std::int32_t YColorEditor::OnRandom(YControlEventArgs&) {
  Randomize(false);
  return 0;
}

std::int32_t YColorEditor::OnRandomWithAlpha(YControlEventArgs&) {
  Randomize(true);
  return 0;
}

std::int32_t YColorEditor::OnSwatchClicked(YControlEventArgs& args) {
  // A sender that is not a colour button is ignored, and so is a null one.
  if (auto* swatch = dynamic_cast<YColorButton*>(args.control)) ApplyEdited(swatch->GetColor(), true);
  return 0;
}

std::int32_t YColorEditor::OnFieldChanged(YControlEventArgs&) {
  // Written first because NotifyChange cannot recover hue or saturation from black, nor hue from
  // grey. If the field moves to value 0, the trackers still take its hue and saturation from here.
  components[kHue] = field->GetHue();
  components[kSaturation] = field->GetSaturation();
  components[kValue] = field->GetValue();
  // The field already shows this choice, so it is not updated; deriving its position again from
  // rounded RGB bytes could shift it.
  ApplyEdited(FromHSV(field->GetHue(), field->GetSaturation(), field->GetValue(), Byte(components[kAlpha])), false);
  return 0;
}

std::int32_t YColorEditor::OnRGBAChanged(YControlEventArgs&) {
  ApplyEdited(GetComponentColor(), true);
  return 0;
}

std::int32_t YColorEditor::OnHSVChanged(YControlEventArgs&) {
  // RGB carries no alpha from the HSV side, so the present alpha component is passed along
  // unchanged.
  ApplyEdited(FromHSV(Byte(components[kHue]), Byte(components[kSaturation]), Byte(components[kValue]),
                      Byte(components[kAlpha])),
              true);
  return 0;
}

std::int32_t YColorEditor::OnModeChanged(YControlEventArgs&) {
  // The group decides, not the sender, so the result is the same whichever box raised the event.
  // If no box is current, the field keeps its mode.
  for (std::int32_t mode = 0; mode < 3; ++mode)
    if (modeGroup.GetCurrent() == modeBoxes[std::size_t(mode)]) field->SetMode(mode);
  RenderField();
  return 0;
}

std::int32_t YColorEditor::OnPreviousClicked(YControlEventArgs&) {
  // The previous box is not updated by this, so further clicks give the same colour.
  ApplyEdited(previousBox->GetColor(), true);
  return 0;
}

void YColorEditor::GetContentSize(std::int32_t& width, std::int32_t& height) {
  width = color_controls::ScaleX(*this, 32);
  height = color_controls::ScaleY(*this, 32);
}

void YColorEditor::ReadDefinition(YXMLItem& node) {
  YPanel::ReadDefinition(node);
  // A colour from the description is a starting point: the previous box takes it too, and no
  // change is posted.
  if (node.HasAttribute("color"))
    NotifyChange(YValueLink<std::uint32_t>(HexToColor(node.GetAttribute().AsString()).ToARGB()), true, true);
}

bool YColorEditor::SaveState(YXMLItem& node) {
  YPanel::SaveState(node);
  YVariant text;
  // Built from the components, clamped to bytes, rather than from the colour link.
  text.SetString(ColorToHex(YColor::FromARGB(GetComponentColor())));
  node.SetAttribute("color", text);
  return true;
}

void YColorEditor::LoadState(YXMLItem& node) {
  YPanel::LoadState(node);
  if (!HasFlag(flags::kSaveSubControlState)) return;
  // Without the attribute the present colour is applied again, which also makes it the previous
  // colour.
  const YString text = node.GetAttributeString("color", ColorToHex(YColor::FromARGB(color.Get())));
  NotifyChange(YValueLink<std::uint32_t>(HexToColor(text).ToARGB()), true, true);
  // The mode is taken from the radio group once more after the state is loaded. NotifyChange has
  // already drawn the field in its former mode, hence the second rendering.
  for (std::int32_t mode = 0; mode < 3; ++mode)
    if (modeGroup.GetCurrent() == modeBoxes[std::size_t(mode)]) field->SetMode(mode);
  RenderField();
}

std::int32_t YColorEditor::StorePreset(YXMLItem& node) {
  // A node that does not pass is left without a value, and 0 reports that nothing was stored.
  if (!PassesPresetHeader(*this, node)) return 0;
  YVariant text;
  text.SetString(ColorToHex(YColor::FromARGB(color.Get())));
  node.SetAttribute("value", text);
  return 1;
}

bool YColorEditor::RestorePreset(YXMLItem& node) {
  if (!node.HasAttribute("value")) return false;
  // The previous box keeps its colour, so a click on it undoes the preset.
  NotifyChange(YValueLink<std::uint32_t>(HexToColor(node.GetAttribute().AsString()).ToARGB()), true, false);
  return true;
}

void YColorEditor::ReadPresetName(YXMLItem& node, YCaptionRef& caption) {
  const YColor preset = HexToColor(node.GetAttributeString("value", YString()));
  // The preset's picture is a plain bitmap of 48 by 24 style units, scaled to the control's style
  // and filled with the stored colour, alpha included.
  auto icon = std::make_shared<YBitmap>(YSize{color_controls::ScaleX(*this, 48), color_controls::ScaleY(*this, 24)});
  icon->Fill(preset.ToARGB());
  caption.Edit().SetIcon(std::move(icon));
}
