/*
 * Checks the path from a feed through its source to the views that draw it. Create makes the
 * source and views, AddTo hands them to a display, and from then until Detach the feed passes
 * samples on, within the display's limits and while a view is shown. The source tests look at the
 * numbers kept on the way: decaying, held and maximum levels, decibel scales, and the smoothed
 * history rings that a graph copies on each update. The last test covers a marker placed on a
 * decibel scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MeterFeedFixtures.h"
#include "modulation/meters/YHistoryFeed.h"
#include "modulation/meters/YHistoryGraph.h"
#include "modulation/meters/YHistoryGraphHost.h"
#include "modulation/meters/YHistorySource.h"
#include "modulation/meters/YLevelMarker.h"
#include "modulation/meters/YLevelMeterFeed.h"
#include "modulation/meters/YValueMeterFeed.h"
#include "support/StringPrinting.h"

namespace {

// Uses each way of feeding once. The constant of 10 samples fits into one piece, so a feed that
// passes everything on logs exactly 3 entries.
void FeedEverything(YMeterFeed& feed) {
  const float block[4] = {0.5f, -0.25f, 0.125f, 0.0f};
  const float* channels[2] = {block, block};
  feed.FeedBlock(0, block, 4);
  feed.FeedConstant(1, 0.5f, 10);
  feed.FeedChannels(channels, 4, 2);
}

TEST(MeterFeeds, AFeedPassesNothingOnUntilAddedAndAfterDetach) {
  RecordingFeed feed;
  FeedEverything(feed);
  feed.SetText1(YString("ignored"));
  EXPECT_FALSE(feed.IsCreated());

  feed.Create(YString("In"), YString("Level"));
  // The source and views exist after Create, but no display has them yet, so samples, texts and
  // visibility are all still ignored.
  FeedEverything(feed);
  feed.SetText1(YString("ignored"));
  feed.SetVisible(false);
  EXPECT_TRUE(feed.log.empty());
  EXPECT_TRUE(feed.GetMeter()->Text1.IsEmpty());
  EXPECT_TRUE(feed.GetMeter()->IsShown());

  KeepingContainer display;
  feed.AddTo(display);
  EXPECT_TRUE(feed.IsCreated());
  ASSERT_EQ(display.sources.size(), 1u);
  ASSERT_EQ(display.views.size(), 2u);
  // The display owns the source now; the feed goes on reaching the same object through a plain
  // pointer.
  EXPECT_EQ(display.sources[0].get(), feed.GetSource());
  EXPECT_EQ(Printable(display.views[0]->Name), "In");
  EXPECT_EQ(Printable(display.views[1]->Name), "Level");
  FeedEverything(feed);
  EXPECT_EQ(feed.log.size(), 3u);

  // Detach cuts the feed off from objects that the display still owns. The hide that follows must
  // therefore leave the meter shown.
  feed.Detach();
  EXPECT_FALSE(feed.IsCreated());
  EXPECT_EQ(feed.GetSource(), nullptr);
  FeedEverything(feed);
  feed.SetVisible(false);
  EXPECT_EQ(feed.log.size(), 3u);
  EXPECT_TRUE(display.views[1]->IsShown());
}

TEST(MeterFeeds, AConstantGoesInPiecesOfSixtyFour) {
  RecordingFeed feed;
  KeepingContainer display;
  feed.Create(YString(), YString());
  feed.AddTo(display);
  feed.FeedConstant(3, 0.75f, 150);
  ASSERT_EQ(feed.log.size(), 3u);
  const int pieces[] = {64, 64, 22};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(feed.log[k].count, pieces[k]);
    EXPECT_EQ(feed.log[k].channel, 3);
    EXPECT_EQ(feed.log[k].first, 0.75f);
  }
  feed.log.clear();
  // Counts of 0 and below log nothing, and exactly 64 gives one piece with no empty one after it.
  for (int count : {0, -5}) feed.FeedConstant(0, 1.0f, count);
  feed.FeedConstant(0, 1.0f, 64);
  ASSERT_EQ(feed.log.size(), 1u);
  EXPECT_EQ(feed.log[0].count, 64);
}

TEST(MeterFeeds, DataGoesOnWhileAViewIsShownAndWithinTheDisplaysLimits) {
  for (bool withViews : {true, false}) {
    RecordingFeed feed;
    feed.withViews = withViews;
    KeepingContainer display;
    // Whatever exceeds the limits is dropped, not sent on in a further call: the block of 4
    // samples arrives as 3, the constant of 10 still makes a single entry, and three channels
    // become two.
    display.ChannelLimit = 2;
    display.MaximumBlock = 3;
    feed.Create(YString(), YString());
    feed.AddTo(display);
    feed.SetVisible(false);
    FeedEverything(feed);
    // Without views nothing can hide the data.
    EXPECT_EQ(feed.log.size(), withViews ? 0u : 3u);
    if (withViews) {
      // One shown view of the two is enough to let the data through again.
      feed.GetChannelMeter()->SetVisible(true);
      FeedEverything(feed);
    }
    ASSERT_EQ(feed.log.size(), 3u);
    EXPECT_EQ(feed.log[0].count, 3);
    const float a[1] = {1.0f};
    const float* channels[3] = {a, a, a};
    feed.FeedChannels(channels, 1, 3);
    EXPECT_EQ(feed.log.back().channels, 2);
  }
}

TEST(MeterFeeds, LevelAndValueFeedsTakeTheirViewsFromTheFactory) {
  YLevelMeterFeed bare;
  // No factory is installed yet, so the feed gets its source but no meter. It can still be created
  // without one.
  bare.Create(YString("In"), YString("Level"));
  EXPECT_NE(bare.GetSource(), nullptr);
  EXPECT_EQ(bare.GetMeter(), nullptr);

  InstalledFactory installed;
  YValueMeterFeed feed;
  feed.Create(YString("Value"), YString("Value meter"));
  ASSERT_EQ(installed.factory.sources.size(), 1u);
  EXPECT_EQ(static_cast<YMeterInput*>(installed.factory.sources[0]), feed.GetSource());
  KeepingContainer display;
  // The setters below take effect because the feed has been added; before this call they would be
  // ignored.
  feed.AddTo(display);
  const YColor red = YColor::FromRGB(255, 0, 0);
  feed.SetColour(red);
  feed.SetCustomColour(true);
  feed.SetText2(YString("dB"));
  feed.SetOption(true);
  // One call sets both the current and the default colour.
  EXPECT_EQ(feed.GetMeter()->Colour.r, 255);
  EXPECT_EQ(feed.GetMeter()->DefaultColour.r, 255);
  EXPECT_TRUE(feed.GetMeter()->CustomColour);
  EXPECT_EQ(Printable(feed.GetChannelMeter()->Text2), "dB");
  EXPECT_TRUE(feed.GetChannelMeter()->Option);
  const float block[3] = {0.25f, -0.5f, 0.125f};
  feed.FeedBlock(0, block, 3);
  EXPECT_EQ(installed.factory.sources[0]->GetMaximum(0), 0.5);
}

TEST(MeterSources, LevelsDecayHoldAndKeepTheirMaximum) {
  YMeterSource source;
  source.SetHoldLength(0, 100);
  struct Step {
    double x;
    int count;
  };
  // With a hold of 100 samples, 0.5 is held through the 64 samples of 0.25. The next 64 bring the
  // counter to 128, so 0.1 replaces it although it is lower. The 0.8 is taken at once because it
  // is higher.
  const Step steps[] = {{0.5, 64}, {0.25, 64}, {0.1, 64}, {0.0, 1000}, {0.8, 1}, {0.3, 10}};
  double level = 0.0, maximum = 0.0, held = 0.0;
  int counter = 0;
  for (const Step& step : steps) {
    source.AddValue(0, step.x, step.count);
    // The update written out once more, as a reference.
    maximum = std::max(maximum, step.x);
    // Levels are kept squared. The old one fades by kDecay per sample, hence the power of the
    // count, and the new square wins if it is larger.
    level = std::max(step.x * step.x, std::pow(YMeterSource::kDecay, step.count) * level);
    counter += step.count;
    if (step.x > held || counter >= 100) {
      held = step.x;
      counter = 0;
    }
    EXPECT_DOUBLE_EQ(source.GetLevel(0), level) << step.x;
    EXPECT_EQ(source.GetMaximum(0), maximum) << step.x;
    EXPECT_EQ(source.GetHeld(0), held) << step.x;
  }
  EXPECT_EQ(source.GetHeld(0), 0.8);  // the 0.3 came within the hold
  // Beyond the channels, and values that are no numbers, change nothing.
  source.AddValue(8, 1.0, 1);
  source.AddValue(-1, 1.0, 1);
  source.AddValue(0, std::nan(""), 1);
  EXPECT_EQ(source.GetMaximum(0), 0.8);
  EXPECT_EQ(source.GetMaximum(8), 0.0);
  EXPECT_DOUBLE_EQ(YMeterSource::kDecay + 0.0038986305298824853, 1.0);
}

TEST(MeterSources, DecibelSourcesMapOntoTheirScale) {
  YDecibelMeterSource decibels;
  YLinearMeterSource linear;
  // The decibel bar covers 80 dB: 0.1 is -20 dB and lands at 60/80, or 0.75, and 1e-4 is -80 dB at
  // the bottom. Zero and negative values have no logarithm and get the fixed position -4, far
  // below the bar.
  const std::pair<double, double> bars[] = {{1.0, 1.0}, {0.1, 0.75}, {1e-4, 0.0}, {0.0, -4.0}, {-1.0, -4.0}};
  for (auto [x, position] : bars) {
    EXPECT_NEAR(decibels.ToBarPosition(x), position, 1e-12) << x;
    EXPECT_EQ(linear.ToBarPosition(x), x);
  }
  EXPECT_NEAR(decibels.ToRangePosition(0.1, 60), 80.0 / 60.0, 1e-12);
  EXPECT_NEAR(decibels.ToRangePosition(1.0, 60), 1.0, 1e-12);
  // A range of 0 gives position 0 instead of a division by zero.
  EXPECT_EQ(decibels.ToRangePosition(0.1, 0), 0.0);
  EXPECT_EQ(linear.ToRangePosition(0.3, 60), 0.3);
}

TEST(HistorySource, ABlockGivesItsSmallestAndLargestMagnitudeSquared) {
  struct Row {
    std::vector<float> first, second;
    double smallest, largest;
  };
  // Both channels count as one block. In the second row the smallest, 0.25, and the largest, 0.5,
  // come from the first channel; in the fourth, the -0.75 of the second channel gives 0.5625.
  const Row rows[] = {
      {{-0.5f, 0.25f}, {0.0f, 0.1f}, 0.0, 0.25},
      {{0.25f, 0.5f}, {0.3f, 0.3f}, 0.0625, 0.25},
      {{-0.5f, -0.25f}, {-0.3f, -0.3f}, 0.0625, 0.25},
      {{-0.1f, 0.5f}, {-0.75f, 0.0f}, 0.0, 0.5625},
      {{}, {}, 0.0, 0.0},
  };
  for (const Row& row : rows) {
    YHistorySource source;
    // Starting from 9 shows that the empty block in the last row writes zeros and doesn't just
    // leave the old inputs.
    source.SetInput(0, 9.0);
    source.SetInput(1, 9.0);
    const float* channels[2] = {row.first.data(), row.second.data()};
    source.AddChannels(channels, static_cast<int>(row.first.size()), 2);
    EXPECT_DOUBLE_EQ(source.GetInput(0), row.smallest) << row.smallest << " " << row.largest;
    EXPECT_DOUBLE_EQ(source.GetInput(1), row.largest) << row.smallest << " " << row.largest;
  }
  YHistorySource source;
  const float bad[2] = {std::nanf(""), 0.5f};
  source.SetInput(1, 0.25);
  source.AddBlock(0, bad, 2);
  EXPECT_FALSE(std::isnan(source.GetInput(1)));
}

TEST(HistorySource, PushesSmoothTheInputsIntoRingsOfTwoSecondsOfUpdates) {
  YHistorySource source;
  source.Setup(2, 30.0);
  // Two seconds at 30 updates per second make 60 entries.
  EXPECT_EQ(source.GetLength(), 60);
  const double b = std::exp(-10.0 / 30.0);
  source.SetInput(0, 0.25);
  source.SetInput(1, 1.0);
  source.Push();
  source.Push();
  // Each push mixes (1 - b) of the input with b of the previous result, starting from 0. This is
  // done on squares, and the ring receives the root. The input stays set between pushes, so the
  // second one uses 0.25 again.
  const double first = (1.0 - b) * 0.25;
  const double second = (1.0 - b) * 0.25 + b * first;
  EXPECT_FLOAT_EQ(source.GetChannel(0).Ring[0], static_cast<float>(std::sqrt(first)));
  EXPECT_FLOAT_EQ(source.GetChannel(0).Ring[1], static_cast<float>(std::sqrt(second)));
  EXPECT_FLOAT_EQ(source.GetChannel(1).Ring[1], static_cast<float>(std::sqrt((1.0 - b) + b * (1.0 - b))));
  EXPECT_EQ(source.GetChannel(1).Position, 2);

  // Rates that give no smoothing: the input is written as it is.
  for (double rate : {0.0, -5.0, 1e-12}) {
    YHistorySource plain;
    plain.Setup(2, rate);
    EXPECT_EQ(plain.GetLength(), 1) << rate;
    plain.SetInput(0, 0.25);
    plain.Push();
    EXPECT_EQ(plain.GetChannel(0).Ring[0], 0.5f) << rate;
    // The ring never gets shorter than one entry, and with a single slot the position wraps back
    // to 0 after each push.
    EXPECT_EQ(plain.GetChannel(0).Position, 0) << rate;
  }
}

TEST(HistorySource, ShrinkingKeepsTheNewestEntriesInOrder) {
  // Without smoothing, the rings hold the square roots of the inputs.
  YHistorySource plain;
  plain.Setup(2, 0.0);
  plain.Resize(6);
  // The ring of 6 receives 1 to 8, so 7 and 8 overwrite slots 0 and 1 and it holds 7, 8, 3, 4, 5,
  // 6. Shrinking to 4 has to put 5 to 8 in order of age, with the oldest at position 0 to be
  // overwritten next.
  for (int k = 1; k <= 8; ++k) {
    plain.SetInput(0, k * k);
    plain.Push();
  }
  plain.Resize(4);
  const std::vector<float> newest = {5.0f, 6.0f, 7.0f, 8.0f};
  EXPECT_EQ(plain.GetChannel(0).Ring, newest);
  EXPECT_EQ(plain.GetChannel(0).Position, 0);
  plain.StartValue = 0.5;
  // Growing doesn't keep the entries: all 10 slots take the start value.
  plain.Resize(10);
  EXPECT_EQ(plain.GetChannel(0).Ring, std::vector<float>(10, 0.5f));
  plain.SetInput(0, 4.0);
  plain.Push();
  plain.Clear();
  // The push wrote channel 1's input of 0 into its ring, so Clear has something to overwrite here
  // as well.
  EXPECT_EQ(plain.GetChannel(1).Ring, std::vector<float>(10, 0.5f));
  plain.Reset();
  EXPECT_EQ(plain.GetChannel(0).Current, 0.5);
  EXPECT_EQ(plain.GetInput(0), 0.0);
}

struct RecordingGraphHost : YHistoryGraphHost {
  std::vector<YHistoryGraph*> added;
  int refreshes = 0;
  void AddGraph(YHistoryGraph& graph) override { added.push_back(&graph); }
  void Refresh(YHistoryGraph&) override { ++refreshes; }
};

TEST(HistoryFeed, TheGraphCopiesBothRingsOnEachUpdate) {
  YHistoryFeed feed;
  feed.Create(YString("History"), YString("History graph"));
  YHistoryGraph* graph = feed.GetGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(feed.GetChannelMeter(), nullptr);
  EXPECT_EQ(graph->Low, 0.8f);
  EXPECT_EQ(graph->High, 1.0f);
  EXPECT_TRUE(graph->Filled);
  // A rate of 0 turns smoothing off, so the curves show exact roots, but it also leaves a ring of
  // one entry. That is why Resize follows.
  feed.GetHistorySource()->Setup(2, 0.0);
  feed.GetHistorySource()->Resize(4);
  KeepingContainer display;
  feed.AddTo(display);
  RecordingGraphHost host;
  graph->AddToGraph(host);
  ASSERT_EQ(host.added.size(), 1u);

  const float block[3] = {-0.5f, 0.25f, 0.1f};
  feed.FeedBlock(0, block, 3);
  graph->Update();
  // The block runs from -0.5 to 0.25 and so passes through zero. Its smallest magnitude counts as
  // 0, not as the 0.1 of the last sample.
  EXPECT_EQ(graph->Curves[0], (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(graph->Curves[1], (std::vector<float>{0.5f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(graph->Positions[1], 1);
  EXPECT_EQ(host.refreshes, 1);

  feed.SetVisible(false);
  const float louder[1] = {0.75f};
  feed.FeedBlock(0, louder, 1);
  // The hidden graph stops the data: the input keeps the 0.25 of the first block, where 0.75 would
  // have made it 0.5625.
  EXPECT_EQ(feed.GetHistorySource()->GetInput(1), 0.25);
}

TEST(LevelMarker, MapsDecibelsOntoTheScaleAndBack) {
  // The scale runs linearly over 80 dB, with position = 1 + decibels / 80, so -20 gives 0.75.
  const std::pair<double, double> marks[] = {{-40.0, 0.5}, {0.0, 1.0}, {-80.0, 0.0}, {-20.0, 0.75}};
  for (auto [decibels, position] : marks) {
    EXPECT_DOUBLE_EQ(YLevelMarker::ValueToPosition(decibels), position);
    EXPECT_DOUBLE_EQ(YLevelMarker::PositionToValue(position), decibels);
  }
  double level = -40.0;
  YLevelMarker lower(YString("Level Min"), level, 1);
  EXPECT_DOUBLE_EQ(lower.GetPosition(), 0.5);
  // The marker reads the caller's variable when asked, so a change shows without any call to the
  // marker. The variable must outlive it.
  level = -20.0;
  EXPECT_DOUBLE_EQ(lower.GetPosition(), 0.75);
  // Without a TextOf function the text is empty.
  EXPECT_TRUE(lower.GetText(-20.0).IsEmpty());
  lower.TextOf = [](double decibels) { return decibels < -10.0 ? YString("low") : YString("high"); };
  EXPECT_EQ(lower.GetText(-20.0), YString("low"));
}

}  // namespace
