#include "plugin/parameters/YParameterBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "plugin/parameters/YParameter.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YMeterMarks.h"
#include "support/MultiParameterPlugin.h"
#include "support/ParameterFixtures.h"
#include "support/PluginFixtures.h"
#include "support/TakenGlobalReferenceLock.h"

namespace {

// A parameter that records the values applied to it.
class ApplyingParameter : public YParameter {
 public:
  void ApplyNormalized(double x) override {
    applied.push_back(x);
    NotifyApplied();
  }
  double GetNormalized() const override { return 0.25; }

  std::vector<double> applied;
};

class ParameterEvents : public testing::Test {
 protected:
  // Nothing posted by another test may run here, and nothing posted here may outlive the test.
  void SetUp() override { GlobalEventQueue().ExecuteAll(); }
  void TearDown() override { GlobalEventQueue().ExecuteAll(); }

  ApplyingParameter parameter;
  EventCounter valueChanged, applied, send, edit;
};

TEST_F(ParameterEvents, ChangesBeforeTheQueueDrainsArePostedOnce) {
  valueChanged.Attach(parameter.ValueChangedEvent);
  EXPECT_TRUE(parameter.SetNormalized(0.1));
  EXPECT_TRUE(parameter.PostValueChanged());
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 1);
  EXPECT_EQ(GlobalEventQueue().GetCount(), 1);
  EXPECT_EQ(valueChanged.calls, 0);

  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(valueChanged.calls, 1);
  EXPECT_EQ(valueChanged.last, &parameter);

  // Once drained, the next change is posted again.
  parameter.PostValueChanged();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(valueChanged.calls, 2);
}

TEST_F(ParameterEvents, NothingIsPostedWhileADeferralLivesOnTheThread) {
  valueChanged.Attach(parameter.ValueChangedEvent);
  {
    YParameterBase::PostDeferral outer;
    YParameterBase::PostDeferral inner;
    EXPECT_FALSE(parameter.PostValueChanged());
  }
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 0);
  EXPECT_TRUE(parameter.PostValueChanged());
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 1);
  GlobalEventQueue().ExecuteAll();
}

// A change that a block posts directly (a driven target, a parameter's own setter) is never posted
// there, the global lock free or taken: it is marked for the owner's timer, which posts it once.
TEST_F(ParameterEvents, ABlocksPostIsMarkedForTheOwnersTimerWhichPostsItOnce) {
  for (const bool lockTaken : {false, true}) {
    SCOPED_TRACE(lockTaken ? "the lock taken" : "the lock free");
    ManualTimers timers;
    DialogSink dialogs;
    FakeModule module;
    RecordingPlugin plugin{CreationInfoFor(module)};
    ApplyingParameter owned;
    owned.Plugin = &plugin;
    EventCounter counter;
    counter.Attach(owned.ValueChangedEvent);
    bool marked = false;
    {
      std::unique_ptr<TakenGlobalReferenceLock> global;
      if (lockTaken) global = std::make_unique<TakenGlobalReferenceLock>();
      std::thread([&] {
        const YAudioThreadScope block;
        owned.SetNormalized(0.1);
        marked = owned.PostValueChanged();
      }).join();
    }
    EXPECT_TRUE(marked);
    EXPECT_EQ(owned.ValueChangedEvent.GetPendingCount(), 0) << "posted by the block";
    plugin.DrainParameterChanges();
    plugin.DrainParameterChanges();
    EXPECT_EQ(owned.ValueChangedEvent.GetPendingCount(), 1);
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(counter.calls, 1);
  }
  // Without an owner to keep the mark, a block reports that nothing was posted.
  valueChanged.Attach(parameter.ValueChangedEvent);
  std::thread([&] {
    const YAudioThreadScope block;
    EXPECT_FALSE(parameter.PostValueChanged());
  }).join();
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 0);
}

TEST_F(ParameterEvents, AnEventWithoutHandlerIsNeverPosted) {
  EXPECT_TRUE(parameter.PostValueChanged());
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 0);
  EXPECT_EQ(GlobalEventQueue().GetCount(), 0);
}

