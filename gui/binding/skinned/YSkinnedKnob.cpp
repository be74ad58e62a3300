/*
 * Builds a knob from the image layers its template names and paints them for the current value.
 * ReadTemplate loads the sets, derives the frame geometry, then reads the fillers and the inside
 * text, or falls back to a plain look when the images are missing. PaintBackground turns the value
 * into a fraction of 0 to 1 and paints frames, arc, rotated image, highlight and text in that
 * order, inside the filler's clip if there is one. It also stores a key for the frame it painted,
 * which Actualise compares to skip repaints that would change nothing.
 */
#include "gui/binding/skinned/YSkinnedKnob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "plugin/parameters/YParameter.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

using namespace skinned;

namespace {

YRect WholeSource(const YBitmap& bitmap) { return {0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1}; }

}  // namespace

YSkinnedKnob::YSkinnedKnob(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YValueControl(parent, name, value, ownsValue) {
  SetControlType(style::kLookNoBackground);
}

// The order is a priority: the first set with images alone decides the frame size and count in
// ReadTemplate, whatever the sizes of the other layers.
const YImageSet* YSkinnedKnob::GetReferenceImages() const {
  for (const YImageSet* set : {&normalImages, &rotatedImages, &arcImages, &highlightImages}) {
    if (set->GetCount() > 0) return set;
  }
  return nullptr;
}

void YSkinnedKnob::LoadImages(YXMLItem& node, const char* name, const char* disabledName, YImageSet& set,
                              YImageSet& disabled, YImageRepository& images, const YImageAdjustment& adjustment,
                              bool& missing) {
  const YHashedName key = YHashedName(YString::Literal(name));
  if (!node.HasAttribute(key)) return;
  // The name is taken before the disabled attribute is looked up, because that lookup changes what
  // GetAttribute returns.
  const YString imageName = node.GetAttribute().AsString();
  set.AddNumberedImages(imageName, &images, adjustment, YString());
  // The flag is only ever raised, so one variable can collect the result of several calls. An
  // empty name asks for no image and does not count as missing.
  if (set.GetCount() == 0 && !imageName.IsEmpty()) missing = true;
  if (disabledName != nullptr) {
    const YHashedName disabledKey = YHashedName(YString::Literal(disabledName));
    if (node.HasAttribute(disabledKey)) {
      disabled.AddNumberedImages(node.GetAttribute().AsString(), &images, adjustment, YString());
    }
  }
}

// ReadTemplate returns right after this call, so fillers, corner and inside text are not read for
// a plain knob. Both sides are held to at least 1 pixel.
void YSkinnedKnob::UsePlainLook(YXMLItem& node) {
  plainLook = true;
  SetControlType(GetPlainLookKind());
  const YPoint size = ReadSizeAttribute(node, "size", YPoint{32, 32});
  frameHeight = std::max(1, size.y);
  SetSize({std::max(1, size.x), frameHeight});
}

// Fills the lists of edge positions from which ApplyFillerWindow cuts the visible part of the
// picture. With a filler the whole image is one frame that is uncovered step by step, hence the
// full reference height and a frame count of 1. The automatic lists use the old frame count as
// their number of steps, so it is reset only after they are built.
void YSkinnedKnob::ReadFillers(YXMLItem& node, bool hasImages, std::int32_t referenceHeight) {
  if (node.HasAttribute("fillerx")) {
    ParseIntegerList(node.GetAttribute().AsString(), fillerX);
    if (hasImages) frameHeight = referenceHeight;
    frameCount = 1;
  }
  if (node.HasAttribute("fillery")) {
    ParseIntegerList(node.GetAttribute().AsString(), fillerY);
    if (hasImages) frameHeight = referenceHeight;
    frameCount = 1;
    return;
  }
  const std::int32_t autoY = ReadIntAttribute(node, "autofillery", 0);
  const std::int32_t autoX = autoY != 0 ? 0 : ReadIntAttribute(node, "autofillerx", 0);
  if (autoY == 0 && autoX == 0) return;
  if (hasImages) frameHeight = referenceHeight;
  // One step per frame, but no more steps than the length has pixels: a hostile count would
  // otherwise fill the list for minutes.
  const auto steps = [this](std::int64_t length) {
    return std::clamp<std::int64_t>(frameCount, 1, std::max<std::int64_t>(1, length));
  };
  if (autoY != 0) {
    // A list with a single entry marks a continuous edge: ApplyFillerWindow then works from the
    // fraction and ignores the entry's value.
    if (autoY == 2) {
      fillerY.Append(0);
    } else {
      const std::int64_t count = steps(frameHeight);
      // Top edges run downwards in the list because a higher value uncovers more from the bottom.
      // A height of 100 with 4 steps gives 100, 75, 50, 25, 0: five positions, the first below the
      // last row, the last showing everything. The 64-bit product cannot overflow before the
      // division.
      for (std::int64_t n = count; n >= 0; --n) fillerY.Append(std::int32_t(std::int64_t(frameHeight) * n / count));
    }
  } else {
    const std::int64_t largestWidth = LargestSize(normalImages).width;
    if (autoX == 2) {
      fillerX.Append(0);
    } else {
      const std::int64_t count = steps(largestWidth);
      for (std::int64_t i = 0; i <= count; ++i) fillerX.Append(std::int32_t(largestWidth * i / count));
    }
  }
  frameCount = 1;
}

void YSkinnedKnob::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  const YImageAdjustment adjustment = ReadImageAdjustment(&node);
  bool missing = false;
  // "imagedisabled" gets a call of its own, so it is loaded even without "image". The disabled
  // images of the other layers are looked up only when the normal attribute of the layer is there.
  LoadImages(node, "image", nullptr, normalImages, disabledImages, images, adjustment, missing);
  LoadImages(node, "imagedisabled", nullptr, disabledImages, disabledImages, images, adjustment, missing);
  LoadImages(node, "imagearc", "imagearcdisabled", arcImages, disabledArcImages, images, adjustment, missing);
  LoadImages(node, "imagerotated", "imagerotateddisabled", rotatedImages, disabledRotatedImages, images, adjustment,
             missing);
  LoadImages(node, "imagehighlight", "imagehighlightdisabled", highlightImages, disabledHighlightImages, images,
             adjustment, missing);
  baseAngle = ReadDoubleAttribute(node, "baseangle", 40.0) * std::numbers::pi / 180.0;
  // A NaN or infinite angle would otherwise spread into the arc and the rotation.
  if (!std::isfinite(baseAngle)) baseAngle = 40.0 * std::numbers::pi / 180.0;
  fillerInverted = ReadIntAttribute(node, "fillerinverted", 0) != 0;
  alwaysShowArc = ReadIntAttribute(node, "alwaysshowarc", 0) != 0;
  blend = ReadIntAttribute(node, "blend", 0) != 0;
  // Choose dims the images with this field even when the knob shows no text. With "unitsinside"
  // on, ReadDefinition below writes it again.
  font.disabledAlpha = std::uint8_t(ReadDisabledAlpha(node));
  bitmapAlpha = std::uint8_t(ReadIntAttribute(node, "bitmapalpha", 255));
  SetFlag(flags::kRound, (ReadIntAttribute(node, "circular", 0) & 1) != 0);

  // Frame geometry.
  const bool hasCount = node.HasAttribute("count");
  if (hasCount) {
    frameCount = std::max(1, node.GetAttribute().AsInt32());
  } else {
    // An arc, rotated or highlight image normally comes as one picture; a knob with plain images
    // alone starts from two frames.
    frameCount = arcImages.GetCount() + rotatedImages.GetCount() + highlightImages.GetCount() > 0 ? 1 : 2;
  }
  // "height" of 0 or less would divide by it: it counts as absent.
  const std::int32_t givenHeight = ReadIntAttribute(node, "height", 0);
  const YImageSet* reference = GetReferenceImages();
  const YSize referenceSize = reference != nullptr ? LargestSize(*reference) : YSize{0, 0};
  std::int32_t width = GetSize().width;
  if (reference != nullptr) {
    width = referenceSize.width;
    if (hasCount) {
      // A strip 640 high with a count of 64 gives frames of 10. A count above the image's height
      // gives 0, which leaves the height to "size" or to the exception below.
      frameHeight = referenceSize.height / frameCount;
    } else if (givenHeight > 0) {
      frameHeight = givenHeight;
      // An image 1280 high with a height of 40 has 32 frames; one 1290 high leaves a remainder and
      // is refused.
      frameCount = std::max(1, referenceSize.height / givenHeight);
      if (referenceSize.height % givenHeight != 0) {
        throw YException(StartFormat("Incorrect image size {1} not vertically divisible by ImageHeight {0}.")
                             .ArgInt(frameHeight)
                             .ArgSize(referenceSize),
                         0);
      }
    } else if (squareFramesAllowed) {
      // The frames are taken as square, so the width gives their height: 40 x 1280 makes 32
      // frames. The flag makes PaintFrames count again on the image it really draws, whose
      // proportions may differ slightly.
      frameCount = std::max(1, referenceSize.height / std::max(1, referenceSize.width));
      countFromSquareFrames = true;
      frameHeight = std::max(1, referenceSize.height / frameCount);
    } else {
      frameHeight = std::max(1, referenceSize.height / frameCount);
    }
  } else if (missing) {
    // The skin lacks the image: a working knob in the style's look.
    UsePlainLook(node);
    return;
  }
  if (node.HasAttribute("size")) {
    const YPoint size = ParsePair(node.GetAttribute().AsString());
    width = size.x;
    // The given width replaces the image's, but the given height is used only when no usable frame
    // height has been found.
    if (frameHeight < 1) frameHeight = size.y;
  }
  if (frameHeight < 1) throw YException(YString::Literal("Height not available."), 0);
  SetSize({width, frameHeight});
  ReadFillers(node, reference != nullptr, referenceSize.height);
  corner = ReadSizeAttribute(node, "corner", corner);
  unitsInside = ReadIntAttribute(node, "unitsinside", 0) != 0;
  if (unitsInside) {
    unitsOnlyWhenDragging = ReadIntAttribute(node, "unitsinsidewhendragging", 0) != 0;
    unitsDepth = std::uint8_t(ReadIntAttribute(node, "unitsinsidedepthwhennotdragging", 255));
    unitsColor = ReadColorAttribute(node, "unitsinsidecolor", 0xFFFFFFFFu);
    unitsBackgroundColor = ReadColorAttribute(node, "unitsinsidebgcolor", 0x00000000u);
    unitsBorder = ReadSizeAttribute(node, "unitsinsideborder", YPoint{0, 0});
    font.ReadDefinition(node);
  }
  // Dragging becomes horizontal only for an explicit 0; a missing attribute leaves the flag off.
  // The presence test has to come first, as it selects the value read after it.
  SetDragFlag(kHorizontalDrag, node.HasAttribute("verticaldragging") && node.GetAttribute().AsInt32() == 0);
  // ReadFillers may have raised frameHeight from one frame to the whole image, so the size has to
  // be set again.
  SetSize({width, frameHeight});
}

