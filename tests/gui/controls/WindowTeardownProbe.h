#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/gui/controls/ControlTestSupport.h"

// Handlers wired both ways across a control that is about to go: an outside observer of its
// changes (one change already posted) and a control of its own that observes an outside event.
// After the control went, nothing posted may run and no handler may be left.
struct WindowTeardownProbe : YTrackedObject {
  std::int32_t outsideCount = 0;
  YEventOf<YControlEventArgs> outsideEvent;
  std::vector<std::string> watcherLog;

  std::int32_t OnEvent(YControlEventArgs&) { return ++outsideCount, 0; }

  void Wire(YControl& control) {
    control.Events().Changed.AddHandler(this, &WindowTeardownProbe::OnEvent);
    auto* watcher = new LogControl(&control, "watcher", &watcherLog);
    outsideEvent.AddHandler(watcher, &LogControl::Clicked);
    YControlEventArgs posted;
    posted.control = &control;
    control.Events().Changed.Post(&GlobalEventQueue(), posted);
  }

  void ExpectNothingLeft() {
    // What a watcher saw while its control was hidden and went does not count.
    watcherLog.clear();
    DrainGuiQueue();
    EXPECT_EQ(outsideCount, 0) << "a change posted by a control that went never runs";
    YControlEventArgs fired;
    outsideEvent.ExecuteImmediately(fired);
    EXPECT_EQ(watcherLog, std::vector<std::string>{});
    EXPECT_EQ(outsideEvent.GetHandlerCount(), 0);
  }
};
