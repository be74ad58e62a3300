#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "modulation/arp/ArpFixtures.h"
#include "support/AllocationCounter.h"

namespace {

// 44.1 kHz at 127 bpm: samples per beat, and the four samples by which a playing host's grid is
// read early.
constexpr double kSamplesPerBeat = 44100.0 * 60.0 / 127.0;
constexpr double kLead = 4.0;

// Step j plays 12 - j semitones above the held note, so each note names its step.
struct SyncRun : ArpFixture {
  SyncRun() {
    plugin.sampleRate = 44100.0;
    plugin.transportRecord.tempo = 127.0;
    arp.RateValue = 4;
    arp.StepsValue = 8;
    YArpMatrices& bank = *arp.GetOrCreateBank(1);
    OnlyRow(bank.Notes, -1);
    for (std::int32_t step = 0; step < 8; ++step) bank.Notes[step][step] = 1;
  }
  // The first note-on at or after the time, as (delay from it, step index).
  std::pair<double, std::int32_t> FirstNoteFrom(std::int64_t time) const {
    for (const ArpEvent& e : Timeline()) {
      if (e.time >= time && e.status == 0x90) return {static_cast<double>(e.time - time), 72 - e.key};
    }
    return {-1.0, -1};
  }
};

class ArpHostSync : public ::testing::Test, public SyncRun {};

TEST_F(ArpHostSync, APlayingHostMovesTheGridEveryBlockOrOnlyAfterAJumpOfABeat) {
  struct Row {
    bool autoReset;
    double jumpTo;
    double delayInBeats;
    std::int32_t step;
  };
  // Before the jump the steps at beats 0.5, 0.75 and 1.0 played. AutoReset off takes the grid and
  // the step from the host at once; on, only a jump of a beat or more moves the grid, and the
  // sequence runs on.
  const Row rows[] = {{false, 10.1, 0.15, 1}, {true, 10.1, 0.15, 3}, {false, 0.6, 0.15, 3}, {true, 0.6, 0.65, 3}};
  for (const Row& row : rows) {
    SyncRun run;
    run.arp.AutoReset = row.autoReset;
    run.plugin.transportRecord.position = 0.3;
    run.Playing(true);
    run.Press(60);
    run.Play(std::llround(0.8 * kSamplesPerBeat));
    const std::vector<std::int32_t> before = run.NoteOnKeys();
    EXPECT_EQ(before, (row.autoReset ? std::vector<std::int32_t>{72, 71, 70} : std::vector<std::int32_t>{70, 69, 68}));
    const std::int64_t jump = run.now;
    run.plugin.transportRecord.position = row.jumpTo;
    run.Play(20000);
    const auto [delay, step] = run.FirstNoteFrom(jump);
    EXPECT_NEAR(delay, row.delayInBeats * kSamplesPerBeat + kLead, 1.0) << row.autoReset << " " << row.jumpTo;
    EXPECT_EQ(step, row.step) << row.autoReset << " " << row.jumpTo;
  }
}

TEST_F(ArpHostSync, AStoppedHostLeavesTheGridFreeRunningAtTheTempoInUse) {
  for (const double ownTempo : {10.0, 254.0}) {
    SyncRun run;
    run.SetTempo(ownTempo);
    run.plugin.transportRecord.position = 7.7;  // a stopped host's position means nothing
    run.Press(60);
    run.Play(40000);
    std::vector<std::int64_t> ons;
    for (const ArpEvent& e : run.Timeline()) {
      if (e.status == 0x90) ons.push_back(e.time);
    }
    const double step = (ownTempo == 10.0 ? kSamplesPerBeat : 44100.0 * 60.0 / 254.0) / 4.0;
    ASSERT_GE(ons.size(), 3u);
    for (std::size_t k = 0; k < ons.size(); ++k) {
      EXPECT_EQ(ons[k], static_cast<std::int64_t>(std::floor(k * step + 1e-6))) << ownTempo << " " << k;
    }
  }
}

TEST_F(ArpHostSync, ANewChordRestartsOnTheCurrentGridStepOrTheEvenOneBelowWithShuffle) {
  struct Row {
    double position, shuffle, delayInBeats;
  };
  // Within the last tenth of a step after a grid point the restart takes that point, which lies
  // behind the block start, so the first note plays at once.
  const Row rows[] = {{2.02, 0.0, 0.0}, {2.1, 0.0, 0.15}, {2.1, 0.6, 0.0}, {2.3, 0.6, 0.2}, {2.3, 0.0, 0.2}};
  for (const Row& row : rows) {
    SyncRun run;
    run.arp.Shuffle.Value.Assign(row.shuffle);
    run.arp.Shuffle.SyncApplied();
    run.plugin.transportRecord.position = row.position;
    run.Playing(true);
    run.Press(60);
    run.Play(20000);
    const auto [delay, step] = run.FirstNoteFrom(0);
    const double expected = row.delayInBeats == 0.0 ? 0.0 : row.delayInBeats * kSamplesPerBeat + kLead;
    EXPECT_NEAR(delay, expected, 1.0) << row.position << " " << row.shuffle;
    EXPECT_EQ(step, 0) << row.position << " " << row.shuffle;
  }
}

TEST_F(ArpHostSync, AHostWithoutAUsableTempoAdvancesNothingButStillEndsItsNotes) {
  for (const double tempo : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SyncRun run;
    run.Press(60);
    run.Play(1000);
    ASSERT_EQ(run.plugin.events.size(), 1u);
    const double position = run.arp.StoredPosition;
    run.plugin.transportRecord.tempo = tempo;
    run.Play(60000);
    EXPECT_EQ(run.plugin.events.size(), 2u) << tempo;
    EXPECT_EQ(run.plugin.events.back().status, 0x80) << tempo;
    EXPECT_EQ(run.arp.StoredPosition, position) << tempo;
    run.Playing(true);
    run.Play(60000);
    EXPECT_EQ(run.plugin.events.size(), 2u) << tempo;
  }
}

TEST_F(ArpHostSync, TheStepCapBoundsABlockAtExtremeRatesWithoutAllocating) {
  // 8 kHz at 3200 bpm and 24 steps a beat: 6.25 samples a step, over a thousand in one block.
  plugin.sampleRate = 8000.0;
  SetTempo(3200.0);
  arp.RateValue = 9;
  arp.OctavesValue = 5;
  arp.NoteLength8 = true;
  YArpMatrices& bank = *arp.GetOrCreateBank(1);
  for (auto& row : bank.Notes) std::fill(std::begin(row), std::end(row), 1);
  for (auto& row : bank.Octaves) std::fill(std::begin(row), std::end(row), 1);
  for (std::int32_t key = 40; key < 60; key += 2) Press(key);
  Play(8192, 8192);  // warm-up
  const std::size_t warm = plugin.events.size();
  {
    AllocationCounter allocations;
    plugin.events.reserve(plugin.events.size() + 2000000);
    const int before = allocations.GetCount();
    arp.Process(8192);
    if (AllocationCounter::kAvailable) {
      EXPECT_EQ(allocations.GetCount(), before);
    }
  }
  EXPECT_GT(plugin.events.size(), warm);
  // Every note that began has ended or is pending; none is lost.
  std::int64_t balance = 0;
  for (const ArpEvent& e : plugin.events) balance += e.status >= 0x90 ? 1 : -1;
  EXPECT_GE(balance, 0);
  arp.Reset();
}

TEST_F(ArpHostSync, SettingsWrittenOutsideTheirRangesPlayInsideThem) {
  arp.StepsValue = 0;
  arp.OctavesValue = -3;
  arp.SequenceLengthValue = 0;
  arp.ChannelValue = 99;
  arp.BankValue = 1000;
  arp.RateValue = 77;
  Press(60);
  Play(30000);
  ASSERT_FALSE(plugin.events.empty());
  for (const ArpEvent& e : plugin.events) EXPECT_EQ(e.status & 15, 15);
}

}  // namespace
