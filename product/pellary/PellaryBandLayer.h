#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "foundation/graphics/YColor.h"
#include "product/pellary/PellaryBandList.h"

class YLockable;
class YXMLItem;

// The layer of the module's response graph that owns the bands, shows them as points (x the
// decimal logarithm of the frequency, y the gain in dB) and turns pointer input into band edits.
// This is its data half: the bands with the graph ranges, the links to the response view, the
// events it fires and its flags. Drawing and input handling belong to the editor.
class PellaryBandLayer {
 public:
  // The band an event is about, -1 for none.
  struct BandRecord : YEventRecord {
    PellaryBandLayer* layer = nullptr;
    std::int32_t band = -1;
  };
  using Event = YEventOf<BandRecord>;

  enum DisplayFlagBits : std::uint8_t {
    DynamicsHandles = 1 << 0,
    DynamicsHandleAbove = 1 << 1,
    DynamicsHandleBelow = 1 << 2,
    WidthHandles = 1 << 3,
    WidthHandleLeft = 1 << 4,
    WidthHandleRight = 1 << 5,
    DynamicsHandleByDepth = 1 << 6,
    WidthHandleByWidth = 1 << 7,
  };
  enum BehaviourFlagBits : std::uint8_t {
    // Without it the bands a drag changes are announced at release.
    ChangedAtEveryStep = 1 << 0,
    SelectionRing = 1 << 5,
    RubberBandSelection = 1 << 6,
  };
  static constexpr std::uint8_t DefaultDisplayFlags = 63;
  static constexpr std::uint8_t DefaultBehaviourFlags = 0x7B;
  // Marker images exist for the first bands only; the bands after them are drawn as circles.
  static constexpr std::int32_t MarkerImageCount = 32;
  static constexpr std::int32_t DefaultMarkerHalfSize = 8;

  PellaryBandLayer();
  PellaryBandLayer(const PellaryBandLayer&) = delete;
  PellaryBandLayer& operator=(const PellaryBandLayer&) = delete;

  // The band's colour from the ten band colours, which repeat from band 10 on.
  static YColor GetBandColor(std::int32_t band);
  // The index of the band's marker image, or -1 where a circle stands for it.
  static std::int32_t GetMarkerImageIndex(std::int32_t band);

  // The band list's store on the item, saving or loading; true.
  bool SaveState(YXMLItem& item);
  bool LoadState(YXMLItem& item);

  PellaryBandList Bands;
  std::int32_t MarkerHalfWidth = DefaultMarkerHalfSize;
  std::int32_t MarkerHalfHeight = DefaultMarkerHalfSize;
  // The response view's edited band (-1 for none) and its width-drag flag, which the layer sets
  // while a band is pressed or its width dragged; null until the view links them.
  std::int32_t* ListenedBand = nullptr;
  bool* WidthDragged = nullptr;
  // The response view's lock, taken around every change of the bands; null until the view shares it.
  YLockable* Lock = nullptr;
  Event BandPressed;
  Event SelectionChanged;
  Event BandMenuRequested;
  Event BandChanged;
  Event BandToggled;
  Event BandDragStarted;
  // Kept in its place among the events; the layer never fires it.
  Event Unused;
  Event WidthDragStarted;
  Event DepthDragStarted;
  std::uint8_t DisplayFlags = DefaultDisplayFlags;
  std::uint8_t BehaviourFlags = DefaultBehaviourFlags;
};
