// The audio-file layer's writer, resampler and painters against references in one run:
// - the FLAC write of 60 s of stereo at 48 kHz (24 bits, level 8) against libsndfile's FLAC writer
//   at compression 1.0 on the same samples, both into memory; ours verifies what it encodes;
// - the windowed-sinc resampler, ns per output sample, against soxr at the quality our kernel
//   measures (passband, stopband and precision printed at start), with libsamplerate's
//   SRC_SINC_FASTEST in a row of its own;
// - RenderWaveform of 10 minutes of stereo into 2000 pixels against a plain scalar min/max loop
//   over the same pixel ranges;
// - the sonogram's FFT (YFFT, N = 4096) against an FFTW plan of the same size, and the whole
//   sonogram render with 7 tasks against 1 task (the ratio is the scaling).
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <samplerate.h>
#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/fft/YFFT.h"
#include "dsp/samples/ResampleSampleBuffer.h"
#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/FlacWriter.h"
#include "files/audio/RenderBufferSonogram.h"
#include "files/audio/RenderWaveform.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// The fixed seed gives the same samples in every run. The peak stays within 0.4 + 0.5 * 0.3 =
// 0.55, clear of full scale. One generator runs on through the channels, so their noise differs,
// and the tone's frequency doubles from channel 0 to channel 1.
void FillNoise(YSampleBuffer& buffer, int channels, int frames, unsigned seed) {
  buffer.Allocate(channels, frames);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
  for (int c = 0; c < channels; ++c) {
    float* x = buffer.GetChannel(c);
    // Music-like: a slow tone under the noise, so the encoder's predictors have work to do.
    for (int i = 0; i < frames; ++i) x[i] = 0.4f * std::sin(i * 0.013f * (c + 1)) + unit(random) * 0.3f;
  }
}

// --- FLAC ---------------------------------------------------------------------------------------

struct MemoryFile {
  std::vector<unsigned char> bytes;
  // Byte offset shared by reading, writing, seeking and telling, as with an ordinary file handle.
  sf_count_t position = 0;
};

// libsndfile hands the pointer given to sf_open_virtual back as the last argument of each
// callback; here it is a MemoryFile. The lambdas capture nothing, which lets them convert to the C
// function pointers the struct holds.
SF_VIRTUAL_IO MemoryIO() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* data) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size()); };
  io.seek = [](sf_count_t offset, int whence, void* data) {
    MemoryFile& f = *static_cast<MemoryFile*>(data);
    const auto size = static_cast<sf_count_t>(f.bytes.size());
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.position : size;
    f.position = base + offset;
    return f.position;
  };
  io.read = [](void* ptr, sf_count_t count, void* data) {
    MemoryFile& f = *static_cast<MemoryFile*>(data);
    const auto size = static_cast<sf_count_t>(f.bytes.size());
    // Cuts the read at the end of the data: with 100 bytes, position 90 and a count of 20, it
    // returns 10. From the end onwards it returns 0.
    const sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, size - f.position));
    std::memcpy(ptr, f.bytes.data() + f.position, static_cast<std::size_t>(n));
    f.position += n;
    return n;
  };
  io.write = [](const void* ptr, sf_count_t count, void* data) {
    MemoryFile& f = *static_cast<MemoryFile*>(data);
    // Grows the vector only when the write passes its end. A write after seeking back replaces
    // bytes in place, which a writer needs to complete its header.
    if (f.position + count > static_cast<sf_count_t>(f.bytes.size())) {
      f.bytes.resize(static_cast<std::size_t>(f.position + count));
    }
    std::memcpy(f.bytes.data() + f.position, ptr, static_cast<std::size_t>(count));
    f.position += count;
    return count;
  };
  io.tell = [](void* data) { return static_cast<MemoryFile*>(data)->position; };
  return io;
}

