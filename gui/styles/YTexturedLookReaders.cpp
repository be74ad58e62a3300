/*
 * Fills the look records of a textured style from the elements of its definition, converting many
 * sizes to the style's scale on the way. A reader loads its image sets first and its attributes
 * after them, because some metrics depend on the images: a panel hands its image's oversampling to
 * its captions, a caption keeps the frame of its normal state unscaled, and a scroll bar takes its
 * least thumb from the locator image. Absent attributes take the default given at the call. A knob
 * also stores addresses of its own fields in its image states, so a knob record must stay where it
 * was read.
 */
#include <algorithm>

#include "foundation/text/Vocabularies.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyle.h"
#include "gui/styles/YTexturedLooks.h"
#include "gui/styles/YTexturedStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

// Values for the last argument of YStateImageSet::Read. The knob's image and centre are read with
// kReadGeometryOnly and have their bitmaps adjusted afterwards in YKnobLook::Read.
constexpr std::int32_t kReadAll = 1;
constexpr std::int32_t kReadOversampled = 0;
constexpr std::int32_t kReadGeometryOnly = -1;

// Only the low byte decides: 1 and -1 read as true, 0 and 256 as false.
bool ReadFlag(YXMLItem& element, const char* name, bool defaultValue) {
  return (style::ReadInt32(element, YHashedName(YString::Literal(name)), defaultValue ? 1 : 0) & 0xFF) != 0;
}

std::int32_t ReadInt(YXMLItem& element, const char* name, std::int32_t defaultValue) {
  return style::ReadInt32(element, YHashedName(YString::Literal(name)), defaultValue);
}

// An absent element is added, so the reader runs over an empty one and gets the defaults. Where
// absence has a meaning of its own, PresentChild is used and its null tested.
YXMLItem& Child(YXMLItem& element, const char* name) { return *element.GetOrAddSubItem(YString::Literal(name)); }

YXMLItem* PresentChild(YXMLItem& element, const char* name) { return element.FindSubItem(YString::Literal(name)); }

// A value button is never narrower than 60 units before scaling.
void WidenValueButton(YStateImageSet& valuebutton, YStyle& style) {
  YStateImage& normal = valuebutton.states[YStateImageSet::kNormal];
  if (!normal.images.IsEmpty()) {
    YImageSlicing& first = normal.images.First().header;
    // The minimum applies before the scale: at 150 percent a width of 40 becomes 60 and then 90,
    // while 80 becomes 120. Run this once per read, since a second call would scale the result
    // again.
    first.minw = style.ScaleX(std::max(first.minw, 60));
  }
  // Set even when the state has no image, so the button still gets a width.
  normal.width = style.ScaleX(std::max(normal.width, 60));
}

// Gives the states the addresses of the look's value and arc origin, so a painter that writes
// those two fields reaches them without touching the states. The base angle is copied instead, so
// baseangle must be read before this runs.
void LinkKnobStates(YStateImageSet& set, YKnobLook& look, bool arc, bool rotation) {
  for (YStateImage& state : set.states) {
    state.valueLink = &look.knobvalue;
    state.originLink = &look.arcorigin;
    state.arc = arc;
    state.rotation = rotation;
    state.baseAngle = look.baseangle;
  }
}

// A knob image that is turned: resampled once for the scale from its nominal size.
void RescaleKnobImages(YStateImageSet& set, YStyle& style) {
  YStateImage& normal = set.states[YStateImageSet::kNormal];
  for (std::int32_t i = 0; i < normal.images.GetCount(); ++i) {
    YSlicedImage& image = normal.images[i];
    // An oversampling of 0 or 1 counts as 1, which also keeps the divisions below from dividing by
    // zero.
    const std::int32_t o = image.header.oversampling >= 2 ? image.header.oversampling : 1;
    YBitmap& bitmap = image.bitmap;
    // A bitmap 200 wide with oversampling 4 has a nominal width of 50 and becomes 75 at 150
    // percent. The lower bound of 1 keeps a tiny image from vanishing at a small scale.
    bitmap.Rescale({std::max(1, style.ScaleX(bitmap.GetWidth() / o)), std::max(1, style.ScaleY(bitmap.GetHeight() / o))},
                   1);
  }
}

}  // namespace

std::int32_t YTexturedStyle::ReadFontIndex(YXMLItem& element, const YString& name, std::int32_t defaultValue) {
  const YHashedName key(name);
  if (!element.HasAttribute(key)) return defaultValue;
  // GetAttribute takes no key: it returns the attribute that HasAttribute has just found, so no
  // other lookup on the element may come between the two.
  const YString text = element.GetAttribute().AsString();
  if (text.IsEmpty()) return 0;
  return std::max(Vocabularies::Font.Lookup(text), 0);
}