void YSkinnedKnob::SetPressedDriven(bool on) {
  pressedDriven = on;
  if (on) SetFlag(flags::kShowsPressed, true);
}

double YSkinnedKnob::GetFraction() const {
  if (GetValue() != nullptr && !pressedDriven) return ClampFraction(GetValue()->GetSteppedNormalized());
  // Without a value, or when driven by the pressed state, there are just two positions: 0 picks
  // the first frame and 1 the last.
  return (GetDrawState() & kDrawPressed) != 0 ? 1.0 : 0.0;
}

// The point from which arc and highlight are drawn towards the fraction. Without a value they
// start at 0.
double YSkinnedKnob::GetOrigin() const {
  return GetValue() != nullptr ? ClampFraction(GetValue()->GetCentreNormalized()) : 0.0;
}

ImageChoice YSkinnedKnob::Choose(YImageSet& normal, YImageSet& disabled) const {
  return ChooseImages(normal, disabled, IsEnabledInTree(), font.disabledAlpha);
}

// Narrows the clip to the part of the picture the value uncovers. On true the caller must set the
// clip back to previous; on false nothing is visible and the clip has not been changed.
bool YSkinnedKnob::ApplyFillerWindow(YDrawer& drawer, YSize size, double fraction, YRect& previous) const {
  YRect window{0, 0, size.width - 1, size.height - 1};
  const auto edge = [fraction](const YArray<std::int32_t, 8>& list, std::int32_t length, double scale) {
    const std::int32_t count = list.GetCount();
    if (count == 1) return RoundToInt((length - 1) * (1.0 - fraction));
    // Listed positions are in template pixels and are scaled on use: with 100, 75, 50, 25, 0 a
    // fraction of 0.5 picks index 2, and 50 at scale 2 puts the edge at 100.
    const std::int32_t index = std::clamp(RoundToInt((count - 1) * fraction), 0, count - 1);
    return RoundToInt(list[index] * scale);
  };
  if (fillerX.GetCount() > 0) (fillerInverted ? window.left : window.right) = edge(fillerX, size.width, scaleX);
  if (fillerY.GetCount() > 0) (fillerInverted ? window.bottom : window.top) = edge(fillerY, size.height, scaleY);
  if (window.IsEmpty()) return false;
  previous = drawer.GetClipRect();
  // Cutting with the clip already in force keeps a partial repaint from drawing outside its area.
  const YRect clip = Intersect(window, previous);
  if (clip.IsEmpty()) return false;
  drawer.SetClipRect(clip);
  return true;
}

