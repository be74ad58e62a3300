#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/events/YEvent.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/editors/equalizer/YEqBandSet.h"
#include "gui/windows/YInputEvent.h"

class YGraphEditor;
class YLockable;

class YEqBandLayer;

// The record of the band events: the layer and the band.
struct YEqBandEventArgs : YEventRecord {
  YEqBandLayer* layer = nullptr;
  std::int32_t band = -1;
};

// The record of the drag-start events: the band and the input event that started the drag.
struct YEqBandDragArgs : YEventRecord {
  std::int32_t band = -1;
  YInputEvent event;
};

template <>
struct YIsRelocatable<YEqBandEventArgs> : std::true_type {};
template <>
struct YIsRelocatable<YEqBandDragArgs> : std::true_type {};

// The bands of an equalizer as coloured points on a graph editor, with width and dynamic-gain
// handles, selection rings, a rubber band and a readout while dragging. x is log10 of the frequency
// in Hz, y the gain in dB. The layer designs no filters: every change goes out through its events
// (raised after the band lock is released, so that handlers may take it). It shows its own band
// set unless the owner points it at other bands. GUI thread; the audio thread never touches it.
class YEqBandLayer : public YDisplayElement {
 public:
  // Handle flags.
  static constexpr std::uint8_t kDynamicHandles = 0x01;
  static constexpr std::uint8_t kUpperDynamicHandle = 0x02;
  static constexpr std::uint8_t kLowerDynamicHandle = 0x04;
  static constexpr std::uint8_t kWidthHandles = 0x08;
  static constexpr std::uint8_t kLeftWidthHandle = 0x10;
  static constexpr std::uint8_t kRightWidthHandle = 0x20;
  static constexpr std::uint8_t kSignedDynamicGain = 0x40;
  static constexpr std::uint8_t kSignedWidth = 0x80;
  // Behaviour flags.
  static constexpr std::uint8_t kReportAtOnce = 0x01;
  static constexpr std::uint8_t kGuideLeft = 0x02;
  static constexpr std::uint8_t kGuideRight = 0x04;
  static constexpr std::uint8_t kGuideTop = 0x08;
  static constexpr std::uint8_t kGuideBottom = 0x10;
  static constexpr std::uint8_t kElementColouredGuides = 0x20;
  static constexpr std::uint8_t kRubberBandSelection = 0x40;

  static constexpr std::int32_t kPointerCount = 16;
  static constexpr std::int32_t kTrackedBands = 256;
  // What one pointer (the mouse is 0, touches 1 … 15) is doing.
  struct PointerState {
    std::int32_t draggedBand = -1;
    std::int32_t widthHandleBand = -1;
    std::int32_t dynamicHandleBand = -1;
    bool handleSide = false;
    bool rubberBand = false;
    YPoint previous;
    std::bitset<kTrackedBands> changed;

    bool IsDragging() const { return draggedBand >= 0 || widthHandleBand >= 0 || dynamicHandleBand >= 0; }
    void Reset() { *this = PointerState(); }
  };

  // Value to pixel along one axis.
  struct AxisMapping {
    double start = 0.0;
    double pixelsPerUnit = 0.0;
    double unitsPerPixel = 0.0;
    std::int32_t origin = 0;
    // False while the plot or the range has no extent on this axis: nothing maps.
    bool valid = false;
  };

  using ReadoutFunction = std::function<YString(const YEqBandLayer&, std::int32_t band)>;

  YEqBandLayer();
  ~YEqBandLayer() override;

  // The bands shown and edited: the layer's own set (null) or the owner's.
  void SetBandAccess(YEqBandAccess* access) { bandAccess = access != nullptr ? access : &Bands; }
  YEqBandAccess& GetBandAccess() const { return *bandAccess; }

