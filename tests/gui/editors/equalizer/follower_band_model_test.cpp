/*
 * Checks the bands a follower engine owns for its side-chain equalizer: when a model is created,
 * how an edit reaches the filter design, and how the bands are stored. An engine gets its model
 * while it is being constructed, from a globally installed factory, so each test decides by the
 * order of its declarations whether an engine has bands. Edits go into the model, and
 * UpdateEqCurve turns them into filter sections.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dsp/filters/BandWidth.h"
#include "dsp/filters/YFilterSection.h"
#include "gui/editors/equalizer/YEqBandModel.h"
#include "modulation/modulators/YFollowerEngine.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace follower_band_model_test {

namespace {

// The engine and the reference filter must share this rate, since the designed coefficients depend
// on it.
constexpr double kRate = 48000.0;

// The factory the library installs, for one test.
struct InstalledFactory {
  // The destructor clears the global factory even when a failed ASSERT leaves the test early.
  // Otherwise it would carry over into later tests, and the one that expects no factory would fail
  // depending on the order they run in.
  InstalledFactory() { YEqBandModel::InstallAsEqualizerFactory(); }
  ~InstalledFactory() { SetEqualizerBandModelFactory(nullptr); }
};

YFollowerEngine::Context Stereo() { return YFollowerEngine::Context{nullptr, 2, kRate, nullptr}; }

TEST(FollowerBandModel, WithoutAFactoryTheBandsStayAsTheyAre) {
  // This is the precondition for the rest: with no factory there is no model, and the equalizer
  // keeps its own fixed number of bands.
  ASSERT_EQ(CreateEqualizerBandModel(), nullptr);
  YFollowerEngine engine(Stereo());
  EXPECT_EQ(engine.OwnBandModel, nullptr);
  EXPECT_EQ(engine.SideChain.Equalizer.Model, nullptr);
  EXPECT_EQ(engine.SideChain.Equalizer.GetBandCount(), YSideChainFilter::kEqualizerBands);
}

// With the factory each engine owns a model of six bands in the default layout, whose edits its
// side-chain equalizer designs.
TEST(FollowerBandModel, EachEngineGetsSixBandsOfTheEqualizerView) {
  InstalledFactory factory;
  YFollowerEngine engine(Stereo());
  YFollowerEngine other(Stereo());
  ASSERT_NE(engine.OwnBandModel, nullptr);
  EXPECT_NE(engine.OwnBandModel, other.OwnBandModel);
  EXPECT_EQ(engine.SideChain.Equalizer.Model, engine.OwnBandModel.get());
  auto* model = dynamic_cast<YEqBandModel*>(engine.OwnBandModel.get());
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->GetBandCount(), 6);
  EXPECT_EQ(model->View.BandParameters.GetCount(), 6);
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(model->GetBand(i).Enabled, i == 3) << i;
  EXPECT_NEAR(std::pow(10.0, model->GetBand(3).X), 1035.9, 0.05);

  // Indices start at 0, so this is band 2. It is off in the default layout, where only band 3 is
  // on, and must be enabled before its section can count.
  YEqBandParameters& third = model->GetParameters(2);
  third.Enable.SetNormalized(1.0);
  third.Gain.ApplyNormalized(0.75);  // +12 dB
  // The edits above only change the model; the sections read below are compared after this call
  // has designed them.
  engine.SideChain.UpdateEqCurve();
  YFilterSection reference;
  // The reference repeats the design by hand: the +12 dB set above, the frequency as 10 to the
  // power X, and the default Q because the width was not touched.
  reference.Design(YFilterSection::Peak, 12.0, std::pow(10.0, model->GetBand(2).X), kRate, DefaultBandQ);
  const YFilterSectionDesign& designed = engine.SideChain.Equalizer.GetBand(2).Section;
  EXPECT_DOUBLE_EQ(designed.b0, reference.b0);
  EXPECT_DOUBLE_EQ(designed.c2, reference.c2);
  EXPECT_TRUE(engine.SideChain.Equalizer.GetBand(2).EnabledEven);
}

// The follower's bands are stored with its side-chain equalizer and come back byte for byte; a
// state saved before the follower had bands loads the default layout and keeps its other keys.
TEST(FollowerBandModel, TheSideChainEqualizerStoresItsBands) {
  // What a follower without bands saved.
  YXMLItem earlier("Item");
  {
    // This engine is built before the factory is installed, so it has no model and its saved tree
    // has no Graph child. The non-default high-pass type gives the later load a key that must
    // survive.
    YFollowerEngine bare(Stereo());
    bare.SideChain.SideChainEqEnabled = true;
    bare.SideChain.Equalizer.HighPassType = 3;
    bare.SideChain.Store(Saving(earlier), true);
  }
  ASSERT_EQ(TreeText(earlier), "Item{EnabledSideChain=1;SideChainEqEnabled=1}(SideChainEq{HighPassType=HP 24;LowPassType=LP 12})");
  InstalledFactory factory;
  YFollowerEngine engine(Stereo());
  auto& model = static_cast<YEqBandModel&>(*engine.OwnBandModel);
  engine.SideChain.SideChainEqEnabled = true;
  model.GetBand(1).Y = -6.0;
  model.GetBand(1).Type = YFilterSection::Notch;
  YXMLItem saved("Item");
  engine.SideChain.Store(Saving(saved), true);
  const YXMLItem* graph = saved.FindSubItem("SideChainEq")->FindSubItem("Graph");
  ASSERT_NE(graph, nullptr);
  // All six bands are written, including the disabled ones, so a band's place among the points is
  // also its index.
  EXPECT_EQ(graph->CountSubItems("point"), 6);

  YFollowerEngine loaded(Stereo());
  loaded.SideChain.Store(Loading(saved), true);
  auto& loadedModel = static_cast<YEqBandModel&>(*loaded.OwnBandModel);
  EXPECT_EQ(loadedModel.GetBand(1).Y, -6.0);
  EXPECT_EQ(loadedModel.GetBand(1).AppliedY, -6.0);
  EXPECT_EQ(loadedModel.GetBand(1).Type, YFilterSection::Notch);
  YXMLItem again("Item");
  loaded.SideChain.Store(Saving(again), true);
  // Comparing the bytes of both saves also covers the keys that are not checked one by one above.
  EXPECT_EQ(SavedBytes(again, false), SavedBytes(saved, false));

  YFollowerEngine fromEarlier(Stereo());
  fromEarlier.SideChain.Store(Loading(earlier), true);
  auto& earlierModel = static_cast<YEqBandModel&>(*fromEarlier.OwnBandModel);
  // Without a Graph child the load must leave the default layout in place, not switch the bands
  // off as loading an empty Graph would.
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(earlierModel.GetBand(i).Enabled, i == 3) << i;
  YXMLItem resaved("Item");
  fromEarlier.SideChain.Store(Saving(resaved), true);
  // An engine with a model also writes a Graph child, which the earlier tree lacks, so the
  // attributes of the two items are compared instead of the whole trees.
  EXPECT_EQ(StoredAttributes(resaved), StoredAttributes(earlier));
  EXPECT_EQ(StoredAttributes(*resaved.FindSubItem("SideChainEq")), StoredAttributes(*earlier.FindSubItem("SideChainEq")));
}

}  // namespace

}  // namespace follower_band_model_test
