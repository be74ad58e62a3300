/*
 * Measures what one MIDI message costs, first through a YMIDIProcessor with sixteen triggers
 * against a 64-sample biquad block, then through a plug-in with 64 controllers against that same
 * processor tree. Both benchmarks replay one generated stream: a first pass warms everything up, a
 * second runs with the allocation counter on, and only then does the timing start. The replaced
 * heap functions feed that counter, and any allocation in the counted pass marks the benchmark as
 * failed.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "bench/NoTimers.h"
#include "foundation/threads/YCriticalSection.h"
#include "modulation/midi/YMIDIController.h"
#include "modulation/midi/YMIDINoteController.h"
#include "modulation/midi/YMIDITrigger.h"
#include "modulation/midi/YModulationFeatureFactory.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/midi/YMIDIProcessor.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "values/editing/YDialogService.h"

// Every heap allocation of the program is counted while counting is on: operator new, and the C
// heap that the note tables and arrays take their storage from.
namespace {
// The switch and the count are atomic because the heap functions may be called from any thread.
// Relaxed order is enough, since no other data is published through them.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// Runs inside malloc itself, so it must not allocate, or it would call itself without end.
void Count() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

// The replacements forward to glibc's own entry points, so the blocks still come from its heap and
// the ordinary free can release them.
void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
// Each call counts, even one that could leave the block where it is, so a count of zero means that
// realloc was not called at all.
void* realloc(void* block, std::size_t size) {
  Count();
  return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  Count();
  *block = __libc_memalign(alignment, size);
  return *block != nullptr ? 0 : 12;
}
}

// Goes straight to __libc_malloc, as a call to malloc would count the same allocation twice. Size
// 0 becomes 1 because operator new must return a non-null pointer or throw. The default array form
// ends up here too.
void* operator new(std::size_t size) {
  Count();
  if (void* p = __libc_malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }

namespace {

class BenchTrigger final : public YMIDITrigger {
 public:
  void OnMIDIReset() override { ++resets; }
  ~BenchTrigger() override = default;
  std::int64_t resets = 0;
};

using Message = std::array<std::uint8_t, 4>;

// 60 % notes (each note-on followed later by its note-off), 30 % controllers (pedals, volume, pan,
// modulation, now and then all notes off), 10 % pitch bend, on channels 0 to 14: channel 15 is
// kept for the first note on a fresh channel.
std::vector<Message> MixedStream(std::size_t count) {
  // The fixed seed, plain remainders and the left-to-right evaluation of braced lists make the
  // stream the same on every run, so both benchmarks see the same messages.
  std::mt19937 random(52);
  std::vector<Message> stream;
  std::vector<Message> sounding;
  // Each pass appends exactly one message, so the stream ends at exactly the requested length.
  while (stream.size() < count) {
    const auto channel = static_cast<std::uint8_t>(random() % 15);
    const unsigned roll = random() % 100;
    if (roll < 60) {
      // With 1 to 12 notes sounding, a draw decides between on and off; above 12 the oldest note
      // is always released, so at most 13 sound at once. An empty list forces a note-on.
      if (!sounding.empty() && (sounding.size() > 12 || random() % 2 == 0)) {
        Message off = sounding.front();
        sounding.erase(sounding.begin());
        // Keeps the channel and note of the stored note-on and changes only the status: 0x93
        // becomes 0x83. The channel drawn in this pass is not used.
        off[0] = static_cast<std::uint8_t>(0x80 | (off[0] & 0x0F));
        stream.push_back(off);
      } else {
        const Message on{static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(36 + random() % 60),
                         static_cast<std::uint8_t>(1 + random() % 127), 0};
        sounding.push_back(on);
        stream.push_back(on);
      }
    } else if (roll < 90) {
      // 64 is listed twice to double its share. Rolls 60 to 88 pick from this table, and roll 89
      // alone sends 123, about one message in a hundred.
      static constexpr std::uint8_t kControllers[] = {64, 64, 66, 1, 7, 10, 11, 74};
      const std::uint8_t controller = roll == 89 ? 123 : kControllers[random() % std::size(kControllers)];
      stream.push_back({static_cast<std::uint8_t>(0xB0 | channel), controller,
                        static_cast<std::uint8_t>(random() % 128), 0});
    } else {
      stream.push_back({static_cast<std::uint8_t>(0xE0 | channel), static_cast<std::uint8_t>(random() % 128),
                        static_cast<std::uint8_t>(random() % 128), 0});
    }
  }
  return stream;
}

// The plug-in's processor with sixteen modulator triggers of varied settings, under a held
// re-entrant lock as on the audio thread.
struct Tree {
  Tree() {
    // The processor keeps the address of a member of this object, so a Tree must stay where it was
    // built.
    processor.Lock = &lock;
    for (std::size_t i = 0; i < triggers.size(); ++i) {
      BenchTrigger& t = triggers[i];
      // The remainders by 3, 4 and 5 give each trigger its own mix. Trigger 5, for example, has
      // both note flags off, channel 0, minimum velocity 0.1 and the mask set.
      t.TriggerEnabled = true;
      t.NoteOnOnlyFirst = i % 3 == 0;
      t.NoteOff = i % 4 == 0;
      t.Channel = static_cast<std::int32_t>(i % 5);
      t.MinVelocity = 0.1 * static_cast<double>(i % 4);
      if (i % 2 == 1) t.ChannelMask = 0x00FFu;
      processor.AttachProcessor(&t);
    }
  }
  // Members are destroyed in reverse order, triggers before the processor, so they are detached
  // here while both still exist.
  ~Tree() {
    for (BenchTrigger& t : triggers) processor.DetachProcessor(&t);
  }
  YCriticalSection lock;
  YMIDIProcessor processor;
  std::array<BenchTrigger, 16> triggers;
};

// One 64-sample block through one biquad in direct form I.
struct Biquad {
  // The history is shifted oldest first, since x2 must take x1 before x1 takes the new sample. It
  // carries over between calls, and the last output is returned so that the caller can keep the
  // work from being optimised away.
  float Run(const float* in, float* out) {
    for (int n = 0; n < 64; ++n) {
      const double x = in[n];
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      out[n] = static_cast<float>(y);
    }
    return out[63];
  }
  // These give unity gain for a constant input: 1.1716 / 1.1716.
  double b0 = 0.2929, b1 = 0.5858, b2 = 0.2929, a1 = 0.0, a2 = 0.1716;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

void BM_MIDIDispatch(benchmark::State& state) {
  const std::vector<Message> stream = MixedStream(8192);
  Tree tree;
  tree.lock.Lock(true, true);
  // Warm-up: every channel but the last has been used, everything is sized.
  for (const Message& m : stream) tree.processor.ProcessMIDIEvent(0, m.data());
  allocations = 0;
  counting = true;
  for (const Message& m : stream) tree.processor.ProcessMIDIEvent(0, m.data());
  // Status 0x9F is a note-on on channel 15, which the stream never uses, so the counted pass also
  // covers the first note on an untouched channel.
  const Message fresh{0x9F, 60, 100, 0};
  tree.processor.ProcessMIDIEvent(0, fresh.data());
  const Message allNotesOff{0xB0, 123, 0, 0};
  tree.processor.ProcessMIDIEvent(0, allNotesOff.data());
  tree.processor.ProcessMIDIEvent(0, fresh.data());
  counting = false;
  const long allocated = allocations.load();

  std::vector<float> in(64), out(64);
  for (int n = 0; n < 64; ++n) in[static_cast<std::size_t>(n)] = std::sin(0.1f * static_cast<float>(n));
  Biquad biquad;
  std::size_t next = 0;
  CompareWithReference(
      state,
      [&](int) {
        benchmark::DoNotOptimize(tree.processor.ProcessMIDIEvent(0, stream[next].data()));
        next = next + 1 == stream.size() ? 0 : next + 1;
      },
      [&](int) { benchmark::DoNotOptimize(biquad.Run(in.data(), out.data())); });
  tree.lock.Unlock(true);
  // The total includes the warm-up, the counted pass and the timed calls, so it grows with the
  // number of iterations.
  std::int64_t resets = 0;
  for (const BenchTrigger& t : tree.triggers) resets += t.resets;
  state.counters["allocations_after_warmup"] = static_cast<double>(allocated);
  state.counters["resets"] = static_cast<double>(resets);
  if (allocated != 0) state.SkipWithError("the MIDI path allocated after warm-up");
}
BENCHMARK(BM_MIDIDispatch);

// Answers every dialog at once, so the benchmark never waits for a user.
class SilentDialogs final : public YDialogService {
 public:
  bool ShowTextDialog(const YString&, const YString&, const YString&) override { return true; }
  void ShowInformation(const YString&, const YString&) override {}
  bool ShowEditDialogMultiLine(const YString&, YString&) override { return true; }
};

// A plug-in with eight parameters of its own, 32 MIDI controllers and 32 note controllers, all
// switched on and aimed at those parameters: sources spread over the controller numbers, the
// note sources and pitch bend, note controllers in every mode.
class ControllerPlugin final : public YAudioPlugin {
 public:
  ControllerPlugin() : YAudioPlugin(YPluginCreationInfo(nullptr, YString("Bench"), YString("BenchVST3"))) {
    for (std::size_t i = 0; i < gains.size(); ++i) {
      YString name("Gain ");
      name.Append(YString::FromLatin1(std::to_string(i).c_str()));
      gains[i].SetupContinuousParameter(this, name, name, YString());
    }
    // The factory is in place only while the controllers are created, and the previous one is put
    // back afterwards. The unchecked casts below rely on the types it makes.
    YPluginFeatureFactory* previous = SetPluginFeatureFactory(&factory);
    CreateMIDIControllers(32);
    CreateNoteControllers(32);
    SetPluginFeatureFactory(previous);
    YAudioPluginBase::UpdateParameterOrder(true);
    // The row count is read only after the parameters and controllers exist and the order has been
    // updated.
    ReserveAutomationNodes(GetRowCount());
    // Controllers i and i + 16 share source and target but differ in range mode: 1 and 17 both
    // take source 7 to target 1, with modes 1 and 2. The stream has no controller messages for 2,
    // 20, 21 and 22.
    static constexpr std::int32_t kSources[] = {1, 7, 11, 74, 64, 2, 10, 128, 129, 130, 131, 133, 135, 20, 21, 22};
    for (std::int32_t i = 0; i < 32; ++i) {
      auto& c = *static_cast<YMIDIController*>(midiControllers[i]);
      c.Enabled.SetNormalized(1.0);
      c.Controller.Value.Assign(kSources[i % 16]);
      c.TargetIndex = i % 8;
      c.Interpolated = i % 2 == 0;
      c.RangeMode = i % 5;
      auto& n = *static_cast<YMIDINoteController*>(noteControllers[i]);
      n.Enabled.SetNormalized(1.0);
      // Modes 0 to 9 occur three times each and mode 10 twice.
      n.Mode = i % 11;
      n.TargetIndex = i % 8;
    }
    controllersEnabled = 1;
    noteControllersEnabled = 1;
    singleChannelControllers = 0;
  }

  YModulationFeatureFactory factory;
  // Must stay declared before gains, because members are initialised in declaration order and each
  // gain is built from one of these elements.
  std::array<double, 8> values{};
  std::array<YFormattedParameter, 8> gains{YFormattedParameter(values[0]), YFormattedParameter(values[1]),
                                           YFormattedParameter(values[2]), YFormattedParameter(values[3]),
                                           YFormattedParameter(values[4]), YFormattedParameter(values[5]),
                                           YFormattedParameter(values[6]), YFormattedParameter(values[7])};
};

// The plug-in's MIDI input with 64 controllers walking every message, against the plain dispatch
// of the processor tree above, over the same stream (no Trigger controller, so nothing is queued).
void BM_ControllerInputAgainstPlainDispatch(benchmark::State& state) {
  NoTimers timers;
  SilentDialogs dialogs;
  // Both services are installed before the plug-in is built, and their objects are declared first
  // so that they outlive it.
  SetTimerService(&timers);
  SetDialogService(&dialogs);
  const std::vector<Message> stream = MixedStream(8192);
  ControllerPlugin plugin;
  Tree tree;
  tree.lock.Lock(true, true);
  for (const Message& m : stream) plugin.ProcessMIDIEvent(0, m.data());
  for (const Message& m : stream) tree.processor.ProcessMIDIEvent(0, m.data());
  // Both sides have been warmed up, but only the plug-in's pass is counted here.
  allocations = 0;
  counting = true;
  for (const Message& m : stream) plugin.ProcessMIDIEvent(0, m.data());
  counting = false;
  const long allocated = allocations.load();
  // Each side has its own position, so both walk the whole stream in order however their calls are
  // interleaved.
  std::size_t next = 0;
  std::size_t nextPlain = 0;
  CompareWithReference(
      state,
      [&](int) {
        plugin.ProcessMIDIEvent(0, stream[next].data());
        next = next + 1 == stream.size() ? 0 : next + 1;
      },
      [&](int) {
        tree.processor.ProcessMIDIEvent(0, stream[nextPlain].data());
        nextPlain = nextPlain + 1 == stream.size() ? 0 : nextPlain + 1;
      });
  tree.lock.Unlock(true);
  state.counters["allocations_after_warmup"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("the controller input allocated after warm-up");
  SetTimerService(nullptr);
  SetDialogService(nullptr);
}
BENCHMARK(BM_ControllerInputAgainstPlainDispatch);

}  // namespace
