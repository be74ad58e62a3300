/*
 * Paints a row of piano keys, lets clicks mark or select them, and scrolls or zooms when they do
 * not fit. Paint works out each key's rectangles and stores them; HitTest searches those, so
 * clicks and hovering follow what was painted last and find nothing before the first paint. Scroll
 * positions count pixels at zoom 1 and are multiplied by the zoom when drawn. With a zoomer the
 * position is read from it, otherwise scrollPosition holds it. In the fit mode the keys are
 * stretched to the frame and scrolling has no effect.
 */
#include "gui/controls/standard/YPianoKeyboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/graphics/YColor.h"
#include "gui/controls/base/ControlHelpExport.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/controls/standard/YZoomer.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/PianoKeyGeometry.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

constexpr std::int32_t kKeysPerOctave = 12;
constexpr std::int32_t kLabelHeight = 14;
constexpr std::int32_t kHeight = 56;
constexpr std::int32_t kBorderStep = 55;
constexpr std::int32_t kWheelStep = 20;
constexpr std::uint8_t kLabelFlags = 0x08;
constexpr std::uint32_t kBlackKey = 0x141414;
// Right and bottom lie before left and top, so Contains is false for every point. It stands for
// the missing lower part of a black key.
constexpr YRect kNoRect{0, 0, -1, -1};
// The E and B keys end a pixel before their upper edge: the border to the next white key.
constexpr bool EndsBeforeEdge(std::int32_t j) { return j == 4 || j == 11; }

std::uint32_t WithAlpha(std::uint32_t rgb, std::int32_t alpha) {
  return (rgb & 0x00FFFFFFu) | std::uint32_t(std::clamp(alpha, 0, 255)) << 24;
}

std::uint32_t Grey(std::int32_t level, std::int32_t alpha) {
  const std::uint32_t l = std::uint32_t(level);
  return WithAlpha(l << 16 | l << 8 | l, alpha);
}

std::int32_t Brightest(const YColor& color) { return std::max({color.r, color.g, color.b}); }

// Both gradient colours take the key's alpha scaled by the style's.
std::uint32_t GradientAlpha(std::uint32_t color, std::int32_t styleAlpha) {
  // The added 1 makes an opaque colour neutral: alpha 255 with a style alpha of 128 gives 256 *
  // 128 >> 8 = 128. A colour that already has alpha 128 comes out at 64.
  return WithAlpha(color, ((std::int32_t(color >> 24) + 1) * styleAlpha) >> 8);
}

bool Contains(const YRect& r, YPoint p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; }

const char* const kHelpItems[] = {
    "<control>Left mouse button</control> marks or unmarks a particular key.",
    "<control>Mouse-wheel</control> or <control>border buttons</control> scroll the piano if the display does not fit "
    "in the available space.",
};

}  // namespace

YPianoKeyboard::YPianoKeyboard(YControl* parent, const YString& name, std::int32_t kind) : YControl(parent, name) {
  SetFlag(flags::kTabStop, true);
  SetControlType(style::kLookNoBackground);
  upperRects.reserve(kKeyCount);
  lowerRects.reserve(kKeyCount);
  if (kind == kFit) keyboardFlags |= kFitFlag;
  // Both zoomer kinds work alike; they differ only in whether the zoomer shows its two buttons.
  if (kind == kZoomer || kind == kZoomerWithButtons) {
    keyboardFlags |= kZoomerKind;
    const std::uint8_t buttons =
        kind == kZoomerWithButtons ? YZoomer::kZoomInButton | YZoomer::kZoomOutButton : std::uint8_t(0);
    auto* bottom = new YSideLayout(this, YSideLayout::kBottom);
    zoomer = new YZoomer(this, YString::Literal("Zoomer"), true, 0.0, 1.0, buttons, 1e-8);
    zoomer->SetExternalZoom(true);
    zoomer->Events().Changed.AddHandler(this, &YPianoKeyboard::Actualise);
    // Zoom steps come in through these two events: the handlers change the keyboard's own
    // whole-number zoom and then give the zoomer the new visible range.
    zoomer->ZoomInEvent().AddHandler(this, &YPianoKeyboard::OnZoomIn);
    zoomer->ZoomOutEvent().AddHandler(this, &YPianoKeyboard::OnZoomOut);
    bottom->AddControl(*zoomer);
  } else if (kind == kBorderButtons) {
    // Scaled once here, so the step keeps the style scale in force at construction.
    borderStep = ScaleX(kBorderStep);
    leftButton = AddBorderButton(YSideLayout::kLeft, 9);
    rightButton = AddBorderButton(YSideLayout::kRight, 8);
  }
}