void YCaptionLook::Read(YXMLItem& element, YStyle& style, std::int32_t f) {
  set.Read(element, style, f >= 2 ? kReadAll : kReadOversampled);
  captiontextcolorbw = ReadFlag(element, "captiontextcolorbw", true);
  captionfont = YTexturedStyle::ReadFontIndex(element, "captionfont", 0);
  captionheight = ReadInt(element, "captionheight", 0);
  topborder = ReadInt(element, "topborder", 0);
  // Without its own attribute the image is as high as the caption. The value is kept apart because
  // captionimageheight is rescaled before the caption height is worked out from the difference.
  const std::int32_t imageHeightAsRead = ReadInt(element, "captionimageheight", captionheight);
  captionimageheight = imageHeightAsRead;
  contentborder.top = ReadInt(element, "contenttopborder", 0);
  contentborder.bottom = ReadInt(element, "contentbottomborder", 0);
  contentborder.left = ReadInt(element, "contentleftborder", 0);
  contentborder.right = ReadInt(element, "contentrightborder", 0);
  if (f >= 2) {
    // These metrics are in oversampled pixels. With f = 2 at 150 percent, a caption height of 48
    // becomes 72 and then 36. No frame is held back in this branch, and the resize flags are not
    // consulted.
    for (std::int32_t* value : {&captionheight, &topborder, &captionimageheight, &contentborder.top,
                                &contentborder.bottom})
      *value = style.ScaleY(*value) / f;
    contentborder.left = style.ScaleX(contentborder.left) / f;
    contentborder.right = style.ScaleX(contentborder.right) / f;
  } else {
    const YStateImage& normal = set.states[YStateImageSet::kNormal];
    const std::int32_t rbx = normal.rectangleborderx;
    const std::int32_t rby = normal.rectanglebordery;
    const std::int32_t rox = normal.rectangleofsx;
    const std::int32_t roy = normal.rectangleofsy;
    // The part of a border inside the shape's frame keeps its size; the rest is scaled.
    if (ReadFlag(element, "resizeleftborder", true) && contentborder.left - (rbx + rox) >= 0)
      contentborder.left = (rbx + rox) + style.ScaleX(contentborder.left - (rbx + rox));
    // The frame's offset adds to the fixed part at the left and takes from it at the right. With
    // rbx 4 and rox 1, a right border of 13 keeps 3 and scales 10, giving 18 at 150 percent. A
    // border smaller than the fixed part stays as read.
    if (ReadFlag(element, "resizerightborder", true) && contentborder.right - (rbx - rox) >= 0)
      contentborder.right = (rbx - rox) + style.ScaleX(contentborder.right - (rbx - rox));
    // Needs the top and bottom borders as read, so it must stay ahead of their resizing below.
    // With borders of 3 and 3, an image height of 26 becomes 6 + 30 = 36 at 150 percent.
    const std::int32_t k = contentborder.bottom + contentborder.top;
    if (captionimageheight - k >= 0) captionimageheight = k + style.ScaleY(captionimageheight - k);
    // Only the height beyond the image is scaled and added: a caption of 30 over an image of 26
    // gives 36 + 6 = 42. A caption lower than its image ends up exactly as high as the image.
    captionheight = captionimageheight + style.ScaleY(std::max(captionheight - imageHeightAsRead, 0));
    if (ReadFlag(element, "resizetopborder", false) && contentborder.top - (rby + roy) >= 0)
      contentborder.top = (rby + roy) + style.ScaleY(contentborder.top - (rby + roy));
    // Unlike the other three borders, this one is scaled whole, with no part held back for the
    // frame.
    if (ReadFlag(element, "resizebottomborder", false)) contentborder.bottom = style.ScaleY(contentborder.bottom);
    topborder = style.ScaleY(topborder);
  }
  captiontextoffset = ReadInt(element, "captiontextoffset", 0);
  backgroundundercaption = ReadFlag(element, "backgroundundercaption", false);
  painthighcaption = ReadFlag(element, "painthighcaption", true);
  centertext = ReadFlag(element, "centertext", true);
}

// Empties the image sets only; the captions' metrics and flags keep their values until the next
// Read.
void YPanelLook::Clear() {
  image.Clear();
  smallCaption.set.Clear();
  normalCaption.set.Clear();
  largeCaption.set.Clear();
}

