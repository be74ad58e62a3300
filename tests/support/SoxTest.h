/*
 * Compares filter output sample by sample with what the sox command-line program makes of the same
 * input. A test builds a signal with Sweep, runs it through its own filter and through ThroughSox
 * with matching effects, and hands both results to ExpectSameSignal. The samples travel as raw
 * files in a temporary folder that lasts for one test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Filters checked against sox, an independent implementation: samples go through sox's effects as
// 32-bit floats at 48 kHz without dither. The test is skipped, saying why, where sox is missing.
class SoxTest : public testing::Test {
 public:
  // Used by Sweep only; the sox command spells out 48000 itself, so both have to change together.
  static constexpr double Rate = 48000.0;

 protected:
  void SetUp() override {
    if (std::system("command -v sox > /dev/null 2>&1") != 0) {
      GTEST_SKIP() << "sox is not installed (Debian package sox, listed in tools/packages.txt): "
                      "the filters are not cross-checked against it";
    }
    std::random_device seed;
    folder = std::filesystem::temp_directory_path() / ("kelvory-sox-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, where the folder was never set.
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // The samples through sox's effects (a space-separated chain); empty when sox fails.
  std::vector<float> ThroughSox(const std::vector<float>& input, const std::string& effects) {
    const std::filesystem::path in = folder / "in.f32";
    const std::filesystem::path out = folder / "out.f32";
    const std::filesystem::path log = folder / "sox.log";
    {
      // The inner block closes the file, which flushes it before sox reads it.
      std::ofstream file(in, std::ios::binary);
      file.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * 4));
    }
    // Raw files have no header, so type, rate and channel count are spelled out. The effects stay
    // unquoted so that the shell splits them into words.
    const std::string command = "sox -D -V1 -t f32 -r 48000 -c 1 '" + in.string() + "' -t f32 '" + out.string() +
                                "' " + effects + " > '" + log.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
      std::ifstream messages(log);
      ADD_FAILURE() << command << "\n" << std::string(std::istreambuf_iterator<char>(messages), {});
      return {};
    }
    std::ifstream file(out, std::ios::binary);
    // Room for as many samples as went in: a longer output is cut to that length, a shorter one is
    // trimmed below to what was read.
    std::vector<float> samples(input.size());
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
    samples.resize(static_cast<std::size_t>(file.gcount() / 4));
    return samples;
  }

  // A logarithmic sweep from 20 Hz to 20 kHz plus uniform noise of the given peak.
  static std::vector<float> Sweep(int length, double amplitude, double noisePeak, unsigned seed) {
    std::vector<float> samples(length);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-noisePeak, noisePeak);
    // The logarithm of 20 kHz over 20 Hz.
    const double k = std::log(1000.0);
    const double duration = length / Rate;
    for (int i = 0; i < length; ++i) {
      // The integral of a frequency that grows as 20·exp(k·t/duration): 20 Hz at the start, about
      // 632 Hz halfway and 20 kHz at the end.
      const double phase = 2.0 * M_PI * 20.0 * duration / k * (std::exp(i / Rate / duration * k) - 1.0);
      samples[i] = static_cast<float>(amplitude * std::sin(phase) + noise(random));
    }
    return samples;
  }

  static void ExpectSameSignal(const std::vector<float>& ours, const std::vector<float>& sox, double tolerance) {
    // Stops here on different lengths, as the loop indexes both signals by the length of the
    // first.
    ASSERT_EQ(sox.size(), ours.size());
    double worst = 0.0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      const double difference = std::fabs(static_cast<double>(ours[i]) - sox[i]);
      if (difference > worst) {
        worst = difference;
        at = i;
      }
    }
    EXPECT_LT(worst, tolerance) << "largest difference at sample " << at;
  }

  std::filesystem::path folder;
};