void BM_FlacWrite60SecondsStereo(benchmark::State& state) {
  constexpr int kFrames = 48000 * 60;
  YSampleBuffer buffer;
  FillNoise(buffer, 2, kFrames, 1);
  // libsndfile takes interleaved frames, so they are prepared here, outside the timed calls; our
  // writer reads the channels directly.
  std::vector<float> interleaved(static_cast<std::size_t>(kFrames) * 2);
  for (int i = 0; i < kFrames; ++i) {
    interleaved[2 * i] = buffer.GetChannel(0)[i];
    interleaved[2 * i + 1] = buffer.GetChannel(1)[i];
  }
  std::int64_t oursBytes = 0;
  std::int64_t referenceBytes = 0;
  CompareWithReference(
      state,
      [&](int) {
        // Both sides start from an empty memory target on each call, so the cost of growing it is
        // in both times.
        YMemoryStream stream;
        WriteFlacSamples(buffer, stream);
        oursBytes = stream.GetSize();
      },
      [&](int) {
        MemoryFile file;
        SF_VIRTUAL_IO io = MemoryIO();
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
        SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
        double level = 1.0;
        // The level has to be set before the first frames are written.
        sf_command(out, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
        sf_writef_float(out, interleaved.data(), kFrames);
        sf_close(out);
        // Read after sf_close, because closing still flushes the last of the stream into the file.
        referenceBytes = static_cast<std::int64_t>(file.bytes.size());
      },
      kFrames, 1);
  state.counters["ours_bytes"] = static_cast<double>(oursBytes);
  state.counters["reference_bytes"] = static_cast<double>(referenceBytes);
}
BENCHMARK(BM_FlacWrite60SecondsStereo)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Resampling ---------------------------------------------------------------------------------

// Our kernel's response, from its table: passband edge (−0.1 dB), stopband edge (where the
// attenuation first reaches its floor) as fractions of the source's Nyquist frequency, and the
// stopband floor in dB.
struct KernelResponse {
  double passband = 0.0;
  double stopband = 0.0;
  double attenuation = 0.0;
};

// Fourier sum of a symmetric kernel stored as its right half: the centre counts once, each other
// entry twice for its mirror image. The table has 128 entries per source sample, hence n / 128. At
// fraction 1.0, f is 0.5 cycles per sample and the cosine repeats every 256 entries.
double ResponseAt(double nyquistFraction) {
  const double* T = GetResamplingKernel();
  const double f = nyquistFraction / 2.0;
  double sum = T[0];
  for (int n = 1; n < kResamplingKernelSize; ++n) sum += 2.0 * T[n] * std::cos(2.0 * M_PI * f * n / 128.0);
  return sum / 128.0;
}

const KernelResponse& OurResponse() {
  // The static makes the measurement and the printed line happen once, however many resampling
  // benchmarks ask for it.
  static const KernelResponse response = [] {
    KernelResponse r;
    const double unity = ResponseAt(0.0);
    double floor = 0.0;
    // The highest level from 1 to 3 times Nyquist, relative to the response at zero frequency,
    // serves as the floor. A floor of 0.001 would give 60 dB.
    for (double F = 1.0; F <= 3.0; F += 0.01) floor = std::max(floor, std::fabs(ResponseAt(F) / unity));
    r.attenuation = -20.0 * std::log10(floor);
    bool passed = false;
    for (double F = 0.0; F <= 1.5; F += 0.0025) {
      const double level = std::fabs(ResponseAt(F) / unity);
      // The limit is 10^(-0.005), about 0.9886. The first step below it fixes the passband edge,
      // and only then does the search for the stopband begin.
      if (!passed && level < std::pow(10.0, -0.1 / 20.0)) {
        r.passband = F;
        passed = true;
      }
      // This scan uses finer steps than the one that found the floor; the small factor leaves room
      // for rounding when the levels meet.
      if (passed && level <= floor * 1.0001) {
        r.stopband = F;
        break;
      }
    }
    std::printf("resampling kernel: passband (-0.1 dB) %.4f, stopband %.4f of the source Nyquist, stopband %.1f dB; "
                "soxr runs with passband_end %.4f, stopband_begin %.4f, precision %.1f bits\n",
                r.passband, r.stopband, r.attenuation, r.passband, r.stopband, r.attenuation / 6.0206);
    return r;
  }();
  return response;
}

void Resample(benchmark::State& state, bool againstSoxr) {
  // The input length varies while the output stays at 8192: 48000 shrinks by about 5.9 to 1, and
  // 1000 grows by 8.192.
  const int from = static_cast<int>(state.range(0));
  constexpr int kTo = 8192;
  YSampleBuffer source;
  FillNoise(source, 1, from, 3);
  std::vector<float> input(source.GetChannel(0), source.GetChannel(0) + from);
  std::vector<float> output(kTo + 64);
  const KernelResponse& response = OurResponse();
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_16_BITQ, 0);
  quality.passband_end = response.passband;
  quality.stopband_begin = response.stopband;
  // One bit is worth 20 * log10(2) = 6.0206 dB, so an attenuation of 96.3 dB would ask for 16
  // bits. The recipe above supplies only the settings not replaced here.
  quality.precision = response.attenuation / 6.0206;
  YSampleBuffer work;
  CompareWithReference(
      state,
      [&](int) {
        // The resampler leaves its result in the buffer it is given, so the source has to be
        // restored before each call. That allocation and copy are part of our time.
        work.Allocate(1, from);
        std::memcpy(work.GetChannel(0), input.data(), input.size() * sizeof(float));
        ResampleSampleBuffer(work, kTo);
        benchmark::DoNotOptimize(work.GetChannel(0)[kTo / 2]);
      },
      [&](int) {
        // Either reference is a one-call interface that builds and frees its converter every time,
        // so its set-up is measured too.
        if (againstSoxr) {
          std::size_t done = 0;
          soxr_oneshot(from, kTo, 1, input.data(), input.size(), nullptr, output.data(), kTo, &done, nullptr,
                       &quality, nullptr);
        } else {
          SRC_DATA data{};
          data.data_in = input.data();
          data.input_frames = from;
          data.data_out = output.data();
          data.output_frames = kTo;
          // libsamplerate wants output over input: 8192 / 1000 = 8.192.
          data.src_ratio = static_cast<double>(kTo) / from;
          src_simple(&data, SRC_SINC_FASTEST, 1);
        }
        benchmark::DoNotOptimize(output[kTo / 2]);
      },
      kTo, 8);
}
void BM_ResampleTo8192AgainstSoxr(benchmark::State& state) { Resample(state, true); }
void BM_ResampleTo8192AgainstLibsamplerateFastest(benchmark::State& state) { Resample(state, false); }
BENCHMARK(BM_ResampleTo8192AgainstSoxr)->Arg(48000)->Arg(1000);
BENCHMARK(BM_ResampleTo8192AgainstLibsamplerateFastest)->Arg(48000)->Arg(1000);

