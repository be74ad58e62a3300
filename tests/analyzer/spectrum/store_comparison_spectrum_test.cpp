/*
 * Checks that StoreComparisonSpectrum saves 1024 floats as one uncompressed buffer and loads them
 * back, from the buffer itself or from the text an XML round trip leaves. Loads of other sizes go
 * through LoadBytes, whose prefilled target shows whether the load wrote anything. The last test
 * calls ResampleSpectrumTo1024 directly, with shared and with separate arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "analyzer/spectrum/StoreComparisonSpectrum.h"
#include "foundation/streams/YMemoryStream.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// Each value is computed from its index, so rounding does not build up: Ramp(512, 1, 2) ends at 1
// + 2 × 511 = 1023.
std::vector<float> Ramp(int n, float start, float step) {
  std::vector<float> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = start + step * static_cast<float>(i);
  return values;
}

// Loads a value of these bytes into a spectrum that holds 7 everywhere before.
std::vector<float> LoadBytes(const void* bytes, int size) {
  YXMLItem item("Comparison");
  item.SetValueBuffer(bytes, size, false);
  std::vector<float> spectrum(1024, 7.0f);
  YStoreContext loading{0, &item};
  StoreComparisonSpectrum(spectrum.data(), loading);
  return spectrum;
}

}  // namespace

TEST(StoreComparisonSpectrum, SavesFourKilobytesOfLittleEndianFloats) {
  std::vector<float> spectrum = Ramp(1024, 1e-6f, 0.001f);
  spectrum[5] = 0.0f;
  YXMLItem item("Comparison");
  YStoreContext saving{YStoreContext::kSaving, &item};
  StoreComparisonSpectrum(spectrum.data(), saving);
  ASSERT_EQ(item.GetValue().GetType(), YVariant::Buffer);
  EXPECT_FALSE(item.GetValue().IsCompressed());
  YMemoryStream bytes;
  item.WriteValueToStream(bytes, false);
  ASSERT_EQ(bytes.GetSize(), 4096);
  const std::uint8_t* data = bytes.GetData();
  // Shifts assemble the value the same way on any host. The top byte is widened to unsigned first,
  // because shifting it by 24 as an int could reach the sign bit.
  const std::uint32_t first = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
  float value;
  std::memcpy(&value, &first, 4);
  EXPECT_EQ(value, 1e-6f);

  // Back directly and through XML text.
  YStoreContext loading{0, &item};
  // The ramp ends near 1.023, so a point the load skipped would still read 3 and fail the
  // comparison.
  std::vector<float> loaded(1024, 3.0f);
  StoreComparisonSpectrum(loaded.data(), loading);
  EXPECT_EQ(loaded, spectrum);

  YMemoryStream text;
  item.WriteXML(text, false, false);
  // Writing leaves the position at the end of the text; reading has to start from the beginning.
  text.Seek(0, 0);
  YXMLItem reread("x");
  reread.ReadXML(text);
  ASSERT_EQ(reread.GetValue().GetType(), YVariant::String);
  YStoreContext fromText{0, &reread};
  std::vector<float> throughText(1024, 3.0f);
  StoreComparisonSpectrum(throughText.data(), fromText);
  EXPECT_EQ(throughText, spectrum);
}

TEST(StoreComparisonSpectrum, OtherLengthsAreResampled) {
  // 512 floats: point 2 lies at 2 × 511 / 1023 of the source.
  const std::vector<float> half = Ramp(512, 1.0f, 2.0f);
  const std::vector<float> stretched = LoadBytes(half.data(), 2048);
  EXPECT_EQ(stretched[0], 1.0f);
  EXPECT_EQ(stretched[1023], half[511]);
  // Point 2 falls at about 0.999 of the source, and on a straight ramp linear interpolation gives
  // 1 + 2 × 0.999, about 2.998.
  EXPECT_NEAR(stretched[2], 1.0f + 2.0f * (2.0f * 511.0f / 1023.0f), 1e-5f);

  // 4097 bytes: the first 4096 as 1024 floats, unchanged by the resampling.
  std::vector<std::uint8_t> longer(4097, 0);
  const std::vector<float> full = Ramp(1024, -3.0f, 0.5f);
  std::memcpy(longer.data(), full.data(), 4096);
  EXPECT_EQ(LoadBytes(longer.data(), 4097), full);

  // 4 bytes (and 6, truncated to one float): the one value everywhere.
  const float one[2] = {0.25f, 9.0f};
  EXPECT_EQ(LoadBytes(one, 4), std::vector<float>(1024, 0.25f));
  // Six bytes cover only half of the 9, which must not reach the result.
  EXPECT_EQ(LoadBytes(one, 6), std::vector<float>(1024, 0.25f));

  // 3 bytes or none: unchanged.
  EXPECT_EQ(LoadBytes(one, 3), std::vector<float>(1024, 7.0f));
  EXPECT_EQ(LoadBytes(one, 0), std::vector<float>(1024, 7.0f));

  // 2048 floats shrink to 1024.
  const std::vector<float> twice = Ramp(2048, 0.0f, 1.0f);
  const std::vector<float> shrunk = LoadBytes(twice.data(), 8192);
  EXPECT_EQ(shrunk[0], 0.0f);
  EXPECT_EQ(shrunk[1023], 2047.0f);
  // The position is about 1024.5, between two source points, so this value is interpolated and
  // needs a tolerance.
  EXPECT_NEAR(shrunk[512], 512.0f * 2047.0f / 1023.0f, 1e-3f);
}

TEST(StoreComparisonSpectrum, ValuesThatAreNotFiniteLoadAsZero) {
  std::vector<float> stored = Ramp(1024, 1.0f, 1.0f);
  stored[0] = std::numeric_limits<float>::quiet_NaN();
  stored[1] = std::numeric_limits<float>::infinity();
  stored[2] = -std::numeric_limits<float>::infinity();
  const std::vector<float> loaded = LoadBytes(stored.data(), 4096);
  EXPECT_EQ(loaded[0], 0.0f);
  EXPECT_EQ(loaded[1], 0.0f);
  EXPECT_EQ(loaded[2], 0.0f);
  EXPECT_EQ(loaded[3], 4.0f);

  const float single[1] = {std::numeric_limits<float>::quiet_NaN()};
  // A single value that is not finite is replaced too, so zero and not NaN fills the spectrum.
  EXPECT_EQ(LoadBytes(single, 4), std::vector<float>(1024, 0.0f));
}

TEST(StoreComparisonSpectrum, ResamplingInPlaceAndApart) {
  std::vector<float> shared = Ramp(1024, 0.0f, 1.0f);
  // Only the first two elements are source. Output point 1 lands on source point 1, so the result
  // must not depend on reading that element after it is overwritten.
  ResampleSpectrumTo1024(shared.data(), 2, shared.data());
  EXPECT_EQ(shared[0], 0.0f);
  EXPECT_EQ(shared[1023], 1.0f);
  EXPECT_NEAR(shared[511], 511.0f / 1023.0f, 1e-6f);

  std::vector<float> source = {5.0f};
  std::vector<float> target(1024, 0.0f);
  // With one source point there is no interval to interpolate in; its value fills the target.
  ResampleSpectrumTo1024(source.data(), 1, target.data());
  EXPECT_EQ(target, std::vector<float>(1024, 5.0f));
}