void YPanelLook::Read(YXMLItem& element, YStyle& style) {
  image.Read(Child(element, "image"), style, kReadOversampled);
  // Known only once the image is read, and decides how the captions interpret their metrics, so
  // the captions come last.
  const std::int32_t f = image.GetNormalOversampling();
  smallCaption.Read(Child(element, "smallcaption"), style, f);
  normalCaption.Read(Child(element, "normalcaption"), style, f);
  largeCaption.Read(Child(element, "largecaption"), style, f);
}

void YButtonLook::Read(YXMLItem& element, YStyle& style) {
  image.Read(Child(element, "image"), style, kReadOversampled);
  // Both offsets are stored as given, without the style's scale.
  contentmovex = ReadInt(element, "contentmovex", 0);
  contentmovey = ReadInt(element, "contentmovey", 0);
}

void YCheckLook::Clear() {
  for (YStateImageSet* set : {&image, &on, &off, &grayed}) set->Clear();
}

void YCheckLook::Read(YXMLItem& element, YStyle& style) {
  image.Read(Child(element, "image"), style, kReadOversampled);
  on.Read(Child(element, "on"), style, kReadAll);
  off.Read(Child(element, "off"), style, kReadAll);
  grayed.Read(Child(element, "grayed"), style, kReadAll);
  contentspace = ReadInt(element, "contentspace", 2);
}

void YTrackerLook::Clear() {
  for (YStateImageSet* set : {&image, &selector, &valuebutton, &pointer}) set->Clear();
}

void YTrackerLook::Read(YXMLItem& element, YStyle& style) {
  image.Read(Child(element, "image"), style, kReadOversampled);
  selector.Read(Child(element, "selector"), style, kReadOversampled);
  selectoroverlay = ReadInt(element, "selectoroverlay", 0);
  bordersize = ReadInt(element, "bordersize", 0);
  valuebordersize = ReadInt(element, "valuebordersize", 0);
  enablevaluebutton = ReadFlag(element, "enablevaluebutton", false);
  // With the flag off the set is not touched, so a user of the record must test enablevaluebutton
  // before relying on valuebutton.
  if (enablevaluebutton) {
    valuebutton.Read(Child(element, "valuebutton"), style, kReadOversampled);
    WidenValueButton(valuebutton, style);
  }
  enablepointer = ReadFlag(element, "enablepointer", false);
  // Leaves the resize fields and the pointer set as they were. A new attribute that does not
  // concern the pointer has to be read above this return.
  if (!enablepointer) return;
  resizepointerx = ReadInt(element, "resizepointerx", 1);
  resizepointery = ReadInt(element, "resizepointery", 1);
  pointer.Read(Child(element, "pointer"), style, kReadOversampled);
}

void YKnobLook::Clear() {
  for (YStateImageSet* set : {&image, &imagecenter, &selector, &valuebutton}) set->Clear();
}

