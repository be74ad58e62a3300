#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "modulation/tuner/YPolyTuner.h"

namespace poly_tuner_test {

namespace {

constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// Partials {frequency in Hz, amplitude}, one second at 48 kHz: enough for a dozen windows.
using Partials = std::vector<std::pair<double, double>>;

std::vector<float> Render(const Partials& partials, int count = 48000) {
  std::vector<double> sum(count, 0.0);
  for (const auto& [frequency, amplitude] : partials) {
    for (int i = 0; i < count; ++i) sum[i] += amplitude * std::sin(2.0 * kPi * frequency * i / kRate);
  }
  return std::vector<float>(sum.begin(), sum.end());
}

double NoteFrequency(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// A string at note + detune semitones with its first harmonics, each weaker than the one below.
void AddString(Partials& partials, double note, double detune, int harmonics) {
  const double f = NoteFrequency(note + detune);
  for (int k = 1; k <= harmonics; ++k) partials.push_back({k * f, 0.2 / k});
}

class PolyTunerTest : public testing::Test {
 protected:
  void SetUp() override { Restart(); }

  void Restart() {
    tuner.UpdateFrequencies();
    tuner.SetSampleRate(kRate);
  }
  void Feed(const Partials& partials) {
    const std::vector<float> samples = Render(partials);
    tuner.Process(samples.data(), static_cast<int>(samples.size()));
  }
  // One mark per slot: "x" for a string detected, "-" for one that is not.
  std::string Detected() const {
    std::string marks;
    for (std::int32_t slot = 0; slot < YPolyTuner::kStringCount; ++slot) marks += tuner.IsDetected(slot) ? 'x' : '-';
    return marks;
  }
  void OnlyNotes(std::initializer_list<std::pair<int, int>> slotNotes) {
    for (std::int32_t& note : settings.notes) note = -1;
    for (const auto& [slot, note] : slotNotes) settings.notes[slot] = note;
    Restart();
  }

  YTunerSettings settings;
  YPolyTuner tuner{settings};
};

TEST_F(PolyTunerTest, TheDefaultStringsAndAnEmptySlotGiveTheirFrequencies) {
  const double expected[] = {-1.0, 82.4069, 110.0, 146.8324, 195.9977, 246.9417, 329.6276, -1.0};
  for (std::int32_t slot = 0; slot < YPolyTuner::kStringCount; ++slot) {
    EXPECT_NEAR(tuner.GetStringFrequency(slot), expected[slot], 1e-4) << slot;
  }
  settings.baseFrequency = 442.0;
  settings.notes[7] = 69;
  tuner.UpdateFrequencies();
  EXPECT_DOUBLE_EQ(tuner.GetStringFrequency(2), 110.5);
  EXPECT_DOUBLE_EQ(tuner.GetStringFrequency(7), 442.0);
}

TEST_F(PolyTunerTest, OnlyTheSoundingStringIsDetectedWithItsDeviation) {
  struct Row {
    int slot;
    double detune;
    const char* expected;
  };
  const Row rows[] = {{2, 0.1, "--x-----"}, {1, -0.25, "-x------"}, {4, 0.0, "----x---"}, {6, 0.3, "------x-"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.slot);
    Restart();
    Partials partials;
    AddString(partials, settings.notes[row.slot], row.detune, 4);
    Feed(partials);
    EXPECT_EQ(Detected(), row.expected);
    EXPECT_NEAR(tuner.GetDeviation(row.slot), row.detune, 0.005);
  }
}

TEST_F(PolyTunerTest, AllSixStringsSoundingAtOnceAreFoundInTune) {
  Partials chord;
  for (int slot = 1; slot <= 6; ++slot) AddString(chord, settings.notes[slot], 0.0, 4);
  Feed(chord);
  for (int slot = 1; slot <= 6; ++slot) {
    EXPECT_TRUE(tuner.IsDetected(slot)) << slot;
    EXPECT_NEAR(tuner.GetDeviation(slot), 0.0, 0.03) << slot;
  }
  EXPECT_FALSE(tuner.IsDetected(0));
  EXPECT_FALSE(tuner.IsDetected(7));
}

TEST_F(PolyTunerTest, LowStringsAreAnchoredOnTheFundamentalAndHighOnesOnTheLastHarmonic) {
  // E4 whose partials run sharp towards the fundamental, which lies more than a semitone high:
  // outside the band a low slot searches, while the fourth harmonic is inside a high slot's band.
  OnlyNotes({{1, 64}, {6, 64}});
  const double e4 = NoteFrequency(64);
  const double detunes[] = {1.2, 1.0, 0.95, 0.9};
  Partials partials;
  for (int k = 1; k <= 4; ++k) partials.push_back({k * e4 * std::exp2(detunes[k - 1] / 12.0), 0.2 / k});
  Feed(partials);
  EXPECT_EQ(Detected(), "------x-");
  // The median of the four estimates 0.9, 0.95, 1.0 and 1.2.
  EXPECT_NEAR(tuner.GetDeviation(6), 1.0, 0.005);
}

TEST_F(PolyTunerTest, APeakTakenByOneStringIsLeftToItWhileAnotherStringHasAnAlternative) {
  // A3 (slot 1) and A#3 (slot 2) share the band between them. A tone at 221 Hz is A3's; a
  // slightly inharmonic one at 238 Hz matches A#3 less well, but is the one A#3 takes once A3 has
  // claimed the first. Without it, A#3 falls back on the claimed peak.
  OnlyNotes({{1, 57}, {2, 58}});
  Partials a3;
  for (int k = 1; k <= 4; ++k) a3.push_back({k * 221.0, 0.2 / k});
  Partials both = a3;
  for (int k = 1; k <= 4; ++k) both.push_back({k * 238.0 * (1.0 + 0.004 * (k - 1)), 0.2 / k});
  Feed(both);
  EXPECT_EQ(Detected(), "-xx-----");
  EXPECT_NEAR(tuner.GetDeviation(1), 0.0785, 0.005);
  // The third of the estimates 0.361, 0.431, 0.499 and 0.568 semitones above A#3.
  EXPECT_NEAR(tuner.GetDeviation(2), 0.499, 0.005);
  Restart();
  Feed(a3);
  EXPECT_EQ(Detected(), "-xx-----");
  EXPECT_NEAR(tuner.GetDeviation(2), -0.9215, 0.005);
}

TEST_F(PolyTunerTest, AQuietSignalSilenceAndTooFewPeaksMarkEveryStringUndetected) {
  Partials a2;
  AddString(a2, 45, 0.0, 4);
  Partials quiet;
  for (const auto& [frequency, amplitude] : a2) quiet.push_back({frequency, amplitude * 1e-3});
  Partials three(a2.begin(), a2.begin() + 3);
  const std::pair<const char*, Partials> rows[] = {{"quiet", quiet}, {"silence", {}}, {"three peaks", three}};
  for (const auto& [name, partials] : rows) {
    SCOPED_TRACE(name);
    Restart();
    Feed(a2);
    ASSERT_EQ(Detected(), "--x-----");
    Feed(partials);
    EXPECT_EQ(Detected(), "--------");
  }
  // With three harmonics asked for, three peaks are enough.
  settings.harmonicCount = 3;
  Restart();
  Feed(three);
  EXPECT_EQ(Detected(), "--x-----");
}

TEST_F(PolyTunerTest, AHarmonicCountBeyondEightMatchesEightAndADenseSpectrumFillsOnlyTheList) {
  settings.harmonicCount = 20;
  Partials a2;
  AddString(a2, 45, 0.05, 10);
  Feed(a2);
  EXPECT_EQ(Detected(), "--x-----");
  EXPECT_NEAR(tuner.GetDeviation(2), 0.05, 0.005);
  // 55 Hz and its harmonics to 18 kHz: more peaks than the list holds, the lowest kept.
  settings.harmonicCount = 4;
  Restart();
  Partials comb;
  for (int k = 1; k * 55.0 < 18000.0; ++k) comb.push_back({k * 55.0, 0.01});
  Feed(comb);
  EXPECT_TRUE(tuner.IsDetected(2));
  EXPECT_NEAR(tuner.GetDeviation(2), 0.0, 0.005);
}

TEST_F(PolyTunerTest, AWindowHoldingNaNLeavesTheResults) {
  Partials a2;
  AddString(a2, 45, 0.1, 4);
  Feed(a2);
  ASSERT_EQ(Detected(), "--x-----");
  std::vector<float> broken(20000, std::numeric_limits<float>::quiet_NaN());
  tuner.Process(broken.data(), static_cast<int>(broken.size()));
  EXPECT_EQ(Detected(), "--x-----");
  EXPECT_NEAR(tuner.GetDeviation(2), 0.1, 0.005);
  Feed(a2);
  EXPECT_NEAR(tuner.GetDeviation(2), 0.1, 0.005);
}

TEST_F(PolyTunerTest, ARateBelowOneChangesNothing) {
  for (const double bad : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN()}) {
    tuner.SetSampleRate(bad);
    EXPECT_EQ(tuner.GetBlockSize(), 16384);
    EXPECT_EQ(tuner.GetSampleRate(), kRate);
  }
}

}  // namespace

}  // namespace poly_tuner_test
