#pragma once

#include <cstdint>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/text/YCaption.h"
#include "gui/controls/standard/YValueEditor.h"
#include "gui/drawing/images/YAlphaMask.h"

class YXMLItem;

// Edits two values with one handle in a rectangle: across is the first value (X), up or down the
// second (Y, the editor's second slot). It may show the banks of a multiparameter's XY mode as
// points, each with a line to the handle whose opacity is the bank's share of the mix; the shares
// come from ComputeXYBankWeights, the routine the multiparameter mixes with. Drags are relative
// and endless (the pointer is put back where the drag began). GUI thread only.
class YXYPad : public YValueEditor {
 public:
  // Pad flags.
  static constexpr std::uint8_t kDragging = 0x01;
  static constexpr std::uint8_t kXLocked = 0x02;
  static constexpr std::uint8_t kYLocked = 0x04;
  static constexpr std::uint8_t kShowsReadout = 0x08;
  static constexpr std::uint8_t kReadoutNames = 0x10;
  static constexpr std::uint8_t kShowsLabels = 0x20;
  static constexpr std::uint8_t kLabelsOutside = 0x40;
  static constexpr std::uint8_t kCornerCaptions = 0x80;
  static constexpr std::uint8_t kDefaultPadFlags = 0x38;
  // Look flags.
  static constexpr std::uint8_t kShowsAxes = 0x01;
  static constexpr std::uint8_t kInvertY = 0x02;
  static constexpr std::uint8_t kCircular = 0x04;

  YXYPad(YControl* parent, const YString& name, const YString& xName, YValue* x, const YString& yName, YValue* y,
         bool ownsX, bool ownsY, std::int32_t bankCount);
  ~YXYPad() override;

  // Resizes the bank captions and colours (hues around the circle); any count but 4 makes the pad
  // circular. The count is held to 0..kMaxXYBanks.
  void SetBankCount(std::int32_t count);
  // As SetBankCount, then corner captions on, readout, labels and axes off.
  void ShowBanks(std::int32_t count);
  std::int32_t GetBankCount() const { return std::int32_t(bankColors.size()); }
  YCaptionRef& GetBankCaption(std::int32_t i) { return bankCaptions[std::size_t(i)]; }
  std::uint32_t GetBankColor(std::int32_t i) const { return bankColors[std::size_t(i)]; }
  YString GetValueName(bool second) const { return second ? yName : xName; }

  std::uint8_t GetPadFlags() const { return padFlags; }
  void SetPadFlags(std::uint8_t flags) { padFlags = flags; }
  std::uint8_t GetLookFlags() const { return lookFlags; }
  void SetLookFlags(std::uint8_t flags) { lookFlags = flags; }
  bool IsDragging() const { return (padFlags & kDragging) != 0; }
  void SetOrigin(double x, double y) { origin = {x, y}; }
  // The weight exponent is read through this pointer, by default at the pad's own (3).
  void SetExponent(const double* exponent) { exponentSource = exponent != nullptr ? exponent : &ownExponent; }
  double GetExponent() const { return *exponentSource; }
  YPoint GetDragAnchor() const { return anchor; }

  // The control's rectangle in its own coordinates, less the strips of outside labels.
  virtual YRect GetPadRect();
  // Pixels scaled by the style's horizontal scale.
  using YValueEditor::ScaleLength;
  virtual std::int32_t ScaleLength(std::int32_t pixels);
  // The handle's pixel position; (-1, -1) without both values.
  YPointF GetHandlePosition();
  // The normalised handle position: Y turned when inverted, kept in the circle when circular.
  YPointF GetNormalizedHandle() const;
  // A normalised point pulled onto the circle of radius 0.5 around the centre when outside it.
  static YPointF KeepInCircle(YPointF point);
  // Paints the axes, grid, labels, circle, bank points and lines, captions, handle and readout;
  // returns the handle's pixel position, (0, 0) when nothing is painted.
  YPoint PaintPad(YDrawer& drawer, std::uint32_t padColor, bool bankColors, bool drawHandle);
  virtual void PaintGrid(YDrawer& drawer, std::uint32_t color, const YRect& rect);
  void ExportHelp(YXMLItem& node) override;

  void CommitPlacement() override;
  void Paint(YDrawer& drawer) override;
  std::int32_t WantsMouseWheel() override { return 1; }
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;

 private:
  bool IsInert() const { return GetValue() == nullptr || GetMaximum() == nullptr; }
  const YFont* GetPadFont(YDrawer* drawer) const;
  // Whether a control point lies in the upper/left half, where Alt edits only Y.
  bool InUpperLeftHalf(YPoint point);
  void StartDrag(YPoint point, const YInputEvent& event);
  void DragTo(YPoint point, const YInputEvent& event);
  void OnRightUp(YPoint point, const YInputEvent& event);
  std::int32_t OnKeyDown(YInputEvent* event, YPoint point);
  bool HasOrigin() const;
  // Where the axes cross in pixels: the origin, else the bottom left corner.
  YPoint GetAxesOrigin(const YRect& pad) const;
  void PaintAxes(YDrawer& drawer, std::uint32_t color, const YRect& pad);
  void PaintLabels(YDrawer& drawer, std::uint32_t color, const YRect& pad, YPoint axesOrigin);
  void PaintReadout(YDrawer& drawer, std::uint32_t color, const YRect& pad, YPoint handle);

  YString xName;
  YString yName;
  YAlphaMask yLabel;
  std::vector<YCaptionRef> bankCaptions;
  std::vector<std::uint32_t> bankColors;
  std::uint8_t padFlags = kDefaultPadFlags;
  std::uint8_t lookFlags = kShowsAxes | kInvertY;
  YPointF origin{0.0, 0.0};
  double ownExponent;
  const double* exponentSource = &ownExponent;
  YPoint anchor;
  double startX = 0.5;
  double startY = 0.5;
};