YRepeaterButton* YPianoKeyboard::AddBorderButton(std::int32_t side, std::int32_t icon) {
  auto* layout = new YSideLayout(this, side);
  auto* button = new YRepeaterButton(this, YString(), YCaption::FromStdIcon(icon, 0));
  button->SetFlag(flags::kUseParentHelp, true);
  button->AddActionHandler(this, &YPianoKeyboard::OnBorderButton);
  layout->AddControl(*button);
  return button;
}

YPianoKeyboard::~YPianoKeyboard() {
  keyClickEvent.Detach();
  if (Has(kOwnsMarks)) delete[] marks;
  marks = nullptr;
}

std::int32_t YPianoKeyboard::ScaleX(std::int32_t length) const {
  YStyle* scaled = GetStyle();
  return scaled != nullptr ? scaled->ScaleX(length) : length;
}

std::int32_t YPianoKeyboard::ScaleY(std::int32_t length) const {
  YStyle* scaled = GetStyle();
  return scaled != nullptr ? scaled->ScaleY(length) : length;
}

// An owned array must come from new[], as it is released with delete[] here and in the destructor.
// Setting the same pointer again keeps the array and changes only who owns it. The array needs an
// entry for each key shown, because painting and clicking index it by key; null returns to a
// single selected key.
void YPianoKeyboard::SetMarks(std::uint8_t* newMarks, bool owned) {
  if (Has(kOwnsMarks) && marks != newMarks) delete[] marks;
  marks = newMarks;
  keyboardFlags = std::uint8_t(owned && newMarks != nullptr ? keyboardFlags | kOwnsMarks : keyboardFlags & ~kOwnsMarks);
  Invalidate();
}

void YPianoKeyboard::SetScrollToSelectedKey(bool on) {
  keyboardFlags = std::uint8_t(on ? keyboardFlags | kScrollToSelected : keyboardFlags & ~kScrollToSelected);
}

// Width of all keys at zoom 1. Multiplying before dividing keeps the share of an incomplete
// octave.
std::int32_t YPianoKeyboard::FullWidth() const { return ScaleX(kOctaveWidth) * keyCount / kKeysPerOctave; }

// The frame's right edge is inclusive, hence the 1.
std::int32_t YPianoKeyboard::FrameWidth() const { return GetFrameRect().right - GetFrameRect().left + 1; }

std::int32_t YPianoKeyboard::GetScrollPosition() {
  // The zoomer's position is fractional; rounding it here gives painting and scrolling the same
  // whole pixel.
  if (zoomer != nullptr) scrollPosition = std::int32_t(std::lround(zoomer->GetScrollPosition()));
  return scrollPosition;
}

void YPianoKeyboard::UpdateZoomerRange() {
  if (zoomer == nullptr || Has(kFitFlag)) return;
  // The visible part is given in pixels at zoom 1: a frame of 600 at zoom 2 shows 300.
  zoomer->SetRange(0, FullWidth(), zoomer->GetScrollPosition(), double(FrameWidth() / zoom), false);
}

void YPianoKeyboard::GetContentSize(std::int32_t& width, std::int32_t& height) {
  // With a zoomer the keys can scroll in any width, so almost none is asked for; otherwise the
  // width of all keys is.
  width = zoomer != nullptr ? 1 : keyCount * ScaleX(zoom * kOctaveWidth) / kKeysPerOctave;
  height = ScaleY(kHeight);
}

void YPianoKeyboard::UpdatePlacement() {
  YControl::UpdatePlacement();
  // The range depends on the frame width the base class has just set, and scrolling to the key
  // needs that range, so the order matters.
  UpdateZoomerRange();
  if (Has(kScrollToSelected) && marks == nullptr) ScrollToKey(selectedKey);
}

void YPianoKeyboard::SelectKey(std::int32_t key, bool scroll) {
  if (key == selectedKey) return;
  selectedKey = key;
  Invalidate();
  if (scroll) ScrollToKey(key);
}

