#include "ControlTestSupport.h"

namespace {

using ControlScriptTest = ControlTest;

// The script the Xvfb test plays with real input, here as events made by hand.
TEST_F(ControlScriptTest, FixtureScriptRoutingLog) {
  LogControl* window = MakeWindow({400, 300});
  BuildFixtureTree(window, &log);
  const std::vector<YInputEvent> script = {
      MakeInput(9, 30, 20), MakeInput(0, 30, 20),      MakeInput(3, 30, 20),     MakeInput(9, 65, 20),
      MakeInput(0, 65, 20), MakeInput(9, 80, 25),      MakeInput(3, 80, 25),     MakeInput(13, 80, 25, 0, 9),
      MakeInput(14, 80, 25, 0, 9)};
  for (const YInputEvent& event : script) Send(window, event);
  DrainGuiQueue();
  const ScriptLog split = SplitScriptLog(log);
  EXPECT_EQ(split.routing, kScriptRouting);
  EXPECT_EQ(split.clicks, kScriptClicks);
}

}  // namespace
