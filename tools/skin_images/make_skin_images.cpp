// kelvory_skin_images <output.cpp> [<preview folder>]
//
// Draws the product's skin, the 33 pictures its editor is made of (knob strips, buttons with their
// states, glass overlays, meters and the background), in a dark look with the product's copper
// accent, and writes a C++ source that compiles each in as a YIMG block of deflated pixels, listed
// in kSkinImages (product/skin/SkinImages.h). The drawing uses no randomness and no fonts: the same
// source always gives the same bytes. With a second argument every picture is also written there
// as a PNG, to be looked at.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SkinCanvas.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"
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

constexpr std::size_t kImageCount = 33;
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

// The strip of the level meter: segments lit from the bottom, green to yellow to red; the
// background is the same segments unlit.
SkinCanvas Meter(std::int32_t width, std::int32_t height, bool lit) {
  SkinCanvas c(width, height);
  constexpr std::int32_t kSegments = 32;
  const double pitch = double(height) / kSegments;
  for (std::int32_t i = 0; i < kSegments; ++i) {
    const double top = i * pitch;
    const std::int32_t fromBottom = kSegments - 1 - i;
    const Color color = !lit ? kTrack : fromBottom >= 28 ? kRed : fromBottom >= 22 ? kYellow : kGreen;
    c.RoundBox(1, top + 1, width - 1, top + pitch - 1, 1.5, color);
  }
  return c;
}

