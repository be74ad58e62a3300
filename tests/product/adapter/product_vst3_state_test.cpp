/*
 * Saves the state of one instance and loads it into a new one, checking bypass, parameter values
 * and the bytes themselves. Changes arrive as a host sends them, through the controller or as
 * parameter changes of a processed block, or are set directly on the plug-in's parameters. The
 * last test follows the restart calls by which the host learns that values differ from the
 * registered defaults; these come from the timers, so it ticks them by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProductVST3Instance.h"
#include "storage/tree/DisableYBX.h"
#include "support/StringPrinting.h"

namespace product_vst3_state_test {

namespace {

constexpr vst3::ParamID kBypass = YAudioPluginVST3Adapter::kBypassID;

class ProductVST3State : public ::testing::Test {
 protected:
  // The form of the chunk is a process-wide setting, so it is put back here, which also happens
  // when an ASSERT leaves a test early.
  ~ProductVST3State() override { SetDisableYBX(0); }

  const ManualTimers timers;
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
};

// The sequence of the VST 3 validator's bypass persistence test: the host sets bypass through the
// controller and flushes it with a call of no samples, then saves and loads the state.
TEST_F(ProductVST3State, BypassAndAFlushedChangeSurviveASaveAndReload) {
  std::vector<std::uint8_t> saved;
  double output = 0.0;
  {
    ProductVST3Instance kelvory(host, handler);
    kelvory.Start();
    const std::int64_t outputId = kelvory.FindParameter("Output");
    ASSERT_GE(outputId, 0);
    ASSERT_EQ(kelvory.controller->setParamNormalized(kBypass, 1.0), vst3::kResultOk);
    EXPECT_EQ(kelvory.controller->getParamNormalized(kBypass), 1.0) << "the value the host set, before any block";
    FakeParameterChanges changes;
    changes.Add(kBypass, {{0, 1.0}});
    changes.Add(static_cast<vst3::ParamID>(outputId), {{0, 0.25}});
    // A block of 0 samples carries only the parameter changes, so they have to be applied although
    // there is no audio to process.
    StereoBlock flush(0);
    flush.data.inputParameterChanges = &changes;
    EXPECT_EQ(kelvory.processor->process(&flush.data), vst3::kResultOk);
    EXPECT_EQ(kelvory.controller->getParamNormalized(kBypass), 1.0) << "applied by the flush";
    EXPECT_TRUE(kelvory.Plugin().IsBypassed());
    output = kelvory.controller->getParamNormalized(static_cast<vst3::ParamID>(outputId));
    EXPECT_NEAR(output, 0.25, 0.01) << "a row's change of the flush is applied too";
    saved = kelvory.GetState();
    ASSERT_FALSE(saved.empty());
  }
  ProductVST3Instance restored(host, handler);
  // A new instance starts with bypass off, so the value found after the load can only come from
  // the saved state.
  EXPECT_EQ(restored.controller->getParamNormalized(kBypass), 0.0);
  restored.controller->setParamNormalized(kBypass, 0.0);
  ASSERT_EQ(restored.SetState(saved), vst3::kResultOk);
  // Bypass is already on in the plug-in before Start; the controller's value is checked only after
  // a block has run.
  EXPECT_TRUE(restored.Plugin().IsBypassed());
  restored.Start();
  StereoBlock block(64);
  restored.processor->process(&block.data);
  EXPECT_EQ(restored.controller->getParamNormalized(kBypass), 1.0);
  EXPECT_DOUBLE_EQ(restored.controller->getParamNormalized(static_cast<vst3::ParamID>(restored.FindParameter("Output"))),
                   output);
}

// The chunk's two forms: YBX, and XML text under "DisableYBX".
TEST_F(ProductVST3State, EveryBuiltInParameterOffItsDefaultSavesAndLoadsInBothForms) {
  for (const std::int32_t xml : {0, 1}) {
    SetDisableYBX(xml);
    std::vector<std::uint8_t> saved;
    {
      ProductVST3Instance kelvory(host, handler);
      YAudioPlugin& plugin = kelvory.Plugin();
      for (YParameter* parameter : {static_cast<YParameter*>(&plugin.GetOversamplingNormal()),
                                    static_cast<YParameter*>(&plugin.GetOversamplingOffline()),
                                    static_cast<YParameter*>(&plugin.GetHqOversampling()),
                                    static_cast<YParameter*>(&plugin.GetBypass())}) {
        // Half way up is on for a switch and a middle factor for the oversampling.
        const double value = parameter->GetDefaultNormalized() < 0.5 ? 0.5 : 0.0;
        parameter->SetNormalized(value);
        parameter->ApplyNormalized(parameter->GetNormalized());
        EXPECT_NE(parameter->GetNormalized(), parameter->GetDefaultNormalized()) << Printable(parameter->GetName(false));
      }
      saved = kelvory.GetState();
      ASSERT_FALSE(saved.empty()) << "form " << xml;
    }
    // Any dialog text collected so far fails the test, including texts from the earlier pass of
    // the loop.
    for (const std::string& text : dialogs.Get()) ADD_FAILURE() << text;
    ProductVST3Instance restored(host, handler);
    ASSERT_EQ(restored.SetState(saved), vst3::kResultOk) << "form " << xml;
    YAudioPlugin& plugin = restored.Plugin();
    EXPECT_TRUE(plugin.IsBypassed()) << "form " << xml;
    // Off is the changed value here: this switch is on by default, so the loop above moved it down
    // to 0.0, while bypass went up from off.
    EXPECT_FALSE(plugin.GetHqOversamplingValue()) << "form " << xml;
    // The product keeps the normal oversampling in its own state, which sets it on a load.
    EXPECT_NE(plugin.GetOversamplingOfflineValue(), 0) << "form " << xml;
  }
}

// Every band enabled, the bands' types through all fifteen, set as a host sets them.
void SetEveryBandType(ProductVST3Instance& kelvory) {
  FakeParameterChanges changes;
  std::int32_t types = 0;
  for (std::int32_t i = 0; i < kelvory.controller->getParameterCount(); ++i) {
    vst3::ParameterInfo info{};
    kelvory.controller->getParameterInfo(i, &info);
    const std::string title = Narrow(info.title);
    if (title.rfind("Enable ", 0) == 0) changes.Add(info.id, {{0, 1.0}});
    // A step count of 14 means fifteen values, spaced 1/14 apart: the first such row gets 0.0, the
    // eighth 7/14 = 0.5, the fifteenth 1.0, and a sixteenth starts again at 0.0.
    if (title.rfind("Type ", 0) == 0 && info.stepCount == 14) changes.Add(info.id, {{0, (types++ % 15) / 14.0}});
  }
  // With fewer than fifteen rows some type would go untested. A failed ASSERT returns from this
  // helper only, so the calling test still runs on.
  ASSERT_GE(types, 15);
  StereoBlock block(64);
  block.data.inputParameterChanges = &changes;
  // The changes are only queued until this call; the block has to run before the caller saves the
  // state.
  kelvory.processor->process(&block.data);
}

// Covers both chunk forms, each with the factory state and with every band type. Every round loads
// the first saved bytes into a new instance that is never started, so a save must not depend on
// processing having begun, nor on anything that differs between instances.
TEST_F(ProductVST3State, AStateLoadedAndSavedAgainIsTheSameBytes) {
  for (const std::int32_t xml : {0, 1}) {
    SetDisableYBX(xml);
    for (const bool everyType : {false, true}) {
      std::vector<std::uint8_t> state;
      {
        ProductVST3Instance kelvory(host, handler);
        kelvory.Start();
        if (everyType) SetEveryBandType(kelvory);
        state = kelvory.GetState();
      }
      ASSERT_FALSE(state.empty());
      for (int round = 0; round < 20; ++round) {
        ProductVST3Instance kelvory(host, handler);
        ASSERT_EQ(kelvory.SetState(state), vst3::kResultOk);
        const std::vector<std::uint8_t> again = kelvory.GetState();
        ASSERT_EQ(again, state) << "form " << xml << (everyType ? ", every band type" : ", factory state")
                                << ", round " << round;
      }
    }
  }
}

// Hosts fill their controls from the registered defaults; the factory state switches bands off.
TEST_F(ProductVST3State, TheHostIsToldThatTheValuesDifferFromTheDefaultsOnceAndAfterEachLoad) {
  ProductVST3Instance kelvory(host, handler);
  std::int32_t differing = 0;
  for (std::int32_t i = 0; i < kelvory.controller->getParameterCount(); ++i) {
    vst3::ParameterInfo info{};
    kelvory.controller->getParameterInfo(i, &info);
    // The tolerance keeps rounding in the normalized values from counting as a difference.
    if (std::fabs(kelvory.controller->getParamNormalized(info.id) - info.defaultNormalizedValue) > 1e-9) ++differing;
  }
  EXPECT_GT(differing, 100) << "the registered defaults stay those of the parameters";
  const auto restarts = [&] {
    std::int32_t n = 0;
    // The comparison adds 1 for each recorded restart with exactly this flag; the calls are never
    // cleared, so the counts below are running totals.
    for (const std::string& call : handler.calls) n += call == "restart " + std::to_string(vst3::kParamValuesChanged);
    return n;
  };
  TickTimers(timers);
  EXPECT_EQ(restarts(), 0) << "not while the host is still setting the instance up, before its first block";
  kelvory.Start();
  StereoBlock block(64);
  // This first block is what lets the next timer tick report the difference; the tick before it
  // had to stay silent.
  kelvory.processor->process(&block.data);
  EXPECT_EQ(restarts(), 0) << "from the timer, not the audio thread";
  TickTimers(timers);
  EXPECT_EQ(restarts(), 1);
  TickTimers(timers);
  EXPECT_EQ(restarts(), 1) << "once";
  // Loading the instance's own state changes no value, yet it has to make the next tick report
  // once more, without another block.
  ASSERT_EQ(kelvory.SetState(kelvory.GetState()), vst3::kResultOk);
  TickTimers(timers);
  EXPECT_EQ(restarts(), 2) << "again after a load";
}

}  // namespace

}  // namespace product_vst3_state_test
