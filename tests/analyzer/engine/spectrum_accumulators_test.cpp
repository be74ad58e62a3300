/*
 * Feeds short scripted spectra to the five kinds of accumulator and compares what they read back,
 * including before the first spectrum and after a reset or a change of size. The last test checks
 * how much history the averaging kinds keep.
 */
#include <gtest/gtest.h>

#include <memory>

#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/engine/SpectrumAccumulators.h"

namespace {

// What the two average kinds, 0 and 1, read while they hold nothing; the peak kinds read -400
// instead.
constexpr float kEmpty = -23.025850296020508f;

struct Row {
  const char* name;
  int kind;
  int frames;
  double framesPerSecond;
  std::vector<std::vector<float>> spectra;  // two bins each
  std::vector<float> expected;
};

}  // namespace

TEST(SpectrumAccumulators, KindsOverScriptedSpectra) {
  // At 10 frames a second the decaying peak drops 0.1 a frame: bin 0 goes -1, -1.1, -1.2, while
  // bin 1 is lifted to -1.5 by the third frame. The average peak over two frames sees 0, 0, 1, 2
  // in bin 1 and holds 2.
  const Row rows[] = {
      {"average, empty", 0, 2, 10.0, {}, {kEmpty, kEmpty}},
      {"average of one", 0, 2, 10.0, {{1, 2}}, {1, 2}},
      {"average runs over the last two", 0, 2, 10.0, {{1, 2}, {3, 4}, {5, 8}}, {4, 6}},
      {"long-term, empty", 1, 1, 10.0, {}, {kEmpty, kEmpty}},
      {"long-term ignores quiet frames", 1, 1, 10.0, {{-1, -2}, {-10, -20}, {-3, -4}}, {-2, -3}},
      {"decaying peak, empty", 2, 1, 10.0, {}, {-400, -400}},
      {"decaying peak falls 1/fps a frame", 2, 1, 10.0, {{-1, -2}, {-5, -5}, {-5, -1.5f}}, {-1.2f, -1.5f}},
      {"peak hold, empty", 3, 1, 10.0, {}, {-400, -400}},
      {"peak hold", 3, 1, 10.0, {{-1, -7}, {-5, -2}, {-3, -4}}, {-1, -2}},
      {"average peak, empty", 4, 2, 10.0, {}, {-400, -400}},
      {"average peak holds the largest average", 4, 2, 10.0, {{4, 0}, {0, 0}, {0, 2}, {0, 2}}, {4, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<YSpectrumAccumulator> a(CreateSpectrumAccumulator(row.kind));
    // A transform size of 4 gives the two bins that the scripted spectra have.
    a->Configure(row.frames, 4, row.framesPerSecond);
    for (const auto& s : row.spectra) a->Add(s.data());
    float out[2] = {};
    a->Read(out);
    EXPECT_NEAR(out[0], row.expected[0], 1e-5f);
    EXPECT_NEAR(out[1], row.expected[1], 1e-5f);
  }
}

TEST(SpectrumAccumulators, ResetEmptiesAndResizeKeepsOrClears) {
  for (int kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE(kind);
    std::unique_ptr<YSpectrumAccumulator> a(CreateSpectrumAccumulator(kind));
    a->Configure(3, 4, 10.0);
    const float s[2] = {1, 1};
    a->Add(s);
    a->Reset(true);
    float out[2] = {};
    a->Read(out);
    const float empty = kind <= 1 ? kEmpty : -400.0f;
    EXPECT_EQ(out[0], empty);
    // Going from 2 to 4 bins must leave the added bins at the empty value too, which the last one
    // shows.
    a->Configure(3, 8, 10.0);
    EXPECT_EQ(a->GetBinCount(), 4);
    float wide[4] = {};
    a->Read(wide);
    EXPECT_EQ(wide[3], empty);
  }
  std::unique_ptr<YSpectrumAccumulator> other(CreateSpectrumAccumulator(9));
  other->Configure(1, 4, 1.0);
  float out[2] = {};
  other->Read(out);
  EXPECT_EQ(out[0], kEmpty) << "an unknown kind is the moving average";
}

TEST(SpectrumAccumulators, TheMovingAverageRingIsBounded) {
  struct Row {
    int frames;
    int fftSize;
    int kept;
  };
  // At most 2^24 values: 512 spectra of 32768 bins, every asked frame of small spectra.
  for (const Row row : {Row{65536, 65536, 512}, Row{100, 65536, 100}, Row{65536, 512, 65536}, Row{0, 4096, 1}}) {
    SCOPED_TRACE(testing::Message() << row.frames << " frames of " << row.fftSize);
    for (int kind : {0, 4}) {
      std::unique_ptr<YSpectrumAccumulator> a(CreateSpectrumAccumulator(kind));
      a->Configure(row.frames, row.fftSize, 10.0);
      // The cast is unchecked and relies on kinds 0 and 4 being built on YSpectrumAverage.
      EXPECT_EQ(static_cast<YSpectrumAverage*>(a.get())->GetRingFrames(), row.kept) << kind;
      // Fits is asked with the wanted frame count, not the kept one, so a shortened ring still
      // counts as matching its request.
      EXPECT_TRUE(a->Fits(row.frames, row.fftSize));
    }
  }
}
