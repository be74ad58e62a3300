/*
 * Builds, lays out and saves a zoomable plot, and keeps its graphs, zoom bars and view bounds in
 * step. The view is held as fractions of the axis ranges: a moved zoom bar calls
 * SyncViewFromZoomers, which writes the bounds and lays out again, and UpdateLayout writes the
 * bounds back to the bars. UpdateLayout also derives the plot, frame and layer rectangles from the
 * client rectangle, then lets the graphs renew their mappings, so an option that affects margins
 * shows once it has run. A graph's layer is a child of the editor and is also held by the graph,
 * which the destructor has to undo.
 */
#include "gui/editors/graph/YGraphEditor.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "analyzer/axes/YGraphAxis.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/controls/layouts/YCornerLayout.h"
#include "gui/controls/standard/YZoomer.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/windows/GPUSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::uint8_t kAllZoomerButtons = 15;
constexpr double kSmallestZoomerPage = 1e-8;
constexpr std::int32_t kLookKind = style::kLookDisplay;
constexpr std::int32_t kLayerLookKind = style::kLookNoBackground;

YString DefaultValueText(const YGraphEditor&, double value) { return StartFormat("{0.2}").ArgDouble(value).GetResult(); }

// Each coordinate goes through its own axis's formatter, so a format set on X or Y changes this
// readout as well.
YString DefaultReadoutText(const YGraphEditor& editor, const double (&xy)[2]) {
  return StartFormat("{0}, {1}").ArgString(editor.X.Format(editor, xy[0])).ArgString(editor.Y.Format(editor, xy[1]))
      .GetResult();
}

YVariant TextValue(const YString& text) {
  YVariant value;
  value.SetString(text);
  return value;
}

YString AttributeText(YXMLItem& node, const YHashedName& key) { return node.GetAttributeString(key, YString()); }

}  // namespace

YGraphEditor::GraphLayer::GraphLayer(YGraphEditor& editor, YDisplayElement& graph)
    : YControl(&editor, YString::Literal("GraphLayer")), Graph(&graph), Editor(&editor) {
  SetControlType(kLayerLookKind);
  // The editor takes the input of the plot: the layer only paints.
  SetFlag(flags::kMouseTransparent, true);
  SetFlag(flags::kTabStop, false);
}

void YGraphEditor::GraphLayer::Paint(YDrawer& drawer) {
  if (Graph == nullptr || Editor == nullptr) return;
  // LayerRect is in editor pixels and the layer's own drawer starts at 0, so the offset is
  // negative: with a LayerRect starting at (39, 0), editor pixel (41, 5) lands on layer pixel (2,
  // 5). Right and bottom are inclusive, hence the + 1 in the size.
  const YRect& area = Editor->LayerRect;
  YOffsetDrawer shifted(&drawer, {-area.left, -area.top},
                        {area.right - area.left + 1, area.bottom - area.top + 1});
  Graph->Paint(*Editor, shifted);
}

YGraphEditor::YGraphEditor(YControl* parent, const YString& name)
    : YGraphEditorBase(parent, name),
      FormatReadout(DefaultReadoutText) {
  // Calling an empty std::function throws, so all three sides get the default formatter before
  // anything can ask for a text. RightY has no view of its own, which is why the loop runs over
  // the AxisLabels base.
  for (AxisLabels* side : std::initializer_list<AxisLabels*>{&X, &Y, &RightY}) side->SetFormat(nullptr);
  SetControlType(kLookKind);
  auto* corners = new YCornerLayout(this);
  // Layout, binding and view synchronisation use both zoom bars without a null check, so they have
  // to exist from construction on, even for an editor that hides them.
  X.Zoomer = new YZoomer(this, YString::Literal("ZoomerX"), true, 0.0, 1.0, kAllZoomerButtons, kSmallestZoomerPage);
  Y.Zoomer = new YZoomer(this, YString::Literal("ZoomerY"), false, 0.0, 1.0, kAllZoomerButtons, kSmallestZoomerPage);
  corners->AddToEdge(YCornerLayout::kBottom, *X.Zoomer);
  corners->AddToEdge(YCornerLayout::kRight, *Y.Zoomer);
  X.Zoomer->Events().Changed.AddHandler(this, &YGraphEditor::SyncViewFromZoomers);
  Y.Zoomer->Events().Changed.AddHandler(this, &YGraphEditor::SyncViewFromZoomers);
}

