#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "analyzer/axes/YGraphAxis.h"
#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/containers/YAlignedArray.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/threads/YCriticalSection.h"
#include "gui/controls/display/YAxisMapping.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/editors/graph/YEnvelopeSource.h"
#include "gui/editors/graph/YGraphEditor.h"

// One envelope shown and edited in a graph editor: maps it onto the plot, finds what lies under
// the pointer and edits the points by hand. GUI thread only. Where the envelope drives sound its
// lock is shared with the audio side: reads hold it shared, the point writes of one event hold it
// exclusively, and changes are reported after it was released; painting draws from a private copy.
class YGraphEditor::GraphView : public YDisplayElement, public YEnvelopeSource {
 public:
  // Own flag bits.
  static constexpr std::uint8_t OwnsEnvelope = 0x01;
  static constexpr std::uint8_t ReportWhileDragging = 0x04;
  static constexpr std::uint8_t FillUnderCurve = 0x10;
  static constexpr std::uint8_t DefaultFlags = 0x1F;
  // Element flags of a view: takes input, visible, label, follows both zooms.
  static constexpr std::uint8_t DefaultElementFlags = 0x73;
  static constexpr std::int32_t PointerCount = 16;

  enum DragKind : std::int32_t {
    RubberBand = 0,
    MovePoint = 1,
    MoveSelection = 2,
    CurvatureDrag = 3,
    SegmentDrag = 4,
    SmoothLeft = 5,
    SmoothRight = 6,
  };

  struct DragState {
    std::int32_t index = -1;
    std::int32_t kind = MovePoint;
    bool modified = false;
    std::int32_t lastX = 0;
    std::int32_t lastY = 0;
    bool endless = false;
    bool IsActive() const { return index >= 0; }
    void Reset(std::int32_t x, std::int32_t y) { *this = DragState{-1, MovePoint, false, x, y, false}; }
  };

  // (x min, y min, x max, y max) in envelope units.
  struct VisibleRange {
    double xMin, yMin, xMax, yMax;
  };
  struct CurvatureHandle {
    double x, y;
  };
  struct SmoothingBounds {
    double left, right;
  };

  // The readout text of one point; null: the editor's formatter.
  using ReadoutCallback = std::function<YString(const GraphView&, const YControlPoint&)>;
  // What a right release would open: the targets and whether it came from the context.
  using MenuHandler = std::function<void(YGraphEditor&, YPoint, const std::vector<std::int32_t>&, bool)>;

  // An owned, empty envelope.
  GraphView();
  ~GraphView() override;
  GraphView(const GraphView&) = delete;
  GraphView& operator=(const GraphView&) = delete;

  // Shows another envelope (not owned); an owned one is deleted first.
  void AttachEnvelope(YEnvelope* envelope);
  // Replaces the envelope by a new owned, empty one and returns it.
  YEnvelope& CreateOwnEnvelope();

  // YEnvelopeSource.
  YEnvelope* GetEnvelope() override { return envelope; }
  YLockable* GetEnvelopeLock() override { return envelope != nullptr ? envelope->Lock : nullptr; }
  void NotifyEnvelopeChanged() override { NotifyChanged(); }