void YSkinnedKnob::PaintFrames(YDrawer& drawer, const YRect& rect, double fraction) {
  const ImageChoice choice = Choose(normalImages, disabledImages);
  YImageSet::Image* image = choice.set->ChooseForSize(rect.right + 1, corner.x == 0 && corner.y == 0);
  if (image == nullptr) return;
  const YBitmap& sized = image->PeekBitmap();
  std::int32_t count = frameCount;
  if (countFromSquareFrames) {
    count = std::max(1, sized.GetHeight() / std::max(1, sized.GetWidth()));
    // PictureKey picks its frame by this field, so the recount is stored to make the key describe
    // the frame actually painted.
    frameCount = count;
  }
  count = std::max(1, count);
  // The height comes from the chosen image, not from frameHeight, since that image may have
  // another size than the template's reference.
  const std::int32_t height = sized.GetHeight() / count;
  // A count above a small image's height leaves frames with no rows.
  if (height <= 0) return;
  const std::uint32_t alpha = ImageAlpha(choice.stateAlpha);
  // Only the frame's rows are decoded: a strip's other frames may never be drawn.
  const auto paintFrame = [&](std::int32_t index, std::uint32_t opacity) {
    std::int32_t firstRow = 0;
    const YBitmap& rows = image->GetRows(index * height, index * height + height - 1, firstRow);
    // The bitmap returned may begin above the wanted rows, and firstRow says where. Frame 3 of
    // height 40 is rows 120 to 159; with firstRow at 100 they are rows 20 to 59 of the bitmap.
    const YRect source{0, index * height - firstRow, rows.GetWidth() - 1, index * height + height - 1 - firstRow};
    drawer.PaintSlicedBitmap(rect, rows, source, YSize{corner.x, corner.y}, kLayoutStretch, kLayoutStretch,
                             kLayoutStretch, opacity, 1, scaleX);
  };
  const FramePick pick = PickFrame(count, fraction);
  paintFrame(pick.index, alpha);
  if (!blend || count < 2) return;
  // At a frame's own position the next one's share is 0: blended in at opacity 0, it would leave
  // every pixel as it is.
  const std::uint32_t nextOpacity = (((pick.mix * (choice.stateAlpha + 1)) / 256) * (bitmapAlpha + 1u)) / 256;
  // The next frame goes over the first one at its share of the opacity. The index stays in range
  // because PickFrame stops at count - 2 whenever it blends.
  if (nextOpacity != 0) paintFrame(pick.index + 1, nextOpacity);
}