YGraphEditor::~YGraphEditor() {
  // The graphs outlive the editor: they only lose their links to it. Their layers are children
  // and go with the control base.
  for (YDisplayElement* graph : Graphs) {
    // A graph that has since been given to another owner keeps that owner and its attachment.
    if (graph->Owner != static_cast<YDisplayElementOwner*>(this)) continue;
    // The attachment is released rather than reset: the control base deletes the layer as a child,
    // and a pointer left in the graph would delete it a second time.
    graph->Owner = nullptr;
    (void)graph->Attachment.release();
  }
  Graphs.clear();
  YControl::Invalidate();
  OnBeforePaintEvent.Detach();
}

void YGraphEditor::AddGraph(YDisplayElement& graph, bool takeRange) {
  Graphs.push_back(&graph);
  graph.Owner = this;
  // The graph is already in the list, so a size of 1 means it is the first. Later graphs leave the
  // ranges alone even with takeRange.
  if (takeRange && Graphs.size() == 1)
    graph.GetDataRange(X.Range.minimum, X.Range.maximum, Y.Range.minimum, Y.Range.maximum);
  // An attachment the graph already has is kept. The GPU setting is read at this moment, so a
  // graph added while it is on gets no layer here.
  if (GetGPUSettings().enable == 0 && (graph.Flags & YDisplayElement::kCreatesControl) != 0 &&
      graph.Attachment == nullptr) {
    auto layer = std::make_unique<GraphLayer>(*this, graph);
    const YRect& area = LayerRect;
    // Before the first layout LayerRect is empty and the layer stays unplaced; UpdateLayout places
    // it once there is an area.
    if (!area.IsEmpty()) layer->Place({area.left, area.top}, {area.right - area.left + 1, area.bottom - area.top + 1});
    graph.Attachment = std::move(layer);
  }
  graph.UpdateMapping(*this);
  Invalidate();
}

// The owner interface's way in: the flags are ignored and the data range is not taken over.
void YGraphEditor::AddGraph(YDisplayElement& element, std::int32_t) { AddGraph(element, false); }

bool YGraphEditor::RemoveElement(YDisplayElement& element) {
  const auto found = std::find(Graphs.begin(), Graphs.end(), &element);
  if (found == Graphs.end()) return false;
  Graphs.erase(found);
  Invalidate();
  return true;
}

void YGraphEditor::AxisLabels::SetFormat(ValueFormatter format) {
  Format = format ? std::move(format) : DefaultValueText;
}

YGraphEditor::ValueRange YGraphEditor::AxisLabels::Shown(const AxisState& view, bool follow) const {
  if (!follow) return Range;
  // The bounds are fractions of the range: for a range of -60 to 0 and a view of 0.5 to 1, the
  // span is 60 and the result is -30 to 0.
  const double span = Range.maximum - Range.minimum;
  return {Range.minimum + span * view.ViewMin.Get(), Range.minimum + span * view.ViewMax.Get()};
}
void YGraphEditor::SetReadoutFormat(ReadoutFormatter format) {
  FormatReadout = format ? std::move(format) : DefaultReadoutText;
}

YString YGraphEditor::FormatSecondsAsMilliseconds(const YGraphEditor&, double seconds) {
  return SecondsToMillisecondsText(seconds);
}

// Only addresses are stored, so the range must stay alive until another one or null is bound. The
// editor's own bounds are not overwritten while a range is bound; after null they are back at
// their earlier values. The closing UpdatePlacement carries the newly linked bounds to the zoom
// bars.
void YGraphEditor::BindViewRange(YGraphViewRange* range) {
  X.ViewMin.Link(range != nullptr ? &range->MinX : nullptr);
  X.ViewMax.Link(range != nullptr ? &range->MaxX : nullptr);
  Y.ViewMin.Link(range != nullptr ? &range->MinY : nullptr);
  Y.ViewMax.Link(range != nullptr ? &range->MaxY : nullptr);
  X.Zoomer->SetLockLink(range != nullptr ? &range->LX : nullptr, false);
  Y.Zoomer->SetLockLink(range != nullptr ? &range->LY : nullptr, false);
  UpdatePlacement();
}

