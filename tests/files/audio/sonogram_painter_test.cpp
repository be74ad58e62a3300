// The sonogram painter: its FFT sizes, the split over tasks (which must not change a pixel), a
// sine on the log-frequency axis, the level range, and the inputs that only clear the bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/RenderBufferSonogram.h"
#include "files/audio/SampleSignals.h"
#include "gui/drawing/images/YBitmap.h"
#include "support/ExpectException.h"
#include "support/GoldenImages.h"

namespace sonogram_painter_test {

namespace {

void FillSine(YSampleBuffer& buffer, int frames, double rate, double hertz, double amplitude) {
  buffer.SetSampleRate(rate);
  buffer.Allocate(1, frames);
  for (int i = 0; i < frames; ++i) {
    buffer.GetChannel(0)[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hertz * i / rate));
  }
}

std::vector<std::uint32_t> Pixels(const YBitmap& bitmap) {
  return std::vector<std::uint32_t>(bitmap.GetPixels(), bitmap.GetPixels() + bitmap.GetWidth() * bitmap.GetHeight());
}

std::vector<std::uint32_t> Render(const YSampleBuffer& buffer, int tasks, int width, int height, bool vertical = false,
                                  double floor = -90.0, double ceiling = 0.0) {
  YSonogramSettings settings;
  settings.vertical = vertical;
  settings.levelFloor = floor;
  settings.levelCeiling = ceiling;
  EnsureSonogramTasks(settings, tasks);
  YBitmap bitmap(YSize{width, height});
  RenderBufferSonogram(settings, buffer, bitmap);
  return Pixels(bitmap);
}

int Brightness(std::uint32_t colour) { return (colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF); }

}  // namespace

TEST(SonogramFFTSize, IsThePowerOfTwoNearestTheRatesAnalysisLength) {
  const struct {
    double rate;
    int size;
  } rows[] = {{44100, 4096}, {48000, 4096}, {22050, 2048}, {96000, 8192}, {192000, 16384},
              {36000, 2048},  // 3072: a tie between 2048 and 4096 takes the lower
              {8000, 512},    {100, 64},     {0, 64},       {-48000, 64}, {std::nan(""), 64}, {1e12, 64}};
  for (const auto& row : rows) EXPECT_EQ(SonogramFFTSize(row.rate), row.size) << row.rate;
}

TEST(SonogramThreads, SevenTasksPaintWhatOneTaskPaints) {
  YSampleBuffer buffer;
  FillSweep(buffer, 48000, 48000.0);
  EXPECT_EQ(Render(buffer, 7, 203, 97), Render(buffer, 1, 203, 97));
  EXPECT_EQ(Render(buffer, 7, 64, 150, true), Render(buffer, 1, 64, 150, true));
  // More tasks than columns: each column is still drawn once.
  EXPECT_EQ(Render(buffer, 7, 5, 40), Render(buffer, 1, 5, 40));
}

TEST(RenderBufferSonogram, ASineLightsTheRowOfItsFrequency) {
  YSampleBuffer buffer;
  FillSine(buffer, 48000, 48000.0, 1000.0, 0.5);
  const int width = 32, height = 512;
  const std::vector<std::uint32_t> pixels = Render(buffer, 3, width, height);
  // 1 kHz on the 20 Hz … 20 kHz log axis, low frequencies at the bottom.
  const double j = height * std::log(1000.0 / 20.0) / std::log(1000.0);
  const int expectedRow = height - 1 - static_cast<int>(j);
  for (int x = 0; x < width; x += 5) {
    int brightest = 0;
    for (int y = 0; y < height; ++y) {
      if (Brightness(pixels[y * width + x]) > Brightness(pixels[brightest * width + x])) brightest = y;
    }
    EXPECT_NEAR(brightest, expectedRow, 2) << x;
    // −6 dB on a −90 … 0 dB range is far up the palette: amber to white.
    EXPECT_GE(Brightness(pixels[brightest * width + x]), 0xFF + 0xBE) << x;
    // Far from the sine the level is at the floor: transparent.
    EXPECT_EQ(pixels[10 * width + x], 0u) << x;
  }
}

TEST(RenderBufferSonogram, ACeilingBelowTheFloorActsAsOneDecibelAbove) {
  YSampleBuffer buffer;
  FillSine(buffer, 20000, 44100.0, 440.0, 0.01);
  EXPECT_EQ(Render(buffer, 2, 40, 64, false, -60.0, -75.0), Render(buffer, 2, 40, 64, false, -60.0, -59.0));
}

TEST(RenderBufferSonogram, UnusableInputClearsTheBitmap) {
  YSampleBuffer empty;
  YSampleBuffer noRate;
  FillSine(noRate, 1000, 0.0, 1.0, 0.5);
  YSampleBuffer nanRate;
  FillSine(nanRate, 1000, 48000.0, 1000.0, 0.5);
  nanRate.SetSampleRate(std::nan(""));
  for (const YSampleBuffer* buffer : {&empty, &noRate, &nanRate}) {
    EXPECT_EQ(Render(*buffer, 2, 30, 20), std::vector<std::uint32_t>(600, 0u));
  }
  // Samples that are not numbers read as silence; settings that are not numbers take the defaults.
  YSampleBuffer spoiled;
  FillSine(spoiled, 20000, 48000.0, 1000.0, 0.5);
  spoiled.GetChannel(0)[5000] = std::nanf("");
  YSonogramSettings odd;
  odd.levelFloor = std::nan("");
  odd.levelCeiling = std::nan("");
  odd.frequencyTo = std::nan("");
  YBitmap picture(YSize{16, 32});
  RenderBufferSonogram(odd, spoiled, picture);
  YSonogramSettings settings;
  YBitmap unset;
  ExpectYException([&] { RenderBufferSonogram(settings, noRate, unset); }, "Bitmap is not initialized.");
}

TEST(AudioPicturesGolden, SonogramOfASweep) {
  YSampleBuffer buffer;
  FillSweep(buffer, 96000, 48000.0);
  YSonogramSettings settings;
  settings.levelFloor = -90.0;
  settings.levelCeiling = 0.0;
  EnsureSonogramTasks(settings, 4);
  YBitmap bitmap(YSize{256, 160});
  RenderBufferSonogram(settings, buffer, bitmap);
  GoldenImages::ExpectMatchesGolden(bitmap, "audio_sonogram_sweep");
}

}  // namespace sonogram_painter_test
