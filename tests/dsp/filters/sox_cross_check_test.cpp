// The filter sections against sox's biquad effects, an independent implementation: the same
// sweep goes through sox and through our section, and the outputs must agree sample by sample.
// A wrong sign in a feedback term or a wrong design formula cannot pass.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"

namespace {

constexpr double Rate = 48000.0;
constexpr int Length = 24000;

bool SoxIsInstalled() { return std::system("command -v sox > /dev/null 2>&1") == 0; }

// A logarithmic sweep from 20 Hz to 20 kHz with a little noise, well below full scale.
std::vector<float> Sweep() {
  std::vector<float> samples(Length);
  std::mt19937 random(1);
  std::uniform_real_distribution<double> noise(-0.05, 0.05);
  const double k = std::log(1000.0);
  const double duration = Length / Rate;
  for (int i = 0; i < Length; ++i) {
    const double t = i / Rate;
    const double phase = 2.0 * M_PI * 20.0 * duration / k * (std::exp(t / duration * k) - 1.0);
    samples[i] = static_cast<float>(0.3 * std::sin(phase) + noise(random));
  }
  return samples;
}

class SoxCrossCheck : public testing::Test {
 protected:
  void SetUp() override {
    if (!SoxIsInstalled()) {
      GTEST_SKIP() << "sox is not installed (Debian package sox, listed in tools/packages.txt): "
                      "the filter sections are not cross-checked against it";
    }
    std::random_device seed;
    folder = std::filesystem::temp_directory_path() / ("kelvory-sox-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    input = Sweep();
    std::ofstream file(folder / "in.f32", std::ios::binary);
    file.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * 4));
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // The sweep through one sox effect, as 32-bit floats; empty when sox fails.
  std::vector<float> ThroughSox(const std::string& effect) {
    const std::filesystem::path out = folder / "out.f32";
    const std::filesystem::path log = folder / "sox.log";
    const std::string command = "sox -D -V1 -t f32 -r 48000 -c 1 '" + (folder / "in.f32").string() + "' -t f32 '" +
                                out.string() + "' " + effect + " > '" + log.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
      std::ifstream messages(log);
      ADD_FAILURE() << command << "\n" << std::string(std::istreambuf_iterator<char>(messages), {});
      return {};
    }
    std::ifstream file(out, std::ios::binary);
    std::vector<float> samples(Length);
    file.read(reinterpret_cast<char*>(samples.data()), Length * 4);
    samples.resize(static_cast<std::size_t>(file.gcount() / 4));
    return samples;
  }

  std::vector<float> ThroughSection(YFilterSection section) {
    std::vector<float> output(Length);
    YFilterSectionState state{};
    SimdKernelTable::Get<KernelSlot::SectionProcessFloat>()(&section, &state, input.data(), output.data(), Length);
    return output;
  }

  std::filesystem::path folder;
  std::vector<float> input;
};

struct Case {
  const char* effect;
  int type;
  double gain, frequency, q;
};

void ExpectSameSignal(const std::vector<float>& ours, const std::vector<float>& sox) {
  ASSERT_EQ(sox.size(), ours.size());
  double worst = 0.0;
  int at = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const double difference = std::fabs(static_cast<double>(ours[i]) - sox[i]);
    if (difference > worst) {
      worst = difference;
      at = static_cast<int>(i);
    }
  }
  EXPECT_LT(worst, 2e-5) << "largest difference at sample " << at;
}

TEST_F(SoxCrossCheck, DesignsMatchSoxsEffects) {
  const Case cases[] = {
      {"equalizer 1000 0.7q 6", YFilterSection::Peak, 6.0, 1000.0, 0.7},
      {"equalizer 150 4q -10", YFilterSection::Peak, -10.0, 150.0, 4.0},
      {"bass 6 100 0.7q", YFilterSection::LowShelf, 6.0, 100.0, 0.7},
      {"treble -4 5000 0.9q", YFilterSection::HighShelf, -4.0, 5000.0, 0.9},
      {"lowpass -2 3000 0.7q", YFilterSection::LowPass, 0.0, 3000.0, 0.7},
      {"highpass -2 200 1.5q", YFilterSection::HighPass, 0.0, 200.0, 1.5},
      {"lowpass -1 1000", YFilterSection::LowPass6, 0.0, 1000.0, 0.7},
      {"highpass -1 1000", YFilterSection::HighPass6, 0.0, 1000.0, 0.7},
      {"bandpass 1000 2q", YFilterSection::BandPass, 0.0, 1000.0, 2.0},
      {"bandreject 60 10q", YFilterSection::Notch, 0.0, 60.0, 10.0},
      {"allpass 5000 0.5q", YFilterSection::AllPass, 0.0, 5000.0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    YFilterSection section;
    section.Design(c.type, c.gain, c.frequency, Rate, c.q);
    ExpectSameSignal(ThroughSection(section), ThroughSox(c.effect));
  }
}

TEST_F(SoxCrossCheck, SectionsRunLikeSoxsBiquadWithTheSameCoefficients) {
  // sox's biquad takes a0 … a2 of the denominator: the feedback terms enter with their sign flipped.
  for (int type : {YFilterSection::PeakAnalog, YFilterSection::LowPassFixedZero, YFilterSection::HighPassBilinear}) {
    SCOPED_TRACE(type);
    YFilterSection section;
    section.Design(type, 9.0, 2000.0, Rate, 1.2);
    char effect[256];
    std::snprintf(effect, sizeof effect, "biquad %.17g %.17g %.17g 1 %.17g %.17g", section.b0, section.b1, section.b2,
                  -section.c1, -section.c2);
    ExpectSameSignal(ThroughSection(section), ThroughSox(effect));
  }
}

}  // namespace
