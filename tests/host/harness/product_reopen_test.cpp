#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ProductHarness.h"

namespace product_reopen_test {

// A host's session saved and reopened, over the released library through both formats: the state
// saved, loaded into a new instance, renders bit for bit what the saved instance renders after its
// save, and a loaded state plays from the first block after the load.
namespace {

constexpr std::int32_t kBlock = 512;
// About 2 s at 48 kHz.
constexpr int kRenderBlocks = 188;
constexpr std::int32_t kOutputRow = 3;
// The product's own rows, which a host's generic controls show first.
constexpr std::int32_t kProductRows = 30;

bool HoldsASetting(const std::string& name) {
  return name.find("Meter") == std::string::npos && name.rfind("MIDI CC", 0) != 0;
}

// A VST 2.4 instance's first idle call takes the timer's update step over from the library's timer
// thread, so it runs only when the test asks (never here). A VST 3 instance's timer has started on
// the library's timer thread before the host's context comes, and keeps ticking there, beside the
// blocks, every 100 ms: the renders show that a tick changes nothing a block plays (the storage it
// makes is exchanged at a block's start). An instance made while the factory holds the context
// runs its timer on the host's run loop, which this test does not tick.
void HoldTimer(VST2Product& plugin) { plugin.Idle(); }
void HoldTimer(VST3Product& plugin) {
  // The factory keeps the context beyond any instance: one for the whole run.
  static FakeHostContext* const host = new FakeHostContext;
  void* object = nullptr;
  if (plugin.factory->queryInterface(IID(vst3::kIPluginFactory3ID), &object) != vst3::kResultOk) return;
  auto* factory = static_cast<vst3::IPluginFactory3*>(object);
  factory->setHostContext(host->AsUnknown());
  factory->release();
}

// The host switches processing off and on, as Ardour does when an export starts.
void Restart(VST2Product& plugin) {
  plugin.effect->dispatcher(plugin.effect, vst2::kMainsChanged, 0, 0, nullptr, 0.0f);
  plugin.effect->dispatcher(plugin.effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
}

void Restart(VST3Product& plugin) {
  plugin.processor->setProcessing(0);
  plugin.component->setActive(0);
  plugin.component->setActive(1);
  plugin.processor->setProcessing(1);
}

template <class Plugin>
void Rewind(Plugin& plugin) {
  if constexpr (requires { plugin.phase; }) plugin.phase = 0.0;
}

// Both channels of blocks of the test sine, from its start.
template <class Plugin>
std::vector<float> Render(Plugin& plugin, bool restart) {
  if (restart) Restart(plugin);
  Rewind(plugin);
  std::vector<float> render;
  for (int block = 0; block < kRenderBlocks; ++block) {
    plugin.Process(kBlock, 0.25f);
    for (int c = 0; c < 2; ++c) render.insert(render.end(), plugin.out[c].begin(), plugin.out[c].begin() + kBlock);
  }
  return render;
}

// Blocks of silence, as a host runs an instance while its transport stands.
template <class Plugin>
void Idle(Plugin& plugin, int blocks) {
  for (int block = 0; block < blocks; ++block) plugin.Process(kBlock, 0.0f);
}

// The samples that differ, and the RMS in dB of the difference (-inf for none).
std::vector<double> Compare(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size() || a.empty()) return {1e9, 0.0};
  double differing = 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) ++differing;
    sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  }
  return {differing, 10.0 * std::log10(sum / static_cast<double>(a.size()))};
}

// Every product row a host shows moved as a host's generic controls move them.
template <class Plugin>
void SetEveryRow(Plugin& plugin, float base) {
  for (std::int32_t row = 0; row < kProductRows; ++row) {
    if (row == kOutputRow || !HoldsASetting(plugin.Name(row))) continue;
    plugin.Set(row, base + 0.015f * static_cast<float>(row));
  }
}

struct SessionCase {
  const char* name;
  // Silent blocks between the host's sets and its save.
  int blocksBetween;
  // Whether the host switches processing off and on before each render.
  bool restart;
};

// A session with "Output" moved and saved; that state loaded, the product's other rows moved, a
// save, and the render; the saved state loaded into a new instance and rendered. Figures: the
// samples of the two renders that differ, the difference in dB, and the rows that read otherwise.
template <class Plugin>
std::vector<double> Reopened(const SessionCase& session) {
  ProductLibrary library;
  Bytes withOutput;
  {
    Plugin first(library);
    HoldTimer(first);
    first.Set(kOutputRow, 0.25f);
    Idle(first, 20);
    withOutput = first.Save();
  }
  Plugin changed(library);
  HoldTimer(changed);
  changed.Load(withOutput);
  Idle(changed, 40);
  SetEveryRow(changed, 0.3f);
  Idle(changed, session.blocksBetween);
  const Bytes saved = changed.Save();
  Idle(changed, 40);
  const std::vector<float> after = Render(changed, session.restart);

  Plugin reopened(library);
  HoldTimer(reopened);
  reopened.Load(saved);
  Idle(reopened, 40);
  const std::vector<float> restored = Render(reopened, session.restart);
  double rowsApart = 0.0;
  for (std::int32_t row = 0; row < reopened.Count(); ++row) {
    if (HoldsASetting(reopened.Name(row)) && changed.Get(row) != reopened.Get(row)) ++rowsApart;
  }
  std::vector<double> figures = Compare(after, restored);
  figures.push_back(rowsApart);
  return figures;
}

