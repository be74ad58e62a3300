// The AlphaBlend of packed pixels that the SSE2 and AVX2 builds write alike, once over the
// build's PackedPixels (KELVORY_PIXEL_LANES of LaneOperations.h), which the build that includes
// this file inside its own unnamed namespace defines before it; each build compiles its own copy
// for its own instructions. There is no include guard on purpose.

using PixelVector = PackedPixels::P;

// AlphaBlend of one pair of channels in each 16-bit lane (blue and red, or green and alpha, each
// byte in the low half of its lane), inverse holding 255 - a and a each pixel's effective alpha
// (0 to 255) in both halves of its 32-bit lane: d * (255 - a) + s * a, which never leaves 16
// bits; the result is in the high byte of each lane. Where a may be 0 or 255, d or s is added in
// there (kept and taken: whole-pixel masks of those alphas), so that those give d and s exactly,
// as AlphaBlend::Apply does.
template <bool kEnds>
inline PixelVector AlphaBlendChannelPairs(PixelVector d, PixelVector s, PixelVector a, PixelVector inverse,
                                          PixelVector kept, PixelVector taken) {
  using L = PackedPixels;
  PixelVector sum = L::Add16(L::MulLow16(d, inverse), L::MulLow16(s, a));
  if constexpr (kEnds) sum = L::Add16(sum, L::Add16(L::And(d, kept), L::And(s, taken)));
  return sum;
}

// a holds each alpha in the low half of its 32-bit lane, the high half 0. The channels are blended
// two to a pixel in masked lanes rather than widened by unpacking: no shuffles, which one port
// alone runs.
template <bool kEnds>
inline PixelVector AlphaBlendVector(PixelVector d, PixelVector s, PixelVector a) {
  using L = PackedPixels;
  const PixelVector lowBytes = L::Set32(0x00FF00FF);
  const PixelVector doubled = L::Or(a, L::ShiftLeft32<16>(a));
  const PixelVector inverse = L::Sub16(L::Set16(255), doubled);
  PixelVector kept = L::Zero();
  PixelVector taken = L::Zero();
  if constexpr (kEnds) {
    kept = L::Equal32(a, L::Zero());
    taken = L::Equal32(a, L::Set32(255));
  }
  const PixelVector blueRed = AlphaBlendChannelPairs<kEnds>(L::And(d, lowBytes), L::And(s, lowBytes), doubled,
                                                            inverse, kept, taken);
  const PixelVector greenAlpha = AlphaBlendChannelPairs<kEnds>(L::ShiftRight16<8>(d), L::ShiftRight16<8>(s), doubled,
                                                               inverse, kept, taken);
  return L::Or(L::ShiftRight16<8>(blueRed), L::AndNot(lowBytes, greenAlpha));
}

// A vector of pixels at the alphas that a holds in its 32-bit lanes, the destination's alpha
// bytes kept. Alphas all 0 leave the pixels alone and alphas all 255 write the source colours.
inline void AlphaBlendPixels(std::uint32_t* target, PixelVector s, PixelVector a) {
  using L = PackedPixels;
  const std::uint32_t none = L::ByteSigns(L::Equal32(a, L::Zero()));
  if (none == L::AllBytes) return;
  const std::uint32_t whole = L::ByteSigns(L::Equal32(a, L::Set32(255)));
  const PixelVector d = L::Load(target);
  PixelVector blended = s;
  if (whole != L::AllBytes)
    blended = (none | whole) == 0 ? AlphaBlendVector<false>(d, s, a) : AlphaBlendVector<true>(d, s, a);
  const PixelVector alphaBytes = L::Set32(static_cast<std::int32_t>(0xFF000000));
  L::Store(target, L::Or(L::AndNot(alphaBytes, blended), L::And(d, alphaBytes)));
}

// ((alpha + 1) * opacity) >> 8 in each 32-bit lane (16-bit products suffice); at opacity 255 that
// is the alpha itself.
inline PixelVector EffectiveAlphas(PixelVector s, std::uint32_t opacity) {
  using L = PackedPixels;
  const PixelVector alphas = L::ShiftRight32<24>(s);
  if (opacity == 255) return alphas;
  const PixelVector weight = L::Set32(static_cast<std::int32_t>(opacity));
  return L::ShiftRight16<8>(L::MulLow16(L::Add32(alphas, L::Set32(1)), weight));
}

// An AlphaBlend blit's row: a vector of pixels a step, the last count mod Width through the same
// lanes from a padded copy.
inline void AlphaBlendPixelRow(std::uint32_t* row, const std::uint32_t* source, int count, std::uint32_t opacity) {
  using L = PackedPixels;
  const auto blendAt = [opacity](std::uint32_t* target, const std::uint32_t* from) {
    const PixelVector s = L::Load(from);
    AlphaBlendPixels(target, s, EffectiveAlphas(s, opacity));
  };
  int i = 0;
  for (; i + L::Width <= count; i += L::Width) blendAt(row + i, source + i);
  if (i >= count) return;
  // Lanes past the row hold alpha 0, which leaves them alone.
  std::uint32_t pixels[L::Width] = {};
  std::uint32_t samples[L::Width] = {};
  const auto rest = static_cast<std::size_t>(count - i);
  std::memcpy(pixels, row + i, rest * 4);
  std::memcpy(samples, source + i, rest * 4);
  blendAt(pixels, samples);
  std::memcpy(row + i, pixels, rest * 4);
}

// AlphaBlendPixelRow onto pixels known to be 0, which are written without being read: (s * a) >> 8
// of two channels a 16-bit lane, as AlphaBlendVector pairs them; a = 255 takes the source's colour
// as the blend does; the alpha bytes stay 0.
inline void AlphaBlendOntoZeroPixelRow(std::uint32_t* row, const std::uint32_t* source, int count,
                                       std::uint32_t opacity) {
  using L = PackedPixels;
  const auto blendAt = [opacity](std::uint32_t* target, const std::uint32_t* from) {
    const PixelVector s = L::Load(from);
    const PixelVector a = EffectiveAlphas(s, opacity);
    const PixelVector colours = L::Set32(0x00FFFFFF);
    const PixelVector whole = L::Equal32(a, L::Set32(255));
    const std::uint32_t wholeBytes = L::ByteSigns(whole);
    if (wholeBytes == L::AllBytes) {
      L::Store(target, L::And(s, colours));
      return;
    }
    const PixelVector lowBytes = L::Set32(0x00FF00FF);
    const PixelVector doubled = L::Or(a, L::ShiftLeft32<16>(a));
    const PixelVector blueRed = L::ShiftRight16<8>(L::MulLow16(L::And(s, lowBytes), doubled));
    const PixelVector greenAlpha = L::AndNot(lowBytes, L::MulLow16(L::ShiftRight16<8>(s), doubled));
    PixelVector blended = L::Or(blueRed, greenAlpha);
    if (wholeBytes != 0) blended = L::Or(L::AndNot(whole, blended), L::And(whole, s));
    L::Store(target, L::And(blended, colours));
  };
  int i = 0;
  for (; i + L::Width <= count; i += L::Width) blendAt(row + i, source + i);
  if (i >= count) return;
  std::uint32_t pixels[L::Width];
  std::uint32_t samples[L::Width] = {};
  const auto rest = static_cast<std::size_t>(count - i);
  std::memcpy(samples, source + i, rest * 4);
  blendAt(pixels, samples);
  std::memcpy(row + i, pixels, rest * 4);
}