// --- Waveform -----------------------------------------------------------------------------------

void BM_RenderWaveformTenMinutesStereo(benchmark::State& state) {
  constexpr int kFrames = 48000 * 600;
  constexpr int kWidth = 2000;
  YSampleBuffer buffer;
  FillNoise(buffer, 2, kFrames, 5);
  YBitmap bitmap(YSize{kWidth, 200});
  std::vector<float> lows(kWidth), highs(kWidth);
  CompareWithReference(
      state,
      [&](int) {
        bitmap.Fill(0);
        RenderWaveform(buffer, bitmap, false, 0, kFrames - 1, -1.0, 1.0, 0xFF2080E0, 0xFFE06020, 0);
        benchmark::DoNotOptimize(bitmap.GetPixels()[100]);
      },
      [&](int) {
        // Cleared here as well, so that the fill weighs on both sides alike. The reference only
        // finds the extremes and draws nothing.
        bitmap.Fill(0);
        const std::int64_t span = kFrames - 1;
        for (int c = 0; c < 2; ++c) {
          const float* x = buffer.GetChannel(c);
          for (int p = 0; p < kWidth; ++p) {
            // The product passes the 32-bit range (1999 * 28,799,999), so span is 64 bits wide.
            // Each range ends where the next begins: pixel 0 takes samples 0 to 14398 and pixel 1
            // starts at 14399.
            const std::int64_t from = p * span / kWidth, to = (p + 1) * span / kWidth;
            float low = x[from], high = x[from];
            for (std::int64_t i = from + 1; i < to; ++i) {
              low = std::min(low, x[i]);
              high = std::max(high, x[i]);
            }
            lows[p] = low;
            highs[p] = high;
          }
          // Needed inside the channel loop, since the second channel overwrites the results of the
          // first.
          benchmark::DoNotOptimize(lows.data());
          benchmark::DoNotOptimize(highs.data());
        }
      },
      2.0 * kFrames, 1);
}
BENCHMARK(BM_RenderWaveformTenMinutesStereo)->Unit(benchmark::kMillisecond);

// --- Sonogram -----------------------------------------------------------------------------------

void BM_SonogramFFTAgainstFFTW(benchmark::State& state) {
  constexpr int kSize = 4096;
  YFFT fft;
  fft.SetSize(kSize);
  float* in = fftwf_alloc_real(kSize);
  // A real input of N samples has N / 2 + 1 distinct bins, 2049 here.
  fftwf_complex* out = fftwf_alloc_complex(kSize / 2 + 1);
  // Planning with FFTW_MEASURE runs trial transforms that overwrite both arrays, so the input is
  // copied in only afterwards.
  const fftwf_plan plan = fftwf_plan_dft_r2c_1d(kSize, in, out, FFTW_MEASURE);
  std::vector<float> block(kSize);
  std::mt19937 random(9);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<float> signal(kSize);
  for (float& v : signal) v = unit(random);
  CompareWithReference(
      state,
      [&](int) {
        // Our transform works in place, so each call needs the signal again. The reference makes
        // the same copy to keep the comparison even.
        std::memcpy(block.data(), signal.data(), kSize * sizeof(float));
        fft.Forward(block.data());
        benchmark::DoNotOptimize(block[7]);
      },
      [&](int) {
        std::memcpy(in, signal.data(), kSize * sizeof(float));
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out[7][0]);
      },
      1.0, 64);
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
BENCHMARK(BM_SonogramFFTAgainstFFTW);

void BM_SonogramSevenTasksAgainstOne(benchmark::State& state) {
  YSampleBuffer buffer;
  // FillNoise sets the channels and the length but not the rate.
  buffer.SetSampleRate(48000.0);
  FillNoise(buffer, 1, 48000 * 60, 11);
  // Each side has its own settings, prepared for its task count before the timing, so no call pays
  // for changing the number of tasks. Buffer and bitmap are shared.
  YSonogramSettings seven;
  EnsureSonogramTasks(seven, 7);
  YSonogramSettings one;
  EnsureSonogramTasks(one, 1);
  YBitmap bitmap(YSize{1024, 512});
  // The work is given as 1024, the bitmap's width, so the times are per column. Perfect scaling
  // would make the first side seven times as fast.
  CompareWithReference(
      state, [&](int) { RenderBufferSonogram(seven, buffer, bitmap); },
      [&](int) { RenderBufferSonogram(one, buffer, bitmap); }, 1024.0, 1);
}
BENCHMARK(BM_SonogramSevenTasksAgainstOne)->Unit(benchmark::kMillisecond);

}  // namespace
