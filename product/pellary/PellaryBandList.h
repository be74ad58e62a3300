#pragma once

#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/text/YString.h"
#include "product/pellary/PellaryBand.h"

struct YStoreContext;

// A growable list of owned bands, as the editor's band-point layer keeps them, with the graph
// ranges that loaded bands are clamped into (the layer sets them).
class PellaryBandList {
 public:
  // One child item named "point" per band. Loading replaces every band by one new band per "point"
  // child, in order, and clamps X and Y into the ranges (the processing values follow). When a band fails to load the bands
  // loaded before it stay (clamped), the failing one is destroyed and the error passes on.
  void Store(const YStoreContext& context);
  // Saving appends one child item of that name per band, whatever children the item holds already;
  // loading (after deleting every band when clearFirst is set) appends one new band per child of
  // that name.
  static void StoreItems(const YStoreContext& context, YOwnedPointerArray<PellaryBand>& list, const YString& name,
                         bool clearFirst);
  // The module's form, over a list that keeps its bands: saving replaces every child of the item
  // by one "point" per band; loading reads the "point" children in order into bands 0, 1, …,
  // ignores the children beyond the bands, switches off the bands without a child and clamps all
  // bands into the ranges.
  void StoreKeepingCount(const YStoreContext& context);
  // Saving: every child removed, then one child of that name per band. Loading: child k into band
  // k while both exist. Returns how many bands were written or read.
  std::int32_t StorePoints(const YStoreContext& context, const YString& name);

  YOwnedPointerArray<PellaryBand> Bands;
  double MinX = 0.0;
  double MaxX = 1.0;
  double MinY = 0.0;
  double MaxY = 1.0;

 private:
  // Clamps the bands when a load leaves, also on the way out of a failed one, for the bands it kept.
  struct ClampOnExit;
  void ClampBands() noexcept;
};