void YKnobLook::Read(YXMLItem& element, YStyle& style, bool isRotator) {
  // Reset here because it is set only when the image, a nonzero hascenterimage and the imagecenter
  // element are all present; otherwise a second read would keep the old answer.
  hascenter = false;
  if (YXMLItem* imageElement = PresentChild(element, "image")) {
    image.Read(*imageElement, style, kReadGeometryOnly);
    YXMLItem* centerElement = PresentChild(element, "imagecenter");
    if (ReadInt(element, "hascenterimage", 0) != 0 && centerElement != nullptr) {
      hascenter = true;
      imagecenter.Read(*centerElement, style, kReadGeometryOnly);
    }
  }
  if (YXMLItem* selectorElement = PresentChild(element, "selector"))
    selector.Read(*selectorElement, style, kReadGeometryOnly);
  enabled = ReadFlag(element, "enabled", false);
  hasarc = ReadFlag(element, "hasarc", false);
  if (hasarc) imagearc.Read(Child(element, "imagearc"), style, kReadAll);
  hasbackground = ReadFlag(element, "hasbackground", false);
  if (hasbackground) imagebackground.Read(Child(element, "imagebackground"), style, kReadAll);
  // The default is a quarter of pi, 45 degrees.
  baseangle = style::ReadDouble(element, "baseangle", 0.7853981633974483);
  selectorratio = style::ReadDouble(element, "selectorratio", 0.5);
  enablevaluebutton = ReadFlag(element, "enablevaluebutton", false);
  enablepointer = ReadFlag(element, "enablepointer", false);
  enablemultiimage = ReadFlag(element, "enablemultiimage", false);
  const bool enablerotation = ReadFlag(element, "enablerotation", false);
  knobvalue = 0;
  arcorigin = 0;
  // Linking follows the reading of the sets and of baseangle, which it copies into their states.
  // The arc is marked as an arc and never rotates, whatever enablerotation says.
  LinkKnobStates(image, *this, false, enablerotation);
  if (hascenter) LinkKnobStates(imagecenter, *this, false, enablerotation);
  if (hasarc) LinkKnobStates(imagearc, *this, true, false);

  // The scale as a whole percentage: 150 at one and a half times the size.
  const std::int32_t s = style.ScaleX(100);
  // Multi-image knobs are never resampled here: up to 100 percent their oversampling is reduced,
  // above it the bitmaps stay as read. Other knobs are resampled at any scale but 100 percent.
  if (enablemultiimage) {
    if (s <= 100) {
      image.ReduceOversampling();
      if (hascenter) imagecenter.ReduceOversampling();
    }
  } else if (s != 100) {
    RescaleKnobImages(image, style);
    if (hascenter) RescaleKnobImages(imagecenter, style);
  }
  centertext = ReadFlag(element, "centertext", true);
  uppercasename = ReadFlag(element, "uppercasename", true);
  valuebuttonoffsetx = ReadInt(element, "valuebuttonoffsetx", 0);
  valuebuttonoffsety = ReadInt(element, "valuebuttonoffsety", 0);
  fontlabel = YTexturedStyle::ReadFontIndex(element, "fontlabel", isRotator ? 4 : 1);
  fontunits = YTexturedStyle::ReadFontIndex(element, "fontunits", 0);
  const YColorization defaults;
  YColorization::Read(label, element, defaults, YString("label"));
  YColorization::Read(units, element, defaults, YString("units"));
  // The cast keeps the low byte, so the attribute is meant for 0 to 255; 256 would give 0.
  valuealpha = static_cast<std::uint8_t>(ReadInt(element, "valuealpha", 255));
  valuelightness = ReadInt(element, "valuelightness", 0);
  if (enablevaluebutton) {
    valuebutton.Read(Child(element, "valuebutton"), style, kReadOversampled);
    WidenValueButton(valuebutton, style);
  }
}

void YScrollBarLook::Clear() {
  for (YStateImageSet* set : {&image, &locator, &imagedark, &locatordark}) set->Clear();
}

void YScrollBarLook::Read(YXMLItem& element, YStyle& style) {
  image.Read(Child(element, "image"), style, kReadAll);
  locator.Read(Child(element, "locator"), style, kReadAll);
  // A definition without dark images gets a copy of the normal ones, so imagedark is filled either
  // way. The fallback needs image to be read already, as the one below needs locator.
  if (YXMLItem* dark = PresentChild(element, "imagedark"))
    imagedark.Read(*dark, style, kReadAll);
  else
    imagedark = image;
  if (YXMLItem* dark = PresentChild(element, "locatordark"))
    locatordark.Read(*dark, style, kReadAll);
  else
    locatordark = locator;
  const std::int32_t arrow = ReadInt(element, "arrowsize", 16);
  arrowSize = {style.ScaleX(arrow), style.ScaleY(arrow)};
  const YStateImage& normal = locator.states[YStateImageSet::kNormal];
  const YSize locatorImage = normal.images.IsEmpty() ? YSize{0, 0} : normal.imageSize;
  // The minimum of 16 applies per direction and before the scale: a locator image of 10 by 24
  // counts as 16 by 24 and gives 24 by 36 at 150 percent. Without an image it is 16 by 16, scaled.
  minimalLocatorSize = {style.ScaleX(std::max(locatorImage.width, 16)), style.ScaleY(std::max(locatorImage.height, 16))};
  // Scaled by the horizontal factor for both bar directions.
  scrollBarSize = style.ScaleX(ReadInt(element, "scrollbarsize", 12));
}

void YItemListLook::Clear() {
  for (YStateImageSet* set : {&image, &item, &selecteditem}) set->Clear();
}

void YItemListLook::Read(YXMLItem& element, YStyle& style) {
  image.Read(Child(element, "image"), style, kReadOversampled);
  item.Read(Child(element, "item"), style, kReadOversampled);
  selecteditem.Read(Child(element, "selecteditem"), style, kReadOversampled);
}

void YListItemLook::Read(YXMLItem& element, YStyle& style) {
  selector.Read(Child(element, "selector"), style, kReadOversampled);
  selecteditem.Read(Child(element, "selecteditem"), style, kReadOversampled);
}

// Takes no style, so the offset stays in the definition's units.
void YTreeLook::Read(YXMLItem& element) {
  invertlinecolor = ReadFlag(element, "invertlinecolor", false);
  parentcrossoffset = ReadInt(element, "parentcrossoffset", 3);
}
