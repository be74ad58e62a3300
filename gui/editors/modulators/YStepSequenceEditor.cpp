/*
 * Edits a step sequence in a window of its own: graph, count editor, random buttons and presets
 * write straight into the caller's count and values, and step types into the generator. The
 * constructor clamps the count, keeps a snapshot for RevertSteps, binds the display and builds the
 * controls before RefreshAxes first runs. ApplySteps passes changes to the generator and the
 * change handler, while RefreshAxes rebuilds the labels that depend on count, base and
 * quantization. Without a generator there are no type, quantization, base or random controls. The
 * caller's storage and the generator must outlive the window.
 */
#include "gui/editors/modulators/YStepSequenceEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "foundation/text/IconTextCaption.h"
#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/base/CaptionTypes.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/controls/base/YDesktop.h"
#include "gui/controls/base/PresetHeader.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/layouts/YGridLayout.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/graph/EnvelopeWindowParts.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "modulation/generator/ShapeCatalogue.h"
#include "modulation/generator/StoreIndexedLists.h"
#include "modulation/generator/YSignalGenerator.h"
#include "plugin/base/YPresetServices.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"
#include "values/YIntValue.h"

namespace {

constexpr std::int32_t kIconSize = 32;

// Each value inside lowest … highest; one that is not a number stands on the base line.
void HoldInRange(double (&values)[32], double lowest, double highest, double baseLine) {
  for (double& value : values) value = std::isfinite(value) ? std::clamp(value, lowest, highest) : baseLine;
}
// The highest 32-bit draw. RandomValues sends it to the lowest value, which keeps the scaled draw
// below 1 before rounding.
constexpr std::uint32_t kMaxDraw = 4294967295u;

YString Number(std::int32_t value) { return FormatInteger(value, 10, 0, u' '); }

YString Numbered(const char* prefix, std::int32_t index) {
  YString name = Text(prefix);
  name.Append(Number(index));
  return name;
}

// "Quantization", bound to the stored count of levels: 1 to the most levels, its lowest (no
// levels) reading "Off"; a stored count outside the range is brought into it.
YOffIntValue* MakeQuantizationValue(std::int32_t& levels) {
  auto* value = new YOffIntValue(levels);
  value->Min = 1;
  value->Max = YStepSequenceEditor::kMaxQuantization;
  value->Inc = 1;
  value->MaxInc = 10;
  value->Default = levels;
  value->OffText = Text("Off");
  if (levels < value->Min || levels > value->Max) value->Assign(std::clamp(levels, value->Min, value->Max));
  return value;
}

// The brightest colour of the hue for dark colours, black for bright ones; white for black.
std::uint32_t ContrastColour(std::uint32_t colour) {
  const std::uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  const std::uint32_t m = std::max({r, g, b});
  const std::uint32_t k = m < 128 ? 255 : 0;
  // Scales the largest channel to 255 and the others with it: 0x400020 becomes 0xFF007F. Black has
  // no largest channel to divide by, so it is handled apart.
  const std::uint32_t rgb = m == 0 ? (k << 16 | k << 8 | k) : ((r * k / m) << 16 | (g * k / m) << 8 | (b * k / m));
  return (colour & 0xFF000000u) | rgb;
}

}  // namespace