  // YDisplayElement.
  void GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const override;
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  bool OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) override;
  std::int32_t GetCursorShape(YDisplayElementOwner& owner, YPoint point) override;
  void ExportHelp(YXMLItem& node) override;
  void UpdateMapping(YDisplayElementOwner& owner) override;
  // The layer's own band set; bands the owner shows through another access store themselves.
  bool SaveState(YXMLItem& node) override;
  void LoadState(const YXMLItem& node) override;

  // "Q 0.71" and "Dynamic gain +6.00 dB".
  static YString GetWidthText(double width);
  static YString GetDynamicGainText(double gain);
  // LowPass6, HighPass6 and the first-order all-pass have no width; the peaks and shelves have gain.
  static bool TypeHasWidth(std::int32_t type);
  static bool TypeHasGain(std::int32_t type);

  // Hit tests in control pixels of the graph; -1 for none. A pointer state given records the
  // handle side.
  std::int32_t HitBand(YPoint mouse) const;
  std::int32_t HitWidthHandle(YPoint mouse, PointerState* pointer) const;
  std::int32_t HitDynamicGainHandle(YPoint mouse, PointerState* pointer) const;
  // The band's point in pixels (truncated for hit tests, rounded for painting); false when the
  // mapping has no extent.
  bool BandPixel(std::int32_t band, bool rounded, YPoint& pixel) const;
  // The ring around selected bands for a scaled point radius r: a (2R + 1)-pixel square, R the
  // scaled 8 plus r; rebuilt only when its size changes.
  const YAlphaMask& GetRingMask(std::int32_t ringRadius, std::int32_t pointRadius);

  YEqBandSet Bands;
  AxisMapping MappingX;
  AxisMapping MappingY;
  PointerState Pointers[kPointerCount];
  double RubberBand[4] = {0.0, 0.0, 0.0, 0.0};
  std::int32_t RightClickBand = -1;
  std::int32_t PointRadius = 8;
  std::int32_t ScaledPointRadius = 8;
  ReadoutFunction Readout;
  std::int32_t* EditedBandIndex = nullptr;
  std::uint8_t* ListenFlag = nullptr;
  YLockable* DataLock = nullptr;
  std::uint8_t HandleFlags = 0x3F;
  std::uint8_t BehaviourFlags = 0x7B;

  YEventOf<YEqBandEventArgs> OnBandSelected;
  YEventOf<YEqBandEventArgs> OnBandClicked;
  YEventOf<YEqBandEventArgs> OnBandContextClick;
  YEventOf<YEqBandEventArgs> OnBandChanged;
  YEventOf<YEqBandEventArgs> OnBandEnabledChanged;
  YEventOf<YEqBandDragArgs> OnBandDragStarted;
  YEventOf<YEqBandDragArgs> OnWidthDragStarted;
  YEventOf<YEqBandDragArgs> OnDynamicGainDragStarted;

 protected:
  // The help items; the response view's layer adds one.
  void ExportHelpItems(YXMLItem& node) const;

 private:
  struct Metrics {
    std::int32_t near = 0;
    std::int32_t far = 0;
  };
  Metrics GetMetrics(YDisplayElementOwner& owner) const;
  void PaintGuideLines(YDrawer& drawer, const YRect& frame, YPoint at, std::uint32_t guideColor,
                       std::uint32_t bandColor);
  void PaintBand(YGraphEditor& graph, YDrawer& drawer, std::int32_t index, std::uint32_t elementColor,
                 std::uint32_t alpha, std::int32_t m41, std::uint32_t guideColor, const Metrics& metrics);
  YString MakeReadout(YGraphEditor& graph, const PointerState& pointer) const;
  // Value units at a pixel; false without a mapping.
  bool PixelToValue(YPoint pixel, double& x, double& y) const;
  void Raise(YEventOf<YEqBandEventArgs>& event, std::int32_t band);
  void Post(YEventOf<YEqBandEventArgs>& event, std::int32_t band);
  void RaiseDrag(YEventOf<YEqBandDragArgs>& event, std::int32_t band, const YInputEvent& input);
  // Takes a width or dynamic-gain handle for the pointer: the drag starts and the band becomes
  // the only selected one unless it was selected.
  void StartHandleDrag(YGraphEditor& graph, PointerState& pointer, std::int32_t PointerState::*handle,
                       std::int32_t band, YPoint mouse, YEventOf<YEqBandDragArgs>& started, const YInputEvent& event);
  // A change of the band during a drag: raised at once, or kept for the release.
  void ReportChange(PointerState& pointer, std::int32_t band);
  // The selected bands but the one acted on, when at least two are selected.
  std::vector<std::int32_t> Others(std::int32_t band) const;
  void SelectOnly(std::int32_t band);
  bool OnLeftDown(YGraphEditor& graph, PointerState& pointer, YPoint mouse, const YInputEvent& event);
  bool OnRightUp(YGraphEditor& graph, PointerState& pointer, YPoint mouse);
  bool OnDoubleClick(YGraphEditor& graph, PointerState& pointer, YPoint mouse);
  bool OnMove(YGraphEditor& graph, PointerState& pointer, YPoint mouse, const YInputEvent& event);
  bool OnWheel(YGraphEditor& graph, PointerState& pointer, YPoint mouse, const YInputEvent& event);
  void DragBand(YGraphEditor& graph, PointerState& pointer, YPoint mouse, std::uint8_t modifiers);
  void DragWidth(YGraphEditor& graph, PointerState& pointer, YPoint mouse, std::uint8_t modifiers);
  void DragDynamicGain(YGraphEditor& graph, PointerState& pointer, YPoint mouse, std::uint8_t modifiers);
  // Relative drags keep the pointer where it was: it is moved back, and what that gives is the
  // previous position.
  void HoldPointer(YGraphEditor& graph, PointerState& pointer, YPoint mouse);
  static void Invalidate(YDisplayElementOwner& owner);

  YEqBandAccess* bandAccess = &Bands;
  YAlphaMask ringMask;
  std::int32_t ringMaskSize = 0;
};
