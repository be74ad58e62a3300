#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analyzer/engine/YAnalyzerGraph.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/editors/graph/YGraphEditorBase.h"
#include "gui/editors/graph/YGraphViewRange.h"

class YCornerLayout;
class YDisplayElement;
class YDrawer;
class YFont;
class YGraphAxis;
class YLockable;
class YZoomer;

// Shows display elements (graphs) over one zoomable plot with axes, labels, grid, two zoom bars,
// a readout and a hover hint. Graphs get every input event that the editor's own Alt drags leave,
// before it zooms or scrolls with the rest; it paints the frame, then the graphs back to front.
// The graphs are not owned. GUI thread only.
class YGraphEditor : public YGraphEditorBase, public YDisplayElementOwner {
 public:
  // One envelope shown and edited in the editor (YGraphView.h).
  class GraphView;

  // One option or state bit: the byte of Flags and its mask.
  struct Option {
    std::uint8_t byte;
    std::uint8_t mask;
  };
  static constexpr Option kRectZoomActive{0, 0x01};
  static constexpr Option kScrollDragActive{0, 0x02};
  static constexpr Option kZoomX{0, 0x04};
  static constexpr Option kZoomY{0, 0x08};
  static constexpr Option kLabelsX{0, 0x10};
  static constexpr Option kLabelsLeft{0, 0x20};
  static constexpr Option kLabelsRight{0, 0x40};
  static constexpr Option kLeftLabelsFollowView{0, 0x80};
  static constexpr Option kRightLabelsFollowView{1, 0x01};
  static constexpr Option kGridX{1, 0x02};
  static constexpr Option kGridY{1, 0x04};
  static constexpr Option kAxisLines{1, 0x08};
  static constexpr Option kDiagonalUp{1, 0x10};
  static constexpr Option kDiagonalDown{1, 0x20};
  static constexpr Option kMouseReadout{1, 0x40};
  static constexpr Option kCrosshairX{1, 0x80};
  static constexpr Option kCrosshairY{2, 0x01};

  // (0x7fffffff, 0x7fffffff) as a hint position: beside the mouse.
  static constexpr std::int32_t kAutomaticPosition = 0x7fffffff;

  // A view bound: its own value, the double in use (the own one unless BindViewRange redirects
  // it) and whether it was written since the flag was last cleared.
  struct LinkedValue {
    double own = 0.0;
    double* value = &own;
    bool changed = false;

    explicit LinkedValue(double initial) : own(initial) {}
    LinkedValue(const LinkedValue&) = delete;
    LinkedValue& operator=(const LinkedValue&) = delete;
    double Get() const { return *value; }
    void Set(double v) {
      *value = v;
      changed = true;
    }
    void Link(double* target) {
      double* next = target != nullptr ? target : &own;
      if (next != value) changed = true;
      value = next;
    }
  };

  // The minimum and maximum of one axis in the units of its labels.
  struct ValueRange {
    double minimum = 0.0;
    double maximum = 1.0;
  };

  using ValueFormatter = std::function<YString(const YGraphEditor&, double)>;
  using ReadoutFormatter = std::function<YString(const YGraphEditor&, const double (&xy)[2])>;

  struct AxisState;

  // What one side of the plot labels: the range in the labels' units, how a value reads, and the
  // marks a generator gives (the override's in their place while one is set).
  struct AxisLabels {
    ValueRange Range;
    ValueFormatter Format;
    const YGraphAxis* Axis = nullptr;
    const YGraphAxis* AxisOverride = nullptr;

    // Null restores the default.
    void SetFormat(ValueFormatter format);
    const YGraphAxis* ShownAxis() const { return AxisOverride != nullptr ? AxisOverride : Axis; }
    // The values at the ends of the plot: those of the view's bounds where the labels follow it,
    // else the whole range.
    ValueRange Shown(const AxisState& view, bool follow) const;
  };

  // One axis of the plot: its labels, the view bounds as fractions of the range, its zoom bar,
  // the grid values of the last paint, the least label spacing and the grid's subdivisions.
  struct AxisState : AxisLabels {
    explicit AxisState(std::int32_t minLabelSpacing) : MinLabelSpacing(minLabelSpacing) {}

    LinkedValue ViewMin{0.0};
    LinkedValue ViewMax{1.0};
    YZoomer* Zoomer = nullptr;
    // Set by the paint of the last frame; Snap sorts them once.
    std::vector<double> SnapValues;
    bool SnapValuesSorted = false;
    std::int32_t MinLabelSpacing;
    std::int32_t Subdivisions = 4;