void YGraphEditor::HideAxesAndZoomers() {
  // The options must go off together with the bars, because UpdateLayout sets the bars' visibility
  // from the options and would show them again.
  SetOption(kZoomX, false);
  X.Zoomer->SetVisible(false);
  SetOption(kZoomY, false);
  Y.Zoomer->SetVisible(false);
  SetOption(kAxisLines, false);
  SetOption(kLabelsX, false);
  SetOption(kLabelsLeft, false);
  SetOption(kLabelsRight, false);
}

void YGraphEditor::SetHoverHint(const YString& text, std::uint32_t color) {
  HoverHintText = text;
  HoverHintColor = color;
  // Drops any fixed position an earlier hint had.
  HoverHintPos = {kAutomaticPosition, kAutomaticPosition};
}

// Adds the margins of the last layout to the largest graph. For example, a control 300 wide with
// client 0 to 289 and plot 41 to 284 has margins 41 + 5 + 10 = 56; with the least width of 60 from
// X.MinLabelSpacing the result is 116. An empty plot or client rectangle adds no margin.
void YGraphEditor::GetContentSize(std::int32_t& width, std::int32_t& height) {
  std::int32_t widest = X.MinLabelSpacing;
  std::int32_t tallest = 30;
  for (const YDisplayElement* graph : Graphs) {
    std::int32_t w = 0, h = 0;
    graph->GetContentSize(w, h);
    widest = std::max(widest, w);
    tallest = std::max(tallest, h);
  }
  const YRect& client = GetClientRect();
  const YSize whole = GetSize();
  // Margins: what lies between the client rectangle and the plot, and around the client.
  const std::int32_t horizontal =
      (PlotRect.IsEmpty() ? 0 : (PlotRect.left - client.left) + (client.right - PlotRect.right)) +
      (client.IsEmpty() ? 0 : whole.width - (client.right - client.left + 1));
  const std::int32_t vertical =
      (PlotRect.IsEmpty() ? 0 : (PlotRect.top - client.top) + (client.bottom - PlotRect.bottom)) +
      (client.IsEmpty() ? 0 : whole.height - (client.bottom - client.top + 1));
  width = horizontal + widest;
  height = vertical + tallest;
}

void YGraphEditor::UpdatePlacement() {
  // The base goes first, since UpdateLayout starts from the client rectangle.
  YControl::UpdatePlacement();
  UpdateLayout();
}

void YGraphEditor::Actualise() {
  Invalidate();
  UpdateLayout();
}

void YGraphEditor::UpdateLayout() {
  const YRect client = GetClientRect();
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  if (HasOption(kAxisLines) || HasOption(kLabelsX) || HasOption(kLabelsLeft) || HasOption(kLabelsRight)) {
    // Room for the widest label the last paint measured (drawn up to 4 pixels off the plot), a
    // few pixels clear of the edge, and never less than the usual 36.
    const auto margin = [&](std::int32_t side) { return std::max(ScaleLength(36), labelWidths[side] + 1); };
    // A measured label of 50 pixels gives max(36, 51) = 51 at normal scale, so left becomes 56.
    // Before the first paint the widths are 0 and the minimum applies.
    left = 5 + (HasOption(kLabelsLeft) ? margin(0) : 0);
    top = 5;
    right = 5 + (HasOption(kLabelsRight) ? margin(1) : 0);
    bottom = 5 + (HasOption(kLabelsX) ? ScaleLength(12) : 0);
  }
  // With the default options at normal scale, a client of 0 to 399 by 0 to 299 gives a plot of 41
  // to 394 by 5 to 282, a frame of 39 to 396 by 3 to 284 and a layer of 39 to 399 by 0 to 284.
  // With axis lines and all labels off, the plot fills the client and the frame lies two pixels
  // outside it.
  PlotRect = {client.left + left, client.top + top, client.right - right, client.bottom - bottom};
  FrameRect = {PlotRect.left - 2, PlotRect.top - 2, PlotRect.right + 2, PlotRect.bottom + 2};
  LayerRect = {PlotRect.left - 2, client.top, client.right, PlotRect.bottom + 2};
  Y.Zoomer->SetVisible(HasOption(kZoomY));
  X.Zoomer->SetVisible(HasOption(kZoomX));
  if (HasOption(kZoomX)) X.Zoomer->SetRange(0.0, 1.0, X.ViewMin.Get(), X.ViewSpan(), false);
  // The vertical bar counts from the top while the view counts from the bottom, so the position is
  // the distance of the upper bound from 1: a view of 0.2 to 0.5 becomes position 0.5 with page
  // 0.3.
  if (HasOption(kZoomY)) Y.Zoomer->SetRange(0.0, 1.0, 1.0 - Y.ViewMax.Get(), Y.ViewSpan(), false);
  UpdateGraphMappings();
  for (YDisplayElement* graph : Graphs) {
    // The cast also yields null for a graph without an attachment or with one of another type;
    // those are not placed.
    auto* layer = dynamic_cast<GraphLayer*>(graph->Attachment.get());
    if (layer == nullptr || LayerRect.IsEmpty()) continue;
    layer->Place({LayerRect.left, LayerRect.top},
                 {LayerRect.right - LayerRect.left + 1, LayerRect.bottom - LayerRect.top + 1});
  }
}

