/*
 * Builds one image from its definition node: the slicing first, since the adjustments read it,
 * then the bitmap, then the changes to its pixels.
 */
#include "gui/styles/YSlicedImage.h"

#include "gui/styles/StyleImageAdjustments.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

void YSlicedImage::Read(YXMLItem& node, YStyle& style, const YImageSlicing& state) {
  YImageSlicing::Read(header, node, state);
  header.ApplyCornerRule();
  const YString id = node.GetRequiredAttribute("id").AsString();
  style.LoadBitmap(bitmap, id, false);
  YString alphaName = id;
  alphaName.Append(YString("alpha"));
  style::DecodeKnobCompression(bitmap, style::ReadInt32(node, "knobcompression", 0), style, alphaName);
  // Inversion precedes the adjustments, so the corrections and tints made there act on inverted
  // pixels and are not inverted themselves.
  if (style.GetInvertColors()) bitmap.InvertBrightness();
  style::ApplyImageAdjustments(bitmap, node, header, style);
}

void YSlicedImage::CopyFrom(const YSlicedImage& source) {
  header = source.header;
  bitmap.Assign(source.bitmap);
  // A copy is sampled smoothly whatever the source was marked.
  bitmap.SetFlag(YImage::kNearestNeighbour, false);
  cache.CopyFrom(source.cache);
}
