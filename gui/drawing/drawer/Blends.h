/*
 * Works out how one 32-bit colour changes one 32-bit pixel, with a stateless struct for each paint
 * mode. Many modes compute a target per channel and let MixChannels move the pixel towards it by
 * a; others fold a into the amount itself and write through SetChannels, and a few can replace the
 * whole pixel, alpha included. The HSV modes go through MixHSV, which ends in the same mixing
 * step. VisitPaintMode turns a run-time mode number into one of these types, and the BlendPixel
 * functions at the end derive a from two alphas or an alpha and a coverage before calling Apply.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/graphics/YColor.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/images/PixelArithmetic.h"
#include "gui/drawing/images/YBitmap.h"

// The per-pixel rules of the paint modes, exact to the bit. Each mode is a type whose Apply
// combines the blue, green and red of a colour with a pixel at the effective alpha a (0 to 255);
// the colour's own alpha byte is not read. Every kernel of a mode goes through its Apply (or an
// inline loop the family tests hold equal to it), so all drawing operations agree.
namespace PaintBlend {

// Two 8-bit weights combined without a division: ((x + 1) * y) >> 8.
inline std::uint32_t Weighted(std::uint32_t x, std::uint32_t y) { return ((x + 1) * y) >> 8; }

// Shift 0 is blue, 8 green, 16 red and 24 alpha.
inline std::uint32_t Channel(std::uint32_t word, int shift) { return (word >> shift) & 0xFF; }

// t = target(d, s) for blue, green and red, mixed into the pixel by a; alpha kept.
template <class Target>
inline void MixChannels(std::uint32_t& pixel, std::uint32_t color, std::uint32_t a, Target target) {
  // Leaves the pixel untouched, so target is not even evaluated at zero alpha.
  if (a == 0) return;
  std::uint32_t result = pixel & 0xFF000000;
  // Stopping at 24 leaves out the alpha byte, which result already holds from the pixel.
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t d = Channel(pixel, shift);
    // The mixed value is ORed in without a mask, so target has to stay within 0 to 255 or it could
    // spill into the next channel.
    result |= Lerp8(d, target(d, Channel(color, shift)), a) << shift;
  }
  pixel = result;
}

// d := value(d, s) for blue, green and red, no mix step; alpha kept.
template <class Value>
inline void SetChannels(std::uint32_t& pixel, std::uint32_t color, Value value) {
  // There is no a here: a mode that needs it captures it in value, and value runs even when a is
  // 0. As above, value must return at most 255.
  std::uint32_t result = pixel & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    result |= value(Channel(pixel, shift), Channel(color, shift)) << shift;
  }
  pixel = result;
}

// The three colour channels of a whole-pixel result mixed in by a; alpha kept.
inline void MixWord(std::uint32_t& pixel, std::uint32_t word, std::uint32_t a) {
  // Ignoring the destination makes the word's own channel the target; the word's alpha byte is
  // never read.
  MixChannels(pixel, word, a, [](std::uint32_t, std::uint32_t s) { return s; });
}

// Alpha is left out. This is the brightness measure that Lighten, Darken and the two colour modes
// with source saturation work from.
inline std::uint32_t LargestChannel(std::uint32_t word) {
  return std::max({Channel(word, 0), Channel(word, 8), Channel(word, 16)});
}

// Multiply: the + 1 makes 255 neutral on either side. For d = 127 and s = 200, 128 * 200 >> 8
// gives 100.
inline std::uint32_t Modulated(std::uint32_t d, std::uint32_t s) { return (d + 1) * s >> 8; }
// The mirror of Modulated, with 0 as the neutral value on either side. For d = 128 and s = 100,
// 128 * 155 >> 8 is 77, giving 178.
inline std::uint32_t Screened(std::uint32_t d, std::uint32_t s) { return 255 - ((256 - d) * (255 - s) >> 8); }

struct AlphaBlend {
  // MixChannels towards the colour itself, two channels to a multiply: the same bits.
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    if (a == 0) return;
    // LerpPixel's top byte is dropped and the pixel's own alpha put back, as MixChannels does.
    p = (LerpPixel(p, c, a) & 0x00FFFFFF) | (p & 0xFF000000);
  }
};
struct Combine {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) {
      // Dark destinations are multiplied and doubled, light ones screened, both staying within 0
      // to 255. With s = 200, d = 64 gives 50 << 1 = 100 and d = 192 gives 255 - (55 * 128 >> 8) =
      // 228.
      return d < 128 ? ((d + 1) * s >> 8) << 1 : 255 - ((255 - s) * (512 - 2 * d) >> 8);
    });
  }
};
// A white source channel gives d back as the target, a black one gives 0.
struct Modulate {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) { MixChannels(p, c, a, Modulated); }
};
// A black source channel gives d back as the target, a white one gives 255.
struct Screen {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) { MixChannels(p, c, a, Screened); }
};
struct ModulateScreen {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) {
      if (d == 0) return Modulated(d, s);
      // The two weights add up to 255 but the shift divides by 256, so the general formula would
      // give 254 here instead of 255.
      if (d == 255) return Screened(d, s);
      // Slides from multiply on dark pixels to screen on light ones. For d = 128 and s = 100 the
      // parts are 50 and 178: (50 * 127 + 178 * 128) >> 8 = 113.
      return (Modulated(d, s) * (255 - d) + Screened(d, s) * d) >> 8;
    });
  }
};
// ModulateScreen with the weights swapped: screen on dark pixels, multiply on light ones. At both
// ends, d = 0 and d = 255, the target is exactly s; the general formula would lose one there, such
// as 99 for s = 100.
struct ScreenModulate {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) {
      if (d == 0) return Screened(d, s);
      if (d == 255) return Modulated(d, s);
      return (Modulated(d, s) * d + Screened(d, s) * (255 - d)) >> 8;
    });
  }
};

// The HSV modes: the source word with alpha a takes the hue, saturation and value that
// choose(destination, source) gives, then is mixed in as a whole pixel.
template <class Choose>
inline void MixHSV(std::uint32_t& p, std::uint32_t c, std::uint32_t a, Choose choose) {
  YColor source = YColor::FromARGB(ColorWithAlpha(c, a));
  // Destination values come first, then the source's, in the same order as choose takes them.
  std::uint8_t dh, ds, dv, sh, ss, sv;
  RGBToHSV(YColor::FromARGB(p), dh, ds, dv);
  RGBToHSV(source, sh, ss, sv);
  std::uint8_t h, s, v;
  // h, s and v are uninitialised until now, so choose has to set all three.
  choose(dh, ds, dv, sh, ss, sv, h, s, v);
  // source is reused to hold the result; its original colour is no longer needed once it has been
  // split into sh, ss and sv.
  HSVToRGB(source, h, s, v);
  MixWord(p, source.ToARGB(), a);
}
using Byte = std::uint8_t;
// Takes only the hue from the colour; saturation and value stay the pixel's.
struct Color {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixHSV(p, c, a, [](Byte, Byte ds, Byte dv, Byte sh, Byte, Byte, Byte& h, Byte& s, Byte& v) {
      h = sh, s = ds, v = dv;
    });
  }
};
struct ColorWithSaturation {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    // The value is the pixel's largest channel, read directly instead of using the dv that MixHSV
    // passes.
    const auto value = static_cast<Byte>(LargestChannel(p));
    MixHSV(p, c, a, [value](Byte, Byte, Byte, Byte sh, Byte ss, Byte, Byte& h, Byte& s, Byte& v) {
      h = sh, s = ss, v = value;
    });
  }
};
struct ColorMulSaturation {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    const auto value = static_cast<Byte>(LargestChannel(p));
    MixHSV(p, c, a, [value](Byte, Byte ds, Byte, Byte sh, Byte ss, Byte, Byte& h, Byte& s, Byte& v) {
      // A source saturation of 255 keeps the pixel's own; 127 against 200 gives 128 * 200 >> 8 =
      // 100.
      h = sh, s = static_cast<Byte>(Weighted(ss, ds)), v = value;
    });
  }
};
// Takes only the saturation from the colour; hue and value stay the pixel's.
struct CopyS {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixHSV(p, c, a, [](Byte dh, Byte, Byte dv, Byte, Byte ss, Byte, Byte& h, Byte& s, Byte& v) {
      h = dh, s = ss, v = dv;
    });
  }
};
// Takes only the value from the colour; hue and saturation stay the pixel's.
struct CopyV {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixHSV(p, c, a, [](Byte dh, Byte ds, Byte, Byte, Byte, Byte sv, Byte& h, Byte& s, Byte& v) {
      h = dh, s = ds, v = sv;
    });
  }
};
// Mode 12: the whole pixel replaced, alpha = a.
struct Copy {
  // There is no early exit for a = 0: the pixel is then still overwritten, with zero alpha.
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) { p = ColorWithAlpha(c, a); }
};
struct Overlay {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    const std::uint32_t alpha = p >> 24;
    // A fully transparent pixel takes the colour whole, so the colour bits left in it do not tint
    // the result.
    if (alpha == 0) {
      p = ColorWithAlpha(c, a);
      return;
    }
    AlphaBlend::Apply(p, c, a);
    // Alphas add up and stop at 255: 100 with a = 50 becomes 150, 200 with a = 100 becomes 255.
    p = ColorWithAlpha(p, std::min<std::uint32_t>(255, a + alpha));
  }
};
// The colour's channels play no part; only a matters.
struct Invert {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t) { return 255 - d; });
  }
};
// Here a scales the amount added instead of mixing. With s = 255 and a = 128 the amount is 128, so
// d = 100 becomes 228 and d = 200 stops at 255.
struct Add {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    SetChannels(p, c, [a](std::uint32_t d, std::uint32_t s) { return std::min<std::uint32_t>(255, d + Weighted(s, a)); });
  }
};
struct Subtract {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    SetChannels(p, c, [a](std::uint32_t d, std::uint32_t s) {
      const std::uint32_t amount = Weighted(s, a);
      // Compared before subtracting, because the unsigned difference would wrap round below zero.
      return d > amount ? d - amount : 0;
    });
  }
};
struct Average {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    // A fully transparent pixel has no colour worth averaging and takes the new one together with
    // its alpha; other pixels keep theirs.
    if (p >> 24 == 0) {
      p = ColorWithAlpha(c, a);
      return;
    }
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) { return (s + d) >> 1; });
  }
};
// Chosen per channel, so the target can differ from both colours: pure red and pure green give
// black here and yellow in Max.
struct Min {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) { return std::min(d, s); });
  }
};
struct Max {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) { return std::max(d, s); });
  }
};
// Each channel scaled by level / largest channel.
inline void ScaleToLevel(std::uint32_t& p, std::uint32_t largest, std::uint32_t level) {
  // largest must be non-zero and the pixel's own largest channel; then no result exceeds level,
  // and the ratios between channels survive. Scaling 200, 100, 50 from 200 to 240 gives 240, 120,
  // 60. The colour argument is unused, hence the 0.
  SetChannels(p, 0, [largest, level](std::uint32_t d, std::uint32_t) { return d * level / largest; });
}
struct Lighten {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    const std::uint32_t m = LargestChannel(p);
    // Raises the largest channel by the colour's largest weighted by a: 200 with a white colour at
    // a = 40 gives 240.
    const std::uint32_t level = std::min<std::uint32_t>(255, m + Weighted(LargestChannel(c), a));
    // Black has no ratios to keep and would divide by zero, so it becomes a grey of that level.
    if (m == 0) {
      p = (p & 0xFF000000) | level << 16 | level << 8 | level;
      return;
    }
    ScaleToLevel(p, m, level);
  }
};
struct Darken {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    const std::uint32_t m = LargestChannel(p);
    // Black cannot get darker, and ScaleToLevel would divide by zero.
    if (m == 0) return;
    // The darker the colour, the larger the amount: a black one takes off a, a white one nothing.
    // A largest channel of 200 with black at a = 50 drops to 150.
    const std::uint32_t amount = a * (256 - LargestChannel(c)) >> 8;
    ScaleToLevel(p, m, m > amount ? m - amount : 0);
  }
};
struct Difference {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    // One-sided: s = 200 over d = 50 gives 150, while d at or above s gives 0.
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) { return s > d ? s - d : 0; });
  }
};
struct IncContrast {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) {
      // Stretches the distance from 127 by a factor running from 17 at s = 0 down to 1 at s = 255,
      // where d is unchanged. For s = 0, d = 130 becomes 3 * 17 + 127 = 178. The arithmetic is
      // signed because d may lie below 127.
      const std::int32_t stretched = (4335 - 16 * static_cast<std::int32_t>(s)) * (static_cast<std::int32_t>(d) - 127) / 255;
      // Clamping to -127 and 128 before adding 127 lands exactly on 0 to 255.
      return static_cast<std::uint32_t>(std::clamp(stretched, -127, 128) + 127);
    });
  }
};
struct DecContrast {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    MixChannels(p, c, a, [](std::uint32_t d, std::uint32_t s) {
      // Shrinks the distance from 127 by s / 255: s = 0 gives flat 127, s = 255 leaves d. For d =
      // 227 and s = 51 the result is 20 + 127 = 147. The factor never exceeds 1, so no clamp is
      // needed.
      return static_cast<std::uint32_t>((static_cast<std::int32_t>(d) - 127) * static_cast<std::int32_t>(s) / 255 + 127);
    });
  }
};
struct LightenByContrast {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    SetChannels(p, c, [a](std::uint32_t d, std::uint32_t s) {
      const std::uint32_t g = Weighted(s, a);
      // Divides by what g leaves of 255, so g = 0 changes nothing. For d = 64 and g = 127, 64 *
      // 255 / 128 gives 127. g reaches 255 only with s and a both 255, and would divide by zero.
      return g == 255 ? 255 : std::min<std::uint32_t>(255, d * 255 / (255 - g));
    });
  }
};
struct DarkenByContrast {
  static void Apply(std::uint32_t& p, std::uint32_t c, std::uint32_t a) {
    SetChannels(p, c, [a](std::uint32_t d, std::uint32_t s) {
      // A black channel gives g = a, a white one gives 0 and so no change.
      const std::int32_t g = static_cast<std::int32_t>((256 - s) * a >> 8);
      // Reached only for s = 0 with a = 255; the division below would be by zero.
      if (g == 255) return 0u;
      // Signed, since d below g goes negative and is clamped to 0. For d = 155 and g = 55, 100 *
      // 255 / 200 gives 127.
      return static_cast<std::uint32_t>(std::clamp((static_cast<std::int32_t>(d) - g) * 255 / (255 - g), 0, 255));
    });
  }
};

// Calls visit.template operator()<Blend>() with the mode's rule; false (and no call) for a value
// outside 1 to 26. The mode is resolved here once, never per pixel.
template <class Visitor>
bool VisitPaintMode(std::int32_t mode, Visitor&& visit) {
  // Each case instantiates the visitor for its mode, so a visitor must compile with every rule. A
  // new mode needs a case here, or it falls through to false.
  switch (mode) {
    case kPaintAlphaBlend: visit.template operator()<AlphaBlend>(); return true;
    case kPaintCombine: visit.template operator()<Combine>(); return true;
    case kPaintModulate: visit.template operator()<Modulate>(); return true;
    case kPaintScreen: visit.template operator()<Screen>(); return true;
    case kPaintModulateScreen: visit.template operator()<ModulateScreen>(); return true;
    case kPaintScreenModulate: visit.template operator()<ScreenModulate>(); return true;
    case kPaintColor: visit.template operator()<Color>(); return true;
    case kPaintColorWithSaturation: visit.template operator()<ColorWithSaturation>(); return true;
    case kPaintColorMulSaturation: visit.template operator()<ColorMulSaturation>(); return true;
    case kPaintCopyS: visit.template operator()<CopyS>(); return true;
    case kPaintCopyV: visit.template operator()<CopyV>(); return true;
    case kPaintCopy: visit.template operator()<Copy>(); return true;
    case kPaintOverlay: visit.template operator()<Overlay>(); return true;
    case kPaintInvert: visit.template operator()<Invert>(); return true;
    case kPaintAdd: visit.template operator()<Add>(); return true;
    case kPaintSubtract: visit.template operator()<Subtract>(); return true;
    case kPaintAverage: visit.template operator()<Average>(); return true;
    case kPaintMin: visit.template operator()<Min>(); return true;
    case kPaintMax: visit.template operator()<Max>(); return true;
    case kPaintLighten: visit.template operator()<Lighten>(); return true;
    case kPaintDarken: visit.template operator()<Darken>(); return true;
    case kPaintDifference: visit.template operator()<Difference>(); return true;
    case kPaintIncContrast: visit.template operator()<IncContrast>(); return true;
    case kPaintDecContrast: visit.template operator()<DecContrast>(); return true;
    case kPaintLightenByContrast: visit.template operator()<LightenByContrast>(); return true;
    case kPaintDarkenByContrast: visit.template operator()<DarkenByContrast>(); return true;
    default: return false;
  }
}

// Coverage form: a = ((colour alpha + 1) * coverage) >> 8.
template <class Blend>
void BlendCoverage(const std::uint32_t& color, YBitmap& target, std::int32_t x, std::int32_t y, std::uint8_t coverage) {
  // x and y must already be inside the bitmap, as they are neither clipped nor checked here.
  const YBitmapWriter write(target);
  // The index is widened before the multiplication, so large bitmaps do not overflow 32 bits.
  // Coverage 255 keeps the colour's alpha; 127 on an alpha of 128 gives 129 * 127 >> 8 = 63.
  Blend::Apply(write.Pixels()[static_cast<std::ptrdiff_t>(y) * target.GetWidth() + x], color,
               Weighted(color >> 24, coverage));
}

// Sampled form: the sample's alpha scaled by the opacity in the top byte of the opacity word.
template <class Blend>
void BlendSampled(const std::uint32_t& opacity, YBitmap& target, std::int32_t x, std::int32_t y,
                  const std::uint32_t& sample) {
  // The same precondition on x and y holds here. Only the top byte of opacity counts: 128 with a
  // sample alpha of 200 gives a = 201 * 128 >> 8 = 100.
  const YBitmapWriter write(target);
  Blend::Apply(write.Pixels()[static_cast<std::ptrdiff_t>(y) * target.GetWidth() + x], sample,
               Weighted(sample >> 24, opacity >> 24));
}

}  // namespace PaintBlend

// The named blend operations of modes 1 to 26 except Copy: a coverage form and a sampled form each.
#define KELVORY_PAINT_BLEND(Mode)                                                                                  \
  inline void BlendPixel##Mode(const std::uint32_t& color, YBitmap& target, std::int32_t x, std::int32_t y,      \
                               std::uint8_t coverage) {                                                         \
    PaintBlend::BlendCoverage<PaintBlend::Mode>(color, target, x, y, coverage);                                 \
  }                                                                                                             \
  inline void BlendPixel##Mode(const std::uint32_t& opacity, YBitmap& target, std::int32_t x, std::int32_t y,    \
                               const std::uint32_t& sample) {                                                   \
    PaintBlend::BlendSampled<PaintBlend::Mode>(opacity, target, x, y, sample);                                  \
  }
// The two overloads of each name differ only in their last parameter, 8-bit coverage or 32-bit
// sample, so callers must pass exactly that type; a plain int is ambiguous.
KELVORY_PAINT_BLEND(AlphaBlend)
KELVORY_PAINT_BLEND(Combine)
KELVORY_PAINT_BLEND(Modulate)
KELVORY_PAINT_BLEND(Screen)
KELVORY_PAINT_BLEND(ModulateScreen)
KELVORY_PAINT_BLEND(ScreenModulate)
KELVORY_PAINT_BLEND(Color)
KELVORY_PAINT_BLEND(ColorWithSaturation)
KELVORY_PAINT_BLEND(ColorMulSaturation)
KELVORY_PAINT_BLEND(CopyS)
KELVORY_PAINT_BLEND(CopyV)
KELVORY_PAINT_BLEND(Overlay)
KELVORY_PAINT_BLEND(Invert)
KELVORY_PAINT_BLEND(Add)
KELVORY_PAINT_BLEND(Subtract)
KELVORY_PAINT_BLEND(Average)
KELVORY_PAINT_BLEND(Min)
KELVORY_PAINT_BLEND(Max)
KELVORY_PAINT_BLEND(Lighten)
KELVORY_PAINT_BLEND(Darken)
KELVORY_PAINT_BLEND(Difference)
KELVORY_PAINT_BLEND(IncContrast)
KELVORY_PAINT_BLEND(DecContrast)
KELVORY_PAINT_BLEND(LightenByContrast)
KELVORY_PAINT_BLEND(DarkenByContrast)
#undef KELVORY_PAINT_BLEND

// Core forms of CopyS and CopyV: the colour's alpha byte already holds a; the colour is replaced
// by the mixed pixel, so callers hand each pixel a fresh copy.
inline void BlendPixelCopyS(std::uint32_t& pixel, std::uint32_t& color) {
  // Read first, because color is overwritten below.
  const std::uint32_t a = color >> 24;
  PaintBlend::CopyS::Apply(pixel, color, a);
  // color ends up with the mixed channels and its old alpha, while pixel keeps its own alpha.
  color = ColorWithAlpha(pixel, a);
}
inline void BlendPixelCopyV(std::uint32_t& pixel, std::uint32_t& color) {
  // Same order as in BlendPixelCopyS: a is saved before color is replaced.
  const std::uint32_t a = color >> 24;
  PaintBlend::CopyV::Apply(pixel, color, a);
  color = ColorWithAlpha(pixel, a);
}