YStepSequenceEditor::YStepSequenceEditor(YControl* opener, const YString& name, const YString& title,
                                         std::int32_t& stepCount, double (&stepValues)[32],
                                         YSignalGenerator* owner)
    // A window of its own under the desktop: inside the opener's tree its parent would cut it.
    : YControl(opener != nullptr ? YDesktop::Of(opener->GetModule()) : nullptr, name),
      count(stepCount),
      values(stepValues),
      generator(owner) {
  CreateTopLevelWindow(opener != nullptr ? opener->GetWindow() : nullptr, title, false, {}, {}, false);
  SetCaptionType(kNormalCaption);
  SetFlag(flags::kSaveSubControlState, false);
  // Only this many steps exist.
  count = std::clamp(count, kMinSteps, kMaxSteps);
  // Taken after the clamp, so reverting never brings back a count outside the offered range. The
  // values are saved as they came.
  savedCount = count;
  std::copy(std::begin(values), std::end(values), std::begin(savedValues));
  if (generator != nullptr) std::copy(std::begin(generator->Custom.StepTypes), std::end(generator->Custom.StepTypes),
                                      std::begin(savedTypes));

  display.Generator = generator;
  display.Count = &count;
  display.Values = values;
  display.MinValue = lowest;
  display.MaxValue = highest;
  display.DefaultValue = baseLine;
  display.Changed.AddHandler(this, &YStepSequenceEditor::OnStepChanged);

  graph = new YGraphEditor(this, Text("graph"));
  graph->AddGraph(display, true);
  graph->SetMinimalClientSize({300, 200});
  graph->SetLayoutRatio(1, 1);
  graph->SetOption(YGraphEditor::kZoomX, false);
  graph->SetOption(YGraphEditor::kZoomY, false);
  graph->X.Subdivisions = 0;
  graph->SetHelpText(Text("<name>Step graph</name> shows the steps: drag across them to draw their values, hold "
                          "<control>Ctrl</control> to fine-tune one, right-click one with <control>Ctrl</control> "
                          "to reset it."));
  SetClientControl(graph);

  // Without a generator the value is bound to a member of the window; BuildRows then deletes it,
  // as no editor takes it over.
  std::int32_t& quantized = generator != nullptr ? generator->Custom.StepQuantization : ownQuantization;
  quantization = MakeQuantizationValue(quantized);

  cancelButton = AddOkButton(0, nullptr);
  if (cancelButton != nullptr) cancelButton->AddActionHandler(this, &YStepSequenceEditor::RevertSteps);

  YPresetsBarRequest request;
  request.kind = Text("YStepSequence");
  request.randomSettings = true;
  presets = GetPresetsBarService().Attach(*this, *this, std::move(request));

  if (generator != nullptr) BuildTypes();
  BuildRows();
  RefreshAxes();
  if (generator != nullptr)
    SetHelpText(Text("<name>Signal generator step sequencer editor</name> controls the step sequencer shape. The "
                     "steps can vary in number, value and shape. Rectangular shapes sound rough; the "
                     "<reference>Smoothness</reference> parameter smooths them at a small extra processing cost, "
                     "which only matters when the generator's parameters are modulated."));
}

YStepSequenceEditor::~YStepSequenceEditor() {
  presets.reset();
  // The graph lets go of the display and the axes as it goes, and the editors of their values.
  DeleteChildren(0);
}

// Builds one button for each step shape. All share OnTypeButton, which tells them apart by the
// pointers kept in typeButtons; type 0 sits above the grid of the others.
void YStepSequenceEditor::BuildTypes() {
  auto* side = new YSideLayout(this, YSideLayout::kLeft);
  auto* types = new YPanel(this, Text("Types"), false);
  side->AddControl(*types);
  auto* top = new YSideLayout(types, YSideLayout::kTop);
  auto* grid = new YGridLayout(types, 4);
  for (std::int32_t j = 0; j < kTypeCount; ++j) {
    YCaptionRef caption = MakeIconTextCaption(YString(), TypeIcon(j), YCaption::kIconAbove);
    auto* button = new YButton(types, Numbered("Type", j), caption, this, &YStepSequenceEditor::OnTypeButton);
    button->SetHelpText(StartFormat("<name>{0}</name> step shape: every step drawn from now on takes it; click "
                                    "it again to keep the steps' own shapes.")
                            .ArgString(YString::FromLatin1(ShapeCatalogue::Get().StepNames[j]))
                            .GetResult());
    button->SetLayoutBorder({1, 1});
    typeButtons[j] = button;
    if (j == 0) {
      top->AddControl(*button);
    } else {
      grid->AddControl(*button);
    }
  }
  UpdateTypeButtons();
}

