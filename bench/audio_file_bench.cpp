// Audio-file loads against libsndfile reading the same file into floats, side by side in one run:
// 60 s of stereo noise at 48 kHz in each format, read from the page cache. libsndfile hands back
// interleaved frames, ours deinterleaved channels with their guard samples. The YAF read is
// measured against our own WAV read of the same 32-bit integers.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/LoadAudioFile.h"
#include "storage/files/FileNames.h"

namespace {

constexpr int kRate = 48000;
constexpr int kSeconds = 60;
// 60 s at 48000 frames a second make 2,880,000 frames. This is the work of one load, so a stereo
// pair counts once.
constexpr double kFrames = double{kRate} * kSeconds;

// The files, made once per run by sox, flac and lame (Debian packages of tools/packages.txt).
class BenchFiles {
 public:
  // The order matters: flac and lame encode the WAV files written before them, and the YAF file is
  // converted from s32.wav. The -D switch keeps sox from adding dither.
  BenchFiles() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and holds the real directory name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvory-audio-bench-XXXXXX").string();
    root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    const std::string noise = " synth " + std::to_string(kSeconds) + " whitenoise vol 0.5";
    const std::string make = "sox -D -n -r " + std::to_string(kRate) + " -c 2 ";
    Run(make + "-b 16 " + Path("s16.wav") + noise);
    Run(make + "-b 24 " + Path("s24.wav") + noise);
    Run(make + "-b 32 -e floating-point " + Path("f32.wav") + noise);
    Run(make + "-b 32 -e signed-integer " + Path("s32.wav") + noise);
    Run(make + "-b 16 " + Path("s16.aiff") + noise);
    Run("flac -s -f -o " + Path("s16.flac") + " " + Path("s16.wav"));
    Run("flac -s -f -o " + Path("s24.flac") + " " + Path("s24.wav"));
    Run("lame --quiet -b 128 " + Path("s16.wav") + " " + Path("s16.mp3"));
    WriteYafOfWave(Path("s32.wav"), Path("s32.yaf"));
  }
  ~BenchFiles() {
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::string Path(const std::string& name) const { return root + "/" + name; }

 private:
  static void Run(const std::string& command) {
    // The tools' output is discarded, so the exit status is the only sign of trouble. A missing
    // tool also gives a nonzero status and ends the run before anything is timed.
    if (std::system((command + " > /dev/null 2>&1").c_str()) != 0) std::abort();
  }
  // The same integers as the WAV file, planar behind the 60-byte header, at scale 1.
  static void WriteYafOfWave(const std::string& wave, const std::string& yaf) {
    SF_INFO info{};
    SNDFILE* file = sf_open(wave.c_str(), SFM_READ, &info);
    std::vector<int> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_int(file, frames.data(), info.frames);
    sf_close(file);
    // The header adds up as 4 bytes of tag, 32 zero bytes, three 32-bit integers (12), the scale
    // (4) and 8 zero bytes, 60 in all. The numbers go out in the machine's own byte order.
    std::string bytes = "YAF1" + std::string(32, '\0');
    const std::int32_t header[3] = {info.samplerate, info.channels, static_cast<std::int32_t>(info.frames)};
    bytes.append(reinterpret_cast<const char*>(header), sizeof header);
    const float scale = 1.0f;
    bytes.append(reinterpret_cast<const char*>(&scale), sizeof scale);
    bytes.append(8, '\0');
    // Turns interleaved frames into one run per channel: in stereo, sample 5 of channel 1 comes
    // from index 5 * 2 + 1 = 11.
    for (int channel = 0; channel < info.channels; ++channel) {
      for (sf_count_t i = 0; i < info.frames; ++i) {
        const int sample = frames[static_cast<std::size_t>(i * info.channels + channel)];
        bytes.append(reinterpret_cast<const char*>(&sample), sizeof sample);
      }
    }
    FILE* out = std::fopen(yaf.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }

  std::string root;
};

const BenchFiles& Files() {
  // Built on the first call and kept until the program exits, so all benchmarks share one set of
  // files and the encoders run once.
  static const BenchFiles files;
  return files;
}

void LoadOurs(const YString& path) {
  // A new buffer for each load keeps the allocation in the measured time, as the new vector does
  // on the libsndfile side. Reading the last sample keeps the result in use.
  YSampleBuffer buffer;
  LoadAudioFile(buffer, path);
  benchmark::DoNotOptimize(buffer.GetChannel(0)[buffer.GetLength() - 1]);
}

void ReadWithLibsndfile(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  // Sized from the header that sf_open has just read; the vector's zero fill is part of the
  // reference's time.
  std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
  benchmark::DoNotOptimize(sf_readf_float(file, frames.data(), info.frames));
  sf_close(file);
  benchmark::DoNotOptimize(frames.back());
}

void AgainstLibsndfile(benchmark::State& state, const char* name) {
  // Asking for the path creates the files if need be, which keeps their making out of the timed
  // calls.
  const std::string path = Files().Path(name);
  const YString ours = DecodeSystemName(path.c_str());
  state.SetLabel(std::string(name) + ": LoadAudioFile vs sf_readf_float");
  CompareWithReference(
      state, [&](int) { LoadOurs(ours); }, [&](int) { ReadWithLibsndfile(path); }, kFrames, 1);
}

void Wave16(benchmark::State& state) { AgainstLibsndfile(state, "s16.wav"); }
void Wave24(benchmark::State& state) { AgainstLibsndfile(state, "s24.wav"); }
void WaveFloat(benchmark::State& state) { AgainstLibsndfile(state, "f32.wav"); }
void Aiff16(benchmark::State& state) { AgainstLibsndfile(state, "s16.aiff"); }
void Flac16(benchmark::State& state) { AgainstLibsndfile(state, "s16.flac"); }
void Flac24(benchmark::State& state) { AgainstLibsndfile(state, "s24.flac"); }
void Mp3(benchmark::State& state) { AgainstLibsndfile(state, "s16.mp3"); }

void YafAgainstWave32(benchmark::State& state) {
  const YString yaf = DecodeSystemName(Files().Path("s32.yaf").c_str());
  const YString wave = DecodeSystemName(Files().Path("s32.wav").c_str());
  state.SetLabel("s32.yaf vs s32.wav, both LoadAudioFile");
  // Both sides go through the same loader with the same integers, so the difference comes from the
  // container and its planar or interleaved layout.
  CompareWithReference(
      state, [&](int) { LoadOurs(yaf); }, [&](int) { LoadOurs(wave); }, kFrames, 1);
}

}  // namespace

// Fixed iteration counts replace the library's own search for a count, so the number of loads is
// the same in every run.
BENCHMARK(Wave16)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Wave24)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(WaveFloat)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Aiff16)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Flac16)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(Flac24)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(Mp3)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(YafAgainstWave32)->Unit(benchmark::kMillisecond)->Iterations(10);