constexpr SessionCase kSessions[] = {
    {"a save right after the host's sets", 0, false},
    {"a save after silent blocks", 14, false},
    {"a save right after the sets, processing restarted before the renders", 0, true},
    {"a save after silent blocks, processing restarted before the renders", 14, true},
};

template <class Plugin>
void ExpectReopenedAsSaved(const char* format) {
  for (const SessionCase& session : kSessions) {
    const auto figures = InChild([&] { return Reopened<Plugin>(session); });
    ASSERT_TRUE(figures.has_value()) << format << ", " << session.name;
    ASSERT_EQ(figures->size(), 3u);
    std::printf("%s, %s: %.0f samples differ (%.2f dB); %.0f rows read otherwise\n", format, session.name, (*figures)[0],
                (*figures)[1], (*figures)[2]);
    EXPECT_EQ((*figures)[0], 0.0) << format << ", " << session.name << ": the reopened render is not the saved one";
    EXPECT_EQ((*figures)[2], 0.0) << format << ", " << session.name << ": rows of the reopened instance read otherwise";
  }
}

TEST(ProductReopen, VST2SessionReopenedRendersAsSavedBitForBit) { ExpectReopenedAsSaved<VST2Product>("VST 2.4"); }

TEST(ProductReopen, VST3SessionReopenedRendersAsSavedBitForBit) { ExpectReopenedAsSaved<VST3Product>("VST 3"); }

// A host's save from its own thread right after its sets there, while its audio thread runs
// blocks of silence: the save waits for the block that settles the instance. The saved state loaded
// into a new instance renders as the saved instance does. Figures as above.
std::vector<double> SavedBesideRunningBlocks() {
  ProductLibrary library;
  VST2Product changed(library);
  HoldTimer(changed);
  std::atomic<bool> running{true};
  std::thread audio([&] {
    while (running.load()) {
      changed.Process(kBlock, 0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // Threads of their own: neither has run a block, as a host's main thread has not.
  Bytes saved;
  std::thread host([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SetEveryRow(changed, 0.3f);
    saved = changed.Save();
  });
  host.join();
  running.store(false);
  audio.join();
  const std::vector<float> after = Render(changed, false);
  VST2Product reopened(library);
  HoldTimer(reopened);
  if (!reopened.Load(saved)) return {};
  return Compare(after, Render(reopened, false));
}

TEST(ProductReopenThreads, VST2SaveFromTheHostsThreadBesideRunningBlocksRendersAsSaved) {
  const auto figures = InChild([] { return SavedBesideRunningBlocks(); });
  ASSERT_TRUE(figures.has_value());
  ASSERT_EQ(figures->size(), 2u) << "the load";
  std::printf("VST 2.4, a save beside running blocks: %.0f samples differ (%.2f dB)\n", (*figures)[0], (*figures)[1]);
  EXPECT_EQ((*figures)[0], 0.0) << "the reopened render is not the saved one";
}

// A state loaded into an instance that plays another one, its rows gliding: from the first block
// after the load it renders what a new instance that loaded the state renders. Figures as above,
// without the rows.
template <class Plugin>
std::vector<double> LoadedOverPlaying() {
  ProductLibrary library;
  Bytes state;
  {
    Plugin source(library);
    HoldTimer(source);
    SetEveryRow(source, 0.3f);
    Idle(source, 20);
    state = source.Save();
  }
  Plugin playing(library);
  HoldTimer(playing);
  SetEveryRow(playing, 0.6f);
  for (int block = 0; block < 30; ++block) playing.Process(kBlock, 0.25f);
  SetEveryRow(playing, 0.1f);
  playing.Process(kBlock, 0.25f);
  if (!playing.Load(state)) return {};
  const std::vector<float> over = Render(playing, false);
  Plugin fresh(library);
  HoldTimer(fresh);
  if (!fresh.Load(state)) return {};
  return Compare(over, Render(fresh, false));
}

template <class Plugin>
void ExpectLoadInForceAtOnce(const char* format) {
  const auto figures = InChild([] { return LoadedOverPlaying<Plugin>(); });
  ASSERT_TRUE(figures.has_value()) << format;
  ASSERT_EQ(figures->size(), 2u) << format << ": the loads";
  std::printf("%s: %.0f samples differ (%.2f dB)\n", format, (*figures)[0], (*figures)[1]);
  EXPECT_EQ((*figures)[0], 0.0) << format << ": the load over a playing state renders otherwise than a new instance's";
}

TEST(ProductReopen, VST2LoadOverAPlayingStatePlaysTheLoadedStateFromTheFirstBlock) {
  ExpectLoadInForceAtOnce<VST2Product>("VST 2.4");
}

TEST(ProductReopen, VST3LoadOverAPlayingStatePlaysTheLoadedStateFromTheFirstBlock) {
  ExpectLoadInForceAtOnce<VST3Product>("VST 3");
}

}  // namespace

}  // namespace product_reopen_test