void YStepSequenceEditor::BuildRows() {
  auto* side = new YSideLayout(this, YSideLayout::kTop);
  auto* rows = new YPanel(this, Text("Rows"), false);
  rows->SetLayoutRatio(1, 0);
  side->AddControl(*rows);
  auto* column = new YSideLayout(rows, YSideLayout::kTop);
  auto* editors = new YPanel(rows, YString(), false);
  editors->SetLayoutRatio(1, 0);
  column->AddControl(*editors);
  new YGridLayout(editors, generator != nullptr ? 4 : 2);

  // Bound to count itself, so the number is already changed when OnCountChanged runs.
  auto* countValue = new YIntValue(count);
  countValue->Min = kMinSteps;
  countValue->Max = kMaxSteps;
  countValue->Inc = 1;
  countValue->MaxInc = 10;
  countValue->Default = count;
  countEditor = new YValueButton(editors, Text("Count"), countValue, true);
  countEditor->SetHelpText(Text("<name>Number of steps</name> sets how many steps the sequence has, 2 to 32."));
  countEditor->Events().Changed.AddHandler(this, &YStepSequenceEditor::OnCountChanged);
  YControl::AddLabelledControl(*editors, Text("Number of steps"), *countEditor);
  // Everything below needs the generator. The quantization value is freed here because no editor
  // will own it, and the null pointer makes RefreshAxes and StorePreset fall back to 1, no
  // snapping.
  if (generator == nullptr) {
    delete quantization;
    quantization = nullptr;
    return;
  }
  quantizationEditor = new YValueButton(editors, Text("Quantization"), quantization, true);
  quantizationEditor->SetHelpText(Text("<name>Quantization</name> snaps the drawn values to this many levels from "
                                       "the lowest to the highest; <value>Off</value> snaps to none."));
  // A new level count only relabels the axis and affects later strokes and draws; steps already
  // set keep their values, so ApplySteps is not needed.
  quantizationEditor->Events().Changed.AddHandler(this, &YStepSequenceEditor::RefreshAxes);
  YControl::AddLabelledControl(*editors, Text("Quantization"), *quantizationEditor);

  auto* buttons = new YPanel(rows, YString(), false);
  buttons->SetLayoutRatio(1, 0);
  column->AddControl(*buttons);
  auto* line = new YSideLayout(buttons, YSideLayout::kLeft);
  baseSwitch = new YCheckBox(buttons, Text("StepBaseLowest"), YCaptionRef(Text("Base on 0%"), YCaption::kSingleLineCentred),
                             YBoolRef::Value(generator->Custom.StepBaseLowest ? 1 : 0));
  baseSwitch->SetHelpText(Text("<name>Base on 0%</name> lets the steps rise from 0% rather than swing around it."));
  baseSwitch->Events().Changed.AddHandler(this, &YStepSequenceEditor::OnBaseChanged);
  line->AddControl(*baseSwitch);
  struct Random {
    const char* name;
    const char* caption;
    const char* help;
    void (YStepSequenceEditor::*draw)();
  };
  const Random randoms[2] = {
      {"RandomValues", "Random values",
       "<name><img icon=randomize> Random values</name> draws a random sequence of values; each step keeps its "
       "shape.",
       &YStepSequenceEditor::RandomValues},
      {"RandomShapes", "Random shapes",
       "<name><img icon=randomize> Random shapes</name> draws a random sequence of shapes; each step keeps its "
       "value.",
       &YStepSequenceEditor::RandomShapes},
  };
  const auto randomize = static_cast<std::uint32_t>(Vocabularies::Icon.Lookup(Text("randomize")));
  for (const Random& random : randoms) {
    YCaptionRef caption(Text(random.caption), YCaption::kSingleLineCentred);
    caption.Edit().SetStdIcon(randomize);
    auto* button = new YButton(buttons, Text(random.name), caption, this, random.draw);
    button->SetHelpText(Text(random.help));
    button->SetLayoutBorder({2, 2});
    line->AddControl(*button);
  }
}