  // YDisplayElement.
  void GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const override;
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  bool OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) override;
  std::int32_t GetCursorShape(YDisplayElementOwner& owner, YPoint point) override;
  void ExportHelp(YXMLItem& item) override;
  void ExportSubWindowHelp(YDisplayElementOwner& owner, YHelpExport& help) override;
  void UpdateMapping(YDisplayElementOwner& owner) override;
  bool SaveState(YXMLItem& item) override;
  void LoadState(const YXMLItem& item) override;
  // Whether the last LoadState read the envelope.
  bool LastLoadSucceeded() const { return lastLoadSucceeded; }

  // Mapping; every pixel is in control coordinates. Pixel positions mean nothing before
  // UpdateMapping ran, and nothing maps while the plot or the range has no extent.
  void UpdateMapping(YGraphEditor& editor);
  bool IsMapped() const { return mapped; }
  double XToPixel(double x) const { return xMapping.ToScreen(x); }
  double YToPixel(double y) const { return yMapping.ToScreen(y); }
  double PixelToX(YGraphEditor& editor, double px, bool snap) const;
  double PixelToY(YGraphEditor& editor, double py, bool snap) const;
  VisibleRange GetVisibleRange(const YGraphEditor& editor) const;
  void UpdateAxes(YGraphEditor& editor);

  // Handle geometry, on any envelope (the view's or a copy) with a curve compiled from it.
  static CurvatureHandle GetCurvatureHandle(const YEnvelope& envelope, YEnvelopeCurve& curve, std::int32_t segment);
  static SmoothingBounds GetSmoothingBounds(const YEnvelope& envelope, std::int32_t point);
  static SmoothingBounds GetSmoothingHandles(const YEnvelope& envelope, std::int32_t point);

  // Hit tests at control pixels: an index or -1; touch doubles the radii.
  std::int32_t HitPoint(YGraphEditor& editor, bool touch, std::int32_t x, std::int32_t y);
  std::int32_t HitCurvature(YGraphEditor& editor, bool touch, std::int32_t x, std::int32_t y);
  std::int32_t HitSegment(YGraphEditor& editor, bool touch, std::int32_t x, std::int32_t y);
  std::int32_t HitSmoothing(YGraphEditor& editor, bool touch, std::int32_t x, std::int32_t y, bool& leftSide);

  // A new point under the pointer that the same press drags on; direction (< 0 coming from the
  // right, > 0 from the left) prunes a neighbour left on a straight line.
  void InsertPoint(YGraphEditor& editor, std::int32_t pointer, std::int32_t x, std::int32_t y, std::int32_t direction,
                   bool onCurve);
  std::int32_t RemovePointAt(YGraphEditor& editor, std::int32_t pointer, std::int32_t x, std::int32_t y);
  void DrawStroke(YGraphEditor& editor, std::int32_t pointer, std::int32_t x, std::int32_t y, std::int32_t lastX);
  void EraseStroke(YGraphEditor& editor, std::int32_t pointer, std::int32_t x, std::int32_t y, std::int32_t lastX);

  // Change reporting; call with the envelope lock released.
  void NotifyChanged();
  void NotifyPointChanged(std::int32_t index);
  void ReportDrag(DragState& state);

  // The selected points in order, or all of them when none is selected.
  void CollectTargets(std::vector<std::int32_t>& targets) const;
  // Opens the envelope menu for the targets, or hands them to OnShowMenu when one is set.
  void ShowMenu(YGraphEditor& editor, YPoint position, const std::vector<std::int32_t>& targets, bool isContext);

  // The default readout of a control pixel: the editor's range values there, formatted.
  static YString FormatReadoutAt(const YGraphEditor& editor, double x, double y);

  std::uint8_t ViewFlags = DefaultFlags;
  std::int32_t MinPoints = 0;
  std::int32_t MaxPoints = 2147483647;
  ReadoutCallback Readout;
  MenuHandler OnShowMenu;
  DragState DragStates[PointerCount];
  // x1, y1, x2, y2 in envelope units.
  double RubberBandRect[4] = {0.0, 0.0, 0.0, 0.0};
  std::int32_t StepCount = -1;
  double StepValues[32] = {};

  bool HasViewFlag(std::uint8_t flag) const { return (ViewFlags & flag) != 0; }

 private:
  static YGraphEditor* EditorOf(YDisplayElementOwner& owner);
  std::int32_t Scale(const YGraphEditor& editor, std::int32_t n, bool touch) const;
  // Rebuilds the view's curve when the envelope changed; call with the lock held.
  void RefreshCurve();
  YPoint ToControl(const YGraphEditor& editor, const YInputEvent& event) const;
  // Clears Selected on every point; call under the exclusive lock.
  void ClearSelection();
  std::int32_t CountSelected() const;
  // With the dragged point one of several selected, copy(other) for every other selected point
  // that is not locked; call under the exclusive lock.
  template <class Copy>
  void ShareWithOtherSelected(const YControlPoint& dragged, Copy&& copy);
  void FireChange(std::int32_t index);

  // Input, one handler per event kind.
  std::int32_t OnLeftDown(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer, YPoint at);
  std::int32_t OnLeftUp(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer);
  std::int32_t OnRightUp(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer, YPoint at);
  std::int32_t OnDoubleClick(YGraphEditor& editor, std::int32_t pointer, YPoint at);
  std::int32_t OnMove(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer, YPoint at);
  std::int32_t OnWheel(YGraphEditor& editor, const YInputEvent& event, std::int32_t pointer, YPoint at);
  std::int32_t OnKeyUp(YGraphEditor& editor, const YInputEvent& event);
  std::int32_t FinishIdle(std::int32_t pointer);
  void DragPoints(YGraphEditor& editor, DragState& state, const YInputEvent& event, YPoint at);
  void DragCurvature(YGraphEditor& editor, DragState& state, const YInputEvent& event, YPoint at);
  void DragSegment(YGraphEditor& editor, DragState& state, const YInputEvent& event, YPoint at);
  void DragSmoothing(YGraphEditor& editor, DragState& state, YPoint at);
  // Painting steps over the private copy.
  void PaintArea(YDrawer& drawer, std::int32_t g, const YRect& rows, std::uint32_t color);
  void PaintCurve(YDrawer& drawer, std::int32_t g, std::int32_t h, std::int32_t plotRight, std::uint32_t color);
  void PaintHandles(YGraphEditor& editor, YDrawer& drawer, std::uint32_t color, const double (&box)[4], bool boxLive);
  void SetReadout(YGraphEditor& editor);
  YString PointReadout(const YGraphEditor& editor, const YEnvelope& copy, std::int32_t index) const;

  // How one axis of the envelope maps onto control pixels; its clamp bounds are the envelope's
  // extent on the axis.
  struct AxisMapping : YAxisMapping {
    // Maps the envelope's low to high, or the part of it the view shows when one is given, onto
    // the pixels from..to; false where that maps nothing.
    bool Map(double low, double high, const AxisState* view, std::int32_t from, std::int32_t to);
    // The value at a pixel moved to the nearest of the view's grid values.
    double SnappedAt(AxisState& view, double pixel) const;
  };

  YEnvelope* envelope = nullptr;
  AxisMapping xMapping;
  AxisMapping yMapping;
  bool mapped = false;
  YEnvelopeCurve curve;
  YCriticalSection lock;
  YGraphAxis xAxis;
  YGraphAxis yAxis;
  // Paint scratch kept between paints.
  std::vector<double> samples;
  YAlignedArray<YPointF, 32> fillPoints;
  std::unique_ptr<YEnvelope> paintCopy;
  // What the copy was taken from.
  const YEnvelope* paintCopySource = nullptr;
  std::int32_t paintCopyStamp = YEnvelope::NoStamp;
  bool lastLoadSucceeded = false;
};