// Five frames at 0.6 give position 2.4: frame 2 without blending, or frame 2 with a mix of 0.4 x
// 255 = 102 of frame 3. At 1.0 a blended pick is frame 3 with mix 255, so the last frame is still
// reached without an index past the end.
YSkinnedKnob::FramePick YSkinnedKnob::PickFrame(std::int32_t count, double fraction) const {
  const double position = (count - 1) * fraction;
  if (!blend || count < 2) return {std::clamp(RoundToInt(position), 0, count - 1), 0};
  const std::int32_t index = std::min(std::int32_t(position), count - 2);
  return {index, std::uint32_t(RoundToInt((position - index) * 255.0)) % 256u};
}

// Names the picture by frame and mix, for knobs whose look depends on the value through frames
// alone; any other layer, filler or inside text gives -1. The mix is below 256, so two picks never
// share a key: frame 2 with mix 102 is 614.
std::int64_t YSkinnedKnob::PictureKey() const {
  const bool framesAlone = !plainLook && normalImages.GetCount() > 0 && arcImages.GetCount() == 0 &&
                           rotatedImages.GetCount() == 0 && highlightImages.GetCount() == 0 && !unitsInside &&
                           fillerX.GetCount() == 0 && fillerY.GetCount() == 0;
  if (!framesAlone) return -1;
  const FramePick pick = PickFrame(std::max(1, frameCount), GetFraction());
  return std::int64_t(pick.index) * 256 + pick.mix;
}