// Moves the left edge to a position in pixels at zoom 1. In the fit mode it only repaints.
void YPianoKeyboard::ScrollTo(std::int32_t position) {
  if (!Has(kFitFlag)) {
    const std::int32_t width = FrameWidth();
    const std::int32_t full = FullWidth();
    if (zoomer != nullptr) {
      zoomer->SetRange(0, full, position, double(width / zoom), false);
      scrollPosition = std::int32_t(std::lround(zoomer->GetScrollPosition()));
    } else {
      // Held so that the last key ends at the frame's right edge: with 1000 in full and a width of
      // 300, position 900 becomes 700. Keys narrower than the frame give a negative value, which
      // the next line raises to 0. The 64-bit difference keeps an extreme position from
      // overflowing.
      if (std::int64_t(full) - position < width) position = full - width;
      scrollPosition = std::max(position, 0);
    }
  }
  Invalidate();
}

void YPianoKeyboard::ScrollToKey(std::int32_t key) {
  const std::int32_t width = FrameWidth();
  if (Has(kFitFlag) || width < 1) return;
  const std::int32_t p = GetScrollPosition();
  // Keys are taken as evenly spaced twelfths of an octave, close enough to decide on scrolling but
  // not the painted edge.
  const std::int32_t x = std::int32_t(std::int64_t(ScaleX(zoom * kOctaveWidth)) * key / kKeysPerOctave);
  // A key already in view moves nothing; another is brought to the middle. At zoom 2, width 600
  // and x = 1400 the new position is (1400 - 300) / 2 = 550, which puts the key 300 pixels into
  // the frame.
  if (x < p * zoom || x >= p * zoom + width) ScrollTo((x - width / 2) / zoom);
}

void YPianoKeyboard::OnZoomIn() {
  // Limited before the step, so at the maximum the zoom stays where it is.
  zoom = std::min(zoom, kMaximumZoom - 1) + 1;
  UpdateZoomerRange();
  Invalidate();
}

void YPianoKeyboard::OnZoomOut() {
  zoom = std::max(zoom, kMinimumZoom + 1) - 1;
  UpdateZoomerRange();
  Invalidate();
}

std::int32_t YPianoKeyboard::OnBorderButton(YControlEventArgs& args) {
  const std::int32_t step = args.control == leftButton ? -borderStep : args.control == rightButton ? borderStep : 0;
  ScrollTo(scrollPosition + step);
  return 0;
}

// Scales the channels so that the brightest gains 20 and the hue stays: 240 with 120 becomes 255
// with 127. Black has no proportions to scale and turns into grey 20. Alpha rises by 20 as well,
// up to 255.
std::uint32_t YPianoKeyboard::LightColor(std::uint32_t color) {
  YColor c = YColor::FromARGB(color);
  const std::int32_t m = Brightest(c);
  if (m == 0) {
    c.r = c.g = c.b = 20;
  } else {
    const std::int32_t target = std::min(m, 235) + 20;
    c.r = std::uint8_t(c.r * target / m);
    c.g = std::uint8_t(c.g * target / m);
    c.b = std::uint8_t(c.b * target / m);
  }
  c.a = std::uint8_t(std::min<std::int32_t>(c.a, 235) + 20);
  return c.ToARGB();
}

// The counterpart of LightColor: the brightest channel loses 40, so 240 with 120 becomes 200 with
// 100. Below 40 the result is black, as the factor would turn negative. Alpha stays as it is.
std::uint32_t YPianoKeyboard::DarkColor(std::uint32_t color) {
  YColor c = YColor::FromARGB(color);
  const std::int32_t m = Brightest(c);
  if (m < 40) {
    c.r = c.g = c.b = 0;
  } else {
    c.r = std::uint8_t(c.r * (m - 40) / m);
    c.g = std::uint8_t(c.g * (m - 40) / m);
    c.b = std::uint8_t(c.b * (m - 40) / m);
  }
  return c.ToARGB();
}

// A marks array takes the place of the selected key, which then has no effect on what is painted
// as marked.
bool YPianoKeyboard::IsMarked(std::int32_t key) const {
  return marks != nullptr ? marks[key] != 0 : key == selectedKey;
}

