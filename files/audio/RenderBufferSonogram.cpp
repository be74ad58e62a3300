/*
 * Draws a buffer's first channel as a spectrogram, with the time columns divided among tasks on
 * the shared worker pool. RenderBufferSonogram prepares one task per range of columns, queues them
 * and waits for all of them. For each column a task windows the frames around one point in time,
 * transforms them, maps the magnitudes onto a logarithmic frequency axis and colours the pixels by
 * level. The tasks belong to the settings object and keep their FFT state between renders, so one
 * settings object must not serve two renders at once.
 */
#include "files/audio/RenderBufferSonogram.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <thread>

#include "analyzer/spectrum/YLogSpectrum.h"
#include "dsp/fft/YFFT.h"
#include "dsp/samples/YSampleBuffer.h"
#include "foundation/signal/YSignalWindow.h"
#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/threads/YTask.h"
#include "foundation/threads/YWorkerPool.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// Points on the logarithmic frequency axis; the pixels interpolate between them, so this does not
// depend on the bitmap's size.
constexpr std::int32_t kBins = 1024;
constexpr std::int32_t kBlackmanWindow = 2;
constexpr double kLowestFrequency = 20.0;
constexpr double kHighestFrequency = 20000.0;
// 20 / ln 10, which turns a natural logarithm into decibels: ln 0.1 = −2.302585 gives −20 dB.
constexpr double kDecibelsPerNeper = 8.685889;

bool UsableRate(double rate) { return std::isfinite(rate) && rate > 0.0 && rate < 1e7; }

// Blends between neighbouring palette entries: level 0.5 gives s = 2.5, so entries 2 and 3 are
// mixed with t = 128. From level 0.8 upwards the result is entry 4.
std::uint32_t PaletteColour(const std::uint32_t* palette, double level) {
  const double s = std::clamp(level * 5.0, 0.0, 4.0);
  // Held at 3 so that k + 1 stays inside the palette; s = 4 then gives t = 255 and returns entry
  // 4.
  const auto k = std::min(static_cast<std::int32_t>(s), 3);
  const auto t = static_cast<std::uint32_t>(std::lround((s - k) * 255.0));
  // The two ends return the entry itself, because the division by 256 below would darken it: 255 ×
  // 255 / 256 is 254.
  if (t == 255) return palette[k + 1];
  if (t == 0) return palette[k];
  std::uint32_t colour = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t upper = (palette[k + 1] >> shift) & 0xFF;
    const std::uint32_t lower = (palette[k] >> shift) & 0xFF;
    colour |= ((upper * t + lower * (255 - t)) / 256) << shift;
  }
  return colour;
}

YWorkerPool& RenderPool() { return YLibraryGlobals::Get().GetDefaultPool(); }

}  // namespace

// Renders the time columns [begin, end) of one render into the pixels its caller writes through,
// beside the other tasks' columns; owns its analysis state from render to render.
class YSonogramTask final : public YTask {
 public:
  // Stores pointers without copying, so the settings, buffer and pixels must stay in place until
  // the task has been waited for.
  void Prepare(const YSonogramSettings& owner, const YSampleBuffer& source, std::uint32_t* targetPixels,
               YSize targetSize, std::int32_t first, std::int32_t last) {
    settings = &owner;
    buffer = &source;
    pixels = targetPixels;
    size = targetSize;
    begin = first;
    end = last;
  }
  void Execute(YWorkerPool&, YWorkerThread&) override { Render(); }