void YSkinnedKnob::Actualise() {
  const std::int64_t key = PictureKey();
  // The test for 0 or more is needed because -1 stands for "not comparable" on both sides and
  // would otherwise match itself. The caption is still updated, as the value can change without
  // moving the frame.
  if (key >= 0 && key == paintedKey) {
    UpdateCaption();
    return;
  }
  YValueControl::Actualise();
}

void YSkinnedKnob::PaintArc(YDrawer& drawer, const YRect& rect, double fraction, double origin) {
  const ImageChoice choice = Choose(arcImages, disabledArcImages);
  YBitmap* image = choice.set->GetForSize(rect.right + 1, true);
  if (image == nullptr) return;
  // The base angle is left free at both ends: 40 degrees leaves a sweep of 280, and a fraction of
  // 0.5 ends at 40 + 140 = 180 degrees.
  const double sweep = 2.0 * std::numbers::pi - 2.0 * baseAngle;
  double start = baseAngle + sweep * origin;
  double end = baseAngle + sweep * fraction;
  if (alwaysShowArc) {
    // Widening both ends keeps the arc visible when value and origin coincide. The amount shrinks
    // with the width: at 90 pixels it is 1 degree on each side.
    const double sliver = (std::numbers::pi / 2.0) / std::max(1, rect.right + 1);
    const double low = std::min(start, end) - sliver;
    end = std::max(start, end) + sliver;
    start = low;
  }
  drawer.StretchBltArc(rect, *image, WholeSource(*image), start, end, ImageAlpha(choice.stateAlpha), 1);
}

void YSkinnedKnob::PaintRotated(YDrawer& drawer, const YRect& rect, double fraction) {
  const ImageChoice choice = Choose(rotatedImages, disabledRotatedImages);
  YBitmap* image = choice.set->GetForSize(rect.right + 1, true);
  if (image == nullptr) return;
  // This is the arc's sweep with a negative sign: a base angle of 40 degrees at 0.5 gives -140
  // degrees, and a fraction of 0 leaves the image as drawn.
  const float angle = float((2.0 * baseAngle - 2.0 * std::numbers::pi) * fraction);
  drawer.RotatedBlt(rect, *image, WholeSource(*image), angle, ImageAlpha(choice.stateAlpha), 1);
}

void YSkinnedKnob::PaintHighlight(YDrawer& drawer, const YRect& rect, double fraction, double origin) {
  if (std::fabs(origin - fraction) < 0.001) return;
  const ImageChoice choice = Choose(highlightImages, disabledHighlightImages);
  YBitmap* image = choice.set->GetForSize(rect.right + 1, corner.x == 0 && corner.y == 0);
  if (image == nullptr) return;
  const double low = std::min(origin, fraction);
  const double high = std::max(origin, fraction);
  const std::int32_t imageWidth = image->GetWidth();
  const std::int32_t imageHeight = image->GetHeight();
  YRect source = WholeSource(*image);
  YRect target = rect;
  // An image wider than high is revealed from left to right, any other from the bottom up. Source
  // and target are cut at the same fractions so the shown part keeps its place: 101 rows with
  // origin 0 and fraction 0.25 use source rows 75 to 100.
  if (imageWidth > imageHeight) {
    source.left = RoundToInt(low * (imageWidth - 1));
    source.right = RoundToInt(high * (imageWidth - 1));
    target.left = RoundToInt(low * rect.right);
    target.right = RoundToInt(high * rect.right);
  } else {
    source.top = (imageHeight - 1) - RoundToInt(high * (imageHeight - 1));
    source.bottom = (imageHeight - 1) - RoundToInt(low * (imageHeight - 1));
    target.top = rect.bottom - RoundToInt(high * rect.bottom);
    target.bottom = rect.bottom - RoundToInt(low * rect.bottom);
  }
  drawer.PaintSlicedBitmap(target, *image, source, YSize{corner.x, corner.y}, kLayoutStretch, kLayoutStretch,
                           kLayoutStretch, ImageAlpha(choice.stateAlpha), 1, scaleX);
}

bool YSkinnedKnob::IsDraggedWithLeader() const {
  if (IsDragging()) return true;
  // The cast gives null both for no leader and for a leader that is not a value control, so one
  // test covers both.
  const auto* leading = dynamic_cast<const YValueControl*>(leader);
  return leading != nullptr && leading->IsDragging();
}

YString YSkinnedKnob::GetUnitsText() const {
  // A knob with neither text source nor value has no text to show.
  if (textSource != nullptr) return textSource->GetText();
  return GetValue() != nullptr ? GetValue()->GetText() : YString();
}