void YGraphEditor::InvalidateLayerArea() {
  if (LayerRect.IsEmpty()) {
    Invalidate();
    return;
  }
  InvalidateRect(LayerRect);
}

void YGraphEditor::UpdateGraphMappings() {
  for (YDisplayElement* graph : Graphs) graph->UpdateMapping(*this);
}

void YGraphEditor::SyncViewFromZoomers() {
  // Set writes through the link, so a bound YGraphViewRange changes too, and it marks the bound as
  // changed.
  X.ViewMin.Set(X.Zoomer->GetScrollPosition());
  X.ViewMax.Set(X.Zoomer->GetScrollPosition() + X.Zoomer->GetPage());
  // Undoes the flip made in UpdateLayout: position 0.5 and page 0.3 give 1 - 0.8 = 0.2 as the
  // minimum and 1 - 0.5 = 0.5 as the maximum.
  Y.ViewMin.Set(1.0 - (Y.Zoomer->GetScrollPosition() + Y.Zoomer->GetPage()));
  Y.ViewMax.Set(1.0 - Y.Zoomer->GetScrollPosition());
  Actualise();
  UpdateGraphMappings();
}

void YGraphEditor::GetHorizontalView(double& start, double& end) const {
  start = X.ViewMin.Get();
  end = X.ViewMax.Get();
}

void YGraphEditor::GetVerticalView(double& start, double& end) const {
  start = Y.ViewMin.Get();
  end = Y.ViewMax.Get();
}

std::int32_t YGraphEditor::ScaleY(std::int32_t value) const {
  YStyle* scaled = GetStyle();
  return scaled != nullptr ? scaled->ScaleY(value) : value;
}

bool YGraphEditor::SetCursorPosition(YPoint& position) {
  // This point serves as a marker for refusal: if the base hands it back, the cursor counts as not
  // moved.
  const YPoint refused{kAutomaticPosition, kAutomaticPosition};
  return !(YControl::SetCursorPosition(position, refused, false) == refused);
}

void YGraphEditor::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  node.SetAttribute("controlname", TextValue(YString::Literal("Graph editor")));
  node.SetAttribute("control", TextValue(YString::Literal("Graph editor will show and edit one or more graphs.")));
  const auto item = [&node](const char* text) {
    node.AddSubItem(YString::Literal("controlitem"))->GetValue() = TextValue(YString::Literal(text));
  };
  if (HasOption(kZoomX) || HasOption(kZoomY))
    item("<control>Zoomers</control> below and on the right control the zoom amount and position of the view.");
  if (HasOption(kZoomX) && HasOption(kZoomY)) {
    item("<control>Mouse wheel</control> zooms in or out. Hold <control>Shift</control> to move the view "
         "horizontally instead, without zooming. Hold <control>Ctrl</control> to move the view vertically instead, "
         "without zooming. Alternatively you can zoom in using <control>Alt + right button double click</control> "
         "and out using <control>Alt + left button double click</control>. You can also use keyboard "
         "<control>numbers 0 to 9</control> to quickly set the zoom level.");
    item("<control>Drag a rectangle using the left mouse button while holding Alt</control> zooms into the "
         "selected rectangle if possible.");
    item("<control>Drag using the left mouse button while holding Alt and Ctrl</control> to scroll the view. This "
         "is not possible when zoomed all the way out as there is nothing to scroll.");
  }
  YString gathered;
  for (YDisplayElement* graph : Graphs) {
    if (!graph->IsVisible()) continue;
    // Each graph writes into a node of its own, so its name and text cannot replace those of the
    // editor; they are then joined as markup into the single "info" attribute.
    YXMLItem scratch(YString::Literal("help"));
    graph->ExportHelp(scratch);
    const YString name = AttributeText(scratch, "controlname");
    // A graph without a name contributes nothing, not even its items.
    if (name.IsEmpty()) continue;
    gathered.Append(StartFormat("<header1>{0}</header1>").ArgString(name).GetResult());
    gathered.Append(AttributeText(scratch, "control"));
    for (YXMLItem* child = scratch.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      if (!(child->GetName() == YString::Literal("controlitem"))) continue;
      gathered.Append(StartFormat("<li>{0}</li>").ArgString(child->GetValue().AsString()).GetResult());
    }
  }
  if (gathered.IsEmpty()) return;
  // Appends to what "info" already holds instead of replacing it.
  YString info = AttributeText(node, "info");
  info.Append(gathered);
  node.SetAttribute("info", TextValue(info));
}

