#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "MeterFixtures.h"
#include "gui/controls/X11TestModule.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/MessagePumping.h"

// A channel meter in a real X11 window: a feeder thread writes its source while the GUI thread
// refreshes the meter at 40 frames a second; a click on the readout resets the host's meters, and
// the window then shows what the software drawer's golden shows.
//
// The window system's tick flushes the window's invalidations while the loop pumps: the golden's
// picture must replace the last frame's, which the map's expose alone would not (it showed
// whichever levels it met when it came).
namespace {

TEST(X11ChannelMeter, AFeederDrivesTheMeterAndAReadoutClickResetsIt) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  platform::X11TestInput input;
  if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
  MeterStyle style;
  ASSERT_TRUE(style.loaded);
  X11Module x11(style);
  ASSERT_TRUE(x11.connected);
  YWindowSystem& system = *x11.system;
  {
    MeterWindow meter;
    ASSERT_TRUE(meter.Build(x11.desktop, {80, 80, 199, 259}));
    ASSERT_TRUE(PumpMessagesUntil(system, [&] { return system.IsWindowVisible(*meter.window); }));

    // The audio side: 512-sample blocks of a rising and falling level, as fast as a host would
    // send them at 48 kHz.
    std::atomic<bool> running{true};
    std::thread feeder([&] {
      std::vector<float> left(512), right(512);
      const float* channels[] = {left.data(), right.data()};
      for (int block = 0; running.load(); ++block) {
        const float peak = 0.1f + 0.8f * static_cast<float>(block % 20) / 20.0f;
        for (int k = 0; k < 512; ++k) {
          left[k] = (k % 2 == 0 ? peak : -peak);
          right[k] = 0.5f * left[k];
        }
        meter.source.source.Process(channels, 512, 2);
        std::this_thread::sleep_for(std::chrono::microseconds(10667));
      }
    });
    double largest = 0.0;
    for (int frame = 0; frame < 20; ++frame) {
      meter.meter.Update();
      largest = std::max(largest, meter.meter.LevelBars[0].OwnEnd);
      PumpMessagesUntil(system, [] { return false; }, 25);
    }
    running = false;
    feeder.join();
    EXPECT_GT(largest, 0.1) << "the bars followed the feeder";
    EXPECT_GT(meter.source.source.Maximum(), 0.0);

    // A plain click on the readout resets every meter of the host.
    const YRect placed = system.GetWindowRect(*meter.window);
    const YButton* readout = meter.meter.GetReadout();
    ASSERT_NE(readout, nullptr);
    const YPoint at = readout->GetWindowPosition();
    input.MovePointer(placed.left + at.x + readout->GetSize().width / 2, placed.top + at.y + readout->GetSize().height / 2);
    PumpMessagesUntil(system, [] { return false; }, 100);
    input.Click(1);
    EXPECT_TRUE(PumpMessagesUntil(system, [&] {
      DrainGuiQueue();
      return meter.source.source.Maximum() == 0.0;
    }));
    EXPECT_EQ(meter.source.source.Level(), 0.0);
    input.MovePointer(placed.left - 20, placed.top - 20);

    // The golden's two blocks after the reset give the golden's picture.
    meter.source.Feed();
    meter.meter.Update();
    meter.window->Invalidate();
    EXPECT_TRUE(PumpMessagesUntil(system, [&] { return !meter.window->IsDirty(); }))
        << "the tick sent the new levels to be painted";
    PumpMessagesUntil(system, [] { return false; }, 300);
    const platform::NativeWindowId id = system.GetWindowRecord(*meter.window)->window.id;
    YBitmap screen(YSize{120, 180});
    ASSERT_TRUE(x11.backend->ReadWindowPixels(id, YBitmapWriter(screen).Pixels(), 120, 180));
    ExpectScreenMatchesGolden(screen, "channel_meter_window");
    EXPECT_EQ(x11.backend->GetErrorCount(), 0);
  }
}

}  // namespace