// Draws the icon of a step shape on first use and returns the cached bitmap afterwards. The
// reference points into typeIcons, so it lives as long as the window. The type must be within 0 to
// kTypeCount - 1.
const std::shared_ptr<YBitmap>& YStepSequenceEditor::TypeIcon(std::int32_t type) {
  std::shared_ptr<YBitmap>& icon = typeIcons[type];
  if (icon != nullptr) return icon;
  YStyle* style = GetStyle();
  const std::uint32_t colour =
      style != nullptr ? style->GetColor(style::kColorShape, this, GetDrawState()) : 0xFFFFFFFFu;
  icon = std::make_shared<YBitmap>(YSize{kIconSize, kIconSize});
  YDrawerToYBitmap drawer(style, this, icon.get());
  // Same colour with alpha 0: the background starts transparent.
  drawer.FillRectangle({0, 0, kIconSize - 1, kIconSize - 1}, colour & 0x00FFFFFFu, kPaintCopy);
  const std::uint32_t contrast = ContrastColour(colour);
  const float* t = ShapeCatalogue::Get().Steps[type];
  std::vector<YPointF> points;
  points.reserve(kIconSize + 2);
  points.push_back({0.0, 31.0});
  for (std::int32_t i = 0; i < kIconSize; ++i) {
    // Every 32nd entry of the shape's table is read, 0 to 992 for the 32 columns.
    const float v = t[32 * i];
    // Row 0 is the top, so values are turned over: 0.5 gives 31 - 15 = 16 and fills rows 16 to 31.
    // The clamp keeps a sample outside 0 to 1 within the bitmap.
    const auto y = static_cast<std::int32_t>(31 - std::trunc(31.0f * v));
    drawer.FillRectangle({i, std::clamp(y, 0, 31), i, 31}, contrast, kPaintOverlay);
    points.push_back({static_cast<double>(i), 31.0 - 31.0 * v});
  }
  points.push_back({31.0, 31.0});
  drawer.PolyLineF(points, YPen{colour, 1, kPaintOverlay}, YPoint{});
  return icon;
}

void YStepSequenceEditor::UpdateTypeButtons() {
  for (std::int32_t j = 0; j < kTypeCount; ++j)
    if (typeButtons[j] != nullptr) typeButtons[j]->SetSwitched(display.SelectedType == j);
}

// Sets the limits of a window without a generator; with one, or if the limits are not finite or
// not in rising order, the call changes nothing. A base outside the limits is clamped, and one
// that is not finite becomes the minimum. The display's DefaultValue follows in RefreshAxes.
void YStepSequenceEditor::SetValueRange(double minimum, double maximum, double base) {
  if (generator != nullptr || !std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum < maximum)) return;
  lowest = minimum;
  highest = maximum;
  baseLine = std::isfinite(base) ? std::clamp(base, minimum, maximum) : minimum;
  display.MinValue = lowest;
  display.MaxValue = highest;
  // What the window shows and gives back lies in the range; Cancel still puts back the caller's own.
  HoldInRange(values, lowest, highest, baseLine);
  RefreshAxes();
}

// Clamps on every read, as count lies in the caller's storage and can change outside this window.
std::int32_t YStepSequenceEditor::Count() const { return std::clamp(count, kMinSteps, kMaxSteps); }

