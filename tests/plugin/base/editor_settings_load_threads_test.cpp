#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YLocker.h"
#include "storage/store/YStoreContext.h"
#include "support/EditPlugin.h"
#include "values/editing/YPluginEditorRoot.h"

// A settings load the user starts in the editor while the audio thread holds the processing lock:
// the GUI thread goes on at once, the load is kept, and a later editor update applies it.
namespace {

// Holds the plug-in's processing lock on a thread of its own until told to let go, as a block in
// progress does; gives up by itself after ten seconds, so a load that waited would be seen.
class ProcessingLockHolder {
 public:
  explicit ProcessingLockHolder(YLockable* lock) {
    thread = std::thread([this, lock] {
      YLocker held(lock);
      std::unique_lock<std::mutex> hold(mutex);
      taken = true;
      changed.notify_all();
      changed.wait_for(hold, std::chrono::seconds(10), [&] { return letGo; });
      gaveUp = !letGo;
    });
    std::unique_lock<std::mutex> hold(mutex);
    changed.wait(hold, [&] { return taken; });
  }
  ~ProcessingLockHolder() { LetGo(); }
  void LetGo() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      letGo = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
  }
  bool GaveUp() {
    LetGo();
    return gaveUp;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool taken = false;
  bool letGo = false;
  bool gaveUp = false;
  std::thread thread;
};

class EditorSettingsLoadThreads : public ::testing::Test {
 protected:
  EditPlugin& Make() {
    bound = std::make_unique<BoundEditPlugin>(module, [](EditPlugin& plugin) {
      plugin.AddContinuous("A");
      plugin.values[0] = 0.25;
    });
    return *bound->plugin;
  }
  // The plug-in's settings as they are now, as the step a load applies.
  static std::unique_ptr<YUndoStep> SettingsNow(EditPlugin& plugin) {
    plugin.UndoStoreSettings(true);
    const YUndoStep& last = *plugin.GetUndoHistory().GetEntry(plugin.GetUndoHistory().GetCount() - 1);
    auto step = std::make_unique<YUndoStep>(YUndoStep::Settings);
    YMemoryStream copy;
    last.tree.SaveToStream(copy, false);
    copy.Seek(0, 0);
    step->tree.LoadFromStreamChecked(copy);
    return step;
  }
  static void SetRow(EditPlugin& plugin, double value) {
    YParameter& parameter = *plugin.GetRow(0)->parameter;
    if (parameter.SetNormalized(value)) parameter.ApplyNormalized(value);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeClock clock;
  std::unique_ptr<BoundEditPlugin> bound;
};

TEST_F(EditorSettingsLoadThreads, ALoadBesideAHeldProcessingLockIsKeptAndAppliedWhenTheLockIsFree) {
  EditPlugin& plugin = Make();
  std::unique_ptr<YUndoStep> quarter = SettingsNow(plugin);
  SetRow(plugin, 0.5);
  std::unique_ptr<YUndoStep> half = SettingsNow(plugin);
  SetRow(plugin, 0.9);
  {
    ProcessingLockHolder block(plugin.GetProcessingLock());
    EXPECT_FALSE(plugin.ApplySettingsFromEditor(std::move(quarter)));
    EXPECT_TRUE(plugin.HasQueuedEditorSettings());
    // A newer load replaces the kept one; a retry beside the held lock keeps it.
    EXPECT_FALSE(plugin.ApplySettingsFromEditor(std::move(half)));
    plugin.ApplyQueuedEditorSettings();
    EXPECT_TRUE(plugin.HasQueuedEditorSettings());
    EXPECT_DOUBLE_EQ(plugin.Value(0), 0.9) << "nothing applied while the block runs";
    EXPECT_FALSE(block.GaveUp()) << "the GUI thread never waited for the lock";
  }
  plugin.ApplyQueuedEditorSettings();
  EXPECT_FALSE(plugin.HasQueuedEditorSettings());
  EXPECT_DOUBLE_EQ(plugin.Value(0), 0.5) << "the later load holds";
  // With the lock free a load applies at once.
  SetRow(plugin, 0.1);
  std::unique_ptr<YUndoStep> tenth = SettingsNow(plugin);
  SetRow(plugin, 0.7);
  EXPECT_TRUE(plugin.ApplySettingsFromEditor(std::move(tenth)));
  EXPECT_DOUBLE_EQ(plugin.Value(0), 0.1);
}

// Undo and redo beside a held processing lock: the GUI thread goes on at once, and the work,
// kept in order behind what was kept before it, lands once the lock is free.
TEST_F(EditorSettingsLoadThreads, UndoAndRedoNeverWaitAndKeepTheirOrderBehindAKeptLoad) {
  // Before: what happens with the lock free. Held: what the user does while a block runs.
  enum Action { Snapshot, Set, Edit, Load, Undo, Redo };
  struct Step {
    Action action;
    double value = 0.0;
  };
  struct Case {
    const char* what;
    std::vector<Step> before;
    std::vector<Step> held;
    double whileHeld;
    double afterwards;
    // Then with the lock free.
    std::vector<Step> after;
    double last;
  };
  const Case cases[] = {
      {"an undo to a whole state lands once the lock is free",
       {{Snapshot}, {Set, 0.5}}, {{Undo}}, 0.5, 0.25, {{Redo}}, 0.5},
      {"an undo behind a kept load undoes that load, and redo brings it back",
       {{Set, 0.9}}, {{Load, 0.5}, {Undo}}, 0.9, 0.9, {{Redo}}, 0.5},
      {"an undo of a single edit needs no processing lock",
       {{Edit, 0.6}}, {{Undo}}, 0.25, 0.25, {{Redo}}, 0.6},
      {"undo then redo behind the lock end where they started",
       {{Snapshot}, {Set, 0.5}}, {{Undo}, {Redo}}, 0.5, 0.5, {}, 0.5},
      {"a second load replaces the kept one: undo returns before both, redo to the second",
       {{Set, 0.9}}, {{Load, 0.1}, {Load, 0.7}, {Undo}}, 0.9, 0.9, {{Redo}}, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditPlugin& plugin = Make();
    const auto run = [&](const std::vector<Step>& steps) {
      for (const Step& step : steps) {
        clock.Advance(3000);
        switch (step.action) {
          case Snapshot:
            plugin.UndoStoreSettings(false);
            break;
          case Set:
            SetRow(plugin, step.value);
            break;
          case Edit:
            plugin.Edit(0, step.value);
            break;
          case Load: {
            // As a settings file of that value is loaded: the state before it recorded, then the
            // load handed over.
            const double now = plugin.Value(0);
            SetRow(plugin, step.value);
            auto load = std::make_unique<YUndoStep>(YUndoStep::Settings);
            plugin.Store(YStoreContext{YStoreContext::kSaving, &load->tree});
            SetRow(plugin, now);
            plugin.UndoStoreSettings(false);
            plugin.ApplySettingsFromEditor(std::move(load));
            break;
          }
          case Undo:
            plugin.Undo();
            break;
          case Redo:
            plugin.Redo();
            break;
        }
      }
    };
    run(c.before);
    {
      ProcessingLockHolder block(plugin.GetProcessingLock());
      run(c.held);
      EXPECT_DOUBLE_EQ(plugin.Value(0), c.whileHeld);
      plugin.ApplyQueuedEditorSettings();
      EXPECT_DOUBLE_EQ(plugin.Value(0), c.whileHeld) << "an update beside the held lock keeps the work";
      EXPECT_FALSE(block.GaveUp()) << "the GUI thread never waited for the lock";
    }
    plugin.ApplyQueuedEditorSettings();
    EXPECT_FALSE(plugin.HasQueuedEditorSettings());
    EXPECT_DOUBLE_EQ(plugin.Value(0), c.afterwards);
    run(c.after);
    EXPECT_DOUBLE_EQ(plugin.Value(0), c.last);
    EXPECT_FALSE(plugin.HasQueuedEditorSettings());
  }
}

// A panic beside a held lock: the GUI thread goes on at once, and the editor's update prepares the
// plug-in (the latency reported again) once both locks are free.
TEST_F(EditorSettingsLoadThreads, APanicBesideAHeldLockRunsFromTheEditorsUpdate) {
  struct Root final : YPluginEditorRoot {
    void Invalidate() override {}
    void RefreshLayout() override {}
    void ComputeMinimalSizes() override {}
  };
  EditPlugin& plugin = Make();
  plugin.SetEditorRoot(std::unique_ptr<YPluginEditorRoot>(new Root));
  plugin.GetSharedContexts()[0]->editorOpen = true;
  const auto reports = [&] {
    return std::count_if(bound->host.log.begin(), bound->host.log.end(),
                         [](const std::string& line) { return line.rfind("latency", 0) == 0; });
  };
  for (YLockable* lock : {plugin.GetProcessingLock(), plugin.GetSettingsLock()}) {
    bound->host.log.clear();
    {
      ProcessingLockHolder block(lock);
      plugin.Panic();
      EXPECT_TRUE(plugin.IsPanicRequested());
      plugin.UpdateEditorIfOpen();
      EXPECT_TRUE(plugin.IsPanicRequested()) << "the update beside the held lock keeps it";
      EXPECT_EQ(reports(), 0);
      EXPECT_FALSE(block.GaveUp()) << "the GUI thread never waited for the lock";
    }
    plugin.UpdateEditorIfOpen();
    EXPECT_FALSE(plugin.IsPanicRequested());
    EXPECT_EQ(reports(), 1);
    EXPECT_FALSE(plugin.ApplyRequestedPanic()) << "one panic runs once";
  }
  plugin.GetSharedContexts()[0]->editorOpen = false;
  plugin.SetEditorRoot(nullptr);
}

}  // namespace