    double ViewSpan() const { return ViewMax.Get() - ViewMin.Get(); }
    // The nearest grid value of the last paint (0 and 1 included); unchanged without grid values.
    double Snap(double value);
  };

  // The control that a graph asking for one paints on, laid over LayerRect: it draws the graph in
  // the editor's coordinates.
  class GraphLayer : public YControl {
   public:
    GraphLayer(YGraphEditor& editor, YDisplayElement& graph);
    void Paint(YDrawer& drawer) override;

    YDisplayElement* Graph;
    YGraphEditor* Editor;
  };

  YGraphEditor(YControl* parent, const YString& name);
  ~YGraphEditor() override;

  // Appends the graph and makes this editor its owner; with takeRange the first graph's data
  // range becomes X.Range and Y.Range. A graph that asks for a control of its own gets a GraphLayer
  // only while GPU drawing is off.
  void AddGraph(YDisplayElement& graph, bool takeRange);
  const std::vector<YDisplayElement*>& GetGraphs() const { return Graphs; }

  // Null restores the default.
  void SetReadoutFormat(ReadoutFormatter format);
  YString FormatValueY(double value) const { return Y.Format(*this, value); }
  // For AxisLabels::SetFormat: seconds shown as milliseconds.
  static YString FormatSecondsAsMilliseconds(const YGraphEditor&, double seconds);

  // The four view bounds and the two zoom locks live in the range from now on (null: the
  // editor's own again); the placement is updated.
  void BindViewRange(YGraphViewRange* range);
  // For a bare picture: no zooming, no zoom bars, no axis lines and no labels.
  void HideAxesAndZoomers();
  // Graphs call it while they paint; the hint goes beside the mouse.
  void SetHoverHint(const YString& text, std::uint32_t color);

  // One zoom step about a pixel of the control; axes: 1 horizontal, 2 vertical.
  void ZoomInAt(YPoint point, std::int32_t axes);
  void ZoomOutAt(YPoint point, std::int32_t axes);

  // Painting helpers for graphs, in control pixels inside the plot.
  void DrawHint(YDrawer& drawer, const YString& text, std::uint32_t& color, YPoint position);
  YRect PlaceBox(YPoint position, YSize size, bool offsetX, bool offsetY) const;
  // PlaceBox in any plot: the box at position, margin pixels off it along the axes asked for,
  // flipped to the other side where it would leave the plot.
  static YRect PlaceLabelBox(const YRect& plot, std::int32_t margin, YPoint position, YSize size, bool offsetX,
                             bool offsetY);
  // A one-pixel frame in frameColor, the inside filled with it at about 40 % of its alpha, and
  // the text one pixel further in.
  static void DrawLabelBox(YDrawer& drawer, const YString& text, std::uint32_t textColor, std::uint32_t frameColor,
                           const YFont* font, const YRect& box);
  void DrawSelectionRect(YDrawer& drawer, const YRect& rect, std::int32_t colorIndex);

  bool HasOption(Option option) const { return (Flags[option.byte] & option.mask) != 0; }
  void SetOption(Option option, bool on) {
    Flags[option.byte] = std::uint8_t(on ? Flags[option.byte] | option.mask : Flags[option.byte] & ~option.mask);
  }

  // YControl.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void UpdatePlacement() override;
  void Paint(YDrawer& drawer) override;
  void Actualise() override;
  void ExportHelp(YXMLItem& node) override;
  void Restore() override;
  void ExportSubWindowHelp(YHelpExport& help) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;
  bool SaveState(YXMLItem& node) override;
  void LoadState(YXMLItem& node) override;
  void Invalidate() override { YControl::Invalidate(); }

  // YDisplayElementOwner.
  YRect GetPlotRect() const override { return PlotRect; }
  void GetHorizontalView(double& start, double& end) const override;
  void GetVerticalView(double& start, double& end) const override;
  YPoint GetOrigin() const override { return GetWindowPosition(); }
  std::int32_t ScaleX(std::int32_t value) const override { return ScaleLength(value); }
  std::int32_t ScaleY(std::int32_t value) const override;
  void SetHint(const YString& text) override { SetHoverHint(text, HoverHintColor); }
  using YControl::SetCursorPosition;
  bool SetCursorPosition(YPoint& position) override;
  YString GetValueText(double value) const override { return Y.Format(*this, value); }
  bool RemoveElement(YDisplayElement& element) override;
  void AddGraph(YDisplayElement& element, std::int32_t flags) override;

