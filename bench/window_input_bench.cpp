// One mouse move through the window procedure (window lookup, GUI lock, refusal check, guard,
// activation rule, input hold, event), on the headless records. The reference hands the same
// event straight to the control, which any dispatch must at least do.
#include <memory>

#include "bench/Comparison.h"
#include "bench/StillWindowClient.h"
#include "gui/windows/YInputEvent.h"
#include "gui/windows/YWindowSystem.h"
#include "platform/windows/HeadlessWindowBackend.h"

namespace {

// Counts what reaches it.
class CountingClient final : public StillWindowClient {
 public:
  CountingClient() : StillWindowClient(400, 300) {}
  YWindowFlags GetWindowFlags() const override {
    YWindowFlags flags;
    flags.active = true;
    return flags;
  }
  std::int32_t DispatchEvent(const YInputEvent& event) override {
    sum += event.x;
    return 1;
  }
  std::int64_t sum = 0;
};

void MouseMoveThroughTheProcedure(benchmark::State& state) {
  YWindowSystem system(std::make_unique<platform::HeadlessWindowBackend>());
  CountingClient client;
  if (system.CreateNativeWindow(client, {0, 0, 399, 299}, false, true) == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  YWindowSystem::Message move{YWindowSystem::Message::kMouseMove, system.GetWindowRecord(client)->window.id, nullptr};
  YWindowClient& direct = client;
  CompareWithReference(
      state,
      [&](int index) {
        move.data.x = index;
        benchmark::DoNotOptimize(system.DispatchMessage(move));
      },
      [&](int index) {
        YInputEvent event;
        event.type = YInputEvent::kMouseMove;
        event.x = index;
        benchmark::DoNotOptimize(direct.DispatchEvent(event));
      });
  benchmark::DoNotOptimize(client.sum);
  system.DestroyNativeWindow(client);
}
BENCHMARK(MouseMoveThroughTheProcedure);

}  // namespace