void YPianoKeyboard::Paint(YDrawer& drawer) {
  const YRect frame = GetFrameRect();
  YClipScope clip(drawer, frame, true);
  if (clip.IsEmpty()) return;
  const std::int32_t styleAlpha = std::int32_t(drawer.GetStyleColor(style::kColorShape) >> 24);
  const std::uint32_t markColor = drawer.GetStyleColor(style::kColorRed);
  const std::int32_t keysTop = frame.top;
  const std::int32_t keysBottom = Has(kOctaveLabels) ? frame.bottom - ScaleY(kLabelHeight) : frame.bottom;
  // Black keys and the upper parts of white keys take the top two thirds of the key height.
  const std::int32_t blackBottom = keysTop + 2 * (keysBottom - keysTop) / 3;
  const bool fit = Has(kFitFlag);
  const std::int32_t z = zoom;
  const std::int32_t p = fit ? 0 : GetScrollPosition();
  const std::int32_t octaveWidth = ScaleX(z * kOctaveWidth);
  const double v = fit ? double(frame.right - frame.left + 1) / double(keyCount * kOctaveWidth / kKeysPerOctave) : 0.0;
  // Each edge is computed from its position in the unscaled keyboard, not from the edge before, so
  // rounding errors do not add up across the keys.
  const auto fitted = [&](std::int32_t at) { return frame.left + std::int32_t(std::nearbyint(at * v)); };
  YFont* font = nullptr;
  if (YStyle* scaled = GetStyle()) font = scaled->GetFont(GetFontIndex(), this, GetDrawState());
  if (font == nullptr) font = const_cast<YFont*>(drawer.GetStyleFont(GetFontIndex()));

  upperRects.resize(std::size_t(keyCount));
  lowerRects.resize(std::size_t(keyCount));
  std::int32_t previousUpper = 0, previousLower = 0;
  for (std::int32_t key = 0; key < keyCount; ++key) {
    const std::int32_t octave = key / kKeysPerOctave, j = key % kKeysPerOctave;
    const YPianoKeyShape& shape = PianoKeyGeometry[j];
    std::int32_t x, upperEdge, lowerEdge;
    if (fit) {
      x = fitted(kOctaveWidth * octave);
      upperEdge = fitted(kOctaveWidth * octave + shape.upperEdge);
      lowerEdge = fitted(kOctaveWidth * octave + shape.lowerEdge);
    } else {
      x = frame.left - p * z + octave * octaveWidth;
      upperEdge = x + z * ScaleX(shape.upperEdge);
      lowerEdge = x + z * ScaleX(shape.lowerEdge);
    }
    // The upper parts join one after another, each starting a pixel after the edge before it; an
    // octave starts afresh at its own x.
    const std::int32_t upperLeft = j == 0 ? x : previousUpper + 1;
    upperRects[std::size_t(key)] = {upperLeft, keysTop, EndsBeforeEdge(j) ? upperEdge - 1 : upperEdge, blackBottom};
    if (shape.black) {
      // The lower edge of the last white key is left unchanged here, so the next white key
      // continues from it beneath the black one.
      lowerRects[std::size_t(key)] = kNoRect;
    } else {
      const std::int32_t lowerLeft = j == 0 ? x : previousLower + 1;
      // The pixel at the lower edge stays free as a border: with an edge at 20 this key ends at 19
      // and the next begins at 21.
      lowerRects[std::size_t(key)] = {lowerLeft, blackBottom + 1, lowerEdge - 1, keysBottom};
      previousLower = lowerEdge;
    }
    previousUpper = upperEdge;

    std::uint32_t color;
    if (IsMarked(key)) {
      color = markColor;
      // A marked black key gets the mark colour at 60 percent, which keeps it apart from marked
      // white keys.
      if (shape.black) {
        YColor dim = YColor::FromARGB(markColor);
        dim.r = std::uint8_t(dim.r * 0.6);
        dim.g = std::uint8_t(dim.g * 0.6);
        dim.b = std::uint8_t(dim.b * 0.6);
        color = dim.ToARGB();
      }
    } else if (shape.black) {
      color = WithAlpha(kBlackKey, styleAlpha);
    } else {
      // The first key of each octave is a darker grey as a landmark, but only when there is more
      // than one octave.
      color = Grey(j == 0 && keyCount >= 13 ? 180 : 240, styleAlpha);
    }
    if (key == hoveredKey) color = LightColor(color);
    // The upper part runs from the lightened to the plain colour and the lower part from the plain
    // to the darkened one, so both share the plain colour.
    drawer.FillRectangleGradient(upperRects[std::size_t(key)], GradientAlpha(LightColor(color), styleAlpha),
                                 GradientAlpha(color, styleAlpha), 2, kPaintAlphaBlend);
    if (!shape.black)
      drawer.FillRectangleGradient(lowerRects[std::size_t(key)], GradientAlpha(color, styleAlpha),
                                   GradientAlpha(DarkColor(color), styleAlpha), 2, kPaintAlphaBlend);

    // Drawn at the octave's last key, when the right edge of its last white key is known. The very
    // last key closes an incomplete octave in the same way.
    if (Has(kOctaveLabels) && (j == kKeysPerOctave - 1 || key == keyCount - 1)) {
      const YRect strip{x, frame.bottom - ScaleY(kLabelHeight) + 1, previousLower - 1, frame.bottom};
      drawer.FillRectangle(strip, WithAlpha(kBlackKey, styleAlpha), kPaintAlphaBlend);
      char label[16];
      std::snprintf(label, sizeof label, "C%d", octave + labelBase);
      drawer.AlignedTextOut(font, strip, YString::FromLatin1(label), kLabelFlags, Grey(240, styleAlpha),
                            kPaintAlphaBlend);
    }
  }
  clip.Restore();
  // A shown keyboard paints again at the next window update; this pass is not entered again.
  Invalidate();
}