void YStepSequenceEditor::RefreshAxes() {
  const std::int32_t n = Count();
  // The axis is detached while its labels are rebuilt, so the graph does not refer to a
  // half-filled one.
  graph->X.Axis = nullptr;
  {
    YLocker locker(&stepAxis.GetLock());
    stepAxis.ClearLabels();
    // Labels stand at the left edge of their steps: four steps put 1 to 4 at 0, 0.25, 0.5 and
    // 0.75.
    for (std::int32_t c = 1; c <= n; ++c) stepAxis.AddLabel(static_cast<double>(c - 1) / n, Number(c));
    stepAxis.AddLabel(1.0, YString());
  }
  graph->X.Axis = &stepAxis;
  graph->Y.Axis = nullptr;
  const bool fromZero = generator != nullptr && generator->Custom.StepBaseLowest;
  display.DefaultValue = baseLine;
  // A generator's steps keep -1..1; with "Base on 0%" it reads them from 0 up, and so does the graph.
  graph->Y.Range = {fromZero ? 0.0 : lowest, highest};
  const std::int32_t q = quantization != nullptr ? std::clamp(quantization->Get(), 1, kMaxQuantization) : 1;
  display.Quantization = q;
  if (q <= 1) {
    envelope_window_parts::SetPercentAxis(percentAxis, graph->Y.Range.minimum, highest);
    graph->Y.Axis = &percentAxis;
  } else {
    {
      YLocker locker(&levelAxis.GetLock());
      levelAxis.ClearLabels();
      // At least two levels reach this loop, so q - 1 is not zero. Five levels put 0 to 4 at steps
      // of 0.25.
      for (std::int32_t i = 0; i < q; ++i) levelAxis.AddLabel(static_cast<double>(i) / (q - 1), Number(i));
    }
    graph->Y.Axis = &levelAxis;
  }
  graph->Invalidate();
}

// Passes finished changes on. The generator is updated before ExecuteOnChange, so that whoever
// listens there meets the new sequence rather than the old one.
void YStepSequenceEditor::ApplySteps() {
  if (generator != nullptr) {
    generator->ApplyEditedSettings();
    generator->UpdateTable();
  }
  ExecuteOnChange(*this);
  graph->Invalidate();
}

// Puts back the count, values and types saved at opening. All 32 entries are copied, including
// those beyond the count, and since this bypasses the count editor, that has to be refreshed by
// Actualise.
void YStepSequenceEditor::RevertSteps() {
  count = savedCount;
  std::copy(std::begin(savedValues), std::end(savedValues), std::begin(values));
  if (generator != nullptr)
    std::copy(std::begin(savedTypes), std::end(savedTypes), std::begin(generator->Custom.StepTypes));
  countEditor->Actualise();
  RefreshAxes();
  ApplySteps();
}

void YStepSequenceEditor::RandomValues() {
  if (generator == nullptr) return;
  const std::int32_t q = display.Quantization;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const std::uint32_t r = NextSharedRandom();
    if (q >= 2) {
      // With 5 levels a draw of 0.6 gives 2.4, so k is 2 and the value 0. Beyond two levels the
      // outer ones come up half as often, since only half a rounding interval falls to each.
      const double u = r == kMaxDraw ? 0.0 : r / static_cast<double>(kMaxDraw);
      const double k = std::nearbyint(u * (q - 1));
      values[i] = static_cast<float>(2.0 * k / (q - 1) - 1.0);
    } else {
      values[i] = r == kMaxDraw ? -1.0 : static_cast<float>(r * 2.0 / kMaxDraw - 1.0);
    }
  }
  ApplySteps();
}

void YStepSequenceEditor::RandomShapes() {
  if (generator == nullptr) return;
  // The remainder picks a type from 0 to kTypeCount - 1; types beyond the count stay as they are.
  for (std::int32_t i = 0; i < Count(); ++i)
    generator->Custom.StepTypes[i] = static_cast<std::int32_t>(NextSharedRandom() % kTypeCount);
  ApplySteps();
}

// Steps above a lowered count keep their values and types, so raising the count again brings them
// back.
std::int32_t YStepSequenceEditor::OnCountChanged(YControlEventArgs&) {
  RefreshAxes();
  ApplySteps();
  return 0;
}

std::int32_t YStepSequenceEditor::OnBaseChanged(YControlEventArgs& args) {
  // The flag is set first, since RefreshAxes reads it to choose the graph's lower end.
  if (generator != nullptr) generator->Custom.StepBaseLowest = baseSwitch->GetCheck() != 0;
  return OnCountChanged(args);
}

