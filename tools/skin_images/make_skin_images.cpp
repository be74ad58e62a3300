// kelvory_skin_images <output.cpp> [<preview folder>]
//
// Draws the product's skin, the 33 pictures its editor is made of (knob strips, buttons with their
// states, glass overlays, meters and the background), in a dark look with the product's copper
// accent, and writes a C++ source that compiles each in as a YIMG block of deflated pixels, listed
// in kSkinImages (product/skin/SkinImages.h), with the picture as the editor first shows it as
// its pixels are. The captions and panel titles of product/skin/SkinCaptions.h are written in
// DejaVu Sans (fonts-dejavu-core) through the framework's FreeType text; the drawing uses no
// randomness: the same source and fonts always give the same bytes. With a second argument every
// picture is also written there as a PNG, to be looked at.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SkinCanvas.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/images/YBitmap.h"
#include "product/skin/SkinCaptions.h"
#include "storage/streams/YZLIBStream.h"

namespace {

using Color = SkinCanvas::Color;

constexpr Color Rgb(std::uint32_t rgb, double alpha = 1.0) {
  return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

constexpr Color kDeep = Rgb(0x121417);
constexpr Color kBase = Rgb(0x1B1E23);
constexpr Color kPanel = Rgb(0x23272D);
constexpr Color kRaised = Rgb(0x2D3239);
constexpr Color kEdge = Rgb(0x3A4049);
constexpr Color kTrack = Rgb(0x343A42);
constexpr Color kLight = Rgb(0xC9CED6);
constexpr Color kAccent = Rgb(0xE07A52);
constexpr Color kAccentDim = Rgb(0x8B523F);
constexpr Color kGreen = Rgb(0x5FCB8A);
constexpr Color kYellow = Rgb(0xE6C35C);
constexpr Color kRed = Rgb(0xE0584F);

constexpr std::size_t kImageCount = 34;
constexpr double kKnobStart = -135;
constexpr double kKnobSweep = 270;

// One knob position centred in a frame: shadow, shaded body, the track and the value arc around it
// and a pointer; stepped knobs show a dot for every step.
void DrawKnob(SkinCanvas& c, double top, double frameHeight, double value, std::int32_t steps, Color accent) {
  const double cx = c.GetWidth() / 2.0;
  const double cy = top + frameHeight / 2.0;
  const double outer = std::min(c.GetWidth(), static_cast<std::int32_t>(frameHeight)) / 2.0 - 2;
  const double arcRadius = outer * 0.86;
  const double arcWidth = std::max(2.0, outer * 0.09);
  const double body = outer * 0.66;
  const double angle = kKnobStart + value * kKnobSweep;
  if (steps > 1) {
    for (std::int32_t i = 0; i < steps; ++i) {
      const double a = (kKnobStart + kKnobSweep * i / (steps - 1)) * M_PI / 180;
      const bool lit = i <= std::lround(value * (steps - 1));
      c.Disc(cx + arcRadius * std::sin(a), cy - arcRadius * std::cos(a), arcWidth * 0.75, lit ? accent : kTrack);
    }
  } else {
    c.Arc(cx, cy, arcRadius, arcWidth, kKnobStart, kKnobStart + kKnobSweep, kTrack);
    c.Arc(cx, cy, arcRadius, arcWidth, kKnobStart, angle, accent);
  }
  c.Disc(cx, cy + outer * 0.04, body + 2, Rgb(0x000000, 0.55));
  c.ShadedDisc(cx, cy, body, Rgb(0x3C424B), Rgb(0x22262C));
  c.Ring(cx, cy, body - 0.5, 1.0, Rgb(0x4A515B));
  const double a = angle * M_PI / 180;
  c.Line(cx + body * 0.25 * std::sin(a), cy - body * 0.25 * std::cos(a), cx + body * 0.8 * std::sin(a),
         cy - body * 0.8 * std::cos(a), std::max(2.0, body * 0.12), kLight);
}

SkinCanvas KnobStrip(std::int32_t width, std::int32_t frameHeight, std::int32_t frames, std::int32_t steps,
                     Color accent = kAccent) {
  SkinCanvas c(width, frameHeight * frames);
  for (std::int32_t f = 0; f < frames; ++f) {
    DrawKnob(c, f * frameHeight, frameHeight, frames > 1 ? f / double(frames - 1) : 0.0, steps, accent);
  }
  return c;
}

// A glyph drawn into the box (x0, y0)-(x1, y1) in the given colour.
using Glyph = std::function<void(SkinCanvas&, double, double, double, double, Color)>;

// A button of frames stacked states, each a rounded key: the first off, the others lit.
SkinCanvas Button(std::int32_t width, std::int32_t height, std::int32_t frames, const Glyph& glyph) {
  SkinCanvas c(width, height);
  const double frameHeight = double(height) / frames;
  for (std::int32_t f = 0; f < frames; ++f) {
    const double top = f * frameHeight;
    const bool on = f > 0;
    c.RoundBox(1, top + 1, width - 1, top + frameHeight - 1, 5, on ? kAccentDim : kRaised);
    c.RoundFrame(1, top + 1, width - 1, top + frameHeight - 1, 5, 1, on ? kAccent : kEdge);
    const double inset = std::min(width, static_cast<std::int32_t>(frameHeight)) * 0.28;
    glyph(c, inset, top + inset, width - inset, top + frameHeight - inset, on ? Rgb(0xFFFFFF) : kLight);
  }
  return c;
}

void LetterA(SkinCanvas& c, double x0, double y0, double x1, double y1, Color color) {
  const double w = (x1 - x0) * 0.16;
  c.Line(x0, y1, (x0 + x1) / 2, y0, w, color);
  c.Line((x0 + x1) / 2, y0, x1, y1, w, color);
  c.Line(x0 + (x1 - x0) * 0.25, y0 + (y1 - y0) * 0.62, x1 - (x1 - x0) * 0.25, y0 + (y1 - y0) * 0.62, w, color);
}

void LetterB(SkinCanvas& c, double x0, double y0, double x1, double y1, Color color) {
  const double w = (x1 - x0) * 0.16;
  const double r = (y1 - y0) / 4;
  c.Line(x0 + w, y0, x0 + w, y1, w, color);
  c.Ring(x1 - r - w / 2, y0 + r, r, w, color);
  c.Ring(x1 - r - w / 2, y1 - r, r, w, color);
}

void TurnArrow(SkinCanvas& c, double x0, double y0, double x1, double y1, Color color, bool left) {
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2 + (y1 - y0) * 0.08;
  const double r = (x1 - x0) * 0.42;
  const double w = (x1 - x0) * 0.14;
  if (left) {
    c.Arc(cx, cy, r, w, -60, 120, color);
    c.Triangle(cx - r * 0.87 - w * 1.4, cy - r * 0.5 + w, cx - r * 0.87 + w * 1.4, cy - r * 0.5 - w * 0.6,
               cx - r * 0.87 - w * 0.2, cy - r * 0.5 - w * 2.6, color);
  } else {
    c.Arc(cx, cy, r, w, -120, 60, color);
    c.Triangle(cx + r * 0.87 + w * 1.4, cy - r * 0.5 + w, cx + r * 0.87 - w * 1.4, cy - r * 0.5 - w * 0.6,
               cx + r * 0.87 + w * 0.2, cy - r * 0.5 - w * 2.6, color);
  }
}

void Sheets(SkinCanvas& c, double x0, double y0, double x1, double y1, Color color, bool paste) {
  const double w = std::max(1.5, (y1 - y0) * 0.12);
  const double s = (y1 - y0) * 0.72;
  const double cx = (x0 + x1) / 2;
  if (paste) {
    c.RoundFrame(cx - s / 2, y0, cx + s / 2, y1, 2, w, color);
    c.RoundBox(cx - s / 4, y0 - w / 2, cx + s / 4, y0 + w * 1.5, 1, color);
    c.Line(cx - s / 4, y0 + (y1 - y0) * 0.55, cx + s / 4, y0 + (y1 - y0) * 0.55, w * 0.8, color);
  } else {
    c.RoundFrame(cx - s * 0.7, y0, cx + s * 0.3, y0 + s, 2, w, color);
    c.RoundFrame(cx - s * 0.3, y1 - s, cx + s * 0.7, y1, 2, w, color);
  }
}

void Wave(SkinCanvas& c, double x0, double y0, double x1, double y1, Color color) {
  const double w = std::max(1.5, (y1 - y0) * 0.14);
  const double cy = (y0 + y1) / 2;
  const double step = (x1 - x0) / 6;
  for (int i = 0; i < 6; ++i) {
    const double ya = i % 2 == 0 ? cy - (y1 - y0) * 0.35 * (1 - i * 0.12) : cy + (y1 - y0) * 0.35 * (1 - i * 0.12);
    const double yb = i % 2 == 0 ? cy + (y1 - y0) * 0.35 * (1 - (i + 1) * 0.12) : cy - (y1 - y0) * 0.35 * (1 - (i + 1) * 0.12);
    c.Line(x0 + i * step, i == 0 ? cy : ya, x0 + (i + 1) * step, yb, w, color);
  }
}

// A bell over a flat line: the equalizer graph.
void Bell(SkinCanvas& c, double x0, double y0, double x1, double y1, Color color) {
  const double w = std::max(1.5, (y1 - y0) * 0.14);
  const double base = y1 - (y1 - y0) * 0.15;
  constexpr int kSteps = 16;
  const auto at = [&](int i) {
    const double t = double(i) / kSteps;
    const double u = (t - 0.5) / 0.16;
    return std::pair<double, double>{x0 + (x1 - x0) * t, base - (base - y0) * std::exp(-0.5 * u * u)};
  };
  for (int i = 0; i < kSteps; ++i) {
    const auto [xa, ya] = at(i);
    const auto [xb, yb] = at(i + 1);
    c.Line(xa, ya, xb, yb, w, color);
  }
}

void PowerSign(SkinCanvas& c, double x0, double y0, double x1, double y1, Color color) {
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2;
  const double r = std::min(x1 - x0, y1 - y0) * 0.5;
  const double w = std::max(2.0, r * 0.2);
  c.Arc(cx, cy, r, w, 35, 325, color);
  c.Line(cx, cy - r * 1.15, cx, cy - r * 0.2, w, color);
}

// Two frames of an arrow key: at rest and pressed.
SkinCanvas ArrowKey(std::int32_t width, std::int32_t height, bool left) {
  SkinCanvas c(width, height);
  const double frameHeight = height / 2.0;
  for (int f = 0; f < 2; ++f) {
    const double top = f * frameHeight;
    const Color color = f == 0 ? kLight : kAccent;
    const double cy = top + frameHeight / 2;
    if (left) {
      c.Triangle(width * 0.25, cy, width * 0.8, cy - frameHeight * 0.3, width * 0.8, cy + frameHeight * 0.3, color);
    } else {
      c.Triangle(width * 0.75, cy, width * 0.2, cy - frameHeight * 0.3, width * 0.2, cy + frameHeight * 0.3, color);
    }
  }
  return c;
}

// A translucent pane over the background: a faint fill, a highlight along its top and a thin rim.
SkinCanvas Glass(std::int32_t width, std::int32_t height, double radius) {
  SkinCanvas c(width, height);
  c.RoundBox(0, 0, width, height, radius, Rgb(0x0B0D10, 0.45));
  c.RoundBox(2, 2, width - 2, 2 + height * 0.18, radius * 0.7, Rgb(0xFFFFFF, 0.05));
  c.RoundFrame(0, 0, width, height, radius, 1, Rgb(0xFFFFFF, 0.12));
  return c;
}

// The cover of the main display. Its picture reaches past the display on every side (it is placed
// 37 px left of and 30 px above the display's animated backdrop): only the display itself gets the
// glass, a fading reflection along its top and a rim; the margin stays clear, so no band shows over the panel.
SkinCanvas DisplayCover(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  const double x0 = 37;
  const double y0 = 30;
  const double x1 = x0 + 980;
  const double y1 = y0 + 346;
  // A reflection that fades out downwards, in thin layers.
  for (int layer = 1; layer <= 8; ++layer) c.RoundBox(x0 + 3, y0 + 3, x1 - 3, y0 + 3 + 9 * layer, 8, Rgb(0xFFFFFF, 0.005));
  c.Line(x0 + 10, y0 + 1.5, x1 - 10, y0 + 1.5, 1.0, Rgb(0xFFFFFF, 0.1));
  c.RoundFrame(x0, y0, x1, y1, 10, 1, Rgb(0xFFFFFF, 0.1));
  return c;
}

SkinCanvas Logo(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  const double frameHeight = height / 2.0;
  for (int f = 0; f < 2; ++f) {
    const double top = f * frameHeight;
    const Color color = f == 0 ? kAccent : Rgb(0xF3A07E);
    const double cx = width / 2.0;
    const double cy = top + frameHeight / 2;
    const double r = std::min(double(width), frameHeight) * 0.42;
    c.Ring(cx, cy, r, 3, color);
    const double w = r * 0.16;
    c.Line(cx - r * 0.35, cy - r * 0.55, cx - r * 0.35, cy + r * 0.55, w, color);
    c.Line(cx - r * 0.3, cy + r * 0.05, cx + r * 0.4, cy - r * 0.55, w, color);
    c.Line(cx - r * 0.1, cy - r * 0.12, cx + r * 0.42, cy + r * 0.55, w, color);
  }
  return c;
}

constexpr std::int32_t kMeterSteps = 32;

Color Mix(Color a, Color b, double t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The level lamp that crowns a meter column: the control shows one of its 32 square frames,
// stacked from silence (unlit) to full level, the lamp going from green through yellow to red and
// its glow spreading.
// The rows below the last frame are never shown.
SkinCanvas MeterLamp(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  const double frameHeight = double(height / kMeterSteps);
  const double cx = width / 2.0;
  const double r = width * 0.32;
  for (std::int32_t f = 0; f < kMeterSteps; ++f) {
    const double cy = f * frameHeight + frameHeight / 2.0;
    const double level = double(f) / (kMeterSteps - 1);
    if (f == 0) {
      // Unlit, in the column's socket.
      c.Disc(cx, cy, r, Rgb(0x26302A));
      continue;
    }
    const Color hue = level < 0.75 ? Mix(kGreen, kYellow, level / 0.75) : Mix(kYellow, kRed, (level - 0.75) / 0.25);
    // The glow spreads and thickens with the level.
    c.Disc(cx, cy, r + 0.6 + 2.0 * level, Color{hue.r, hue.g, hue.b, 0.1 + 0.3 * level});
    c.Disc(cx, cy, r, Mix(Rgb(0x26302A), hue, 0.35 + 0.65 * level));
    c.Disc(cx - r * 0.3, cy - r * 0.3, r * 0.35, Rgb(0xFFFFFF, 0.1 + 0.25 * level));
  }
  return c;
}

// The meter's column: the lamp's socket at the top, under it a recessed well that the level bar
// fills, with a scale mark at every eighth of its length on both sides.
SkinCanvas MeterColumn(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  const double lamp = double(height / kMeterSteps);
  const double cx = width / 2.0;
  c.Disc(cx, lamp / 2.0, lamp / 2.0 - 0.5, kDeep);
  c.Ring(cx, lamp / 2.0, lamp / 2.0 - 0.5, 1.0, kEdge);
  const double top = lamp + 4;
  const double half = 6.0;
  c.RoundBox(cx - half, top, cx + half, height - 1, 2.5, kDeep);
  c.RoundFrame(cx - half, top, cx + half, height - 1, 2.5, 1.0, Rgb(0x000000, 0.5));
  for (std::int32_t i = 0; i <= 8; ++i) {
    const double y = top + 4 + (height - top - 9) * i / 8.0;
    const double reach = i % 4 == 0 ? 0.0 : 2.0;
    c.Line(reach, y, cx - half - 1, y, 1.0, Rgb(0xC9CED6, 0.35));
    c.Line(cx + half + 1, y, width - reach, y, 1.0, Rgb(0xC9CED6, 0.35));
  }
  return c;
}

// The cap of a fader, narrower than its picture so that neighbouring faders stand apart; its
// copper line marks the value.
SkinCanvas Fader(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  const double x0 = width / 2.0 - 22;
  const double x1 = width / 2.0 + 22;
  const double y0 = height / 2.0 - 34;
  const double y1 = height / 2.0 + 34;
  c.RoundBox(x0 + 1, y0 + 4, x1 + 1, y1 + 4, 6, Rgb(0x000000, 0.5));
  c.RoundBox(x0, y0, x1, y1, 6, kRaised);
  c.RoundBox(x0 + 2, y0 + 2, x1 - 2, y0 + 12, 4, Rgb(0xFFFFFF, 0.06));
  c.RoundFrame(x0, y0, x1, y1, 6, 1, kEdge);
  for (int i = -2; i <= 2; ++i) {
    const double y = height / 2.0 + i * 8;
    c.Line(x0 + 8, y, x1 - 8, y, i == 0 ? 3 : 1.5, i == 0 ? kAccent : kLight);
  }
  return c;
}

// Five states of the display's glowing backdrop: the same pane, its glow growing frame by frame.
SkinCanvas AnimatedBackdrop(std::int32_t width, std::int32_t frameHeight, std::int32_t frames) {
  SkinCanvas c(width, frameHeight * frames);
  for (std::int32_t f = 0; f < frames; ++f) {
    const double top = f * frameHeight;
    c.RoundBox(0, top, width, top + frameHeight, 10, kDeep);
    const double glow = 0.05 + 0.05 * f;
    for (int band = 0; band < 6; ++band) {
      const double inset = 12 + band * 14;
      c.RoundBox(inset, top + inset * 0.6, width - inset, top + frameHeight - inset * 0.6, 10, Rgb(0xE07A52, glow / 3));
    }
    for (int i = 1; i < 10; ++i) c.Line(width * i / 10.0, top + 8, width * i / 10.0, top + frameHeight - 8, 1, Rgb(0xFFFFFF, 0.04));
    for (int i = 1; i < 4; ++i) c.Line(8, top + frameHeight * i / 4.0, width - 8, top + frameHeight * i / 4.0, 1, Rgb(0xFFFFFF, 0.04));
  }
  return c;
}

SkinCanvas Lamps(std::int32_t width, std::int32_t frameHeight, std::int32_t frames, bool background) {
  SkinCanvas c(width, frameHeight * frames);
  constexpr int kLamps = 4;
  for (std::int32_t f = 0; f < frames; ++f) {
    const double top = f * frameHeight;
    if (background) c.RoundBox(0, top, width, top + frameHeight, 8, kPanel);
    for (int i = 0; i < kLamps; ++i) {
      const double cx = width * (i + 0.5) / kLamps;
      const double cy = top + frameHeight / 2.0;
      if (background) {
        c.Disc(cx, cy, frameHeight * 0.22, kDeep);
      } else if (i < f) {
        c.Disc(cx, cy, frameHeight * 0.26, Rgb(0xE07A52, 0.25));
        c.Disc(cx, cy, frameHeight * 0.16, kAccent);
      } else {
        c.Ring(cx, cy, frameHeight * 0.16, 1.5, Rgb(0xE07A52, 0.3));
      }
    }
  }
  return c;
}

// The scale marks and short label bars over the main display.
SkinCanvas Descriptions(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  for (int i = 0; i <= 20; ++i) {
    const double x = 10 + (width - 20) * i / 20.0;
    c.Line(x, height - 18, x, height - (i % 5 == 0 ? 4 : 10), 1.2, Rgb(0xC9CED6, 0.6));
  }
  for (int i = 0; i <= 8; ++i) {
    const double y = 10 + (height - 40) * i / 8.0;
    c.Line(4, y, i % 2 == 0 ? 16 : 10, y, 1.2, Rgb(0xC9CED6, 0.6));
    c.Line(width - 4, y, width - (i % 2 == 0 ? 16 : 10), y, 1.2, Rgb(0xC9CED6, 0.6));
  }
  return c;
}

SkinCanvas PresetField(std::int32_t width, std::int32_t height, std::int32_t frames) {
  SkinCanvas c(width, height);
  const double frameHeight = double(height) / frames;
  for (std::int32_t f = 0; f < frames; ++f) {
    const double top = f * frameHeight;
    c.RoundBox(1, top + 2, width - 1, top + frameHeight - 2, 6, f == 0 ? kDeep : Rgb(0x2A1B16));
    c.RoundFrame(1, top + 2, width - 1, top + frameHeight - 2, 6, 1, f == 0 ? kEdge : kAccentDim);
  }
  return c;
}

// The slot a fader's cap runs in, centred at cx, the cap's centre going from top to bottom, with
// a scale mark at every eighth of the travel and a longer one at its middle.
void FaderTrack(SkinCanvas& c, double cx, double top, double bottom) {
  c.RoundBox(cx - 5, top - 14, cx + 5, bottom + 14, 5, kDeep);
  c.RoundFrame(cx - 5, top - 14, cx + 5, bottom + 14, 5, 1, Rgb(0x000000, 0.5));
  c.Line(cx, top - 8, cx, bottom + 8, 2, kTrack);
  for (int i = 0; i <= 8; ++i) {
    const double y = top + (bottom - top) * i / 8.0;
    const double length = i == 4 ? 10 : i % 2 == 0 ? 7 : 4;
    const Color mark = i == 4 ? Rgb(0xE07A52, 0.7) : Rgb(0xC9CED6, 0.35);
    c.Line(cx - 26 - length, y, cx - 26, y, 1.2, mark);
    c.Line(cx + 26, y, cx + 26 + length, y, 1.2, mark);
  }
}

// The file of a face from the system's DejaVu folder, read in one piece once for all captions
// (read a character at a time for each, it was a quarter of the unoptimised tool's time).
const std::string& DejaVuBytes(bool bold) {
  static std::string faces[2];
  std::string& bytes = faces[bold ? 1 : 0];
  if (bytes.empty()) {
    std::ifstream in(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                          : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                     std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    bytes = whole.str();
  }
  return bytes;
}

// The face at a pixel height.
void LoadDejaVu(YFont& font, bool bold, double height) {
  const std::string& bytes = DejaVuBytes(bold);
  if (bytes.empty()) throw YException(YString("DejaVu Sans is not installed (fonts-dejavu-core)."));
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  font.LoadFromMemory(stream, bold, false, height, 0);
  if (font.GetFace() == nullptr) throw YException(YString("DejaVu Sans could not be read."));
}

// The captions of the table that lie on this picture, whose top left corner is at (x, y) of the
// background: each text drawn white on black in its box, its brightness the coverage.
void DrawCaptions(SkinCanvas& c, bool onDisplay, std::int32_t x, std::int32_t y) {
  for (const SkinCaption& caption : kSkinCaptions) {
    if (caption.onDisplay != onDisplay) continue;
    const bool title = caption.target[0] == '\0';
    YFont font;
    LoadDejaVu(font, title, caption.height);
    const std::int32_t w = caption.right - caption.left, h = caption.bottom - caption.top;
    YBitmap mask(YSize{w, h});
    YDrawerToYBitmap drawer(nullptr, nullptr, &mask);
    drawer.FillRectangle(YRect{0, 0, w - 1, h - 1}, 0xFF000000u, kPaintCopy);
    drawer.AlignedTextOut(&font, YRect{0, 0, w - 1, h - 1}, YString::FromLatin1(caption.text),
                          kLayoutCentre | kLayoutVerticalCentre | kLayoutSingleLine, 0xFFFFFFFFu, kPaintAlphaBlend);
    std::vector<std::uint8_t> coverage(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<std::uint8_t>(mask.GetPixels()[i] & 0xFF);
    c.Cover(caption.left - x, caption.top - y, w, h, coverage, title ? kAccent : Rgb(0xC9CED6, 0.9));
  }
}

// The editor's background: a dark ground with the panels the controls sit on, laid out after the
// definition's control positions (in the background's pixels).
SkinCanvas Background(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  c.VerticalGradient(0, height, kBase, kDeep);
  struct Panel {
    double x0, y0, x1, y1;
  };
  const Panel panels[] = {
      {20, 20, 228, 1010},     // logo and the low cut
      {240, 20, 1322, 412},    // main display and its knobs
      {240, 424, 1322, 1010},  // shelves, bands and side/mid
      {1340, 20, 1780, 380},   // history, comparison, presets and lamps
      {1340, 392, 1780, 1010}, // output fader and meters
      {20, 1022, 1780, 1540},  // the equalizer's graph
  };
  for (const Panel& p : panels) c.RoundBox(p.x0, p.y0, p.x1, p.y1, 14, kPanel);
  // The display's well, under its animated backdrop.
  c.RoundBox(276, 26, 1264, 380, 12, kDeep);
  // The band faders' bay, and a slot for each (the faders stand 81 px apart from x 459, their caps
  // travelling from y 491 to 757, their values read under them).
  c.RoundBox(432, 434, 1116, 998, 12, Rgb(0x1F2328));
  for (const double left : {459.0, 540.0, 621.0, 702.0, 782.0, 863.0, 944.0, 1025.0}) FaderTrack(c, left + 41, 491, 757);
  // The output fader (from y 408, travel 530, its value under it) and the wells of the two meter
  // columns.
  c.RoundBox(1380, 402, 1470, 986, 10, Rgb(0x1F2328));
  FaderTrack(c, 1425, 467, 879);
  for (const double left : {1539.0, 1670.0}) c.RoundBox(left - 9, 439, left + 23, 913, 8, kDeep);
  // The graph's well, under the "bandview" item.
  c.RoundBox(36, 1038, 1764, 1524, 12, kDeep);
  for (const Panel& p : panels) c.RoundFrame(p.x0, p.y0, p.x1, p.y1, 14, 1, kEdge);
  DrawCaptions(c, false, 0, 0);
  return c;
}

// How the editor shows a picture at its first size (the skin is drawn at twice it): as drawn, or
// halved, or stretched to half its size (a background drawn with a stretched blit).
enum class Shown { kAsDrawn, kHalved, kStretchedToHalf };

struct Image {
  const char* name;
  std::function<SkinCanvas()> draw;
  // The rows of a frame for strips whose controls draw one frame at a time: bands of frames get
  // restart points, so that a frame is inflated with its band alone; 0 for pictures drawn whole.
  std::int32_t frameRows = 0;
  Shown shown = Shown::kHalved;
};

std::vector<Image> Images() {
  using namespace std::placeholders;
  const auto glyph = [](auto f) { return Glyph(f); };
  return {
      {"a", [=] { return Button(34, 68, 2, glyph(LetterA)); }},
      {"AGC", [=] { return Button(70, 68, 2, glyph(Wave)); }},
      {"b", [=] { return Button(34, 68, 2, glyph(LetterB)); }},
      {"bganim", [] { return AnimatedBackdrop(980, 346, 5); }, 346},
      {"COPY", [=] { return Button(70, 68, 2, [](SkinCanvas& c, double x0, double y0, double x1, double y1, Color k) {
                       Sheets(c, x0, y0, x1, y1, k, false);
                     }); }},
      {"fader", [] { return Fader(82, 118); }},
      {"glassHShgain", [] { return Glass(78, 34, 6); }},
      {"glassmaintop", [] { return DisplayCover(1058, 398); }},
      {"glasspresets", [] { return Glass(290, 48, 8); }},
      {"glasssidemid", [] { return Glass(662, 118, 10); }},
      {"GRAPH", [=] { return Button(70, 68, 2, glyph(Bell)); }},
      {"knobDB", [] { return KnobStrip(176, 176, 101, 0); }, 176},
      {"knobdepth", [] { return KnobStrip(142, 142, 101, 0); }, 142},
      {"knobgain", [] { return KnobStrip(120, 108, 51, 0); }, 108},
      {"knobgainR", [] { return KnobStrip(120, 108, 51, 0, Rgb(0x52A8E0)); }, 108},
      {"knobHISHLFfreq", [] { return KnobStrip(160, 126, 7, 7); }, 126},
      {"knobLOSHLFfreq", [] { return KnobStrip(148, 126, 5, 5); }, 126},
      {"knobmain", [] { return KnobStrip(120, 108, 51, 0); }, 108},
      {"knobSIDEMID", [] { return KnobStrip(52, 52, 51, 0); }, 52},
      {"knobSLOPE", [] { return KnobStrip(146, 126, 5, 5); }, 126},
      {"L", [] { return ArrowKey(14, 40, true); }, 0, Shown::kAsDrawn},
      {"lamps", [] { return Lamps(316, 104, 5, false); }, 104},
      {"lampsbg", [] { return Lamps(316, 103, 1, true); }, 0, Shown::kAsDrawn},
      {"logo", [] { return Logo(98, 236); }},
      {"maindesc", [] {
         SkinCanvas c = Descriptions(758, 284);
         // The picture lies at (387, 67) of the background.
         DrawCaptions(c, true, 387, 67);
         return c;
       }},
      {"meter", [] { return MeterLamp(14, 458); }, 0, Shown::kAsDrawn},
      {"meterbg", [] { return MeterColumn(24, 458); }},
      {"PASTE", [=] { return Button(70, 68, 2, [](SkinCanvas& c, double x0, double y0, double x1, double y1, Color k) {
                        Sheets(c, x0, y0, x1, y1, k, true);
                      }); }},
      {"plugin", [] { return Background(1800, 1560); }, 0, Shown::kStretchedToHalf},
      {"POWER", [=] { return Button(70, 96, 2, glyph(PowerSign)); }},
      {"presets", [] { return PresetField(290, 96, 2); }},
      {"R", [] { return ArrowKey(14, 40, false); }, 0, Shown::kAsDrawn},
      {"REDO", [=] { return Button(34, 68, 2, [](SkinCanvas& c, double x0, double y0, double x1, double y1, Color k) {
                       TurnArrow(c, x0, y0, x1, y1, k, false);
                     }); }},
      {"UNDO", [=] { return Button(34, 68, 2, [](SkinCanvas& c, double x0, double y0, double x1, double y1, Color k) {
                       TurnArrow(c, x0, y0, x1, y1, k, true);
                     }); }},
  };
}

void AppendInt32(std::string& out, std::int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(static_cast<std::uint32_t>(value) >> shift));
}

constexpr std::int64_t kYIMGHeaderSize = 36;

// The rows of a band of whole frames that starts at a restart point: the fewest frames of at least
// 32 KB of pixels, as a restart costs the matches into the frames before it.
std::int32_t BandRows(const SkinCanvas& canvas, std::int32_t frameRows) {
  const std::int32_t frameBytes = canvas.GetWidth() * 4 * frameRows;
  return frameRows * ((32768 + frameBytes - 1) / frameBytes);
}

// The YIMG container with deflated pixels (0xAARRGGBB, rows top down): the 36-byte header, then
// the zlib stream. With band rows, a restart point before every band, whose offsets in the block go
// to restarts.
std::string EncodeYIMG(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::int32_t bandRows,
                       std::vector<std::uint32_t>& restarts) {
  YMemoryStream packed;
  YZLIBStream zlib;
  zlib.Open(&packed, true, 100);
  const bool banded = bandRows > 0;
  if (!banded) bandRows = height;
  for (std::int32_t top = 0; top < height; top += bandRows) {
    if (banded) {
      if (top > 0) zlib.FullFlush();
      // The first band starts after the zlib header, which the packed size holds once anything is written.
      restarts.push_back(static_cast<std::uint32_t>(kYIMGHeaderSize + (top > 0 ? packed.GetSize() : 2)));
    }
    const std::int32_t rows = std::min(bandRows, height - top);
    zlib.Write(pixels + std::size_t(top) * std::size_t(width), std::int64_t{rows} * width * 4);
  }
  zlib.Finish();
  zlib.Close();
  std::string out = "YIMG";
  for (const std::int32_t value : {width, height, 0, 0, static_cast<std::int32_t>(packed.GetSize()), 0}) {
    AppendInt32(out, value);
  }
  out.append(8, '\xFF');
  out.append(reinterpret_cast<const char*>(packed.GetData()), static_cast<std::size_t>(packed.GetSize()));
  return out;
}

// The picture as the editor shows it at its first size, made by the reader the editor would run
// on the block at first need: so the shown pixels are the same bytes either way.
void MakeShownPicture(YBitmap& picture, const std::string& block, Shown shown, std::int32_t width, std::int32_t height) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(block.data());
  const auto size = static_cast<std::int32_t>(block.size());
  if (shown == Shown::kAsDrawn) {
    picture.LoadYIMGFromMemory(data, size);
  } else if (shown == Shown::kStretchedToHalf) {
    if (!picture.LoadYIMGStretchedFromMemory(data, size, YSize{width / 2, height / 2}, false)) {
      throw YException(YString("A picture could not be stretched."));
    }
  } else {
    picture.LoadYIMGHalvedFromMemory(data, size);
  }
}

// One block as a constant array, with its restart points; gives the bands' initialiser. The bytes
// are written as a string literal, whose closing zero lies outside the block's size: the compiler
// reads a literal many times faster than a list of numbers, and every build compiles megabytes.
std::string AppendBlock(std::string& source, const std::string& name, const std::string& bytes, std::int32_t bandRows,
                        const std::vector<std::uint32_t>& restarts) {
  source += "alignas(4) const std::uint8_t k" + name + "[] =\n\"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 64 == 0) source += "\"\n\"";
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '?') {
      source += static_cast<char>(byte);
    } else {
      // Always three octal digits, so that a digit after the escape stays a character of its own
      // (and question marks too, which g++ warns of in pairs that once were trigraphs).
      source += {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                 static_cast<char>('0' + (byte & 7))};
    }
  }
  source += "\";\n";
  if (restarts.empty()) return "{}";
  source += "const std::uint32_t kRestarts" + name + "[] = {";
  for (std::size_t i = 0; i < restarts.size(); ++i) {
    if (i % 12 == 0) source += "\n";
    source += std::to_string(restarts[i]) + ",";
  }
  source += "};\n";
  std::string bands = std::string("{").append(std::to_string(bandRows)).append(", ");
  return bands + std::to_string(restarts.size()) + ", kRestarts" + name + "}";
}

void WritePreview(const std::string& folder, const char* name, const SkinCanvas& canvas) {
  YBitmap bitmap(YSize{canvas.GetWidth(), canvas.GetHeight()});
  const std::vector<std::uint32_t> pixels = canvas.Pixels();
  std::copy(pixels.begin(), pixels.end(), YBitmapWriter(bitmap).Pixels());
  bitmap.SavePNGFile(YString::FromLatin1((folder + "/" + name + ".png").c_str()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kelvory_skin_images <output.cpp> [<preview folder>]\n");
    return 2;
  }
  YFont::StartFontEngine();
  try {
    std::string source =
        "// Made by kelvory_skin_images (tools/skin_images); do not edit.\n"
        "#include \"product/skin/SkinImages.h\"\n\nnamespace {\n";
    std::string table = "}  // namespace\n\nconst SkinImageData kSkinImages[kSkinImageCount] = {\n";
    const std::vector<Image> images = Images();
    if (images.size() != kImageCount) throw YException(YString("The skin has the wrong number of images."));
    std::int32_t index = 0;
    for (const Image& image : images) {
      const SkinCanvas canvas = image.draw();
      if (argc == 3) WritePreview(argv[2], image.name, canvas);
      std::vector<std::uint32_t> restarts;
      const std::int32_t bandRows = image.frameRows > 0 ? BandRows(canvas, image.frameRows) : 0;
      const std::string bytes = EncodeYIMG(canvas.Pixels().data(), canvas.GetWidth(), canvas.GetHeight(), bandRows, restarts);
      const std::string number = std::to_string(index);
      const std::string bands = AppendBlock(source, "Image" + number, bytes, bandRows, restarts);
      YBitmap picture;
      MakeShownPicture(picture, bytes, image.shown, canvas.GetWidth(), canvas.GetHeight());
      const std::string stretched = image.shown == Shown::kStretchedToHalf ? "true" : "false";
      // Drawn where it lies, not inflated: its pixels as they are, a strip's too. The bands of the
      // strips' frames cost a first open 1.3 ms of inflating into fresh pages; their halves add
      // 9 MB to the library, of whose shared pages an open reads the frames it draws.
      const std::string pixels(reinterpret_cast<const char*>(picture.GetPixels()),
                               std::size_t(picture.GetWidth()) * std::size_t(picture.GetHeight()) * 4);
      AppendBlock(source, "Pixels" + number, pixels, 0, {});
      const std::string shown = "{nullptr, 0, {}, " + stretched + ", kPixels" + number + ", {" +
                                std::to_string(picture.GetWidth()) + ", " + std::to_string(picture.GetHeight()) + "}}";
      table += "    {\"" + std::string(image.name) + "\", kImage" + number + ", " + std::to_string(bytes.size()) + ", " +
               bands + ", " + shown + "},\n";
      ++index;
    }
    source += table + "};\n";
    std::ofstream out(argv[1], std::ios::binary);
    out << source;
    if (!out) throw YException(YString("Could not write the skin source."));
  } catch (const YException& error) {
    std::fprintf(stderr, "kelvory_skin_images: %s\n", reinterpret_cast<const char*>(error.GetMessage().ToCharBuffer(true).GetData()));
    YFont::StopFontEngine();
    return 1;
  }
  YFont::StopFontEngine();
  return 0;
}