std::int32_t YPianoKeyboard::HitTest(YPoint point) const {
  for (std::size_t key = 0; key < upperRects.size(); ++key)
    if (Contains(upperRects[key], point) || Contains(lowerRects[key], point)) return std::int32_t(key);
  // Also the answer for the free border pixels between white keys.
  return -1;
}

// With a marks array a click flips the key's mark; without one it selects the key, and a click on
// the selected key changes nothing. Changed is posted only for a real change, the key click event
// for every click, even one that hits no key.
void YPianoKeyboard::ClickAt(YPoint point) {
  const std::int32_t key = HitTest(point);
  bool changed = false;
  if (key >= 0) {
    if (marks != nullptr) {
      marks[key] = marks[key] == 0 ? 1 : 0;
      changed = true;
    } else if (key != selectedKey) {
      selectedKey = key;
      changed = true;
    }
  }
  if (changed) {
    Post(Events().Changed);
    Invalidate();
  }
  Post(keyClickEvent);
}

std::int32_t YPianoKeyboard::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  // From window coordinates to the control's own, in which the key rectangles are stored.
  const YPoint point{event->x - origin.x, event->y - origin.y};
  switch (event->type) {
    case YInputEvent::kLeftDown: ClickAt(point); return 1;
    case YInputEvent::kMouseMove: {
      const std::int32_t key = HitTest(point);
      if (key != hoveredKey) {
        hoveredKey = key;
        Invalidate();
      }
      return 1;
    }
    case YInputEvent::kWheel: {
      // With Alt held the wheel goes on to the base class.
      if ((event->modifiers & YInputEvent::kAlt) != 0) break;
      const std::int32_t d = event->wheelDelta;
      if ((event->modifiers & YInputEvent::kControl) != 0 && zoomer != nullptr) {
        // One event zooms by a single step however far the wheel turned; only the direction
        // counts.
        const bool in = std::abs(d) > 119 ? d >= 120 : d > 0;
        if (in) {
          zoomer->ZoomIn(false, false);
        } else {
          zoomer->ZoomOut(false, false);
        }
        Invalidate();
        return 1;
      }
      // A notch is 120 units: 240 gives 2 and -120 gives -1. Smaller turns, as fine wheels send
      // them, count as one whole notch, so 30 gives 1.
      const std::int32_t notches = std::abs(d) > 119 ? d / 120 : (d > 0) - (d < 0);
      const std::int32_t p = Has(kFitFlag) ? 0 : GetScrollPosition();
      // The step is in pixels at zoom 1, so two notches move the position by 40 and the picture by
      // 80 at zoom 2. A positive delta scrolls towards the higher keys.
      ScrollTo(p + kWheelStep * notches);
      return 1;
    }
    case YInputEvent::kMouseLeave:
      if (hoveredKey != -1) {
        hoveredKey = -1;
        Invalidate();
      }
      return 1;
    default: break;
  }
  return YControl::OnEvent(event);
}

void YPianoKeyboard::ExportHelp(YXMLItem& node) {
  YControl::ExportHelp(node);
  SetControlHelpNames(node, "Piano", "Piano provides an easy way to mark a set of keys for some purpose.");
  for (const char* item : kHelpItems) AddControlHelpItem(node, item);
}