TEST_F(ParameterEvents, APostOfADestroyedHandlerRunsNothing) {
  {
    EventCounter gone;
    gone.Attach(parameter.ValueChangedEvent);
    parameter.PostValueChanged();
  }
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(parameter.ValueChangedEvent.GetHandlerCount(), 0);
}

TEST_F(ParameterEvents, NotifyAppliedMarksTheOwnerOnlyWithMarksPluginChanged) {
  RecordingOwner owner;
  applied.Attach(parameter.AppliedEvent);
  parameter.NotifyApplied();  // no owner yet
  parameter.Plugin = &owner;
  parameter.NotifyApplied();
  parameter.SetFlags(YParameter::MarksPluginChanged, false);
  parameter.NotifyApplied();
  EXPECT_EQ(owner.settingsChanged, 1);
  EXPECT_EQ(applied.calls, 3);
}

struct NotifyRow {
  bool hostRegistered;
  bool stepped;
  bool force;
  bool scheduled;  // EditEvent instead of applying at once
};

void PrintTo(const NotifyRow& row, std::ostream* out) {
  *out << (row.hostRegistered ? "registered" : "unregistered") << (row.stepped ? " stepped" : " continuous")
       << (row.force ? " forced" : "") << " -> " << (row.scheduled ? "EditEvent" : "applied");
}

class SetValueAndNotify : public ParameterEvents, public testing::WithParamInterface<NotifyRow> {};

TEST_P(SetValueAndNotify, SchedulesOnlyRegisteredContinuousParametersWithoutForce) {
  const NotifyRow& row = GetParam();
  parameter.SetFlags(YParameter::HostRegistered, row.hostRegistered);
  parameter.SetFlags(YParameter::Stepped, row.stepped);
  edit.Attach(parameter.EditEvent);
  send.Attach(parameter.SendEvent);
  valueChanged.Attach(parameter.ValueChangedEvent);

  parameter.SetValueAndNotify(false, row.force, false);
  EXPECT_EQ(edit.calls, row.scheduled ? 1 : 0);
  EXPECT_EQ(parameter.applied, row.scheduled ? std::vector<double>{} : std::vector<double>{0.25});
  EXPECT_EQ(send.calls, 0);
  EXPECT_EQ(GlobalEventQueue().GetCount(), 0);

  parameter.SetValueAndNotify(true, row.force, true);
  EXPECT_EQ(send.calls, 1);
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, SetValueAndNotify,
                         testing::Values(NotifyRow{true, false, false, true}, NotifyRow{true, false, true, false},
                                         NotifyRow{true, true, false, false}, NotifyRow{false, false, false, false}));

}  // namespace

namespace {

// A parameter whose change a block marked takes its marks with it when it goes, and a mark table
// that goes first leaves its parameters nothing to reach: the timer never posts a freed
// parameter, the others' marks stay, and either may go first. A meter that a link drives is
// marked in both of its plug-in's tables, as a meter and as a value.
TEST(ParameterMarks, AMarkNeverOutlivesItsParameterOrItsTables) {
  for (bool tableFirst : {false, true}) {
    SCOPED_TRACE(tableFirst ? "the value marks go first" : "the parameter goes first");
    auto values = std::make_unique<YMeterMarks>();
    YMeterMarks meters;
    MultiParameterPlugin plugin(0);
    plugin.marks = values.get();
    auto going = std::make_unique<ApplyingParameter>();
    ApplyingParameter staying;
    going->Plugin = &plugin;
    staying.Plugin = &plugin;
    std::thread([&] {
      YAudioThreadScope block;
      for (YParameterBase* parameter : {static_cast<YParameterBase*>(going.get()), static_cast<YParameterBase*>(&staying)}) {
        EXPECT_TRUE(parameter->PostValueChanged());
        EXPECT_TRUE(meters.Mark(parameter));
      }
    }).join();
    if (tableFirst) {
      plugin.marks = nullptr;
      values.reset();
    }
    going.reset();
    for (YMeterMarks* marks : {values.get(), &meters}) {
      if (marks == nullptr) continue;
      std::vector<YParameterBase*> posted;
      marks->Drain([&](YParameterBase* parameter) { posted.push_back(parameter); });
      EXPECT_EQ(posted, std::vector<YParameterBase*>{&staying});
    }
  }
}

}  // namespace