SkinCanvas Fader(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  c.RoundBox(3, 5, width - 3, height - 1, 6, Rgb(0x000000, 0.5));
  c.RoundBox(2, 2, width - 2, height - 4, 6, kRaised);
  c.RoundFrame(2, 2, width - 2, height - 4, 6, 1, kEdge);
  for (int i = -2; i <= 2; ++i) {
    const double y = height / 2.0 - 2 + i * 9;
    c.Line(14, y, width - 14, y, i == 0 ? 3 : 1.5, i == 0 ? kAccent : kLight);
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

// The editor's background: a dark ground with the panels the controls sit on.
SkinCanvas Background(std::int32_t width, std::int32_t height) {
  SkinCanvas c(width, height);
  c.VerticalGradient(0, height, kBase, kDeep);
  c.RoundBox(20, 20, 1330, 440, 14, kPanel);      // main display and its knobs
  c.RoundBox(1340, 20, 1780, 380, 14, kPanel);    // presets, history, comparison
  c.RoundBox(20, 460, 1330, 760, 14, kPanel);     // band row
  c.RoundBox(20, 780, 1330, 1010, 14, kPanel);    // filters and side/mid
  c.RoundBox(1340, 390, 1780, 1010, 14, kPanel);  // output fader and meters
  for (const double y : {440.0, 760.0, 1010.0}) c.Line(40, y - 1, 1310, y - 1, 1, Rgb(0x000000, 0.35));
  c.RoundFrame(20, 20, 1330, 440, 14, 1, kEdge);
  c.RoundFrame(1340, 20, 1780, 380, 14, 1, kEdge);
  c.RoundFrame(20, 460, 1330, 760, 14, 1, kEdge);
  c.RoundFrame(20, 780, 1330, 1010, 14, 1, kEdge);
  c.RoundFrame(1340, 390, 1780, 1010, 14, 1, kEdge);
  c.RoundBox(1380, 400, 1470, 990, 8, kDeep);  // the fader's slot
  c.Line(1425, 420, 1425, 970, 4, kTrack);
  return c;
}

struct Image {
  const char* name;
  std::function<SkinCanvas()> draw;
};

std::vector<Image> Images() {
  using namespace std::placeholders;
  const auto glyph = [](auto f) { return Glyph(f); };
  return {
      {"a", [=] { return Button(34, 68, 2, glyph(LetterA)); }},
      {"AGC", [=] { return Button(70, 68, 2, glyph(Wave)); }},
      {"b", [=] { return Button(34, 68, 2, glyph(LetterB)); }},
      {"bganim", [] { return AnimatedBackdrop(980, 346, 5); }},
      {"COPY", [=] { return Button(70, 68, 2, [](SkinCanvas& c, double x0, double y0, double x1, double y1, Color k) {
                       Sheets(c, x0, y0, x1, y1, k, false);
                     }); }},
      {"fader", [] { return Fader(82, 118); }},
      {"glassHShgain", [] { return Glass(78, 34, 6); }},
      {"glassmaintop", [] { return Glass(1058, 398, 12); }},
      {"glasspresets", [] { return Glass(290, 48, 8); }},
      {"glasssidemid", [] { return Glass(662, 118, 10); }},
      {"knobDB", [] { return KnobStrip(176, 176, 101, 0); }},
      {"knobdepth", [] { return KnobStrip(142, 142, 101, 0); }},
      {"knobgain", [] { return KnobStrip(120, 108, 51, 0); }},
      {"knobgainR", [] { return KnobStrip(120, 108, 51, 0, Rgb(0x52A8E0)); }},
      {"knobHISHLFfreq", [] { return KnobStrip(160, 126, 7, 7); }},
      {"knobLOSHLFfreq", [] { return KnobStrip(148, 126, 5, 5); }},
      {"knobmain", [] { return KnobStrip(120, 108, 51, 0); }},
      {"knobSIDEMID", [] { return KnobStrip(52, 52, 51, 0); }},
      {"knobSLOPE", [] { return KnobStrip(146, 126, 5, 5); }},
      {"L", [] { return ArrowKey(14, 40, true); }},
      {"lamps", [] { return Lamps(316, 104, 5, false); }},
      {"lampsbg", [] { return Lamps(316, 103, 1, true); }},
      {"logo", [] { return Logo(98, 236); }},
      {"maindesc", [] { return Descriptions(758, 284); }},
      {"meter", [] { return Meter(14, 458, true); }},
      {"meterbg", [] { return Meter(14, 458, false); }},
      {"PASTE", [=] { return Button(70, 68, 2, [](SkinCanvas& c, double x0, double y0, double x1, double y1, Color k) {
                        Sheets(c, x0, y0, x1, y1, k, true);
                      }); }},
      {"plugin", [] { return Background(1800, 1030); }},
      {"POWER", [=] { return Button(70, 96, 2, glyph(PowerSign)); }},
      {"presets", [] { return PresetField(290, 96, 2); }},
      {"R", [] { return ArrowKey(14, 40, false); }},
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

// The YIMG container with deflated pixels: the 36-byte header, then the zlib stream.
std::string EncodeYIMG(const SkinCanvas& canvas) {
  const std::vector<std::uint32_t> pixels = canvas.Pixels();
  YMemoryStream packed;
  YZLIBStream zlib;
  zlib.Open(&packed, true, 100);
  zlib.Write(pixels.data(), static_cast<std::int64_t>(pixels.size() * 4));
  zlib.Finish();
  zlib.Close();
  std::string out = "YIMG";
  for (const std::int32_t value : {canvas.GetWidth(), canvas.GetHeight(), 0, 0, static_cast<std::int32_t>(packed.GetSize()), 0}) {
    AppendInt32(out, value);
  }
  out.append(8, '\xFF');
  out.append(reinterpret_cast<const char*>(packed.GetData()), static_cast<std::size_t>(packed.GetSize()));
  return out;
}

void WritePreview(const std::string& folder, const char* name, const SkinCanvas& canvas) {
  YBitmap bitmap(YSize{canvas.GetWidth(), canvas.GetHeight()});
  const std::vector<std::uint32_t> pixels = canvas.Pixels();
  std::copy(pixels.begin(), pixels.end(), bitmap.GetPixels());
  bitmap.SavePNGFile(YString::FromLatin1((folder + "/" + name + ".png").c_str()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kelvory_skin_images <output.cpp> [<preview folder>]\n");
    return 2;
  }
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
      const std::string bytes = EncodeYIMG(canvas);
      source += "alignas(4) const std::uint8_t kImage" + std::to_string(index) + "[] = {";
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0) source += "\n";
        source += std::to_string(static_cast<unsigned char>(bytes[i])) + ",";
      }
      source += "};\n";
      table += "    {\"" + std::string(image.name) + "\", kImage" + std::to_string(index) + ", " +
               std::to_string(bytes.size()) + "},\n";
      ++index;
    }
    source += table + "};\n";
    std::ofstream out(argv[1], std::ios::binary);
    out << source;
    if (!out) throw YException(YString("Could not write the skin source."));
  } catch (const YException& error) {
    std::fprintf(stderr, "kelvory_skin_images: %s\n", reinterpret_cast<const char*>(error.GetMessage().ToCharBuffer(true).GetData()));
    return 1;
  }
  return 0;
}