  // The editor as the analyzer sees a graph it draws on.
  YAnalyzerGraph& GetAnalyzerGraph() { return analyzerGraph; }

  // Places the plot, the frame, the layers and the zoom bars after a change of size or options.
  void UpdateLayout();
  // What the graphs draw changed, and nothing of the labels or zoom bars: the layers' area is
  // painted again (all of the editor before a layout placed it).
  void InvalidateLayerArea();
  // Takes the view from the zoom bars.
  void SyncViewFromZoomers();

  // The block of OnBeforePaintEvent, made before it.
 private:
  YControlEvents paintEvents;

 public:
  std::vector<YDisplayElement*> Graphs;
  YRect PlotRect{0, 0, -1, -1};
  YRect FrameRect{0, 0, -1, -1};
  YRect LayerRect{0, 0, -1, -1};
  // Below the plot, left of it, and the labels on its right.
  AxisState X{60};
  AxisState Y{30};
  AxisLabels RightY;
  ReadoutFormatter FormatReadout;
  double DragRect[4] = {0.0, 0.0, 0.0, 0.0};
  YControlEvent OnBeforePaintEvent{paintEvents};
  std::uint8_t Flags[3] = {0xBC, 0x0F, 0x00};
  YPoint MousePos;
  YLockable* DataLock = nullptr;
  std::uint32_t LabelColor = 0;
  std::uint32_t GridColor = 0;
  // The labels' and hints' font where the style's has no face; not owned, null for none.
  const YFont* FallbackFont = nullptr;
  YString HoverHintText;
  std::uint32_t HoverHintColor = 0xFFFFFFFF;
  YPoint HoverHintPos{kAutomaticPosition, kAutomaticPosition};

 private:
  // The analyzer's side: the plot, the views, the level ranges of both sides with their scales,
  // and the axis and grid colours.
  class AnalyzerGraph : public YAnalyzerGraph {
   public:
    explicit AnalyzerGraph(YGraphEditor& owner) : editor(owner) {}
    Rect GetPlotRect() const override;
    Range GetVisibleRangeX() const override;
    Range GetVisibleRangeY() const override;
    void SetLevelRange(std::int32_t side, double low, double high, const YGraphAxis& scale) override;
    void SetColors(std::uint32_t axisColor, std::uint32_t gridColor) override;
    void Invalidate() override { editor.Invalidate(); }
    void InvalidateSpectra() override { editor.InvalidateLayerArea(); }

   private:
    YGraphEditor& editor;
  };

  AnalyzerGraph analyzerGraph{*this};
  // Pixel to view fraction on each axis; false when the plot has no extent on an axis or a
  // fraction is not finite.
  bool PixelToView(double x, double y, double& u, double& v) const;
  bool PixelToView(YPoint point, double& u, double& v) const { return PixelToView(point.x, point.y, u, v); }
  // View fraction to pixel on each axis, not rounded; false while the view has no span on an axis.
  bool ViewToPixel(double u, double v, double& x, double& y) const;
  // The values the readout shows at view fractions: X.Range's and Y.Range's.
  void ViewToRange(double u, double v, double (&values)[2]) const;
  YPoint EventPoint(const YInputEvent& event) const;
  void ZoomAt(YPoint point, std::int32_t axes, bool in);
  void FinishRectZoom();
  void ScrollDragStep(YPoint point, double u, double v);
  void UpdateGraphMappings();
  std::int32_t HandleEditorDrags(YInputEvent& event, YPoint point, bool& handled);
  std::int32_t HandleWheelAndKeys(YInputEvent& event, YPoint point, bool& handled);
  void PaintAxes(YDrawer& drawer, std::uint32_t labelColor, std::uint32_t majorColor, std::uint32_t minorColor);
  // Widens or narrows the label margins to the widest label the axes show in the font they are
  // drawn in, and lays the plot out again when they changed.
  void FitLabelMargins(YDrawer& drawer);
  // The widest label of one value axis (0 left, 1 right) in pixels.
  std::int32_t MeasureValueLabels(YFont* font, std::int32_t side) const;
  // The style's small font when it has a face, else FallbackFont when that has one.
  const YFont* LabelFont(YDrawer& drawer) const;

  // What FitLabelMargins measured, left and right; 0 until the first paint.
  std::int32_t labelWidths[2] = {0, 0};
};