std::int32_t YStepSequenceEditor::OnTypeButton(YControlEventArgs& args) {
  // Selecting type 3 and clicking it again goes from 3 to -1, after which SetBar leaves the steps'
  // types alone.
  for (std::int32_t j = 0; j < kTypeCount; ++j)
    if (args.control == typeButtons[j]) display.SelectedType = display.SelectedType == j ? -1 : j;
  UpdateTypeButtons();
  Invalidate();
  return 0;
}

// Handles one bar change reported by the display: the generator is updated first, and then element
// events go out, but only if the edited values are the generator's own array. The comparison is of
// addresses, not contents.
void YStepSequenceEditor::OnStepChanged(YBarChange& change) {
  ApplySteps();
  // The generator's own steps: the step's parameters, where there are any, tell the host.
  if (generator == nullptr || &values[0] != generator->Edited.StepValues) return;
  YSignalGeneratorElementChange element;
  element.index = change.bar;
  element.array = YSignalGeneratorElementChange::StepValues;
  generator->ElementChangedEvent.ExecuteImmediately(element);
  // With no type selected SetBar stamped none, so only the value is reported.
  if (display.SelectedType < 0) return;
  element.array = YSignalGeneratorElementChange::StepTypes;
  generator->ElementChangedEvent.ExecuteImmediately(element);
}

// Writes the count, quantization and values, plus the types of the steps in use when there is a
// generator. A node that fails the header check gets nothing from here and yields 0.
std::int32_t YStepSequenceEditor::StorePreset(YXMLItem& node) {
  if (!PassesPresetHeader(*this, node)) return 0;
  const YStoreContext context{YStoreContext::kSaving, &node};
  std::int32_t n = Count();
  StoreInt32(context, Text("Count"), n, -1);
  std::int32_t q = quantization != nullptr ? quantization->Get() : 1;
  StoreInt32(context, Text("Quantization"), q, 1);
  StoreIndexedDoubles(context, values, Text("Item"), 0);
  if (generator != nullptr) StoreIndexedIntegers(context, generator->Custom.StepTypes, n, Text("Types"), 0, 0);
  return 1;
}

bool YStepSequenceEditor::RestorePreset(YXMLItem& node) {
  const YStoreContext context{0, &node};
  // A preset without a count leaves the present one in force, since n starts from it and it is
  // also passed as the fallback.
  std::int32_t n = count;
  StoreInt32(context, Text("Count"), n, count);
  // A stored preset is outside input: every number is brought into what the window offers.
  count = std::clamp(n, kMinSteps, kMaxSteps);
  std::int32_t q = 1;
  StoreInt32(context, Text("Quantization"), q, 1);
  if (quantization != nullptr) quantization->Assign(std::clamp(q, 1, kMaxQuantization));
  StoreIndexedDoubles(context, values, Text("Item"), 0);
  HoldInRange(values, lowest, highest, baseLine);
  if (generator != nullptr) {
    std::int32_t* types = generator->Custom.StepTypes;
    // Only count types are read, so the rest are cleared to 0 rather than left over from the
    // previous sequence.
    std::fill(types, types + kMaxSteps, 0);
    StoreIndexedIntegers(context, types, count, Text("Types"), 0, 0);
    for (std::int32_t i = 0; i < kMaxSteps; ++i)
      if (types[i] < 0 || types[i] >= kTypeCount) types[i] = 0;
  }
  // The preset was written past the editors, so once the generator has it the axis labels and the
  // editors must be brought up to date.
  ApplySteps();
  RefreshAxes();
  countEditor->Actualise();
  if (quantizationEditor != nullptr) quantizationEditor->Actualise();
  return true;
}

// Replaces only the caption's text with the name read from the node.
void YStepSequenceEditor::ReadPresetName(YXMLItem& node, YCaptionRef& caption) {
  caption.Edit().SetText(GetPresetServices().ReadPresetName(node));
}