  void Render() {
    const double rate = buffer->GetSampleRate();
    const std::int32_t n = SonogramFFTSize(rate);
    // Plan and work arrays are rebuilt only when the sample rate leads to another FFT size.
    if (fft.GetSize() != n) {
      fft.SetSize(n);
      block.assign(static_cast<std::size_t>(n), 0.0f);
      magnitudes.assign(static_cast<std::size_t>(n / 2), 0.0f);
    }
    window.Ensure(n, kBlackmanWindow, false);
    mapping.Setup(n, kBins, rate, kLowestFrequency, kHighestFrequency);
    // A full-scale sine reads 1 (0 dB) through the window.
    const double gain = window.GetSum() * 0.5;
    // A gain that is not positive falls back to a factor of 1, which avoids dividing by zero.
    const float inverseGain = std::fabs(gain - 1.0) >= 1e-10 && gain > 0.0 ? static_cast<float>(1.0 / gain) : 1.0f;

    const YSonogramSettings& s = *settings;
    // Levels and the frequency part come from the view; what is not a number takes the defaults.
    const double floor = std::isfinite(s.levelFloor) ? s.levelFloor : -100.0;
    const double ceiling = std::max(std::isfinite(s.levelCeiling) ? s.levelCeiling : 0.0, floor + 1.0);
    const double from = std::isfinite(s.frequencyFrom) ? s.frequencyFrom : 0.0;
    const double to = std::isfinite(s.frequencyTo) ? s.frequencyTo : 1.0;
    // Decibels to amplitude: −100 dB is 0.00001, 0 dB is 1.
    const float lo = static_cast<float>(std::pow(10.0, floor / 20.0));
    const float hi = static_cast<float>(std::pow(10.0, ceiling / 20.0));
    const std::int32_t width = size.width;
    const std::int32_t height = size.height;
    const std::int32_t timePixels = s.vertical ? height : width;
    const std::int32_t frequencyPixels = s.vertical ? width : height;
    const std::int32_t length = buffer->GetLength();
    // Both ends are brought inside the buffer, the last never before the first; the default
    // lastFrame of 2147483647 thus means the buffer's end.
    const std::int64_t firstFrame = std::clamp(s.firstFrame, 0, length - 1);
    const std::int64_t lastFrame = std::clamp(s.lastFrame, static_cast<std::int32_t>(firstFrame), length - 1);
    const float* x = buffer->GetChannel(0);
    const float* w = window.GetValues();
    float levels[kBins];
    for (std::int32_t c = begin; c < end; ++c) {
      // The first column sits on the first frame and the last column on the last: with 101 columns
      // over frames 0 to 1000, column 50 is centred on frame 500.
      const double along = timePixels > 1 ? static_cast<double>(c) * (lastFrame - firstFrame) / (timePixels - 1) : 0.0;
      const std::int64_t centre = firstFrame + std::llround(along);
      const std::int64_t start = centre - n / 2;
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int64_t at = start + i;
        // Frames outside the buffer count as silence: at 4096 points, a column centred on frame 0
        // begins with 2048 zeros.
        block[i] = at >= 0 && at < length ? x[at] * w[i] : 0.0f;
      }
      fft.Forward(block.data());
      // The transform leaves bin k as a real and imaginary pair at 2k and 2k + 1. Bin 0 has a real
      // part only, so slot 1 is not read.
      magnitudes[0] = std::fabs(block[0]) * inverseGain;
      for (std::int32_t k = 1; k < n / 2; ++k) {
        const float re = block[2 * k];
        const float im = block[2 * k + 1];
        magnitudes[k] = std::sqrt(re * re + im * im) * inverseGain;
      }
      mapping.Map(magnitudes.data(), levels, true, false);
      for (float& v : levels) {
        // A sample that is not a number spoils its column's spectrum: it reads as the floor.
        const double magnitude = std::isnan(v) ? lo : static_cast<double>(v);
        // With a very low floor, lo underflows to 0 as a float; the bound of 1e-15 keeps the
        // logarithm finite.
        const double clamped = std::max(std::clamp(magnitude, static_cast<double>(lo), static_cast<double>(hi)), 1e-15);
        // 0 at the floor and 1 at the ceiling: −50 dB between −100 and 0 gives 0.5.
        v = static_cast<float>((std::log(clamped) * kDecibelsPerNeper - floor) / (ceiling - floor));
      }
      for (std::int32_t j = 0; j < frequencyPixels; ++j) {
        // A fractional position on the frequency axis: the full range over 512 pixels moves 2 bins
        // per pixel, so pixel 256 reads bin 512. The clamp repeats the edge bin for a view
        // reaching beyond the axis.
        const double q = std::clamp(kBins * (from + j * (to - from) / frequencyPixels), 0.0, kBins - 1.0);
        const auto i0 = static_cast<std::int32_t>(q);
        const std::int32_t i1 = std::min(i0 + 1, kBins - 1);
        const double level = levels[i0] + (q - i0) * (levels[i1] - levels[i0]);
        const std::uint32_t colour = PaletteColour(s.palette, level);
        if (s.vertical) {
          // Row 0 is the top of the bitmap, so the first time column goes to the bottom row. Each
          // c has a row of its own here, and a column of its own below, so tasks never write the
          // same pixel.
          pixels[std::int64_t{height - 1 - c} * width + j] = colour;
        } else {
          pixels[std::int64_t{height - 1 - j} * width + c] = colour;
        }
      }
    }
  }

 private:
  const YSonogramSettings* settings = nullptr;
  const YSampleBuffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  YSize size;
  std::int32_t begin = 0;
  std::int32_t end = 0;
  YFFT fft;
  YSignalWindow window;
  YLogSpectrum mapping;
  std::vector<float> block;
  std::vector<float> magnitudes;
};

