/*
 * Times one 64-sample call of the arpeggiator under its densest load against a single filter
 * section run over 64 samples. The fixture installs silent timer and dialog services, builds a
 * plugin with an arp on top of it and feeds the held notes straight into the arp's note input. A
 * warm-up comes before the allocation count and the timing, so neither sees the pattern's start.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bench/Comparison.h"
#include "bench/CountingNew.h"
#include "bench/NoTimers.h"
#include "bench/ScalarSections.h"
#include "modulation/arp/YArp.h"
#include "plugin/base/YAudioPlugin.h"
#include "values/editing/YDialogService.h"

namespace {

class SilentDialogs final : public YDialogService {
 public:
  bool ShowTextDialog(const YString&, const YString&, const YString&) override { return true; }
  void ShowInformation(const YString&, const YString&) override {}
  bool ShowEditDialogMultiLine(const YString&, YString&) override { return true; }
};

// The worst case the Parts allow: 48 kHz at 3200 bpm and 24 steps a beat (a step every 37.5
// samples), ten held notes, every note row and every octave row set in every column.
struct WorstCase {
  // Both services are set before the plugin and the arp are built, so they are already in place
  // during construction.
  WorstCase() {
    SetTimerService(&timers);
    SetDialogService(&dialogs);
    plugin = std::make_unique<YAudioPlugin>(YPluginCreationInfo(nullptr, YString("Bench"), YString("BenchVST3")));
    plugin->sampleRate = 48000.0;
    arp = std::make_unique<YArp>(*plugin);
    arp->EnabledValue = true;
    arp->RateValue = 9;
    arp->OctavesValue = 5;
    arp->Tempo.Value.Assign(3200.0);
    arp->Tempo.SyncApplied();
    YArpMatrices& bank = *arp->GetOrCreateBank(1);
    for (auto& row : bank.Notes) std::fill(std::begin(row), std::end(row), 1);
    for (auto& row : bank.Octaves) std::fill(std::begin(row), std::end(row), 1);
    // Keys 40, 42 and so on up to 58 give the ten notes; no note-off follows, so they stay held.
    for (std::int32_t key = 40; key < 60; key += 2) {
      YMIDINoteEvent note;
      note.key = static_cast<std::int8_t>(key);
      note.kind = YMIDINoteEvent::NoteOn;
      note.velocity = 1.0;
      arp->GetNoteInput().ProcessNotePerformCore(note, true);
    }
  }
  ~WorstCase() {
    // The arp was built on a reference to the plugin, so it has to go first.
    arp.reset();
    plugin.reset();
  }
  NoTimers timers;
  SilentDialogs dialogs;
  std::unique_ptr<YAudioPlugin> plugin;
  std::unique_ptr<YArp> arp;
};

void BM_ArpSubBlockAgainstBiquad(benchmark::State& state) {
  WorstCase worst;
  constexpr std::int32_t kBlock = 64;
  // Warm-up: the pending note-offs reach their steady count.
  for (int i = 0; i < 2000; ++i) worst.arp->Process(kBlock);
  YFilterSection section{};
  section.b0 = 0.2;
  section.b1 = 0.4;
  section.b2 = 0.2;
  section.c1 = 0.6;
  section.c2 = -0.2;
  YFilterSectionState memory{};
  float samples[kBlock];
  for (std::int32_t i = 0; i < kBlock; ++i) samples[i] = static_cast<float>(i % 7) * 0.1f;
  // Cleared after the warm-up, so the counter shows the total over the next 2000 calls, without
  // set-up and outside the timed part.
  allocations.store(0);
  counting.store(true);
  for (int i = 0; i < 2000; ++i) worst.arp->Process(kBlock);
  counting.store(false);
  state.counters["allocations"] = static_cast<double>(allocations.load());
  CompareWithReference(
      state, [&](int) { worst.arp->Process(kBlock); },
      [&](int) {
        for (float& x : samples) x = ScalarSectionChain(&section, &memory, 1, x);
        benchmark::DoNotOptimize(samples);
      },
      1.0, 64);
}
BENCHMARK(BM_ArpSubBlockAgainstBiquad)->Unit(benchmark::kMicrosecond);

}  // namespace