void YGraphEditor::Restore() {
  YGraphEditorBase::Restore();
  for (YDisplayElement* graph : Graphs) graph->Restore(*this);
}

void YGraphEditor::ExportSubWindowHelp(YHelpExport& help) {
  if (HelpExportMode() != 2) {
    // The level is raised just around the graphs, so it must be lowered again before the base
    // exports at the editor's own level.
    ++help.Level;
    for (YDisplayElement* graph : Graphs) graph->ExportSubWindowHelp(*this, help);
    --help.Level;
  }
  YGraphEditorBase::ExportSubWindowHelp(help);
}

namespace {

// The name comes from the position in the list, "graph0" for the first, so saved states fit only
// if the graphs are added in the same order before loading.
YString GraphNodeName(std::size_t index) {
  const std::string name = "graph" + std::to_string(index);
  return YString::FromLatin1(name.c_str());
}

}  // namespace

bool YGraphEditor::SaveState(YXMLItem& node) {
  bool wrote = YControl::SaveState(node);
  for (std::size_t i = 0; i < Graphs.size(); ++i) {
    // The node is needed before the graph can say whether it has anything to store. If it stored
    // nothing and the node is empty, the node is deleted again; one that already held content
    // stays.
    YXMLItem* child = node.GetOrAddSubItem(GraphNodeName(i));
    if (Graphs[i]->SaveState(*child)) {
      wrote = true;
    } else if (child->GetAttributeCount() == 0 && child->GetSubItemCount() == 0) {
      child->Delete();
    }
  }
  return wrote;
}

void YGraphEditor::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  for (std::size_t i = 0; i < Graphs.size(); ++i) {
    // A graph without a saved node keeps its present state.
    if (YXMLItem* child = node.FindSubItem(GraphNodeName(i))) Graphs[i]->LoadState(*child);
  }
  // The view bounds are not read here directly; they are taken from the zoom bars after the base
  // has loaded its state.
  SyncViewFromZoomers();
}

YAnalyzerGraph::Rect YGraphEditor::AnalyzerGraph::GetPlotRect() const {
  const YRect& plot = editor.PlotRect;
  return {double(plot.left), double(plot.top), double(plot.right), double(plot.bottom)};
}

YAnalyzerGraph::Range YGraphEditor::AnalyzerGraph::GetVisibleRangeX() const {
  // These are fractions of the axis range, not values in label units.
  return {editor.X.ViewMin.Get(), editor.X.ViewMax.Get()};
}

YAnalyzerGraph::Range YGraphEditor::AnalyzerGraph::GetVisibleRangeY() const {
  return {editor.Y.ViewMin.Get(), editor.Y.ViewMax.Get()};
}

void YGraphEditor::AnalyzerGraph::SetLevelRange(std::int32_t side, double low, double high, const YGraphAxis& scale) {
  // Any side other than 0 means the right labels.
  AxisLabels& labels = side == 0 ? editor.Y : editor.RightY;
  labels.Range = {low, high};
  // Only the address is kept, so the scale must outlive its use here. While an AxisOverride is
  // set, ShownAxis still prefers that one.
  labels.Axis = &scale;
  editor.Invalidate();
}

void YGraphEditor::AnalyzerGraph::SetColors(std::uint32_t axisColor, std::uint32_t gridColor) {
  editor.LabelColor = axisColor;
  editor.GridColor = gridColor;
  editor.Invalidate();
}
