/*
 * Binds recording plug-ins to mock host interfaces and checks what start-up, shutdown and
 * destruction leave behind. SetPlugin hands the plug-in over and runs InitializePlugin; destroying
 * the interface shuts the plug-in down and deletes it, so a raw plug-in pointer is good for as
 * long as its interface lives. Results are read from state that outlives both: the module's
 * reference count, the timers, the dialog sink and a journal of calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/PluginFixtures.h"

namespace {

class PluginLifecycle : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(PluginLifecycle, BindingTakesAModuleReferenceAndDeletingTheInterfaceGivesItBack) {
  // Declared outside the block because the plug-in still writes to it while the interface is being
  // destroyed.
  RecordingPlugin::Journal journal;
  {
    MockInterface adapter;
    adapter.SetPlugin(new RecordingPlugin(CreationInfoFor(module), &journal), YString("VST3"));
    EXPECT_EQ(module.references.load(), 1);
    EXPECT_EQ(adapter.GetPlugin()->GetInterface(), &adapter);
    EXPECT_TRUE(adapter.hostInformation.formatName == YString("VST3"));
    EXPECT_EQ(adapter.GetPlugin()->GetHostInformation(), &adapter.hostInformation);
    ASSERT_EQ(timers.started.size(), 1u);
    EXPECT_EQ(timers.periods[0], 100u);
  }
  EXPECT_EQ(module.references.load(), 0);
  EXPECT_TRUE(journal.destroyed);
  ASSERT_FALSE(journal.calls.empty());
  EXPECT_EQ(journal.calls.front(), "InitializePlugin");
  EXPECT_EQ(journal.calls.back(), "ShutdownPlugin");
  EXPECT_EQ(timers.stopped.size(), 1u);
}

TEST_F(PluginLifecycle, InitializingBuildsTheHostRowsAndShuttingDownClearsThem) {
  MockInterface adapter;
  auto* plugin = new RecordingPlugin(CreationInfoFor(module));
  bool value = false;
  YBoolParameter visible(value);
  // The row is added before binding, so the table built by InitializePlugin already holds it. The
  // parameter is destroyed before the interface, which is why the explicit ShutdownPlugin below
  // must empty the list first.
  visible.SetupBoolParameter(plugin, YString("Visible"), YString(), YString(), false, 0, true);
  adapter.SetPlugin(plugin, YString("VST"));
  ASSERT_GT(plugin->GetRowCount(), 1);
  // The host-visible rows come first: the plug-in's own, then its multiparameters.
  EXPECT_EQ(plugin->GetHostParameterCount(), 1 + plugin->GetFeatures().multiParameterCount);
  EXPECT_EQ(plugin->GetRow(0)->parameter, &visible);
  EXPECT_EQ(visible.HostIndex, 0);
  EXPECT_STREQ(plugin->GetRow(0)->name, "Visible");
  for (std::int32_t i = 0; i < plugin->GetRowCount(); ++i) EXPECT_EQ(plugin->GetRow(i)->index, i);
  // What links ask of the table: rows by index and by their parameter's name.
  EXPECT_EQ(plugin->GetHostRowCount(), plugin->GetRowCount());
  EXPECT_EQ(plugin->GetHostRowParameter(0), &visible);
  EXPECT_EQ(plugin->GetHostRowParameter(-1), nullptr);
  EXPECT_EQ(plugin->GetHostRowParameter(plugin->GetRowCount()), nullptr);
  EXPECT_EQ(plugin->TranslateLegacyParameterName(YString("Visible"), nullptr), 0);
  EXPECT_LT(plugin->TranslateLegacyParameterName(YString("Nothing"), nullptr), 0);
  plugin->ShutdownPlugin();
  EXPECT_EQ(plugin->GetRowCount(), 0);
  EXPECT_EQ(plugin->GetHostParameterCount(), 0);
  EXPECT_EQ(plugin->GetParameterList().GetCount(), 0);
}

TEST_F(PluginLifecycle, CreateAndDestroyLoopsLeaveNothingBehind) {
  for (int i = 0; i < 50; ++i) {
    MockInterface adapter;
    adapter.SetPlugin(new RecordingPlugin(CreationInfoFor(module)), YString("AAX"));
    adapter.SetSampleRate(44100.0 + i);
    adapter.UpdateChannelConfiguration(false);
  }
  // One reference lost per pass would add up to 50 here.
  EXPECT_EQ(module.references.load(), 0);
}

TEST_F(PluginLifecycle, AThrowingConstructorLeavesNothingAndPassesTheException) {
  RecordingPlugin::Journal journal;
  try {
    std::unique_ptr<RecordingPlugin> plugin(new RecordingPlugin(CreationInfoFor(module), &journal, true));
    // Reached when the constructor returns normally; without it the test would then pass
    // unnoticed.
    ADD_FAILURE() << "the constructor did not throw";
  } catch (const YException& exception) {
    EXPECT_EQ(Printable(exception.GetMessage()), "RecordingPlugin could not be made.");
  }
  // The levels built so far are gone (the sanitizer sees any leak); nothing took a reference.
  EXPECT_EQ(module.references.load(), 0);
}

TEST_F(PluginLifecycle, AThrowInInitializePluginReachesTheSinkAndBindingGoesOn) {
  MockInterface adapter;
  auto* plugin = new RecordingPlugin(CreationInfoFor(module));
  plugin->throwInInitialize = true;
  // Set before binding: the 2 turns up in the host and bus channel counts below, which shows that
  // the steps after the failed start still ran.
  plugin->GetFeatures().maximumChannelCount = 2;
  adapter.SetPlugin(plugin, YString("VST"));
  // Comparing the whole vector also proves that the message was shown once.
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{"RecordingPlugin could not start."});
  EXPECT_EQ(adapter.hostInputChannels.load(), 2);
  EXPECT_EQ(adapter.hostOutputChannels.load(), 2);
  EXPECT_EQ(plugin->GetBusChannelCount(), 2);
}

TEST_F(PluginLifecycle, UndoSuppressionEndsForATopLevelPluginOnly) {
  MockInterface adapter;
  auto* plugin = new RecordingPlugin(CreationInfoFor(module));
  EXPECT_EQ(plugin->GetUndoSuppression(), 1);
  adapter.SetPlugin(plugin, YString("VST3"));
  EXPECT_EQ(plugin->GetUndoSuppression(), 0);
  // No interface owns this child, so the test shuts it down itself while its parent still exists.
  RecordingPlugin child(CreationInfoFor(module));
  plugin->AttachChildPlugin(&child, false);
  EXPECT_EQ(child.GetUndoSuppression(), 1);
  child.ShutdownPlugin();
}

}  // namespace
