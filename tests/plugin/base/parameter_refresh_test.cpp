/*
 * Checks the refresh that a contained plug-in asks for and its top-level plug-in carries out.
 * RefreshParameters clears the play state and rebuilds the tables under the top level's locks,
 * with the host send depth raised meanwhile. Names translated during the rebuild are written to a
 * replacement log, which is then shown if an editor is open and the plug-in allows it. Both
 * plug-ins count their calls, and one can be made to throw, so the tests can see what is restored
 * afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/PluginFixtures.h"
#include "support/TablePlugin.h"
#include "support/TryOnAnotherThread.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

// A plug-in that counts its table rebuilds and clears and, while it resolves its controller
// targets, translates one old name, so every build writes one line into the replacement log.
class RefreshPlugin : public TablePlugin {
 public:
  using TablePlugin::TablePlugin;
  using TablePlugin::UpdateParameterOrder;
  // Declaring this overload would hide the one that takes a bool, hence the using declaration
  // above.
  void UpdateParameterOrder() override {
    ++rebuilds;
    TablePlugin::UpdateParameterOrder();
  }
  void ResetPlayState() override {
    ++clears;
    TablePlugin::ResetPlayState();
  }
  // Does nothing while the table is empty. The child never gets a row, so the log line comes from
  // the top-level plug-in alone.
  void ResolveControllerTargets() override {
    if (GetRowCount() > 0) TranslateLegacyParameterName(YString("Equalizer band Gain"), nullptr);
  }
  bool RebuildParameterTable() override {
    // Looks at the top level's depth, since that is the one raised for a contained plug-in. It is
    // noted before the throw, so a failing rebuild records it too.
    depthDuringRebuild = GetTopLevelPlugin().GetHostSendDepth();
    if (throwInRebuild) throw YException(YString("The table could not be rebuilt."));
    return false;
  }

  int rebuilds = 0;
  int clears = 0;
  std::int32_t depthDuringRebuild = -1;
  bool throwInRebuild = false;
};

// Does nothing when called; the tests only need a root to exist.
class NullEditorRoot final : public YPluginEditorRoot {
 public:
  void Invalidate() override {}
  void RefreshLayout() override {}
  void ComputeMinimalSizes() override {}
};

// A container with one contained module. The module's own table handlers are left out, as in a
// chain whose container keeps the only host table: its change events reach the container through
// the forwarding handlers alone.
class ParameterRefresh : public ::testing::Test {
 protected:
  // The container gets its row and its table before the child joins.
  void SetUp() override {
    top.Add("EQ Gain");
    top.UpdateParameterOrder(true);
    top.AttachChildPlugin(&child, false);
    child.GetParameterSetEvent().RemoveHandlersOf(&child);
    child.GetParameterChangeEvent().RemoveHandlersOf(&child);
  }

  // The log dialogs shown so far; the lookups of the translation also warn.
  std::vector<std::string> LogDialogs() const {
    std::vector<std::string> shown;
    for (const std::string& text : dialogs.Get()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (text.rfind("Parameter replacement log", 0) == 0) shown.push_back(text);
    }
    return shown;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  // Declared before the child, so the child is destroyed first.
  RefreshPlugin top{CreationInfoFor(module)};
  RefreshPlugin child{CreationInfoFor(module)};
};

// The double backslash is literal text: Printable() writes the line's closing newline as this
// escape.
constexpr const char* kLogLine = "Equalizer band Gain   >>>>   EQ Gain\\u000A";

TEST_F(ParameterRefresh, RebuildsTheTableAndLeavesNoSendDepth) {
  // SetUp has built the table already, so only the difference counts.
  const int rebuilds = top.rebuilds;
  YAudioPlugin::RefreshParameters(child, false);
  YAudioPlugin::RefreshParameters(child, false);
  EXPECT_EQ(top.clears, 2);
  EXPECT_EQ(top.rebuilds, rebuilds + 2);
  ASSERT_EQ(top.RowNames(), std::vector<std::string>{"EQ Gain"});
  // The depth is 1 while the rebuild runs and back at 0 once the refresh is over.
  EXPECT_EQ(child.depthDuringRebuild, 1);
  EXPECT_EQ(top.GetHostSendDepth(), 0);
  EXPECT_EQ(child.GetHostSendDepth(), 0);
  // Without the log shown, what the last build translated stays for the store to clear.
  EXPECT_EQ(Printable(top.GetReplacementLog()), kLogLine);
  EXPECT_TRUE(LogDialogs().empty());
}

TEST_F(ParameterRefresh, AFailedRebuildRestoresTheLocksAndTheSendDepth) {
  child.throwInRebuild = true;
  EXPECT_THROW(YAudioPlugin::RefreshParameters(child, true), YException);
  EXPECT_EQ(top.GetHostSendDepth(), 0);
  // Tried from another thread, because a recursive lock would let its own holder in again and hide
  // that it was never released.
  EXPECT_TRUE(TryOnAnotherThread(top.GetParameterTableLock(), true));
  EXPECT_TRUE(TryOnAnotherThread(*top.GetSettingsLock(), true));
  EXPECT_TRUE(TryOnAnotherThread(*top.GetProcessingLock(), true));
  // The depth never goes below 0, however often it is lowered.
  top.LowerHostSendDepth();
  EXPECT_EQ(top.GetHostSendDepth(), 0);
}

TEST_F(ParameterRefresh, TheLogIsShownOnlyInAnOpenEditorThatAllowsIt) {
  struct Row {
    const char* what;
    bool editor;
    bool open;
    bool allowed;
    bool shown;
  };
  // Editor, open flag and permission are all needed; each of the last three rows lacks exactly one
  // of them.
  const Row rows[] = {
      {"open editor", true, true, true, true},
      {"closed editor", true, false, true, false},
      {"no editor", false, true, true, false},
      {"not allowed", true, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Dialogs add up over the rows, so each row compares with the number before it.
    const std::size_t before = LogDialogs().size();
    top.SetEditorRoot(std::unique_ptr<YPluginEditorRoot>(row.editor ? new NullEditorRoot : nullptr));
    top.GetSharedContexts()[0]->editorOpen = row.open;
    // The flag is set or cleared explicitly, as the rows share one plug-in.
    if (row.allowed) {
      top.GetFeatures().operationFlags |= YAudioPlugin::FeatureSettings::ShowsReplacementLog;
    } else {
      top.GetFeatures().operationFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::ShowsReplacementLog);
    }
    // A refresh that shows the log starts it afresh.
    top.GetReplacementLog() = YString("stale\n");
    YAudioPlugin::RefreshParameters(child, true);
    const std::vector<std::string> texts = LogDialogs();
    ASSERT_EQ(texts.size() - before, row.shown ? 1u : 0u);
    if (row.shown) {
      EXPECT_EQ(texts.back(), std::string("Parameter replacement log: ") + kLogLine);
    }
    // Asking for the log empties it even when no dialog was shown.
    EXPECT_TRUE(top.GetReplacementLog().IsEmpty());
  }
  top.SetEditorRoot(nullptr);
}

TEST_F(ParameterRefresh, AnEmptyLogIsNeitherShownNorTouched) {
  top.SetEditorRoot(std::unique_ptr<YPluginEditorRoot>(new NullEditorRoot));
  top.GetSharedContexts()[0]->editorOpen = true;
  top.GetReplacementLog() = YString();
  // Everything needed for showing is in place here, so only the empty text keeps the dialog away.
  YAudioPluginBase::LogParameterReplacement(top, true);
  EXPECT_TRUE(LogDialogs().empty());
  top.GetReplacementLog() = YString("line\n");
  // With false the text is dropped without a dialog, even though the editor is open.
  YAudioPluginBase::LogParameterReplacement(top, false);
  EXPECT_TRUE(LogDialogs().empty());
  EXPECT_TRUE(top.GetReplacementLog().IsEmpty());
  top.SetEditorRoot(nullptr);
}

using ParameterRefreshThreads = ParameterRefresh;

TEST_F(ParameterRefreshThreads, AContainedPlugInTakesTheTopLevelLocksNotItsOwn) {
  {
    // All three of the child's own locks stay held throughout this refresh, and it still has to
    // finish.
    LockHolder table(child.GetParameterTableLock());
    LockHolder settings(*child.GetSettingsLock());
    LockHolder processing(*child.GetProcessingLock());
    YAudioPlugin::RefreshParameters(child, false);
  }
  EXPECT_EQ(top.clears, 1);
  // Now the top level's table lock is held, and the same call has to wait for it.
  LockHolder table(top.GetParameterTableLock());
  std::atomic<bool> done{false};
  std::thread refresh([&] {
    YAudioPlugin::RefreshParameters(child, false);
    done.store(true);
  });
  // Gives the thread time to reach the lock; a refresh that ignored it would normally be done by
  // then.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done.load());
  // Has to come before the join, which would otherwise wait for a thread that is itself waiting
  // for this lock.
  table.Release();
  refresh.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(top.clears, 2);
}

}  // namespace