YSonogramSettings::YSonogramSettings() = default;
// Defined here, where YSonogramTask is complete, because destroying the unique_ptr vector needs
// the full type.
YSonogramSettings::~YSonogramSettings() = default;

std::int32_t SonogramFFTSize(double rate) {
  constexpr std::int32_t kSmallest = 64;
  constexpr std::int32_t kLargest = 1 << 20;
  if (!UsableRate(rate)) return kSmallest;
  const double m = std::nearbyint(rate * 0.08533333333333333);
  if (m <= kSmallest) return kSmallest;
  if (m >= kLargest) return kLargest;
  const auto lower = static_cast<std::int32_t>(std::bit_floor(static_cast<std::uint32_t>(m)));
  const std::int32_t upper = lower * 2;
  // 44100 Hz gives m = 3763, which is 1715 above 2048 and 333 below 4096, hence 4096. 36000 Hz
  // gives 3072, a tie, hence 2048.
  return m - lower <= upper - m ? lower : upper;
}

YWorkerPool& StartedRenderPool() {
  YWorkerPool& pool = RenderPool();
  if (pool.GetThreadCount() == 0) pool.SetThreadCount(-1);
  return pool;
}

void EnsureSonogramTasks(YSonogramSettings& settings, std::int32_t count) {
  StartedRenderPool();
  // The count matters on the first call only; later calls keep the existing tasks and their
  // analysis state.
  if (!settings.tasks.empty()) return;
  for (std::int32_t i = 0; i < std::max(count, 1); ++i) settings.tasks.push_back(std::make_unique<YSonogramTask>());
}

void RenderBufferSonogram(YSonogramSettings& settings, const YSampleBuffer& buffer, YBitmap& bitmap) {
  if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 || bitmap.GetPixels() == nullptr) {
    throw YException(YString("Bitmap is not initialized."));
  }
  if (buffer.GetLength() <= 0 || buffer.GetChannelCount() < 1 || buffer.GetChannel(0) == nullptr ||
      !UsableRate(buffer.GetSampleRate())) {
    bitmap.Fill(0);
    return;
  }
  const std::int32_t columns = settings.vertical ? bitmap.GetHeight() : bitmap.GetWidth();
  // hardware_concurrency may answer 0, which still yields one task; 8 threads yield 7.
  EnsureSonogramTasks(settings, std::max(static_cast<std::int32_t>(std::thread::hardware_concurrency()), 2) - 1);
  // No more tasks than columns, so none gets an empty range.
  const auto n = std::min(static_cast<std::int32_t>(settings.tasks.size()), columns);
  YWorkerPool& pool = StartedRenderPool();
  // Marked changed here, on the caller's thread, not by the tasks, which write their own columns.
  const YBitmapWriter writer(bitmap);
  for (std::int32_t i = 0; i < n; ++i) {
    // Neighbouring ranges share their boundary, leaving no gap: 10 columns over 3 tasks split into
    // 0–3, 3–6 and 6–10, ends excluded. The product is taken in 64 bits.
    const auto first = static_cast<std::int32_t>(std::int64_t{i} * columns / n);
    const auto last = static_cast<std::int32_t>(std::int64_t{i + 1} * columns / n);
    settings.tasks[i]->Prepare(settings, buffer, writer.Pixels(), {bitmap.GetWidth(), bitmap.GetHeight()}, first, last);
    pool.AddTask(settings.tasks[i].get(), 0, false);
  }
  // The tasks hold pointers to the caller's buffer and bitmap, so returning before all have
  // finished would leave them reading and writing through those pointers.
  for (std::int32_t i = 0; i < n; ++i) settings.tasks[i]->Wait(false);
}
