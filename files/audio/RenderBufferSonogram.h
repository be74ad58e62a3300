#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class YBitmap;
class YSampleBuffer;
class YSonogramTask;
class YWorkerPool;

// One sonogram view's choices, and the render tasks it keeps from its first render on. Levels are
// in dB; a ceiling below floor + 1 dB is taken as floor + 1 dB. The palette runs from the level
// floor (entry 0) to the ceiling (entry 4).
struct YSonogramSettings {
  YSonogramSettings();
  ~YSonogramSettings();
  YSonogramSettings(const YSonogramSettings&) = delete;
  YSonogramSettings& operator=(const YSonogramSettings&) = delete;

  bool vertical = false;
  std::int32_t firstFrame = 0;
  std::int32_t lastFrame = 2147483647;
  // The shown part of the 20 Hz … 20 kHz axis, 0 … 1.
  double frequencyFrom = 0.0;
  double frequencyTo = 1.0;
  double levelFloor = -100.0;
  double levelCeiling = 0.0;
  std::uint32_t palette[5] = {0x00000000, 0xFF143C78, 0xFFBE6E00, 0xFFFFBE00, 0xFFFFFFFF};
  std::vector<std::unique_ptr<YSonogramTask>> tasks;
};

// The FFT size of a rate: the power of two nearest to round(rate × 0.0853333…), the lower one on
// a tie (4096 at 44100 and 48000 Hz, 8192 at 96000 Hz), kept within 64 … 2^20.
std::int32_t SonogramFFTSize(double rate);

// The render pool (the library's default worker pool), given its default workers when it has
// none; workers it has are never replaced, since other views may have tasks on them.
YWorkerPool& StartedRenderPool();

// Creates count render tasks when the settings have none yet, after making sure the render pool
// has workers (it never replaces workers that exist).
void EnsureSonogramTasks(YSonogramSettings& settings, std::int32_t count);

// Draws the sonogram of channel 0 of buffer into the bitmap, every pixel written, not blended:
// horizontal, time left to right and low frequencies at the bottom; vertical, time upwards and low
// frequencies at the left. The columns are split over the tasks (max(hardware threads, 2) − 1 at
// the first render) on the render pool; returns when every column is drawn. An empty buffer, or a
// rate that is not a number above 0 and below 10 MHz, fills the bitmap with 0. An empty bitmap
// raises "Bitmap is not initialized.". Nobody may change the buffer or the bitmap meanwhile.
void RenderBufferSonogram(YSonogramSettings& settings, const YSampleBuffer& buffer, YBitmap& bitmap);
