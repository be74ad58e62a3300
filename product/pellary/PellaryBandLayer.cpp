/*
 * Maps band numbers to colours and marker images, and passes saving and loading of the bands on to
 * the band list.
 */
#include "product/pellary/PellaryBandLayer.h"

#include "foundation/graphics/BandColors.h"
#include "storage/store/YStoreContext.h"

PellaryBandLayer::PellaryBandLayer() = default;

YColor PellaryBandLayer::GetBandColor(std::int32_t band) {
  // The remainder keeps the band's sign: with ten colours, band -1 gives -1, which the next line
  // turns into 9.
  const std::int32_t index = band % kBandColorCount;
  return BandColors()[index < 0 ? index + kBandColorCount : index];
}

std::int32_t PellaryBandLayer::GetMarkerImageIndex(std::int32_t band) {
  return band >= 0 && band < MarkerImageCount ? band : -1;
}

bool PellaryBandLayer::SaveState(YXMLItem& item) {
  Bands.Store(YStoreContext{YStoreContext::kSaving, &item});
  return true;
}

bool PellaryBandLayer::LoadState(YXMLItem& item) {
  Bands.Store(YStoreContext{0, &item});
  return true;
}