void YSkinnedKnob::PaintUnits(YDrawer& drawer, YSize size) {
  const bool dragging = IsDraggedWithLeader();
  if (unitsOnlyWhenDragging && !dragging) return;
  const YString text = GetUnitsText();
  if (text.IsEmpty()) return;
  // The font is handed straight to the drawer below, so it has to be prepared for the current
  // scale here.
  font.PrepareFont(scaleX, scaleY);
  const std::uint32_t depth = dragging ? 255u : unitsDepth;
  // Depth comes first, then the disabled alpha: opaque text at depth 128 gets 128, and a disabled
  // alpha of 30 brings it to 129 x 30 / 256 = 15.
  std::uint32_t textAlpha = (((unitsColor >> 24) + 1) * depth) / 256;
  std::uint32_t backgroundAlpha = (((unitsBackgroundColor >> 24) + 1) * depth) / 256;
  if (!IsEnabledInTree()) {
    textAlpha = ((textAlpha + 1) * font.disabledAlpha) / 256;
    backgroundAlpha = ((backgroundAlpha + 1) * font.disabledAlpha) / 256;
  }
  const std::int32_t bx = RoundToInt(unitsBorder.x * scaleX);
  const std::int32_t by = RoundToInt(unitsBorder.y * scaleY);
  const std::int32_t fx = RoundToInt(font.shift.x * scaleX);
  const std::int32_t fy = RoundToInt(font.shift.y * scaleY);
  // The font shift moves the box while the border shrinks it from both sides: width 100 with shift
  // 2 and border 4 covers 6 to 97.
  const YRect rect{fx + bx, fy + by, size.width - 1 + fx - bx, size.height - 1 + fy - by};
  if (backgroundAlpha != 0) drawer.FillRectangle(rect, ColorWithAlpha(unitsBackgroundColor, backgroundAlpha), 1);
  if (textAlpha != 0) {
    drawer.AlignedTextOut(&font.font, rect, font.TransformText(text), font.ValueLayout(), ColorWithAlpha(unitsColor, textAlpha),
                          1);
  }
}

bool YSkinnedKnob::PaintBackground(YDrawer& drawer) {
  if (plainLook) return YValueControl::PaintBackground(drawer);
  if (normalImages.GetCount() + rotatedImages.GetCount() + arcImages.GetCount() + highlightImages.GetCount() == 0 &&
      !unitsInside) {
    return true;
  }
  const YSize size = GetEffectiveSize();
  if (size.width <= 0 || size.height <= 0 || !IsVisibleInTree()) return false;
  const double fraction = GetFraction();
  const double origin = GetOrigin();
  const YRect rect{0, 0, size.width - 1, size.height - 1};
  const bool filler = fillerX.GetCount() > 0 || fillerY.GetCount() > 0;
  YRect previous;
  // Returning here needs no clip restored, since a false result means it was not replaced.
  if (filler && !ApplyFillerWindow(drawer, size, fraction, previous)) return false;
  if (normalImages.GetCount() > 0) PaintFrames(drawer, rect, fraction);
  // Only a picture painted whole is one a new value can be compared with.
  const YRect clip = GetPaintClip();
  const bool whole = IsOpenGLWindow() || (clip.left <= 0 && clip.top <= 0 && clip.right >= rect.right &&
                                          clip.bottom >= rect.bottom);
  // Taken after PaintFrames, which may have corrected the frame count. A partly painted picture
  // stores -1, so the next Actualise goes through the base class.
  paintedKey = whole ? PictureKey() : -1;
  if (arcImages.GetCount() > 0) PaintArc(drawer, rect, fraction, origin);
  if (rotatedImages.GetCount() > 0) PaintRotated(drawer, rect, fraction);
  if (highlightImages.GetCount() > 0) PaintHighlight(drawer, rect, fraction, origin);
  if (unitsInside) PaintUnits(drawer, size);
  // Restored only after the text, so the inside text is cut by the filler as well.
  if (filler) drawer.SetClipRect(previous);
  return false;
}

void YSkinnedKnob::Invalidate() {
  YValueControl::Invalidate();
  // A follower may show its text according to this knob's drag state, so it is repainted along
  // with it.
  if (follower != nullptr) follower->Invalidate();
}

void YSkinnedKnob::EndDrag(const YInputEvent* event) {
  // The drag state is asked before the base class handles the end of the drag; afterwards the test
  // could no longer tell that one was running.
  if (IsDragging() && GetWindow() != nullptr) GetWindow()->Invalidate();
  YValueControl::EndDrag(event);
}
