// A band parameter's SetNormalized, which also marks the equalizer view and posts its band event
// under the global reference lock: with no handler, with one (the first call posts, the rest find
// the post pending), and with a post pending throughout; each against the plain continuous
// parameter's SetNormalized over the same positions, in the same run.
#include <benchmark/benchmark.h>

#include "bench/Comparison.h"
#include "foundation/events/YEventQueue.h"
#include "gui/editors/equalizer/YEqResponseView.h"
#include "plugin/parameters/YFormattedParameter.h"

namespace {

struct Listener : YTrackedObject {
  void On(YEqBandParameterList::BandChangeRecord&) {}
};

double Position(int i) { return (i % 97) / 96.0; }

void Compare(benchmark::State& state, int handlers, bool keepPending) {
  YEqResponseView view;
  view.BandCount = 6;
  view.BandParameters.Build(view, YString());
  view.ResetBands(false);
  Listener listener;
  for (int i = 0; i < handlers; ++i) view.BandParameters.BandChangedEvent.AddHandler(&listener, &Listener::On);
  auto& gain = view.BandParameters[2].Gain;
  double plainValue = 0.0;
  YFormattedParameter plain(plainValue, -24.0, 24.0);
  CompareWithReference(
      state,
      [&](int i) {
        gain.SetNormalized(Position(i));
        if (!keepPending && i == 255) GlobalEventQueue().ExecuteAll();
      },
      [&](int i) { plain.SetNormalized(Position(i)); });
  GlobalEventQueue().ExecuteAll();
}

void NoHandler(benchmark::State& state) { Compare(state, 0, false); }
void OneHandler(benchmark::State& state) { Compare(state, 1, false); }
void PostPending(benchmark::State& state) { Compare(state, 1, true); }

BENCHMARK(NoHandler);
BENCHMARK(OneHandler);
BENCHMARK(PostPending);

}  // namespace

BENCHMARK_MAIN();
