#pragma once

#include <cstdint>
#include <memory>

#include "foundation/events/YTrackedObject.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/text/YString.h"
#include "gui/controls/display/YAxisMapping.h"
#include "gui/styles/StyleVocabulary.h"

class YDisplayElementOwner;
class YDrawer;
class YXMLItem;
struct YHelpExport;
struct YInputEvent;
struct YStoreContext;

// A lightweight drawable object that a graph control holds in its element list and draws over
// its plot: curves, level histories, write heads and markers. Event handlers bound to an element
// are dropped when it dies.
class YDisplayElement : public YTrackedObject {
 public:
  // Flag bits.
  static constexpr std::uint8_t kTakesInput = 0x01;  // with kVisible: mouse events and cursor
  static constexpr std::uint8_t kVisible = 0x02;
  static constexpr std::uint8_t kCreatesControl = 0x04;
  static constexpr std::uint8_t kUpperPass = 0x08;
  static constexpr std::uint8_t kShowsLabel = 0x10;
  static constexpr std::uint8_t kFollowsHorizontalView = 0x20;
  static constexpr std::uint8_t kFollowsVerticalView = 0x40;
  static constexpr std::uint8_t kDefaultFlags = 0x73;
  // A tagged object of this kind is deleted with the element when owned.
  static constexpr std::int32_t kOwnedObjectKind = 2;

  YDisplayElement() = default;
  // Leaves the owner's list first (deleting the attachment), then deletes an owned tagged object.
  ~YDisplayElement() override;

  // The drawing colour (0xAARRGGBB): the own colour, or the style colour when the own alpha is 0,
  // its alpha scaled by the opacity; at least 1.
  virtual std::uint32_t GetColor(YDrawer& drawer) const;
  virtual void GetDataRange(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) const;
  virtual void Paint(YDisplayElementOwner&, YDrawer&) {}
  virtual void GetContentSize(std::int32_t& width, std::int32_t& height) const { width = height = 0; }
  virtual bool OnEvent(YDisplayElementOwner&, const YInputEvent&) { return false; }
  // A cursor code, -1 for none.
  virtual std::int32_t GetCursorShape(YDisplayElementOwner&, YPoint) { return -1; }
  virtual void Restore(YDisplayElementOwner&) {}
  // The built-in help: "controlname", "control" and "controlitem" children; and the help of the
  // windows the element opens.
  virtual void ExportHelp(YXMLItem&) {}
  virtual void ExportSubWindowHelp(YDisplayElementOwner&, YHelpExport&) {}
  virtual void OnRestored(YDisplayElementOwner&, const YStoreContext&) {}
  // Called by the owner after it placed its plot.
  virtual void UpdateMapping(YDisplayElementOwner&) {}
  virtual bool SaveState(YXMLItem&) { return false; }
  virtual void LoadState(const YXMLItem&) {}

  // The owner's plot, and the data range mapped onto it along both axes, following the owner's
  // views as the flags ask.
  void MapOntoPlot(YDisplayElementOwner& owner, double xMinimum, double xMaximum, double yMinimum, double yMaximum,
                   YRect& plot, YAxisMapping& x, YAxisMapping& y) const;

  bool IsVisible() const { return (Flags & kVisible) != 0; }
  bool TakesInput() const { return (Flags & (kTakesInput | kVisible)) == (kTakesInput | kVisible); }

  // A control the owner made for the element; deleted when the element leaves its owner.
  std::unique_ptr<YTrackedObject> Attachment;
  YDisplayElementOwner* Owner = nullptr;
  std::int32_t StyleColorIndex = style::kColorShape;
  // 0xAARRGGBB; an alpha of 0 selects the style colour.
  std::uint32_t OwnColor = 0x00FFFFFF;
  float Opacity = 1.0f;
  YString Label;
  std::int32_t TaggedKind = 0;
  YTrackedObject* TaggedObject = nullptr;
  bool OwnsTaggedObject = false;
  std::uint8_t Flags = kDefaultFlags;
};
