/*
 * Builds equalizer bands through a fixture, has the view turn them into filter sections, and
 * checks the type, frequency, gain, Q and owning band of the sections that come out. A test sets
 * band and view fields first and calls ComputeCurve before it reads sections, because the list
 * shows the state of the last design. Changes that arrive by other ways are covered too: a new
 * sample rate, an event from the band layer, and mouse input to the listen tool, which swaps the
 * bands for one band-pass. The later tests check the mapping of the frequency axis and the
 * rectangles and colours of the area bars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ResponseViewFixtures.h"
#include "foundation/text/ValueTexts.h"
#include "gui/editors/equalizer/YEqFrequencyAxisElement.h"
#include "gui/editors/equalizer/YEqListenElement.h"
#include "gui/windows/YInputEvent.h"
#include "support/RecordingDrawer.h"
#include "tests/gui/controls/display/DisplayFixtures.h"

namespace {

using T = YFilterSectionDesign;

// The harmonic fields matter for the peak and shelf rows, where the first section is the band
// itself and the rest are its harmonics. In the pass and notch rows the order counts instead:
// order n gives n + 1 equal sections, capped at 17, although those rows also ask for 16 harmonics.
TEST(EqResponseView, BandSectionsFollowTypeOrderAndHarmonics) {
  struct Row {
    const char* name;
    std::int32_t type, order, maxCount;
    double depth, semitones;
    bool linear;
    std::vector<double> hertz, gains;
  };
  const std::vector<Row> rows = {
      // Octave harmonics halve the gain; the next one, 32 kHz, would reach half the rate.
      {"octaves", T::Peak, 0, 16, 0.5, 12.0, false, {1000, 2000, 4000, 8000, 16000}, {12, 6, 3, 1.5, 0.75}},
      {"linear", T::Peak, 0, 3, 0.5, 12.0, true, {1000, 2000, 3000, 4000}, {12, 6, 3, 1.5}},
      {"fifths", T::LowShelf, 0, 2, 1.0, 7.0, false, {1000, 1000 * std::pow(2.0, 7.0 / 12), 1000 * std::pow(2.0, 14.0 / 12)}, {12, 12, 12}},
      {"no harmonics", T::HighShelf, 0, 0, 0.5, 12.0, false, {1000}, {12}},
      {"depth 0", T::Peak, 0, 16, 0.0, 12.0, false, {1000}, {12}},
      {"low-pass order 2", T::LowPass, 2, 16, 0.5, 12.0, false, {1000, 1000, 1000}, {0, 0, 0}},
      // Orders beyond the switches are capped; a negative one is the single section.
      {"order 1000", T::Notch, 1000, 16, 0.5, 12.0, false, std::vector<double>(17, 1000.0), {}},
      {"order -3", T::BandPass, -3, 16, 0.5, 12.0, false, {1000}, {}},
      {"first-order all-pass", T::AllPass6, 2, 16, 0.5, 12.0, false, {}, {}},
  };
  for (const Row& row : rows) {
    ResponseViewFixture f(44100.0);
    YEqBand& band = f.AddBand(1000.0, 12.0, row.type);
    band.Order = row.order, band.HarmonicsMaxCount = row.maxCount, band.HarmonicsDepth = row.depth;
    band.HarmonicsSemitones = row.semitones, band.HarmonicsLinear = row.linear;
    // These tests call this after setting harmonic fields. Type, Order, Mute and the harmonic
    // switches are changed elsewhere without it and take effect at the next ComputeCurve.
    band.RefreshProcessingValues();
    f.view.ComputeCurve();
    ASSERT_EQ(f.Count(), static_cast<std::int32_t>(row.hertz.size())) << row.name;
    // Q is 20 − 19.95 times the fourth root of the width. For a width of 0.5 the root is about
    // 0.841, so Q is about 3.22.
    double q = 20.0 - 19.95 * std::pow(0.5, 0.25);
    for (std::int32_t i = 0; i < f.Count(); ++i) {
      EXPECT_EQ(f.Section(i).type, row.type) << row.name << " " << i;
      EXPECT_NEAR(f.Section(i).frequency, row.hertz[i], 1e-6) << row.name << " " << i;
      // Rows with an empty gain list have nothing to compare, and the type must carry a gain for
      // the value to mean something.
      if (!row.gains.empty() && T::CarriesGain(row.type)) {
        EXPECT_NEAR(f.Section(i).gain, row.gains[i], 1e-9) << row.name;
      }
      // Linear harmonics narrow step by step: 0.9q + 2 closes a tenth of the distance to 20, so
      // 3.22 becomes about 4.90. With semitone spacing the Q stays that of the band.
      if (row.linear && i > 0) q = 0.9 * q + 2.0;
      if (row.type != T::AllPass6) {
        EXPECT_NEAR(f.Section(i).q, q, 1e-12) << row.name << " " << i;
      }
      EXPECT_EQ(f.view.Sections[i].band, &band);
    }
  }
}

// The limits are chosen so that the depth ends the series: 16 harmonics are allowed and half the
// rate, 48 kHz, is far above the 17 kHz the last one would have. The last section kept is harmonic
// 13 with 12 / 8192, about 0.0015 dB.
TEST(EqResponseView, HarmonicsStopAtTheDepthFloorAndSwitchedOffOnesStillAdvance) {
  ResponseViewFixture f(96000.0);
  YEqBand& band = f.AddBand(1000.0, 12.0);
  band.HarmonicsMaxCount = 16, band.HarmonicsDepth = 0.5, band.HarmonicsLinear = true;
  band.RefreshProcessingValues();
  f.view.ComputeCurve();
  // 12 × 0.5^13 < 0.001 ends the series after 14 kHz.
  ASSERT_EQ(f.Count(), 14);
  EXPECT_NEAR(f.Section(13).frequency, 14000.0, 1e-6);
  // Switch i belongs to harmonic i + 1, so the band's own section has no switch here. Frequency
  // and gain still step past a harmonic that is off: 3 kHz keeps 12 × 0.5 × 0.5 = 3 dB as if 2 kHz
  // were there.
  band.HarmonicSwitches[0] = false;  // 2 kHz
  band.HarmonicSwitches[2] = false;  // 4 kHz
  f.view.ComputeCurve();
  ASSERT_EQ(f.Count(), 12);
  EXPECT_NEAR(f.Section(1).frequency, 3000.0, 1e-6);
  EXPECT_NEAR(f.Section(1).gain, 3.0, 1e-12);
  EXPECT_NEAR(f.Section(2).frequency, 5000.0, 1e-6);
  // A repeated pass section skips its switched-off repeat.
  band.Type = T::HighPass, band.Order = 3;
  // Order 3 means four sections, and switches 0 and 2 are still off from above, which leaves two.
  f.view.ComputeCurve();
  EXPECT_EQ(f.Count(), 2);
  // The list did not grow per call.
  const std::size_t capacity = f.view.Sections.GetCapacity();
  // Designing again has to reuse the list's storage, since the view designs anew while a band is
  // dragged.
  for (int i = 0; i < 5; ++i) f.view.ComputeCurve();
  EXPECT_EQ(f.view.Sections.GetCapacity(), capacity);
}

// The gain is shaped relative to 24 dB with its sign kept, then scaled by the amount; the
// frequency is multiplied and then limited.
TEST(EqResponseView, GainShapingMultiplierAndFrequencyLimits) {
  struct Row {
    float shaping, amount;
    double multiplier, hertz, gain, rate;
    double wantHertz, wantGain;
  };
  const double x = 0.5;  // 12 dB of 24
  // At x = 0.5 a shaping of 0.5 mixes x and x⁴ equally: 24 × (0.25 + 0.03125) = 6.75 dB. A shaping
  // of −0.5 mixes x with 1 − (1 − x)⁴, which gives 0.71875 and so −17.25 dB. The full 24 dB is a
  // fixed point. The last two rows hit the limits: 32 kHz becomes 23999, one hertz below half the
  // rate, and 1 Hz becomes 20.
  for (const Row& row : {
           Row{0.0f, 1.0f, 1.0, 1000, 12, 48000, 1000, 12},
           Row{0.5f, 1.0f, 1.0, 1000, 12, 48000, 1000, 24 * (0.5 * x + 0.5 * std::pow(x, 4))},
           Row{-0.5f, 1.0f, 1.0, 1000, -12, 48000, 1000, -24 * (2.5 * x - 3 * x * x + 2 * x * x * x - 0.5 * std::pow(x, 4))},
           Row{1.0f, 1.0f, 1.0, 1000, 24, 48000, 1000, 24},
           Row{0.0f, 0.5f, 2.0, 1000, 12, 48000, 2000, 6},
           Row{0.0f, 1.0f, 4.0, 8000, 6, 48000, 23999, 6},
           Row{0.0f, 1.0f, 0.001, 1000, 6, 48000, 20, 6},
       }) {
    ResponseViewFixture f(row.rate);
    f.AddBand(row.hertz, row.gain);
    f.view.GainShaping = row.shaping, f.view.Amount = row.amount, f.view.FrequencyMultiplier = row.multiplier;
    f.view.ComputeCurve();
    ASSERT_EQ(f.Count(), 1);
    EXPECT_NEAR(f.Section(0).frequency, row.wantHertz, 1e-6) << row.shaping << " " << row.multiplier;
    EXPECT_NEAR(f.Section(0).gain, row.wantGain, 1e-9) << row.shaping << " " << row.multiplier;
  }
}

// While listening, the edited band alone is designed, in a form that isolates its effect, so three
// bands give one section at first.
TEST(EqResponseView, ListeningDesignsWhatTheBandAddsOrTakesAway) {
  ResponseViewFixture f(48000.0);
  f.AddBand(200.0, 6.0, T::Peak);
  YEqBand& pass = f.AddBand(1000.0, 3.0, T::LowPass);
  pass.Order = 2;
  f.AddBand(5000.0, 6.0, T::Notch);
  f.view.AutoListen = true;
  // The edited band is clamped to the last one.
  f.view.EditedBand = 7;
  f.view.ComputeCurve();
  ASSERT_EQ(f.Count(), 1);
  // H − 1 of the notch boosted by 0 dB: the reference at the notch is the designed section minus one.
  YFilterSectionDesign notch;
  // The reference takes its Q from the section under test, so the comparison covers the
  // coefficients and not the Q. For the band's 6 dB its gain is 20·log10(1 + 1.995), about 9.53
  // dB.
  notch.Design(T::Notch, 20.0 * std::log10(1.0 + std::pow(10.0, 6.0 / 20.0)), 5000.0, 48000.0, f.Section(0).q);
  EXPECT_DOUBLE_EQ(f.Section(0).b0, notch.b0 - 1.0);
  // Subtracting one from b/a gives (b − a)/a. The c values hold the feedback terms with the
  // opposite sign, so b1 − a1 is written as b1 + c1, while the leading a is 1 and turns into the −
  // 1 on b0.
  EXPECT_DOUBLE_EQ(f.Section(0).b1, notch.b1 + notch.c1);
  EXPECT_DOUBLE_EQ(f.Section(0).b2, notch.b2 + notch.c2);
  // A low-pass band of order 2 is heard as three high-pass sections.
  f.view.EditedBand = 1;
  f.view.ComputeCurve();
  ASSERT_EQ(f.Count(), 3);
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(f.Section(i).type, T::HighPass);
  // Listening switches the pass filters off.
  const double hp = std::log10(100.0);
  const std::int32_t order = 3;
  f.view.HighPassFrequency = &hp, f.view.HighPassOrder = &order;
  f.view.ComputeCurve();
  EXPECT_FALSE(f.view.HighPass.On);
  f.view.AutoListen = false;
  f.view.ComputeCurve();
  EXPECT_TRUE(f.view.HighPass.On);
  // Peak, three low-pass sections for order 2, and the notch. The pass filter's own sections are
  // kept apart and do not count here.
  EXPECT_EQ(f.Count(), 1 + 3 + 1);
}

TEST(EqResponseView, MouseListenBandPassAndBandsLeftOut) {
  struct Row {
    double rate, hertz, width;
    float amount;
    double wantHertz, wantQ;
  };
  // Width 1 gives the lowest Q, 0.05, and width 0 the highest, 20; 0.0625 has the fourth root 0.5.
  // At 32 kHz the wanted 20 kHz is cut to 0.499 × 32000 = 15968. The amount of 0 in the last row
  // shows that listening does not depend on it.
  for (const Row& row : {Row{44100, 20000, 1.0, 1.0f, 20000, 0.05}, Row{32000, 20000, 0.0, 1.0f, 15968, 20.0},
                         Row{48000, 1000, 0.0625, 0.0f, 1000, 20.0 - 19.95 * 0.5}}) {
    ResponseViewFixture f(row.rate);
    f.AddBand(1000.0, 6.0);
    f.view.Amount = row.amount;
    f.view.MouseListen = true, f.view.ListenFrequency = row.hertz, f.view.ListenWidth = row.width;
    f.view.ComputeCurve();
    ASSERT_EQ(f.Count(), 1);
    EXPECT_EQ(f.Section(0).type, T::BandPass);
    EXPECT_NEAR(f.Section(0).frequency, row.wantHertz, 1e-9);
    EXPECT_NEAR(f.Section(0).q, row.wantQ, 1e-12);
    // The listening section is heard on both channels and belongs to no band, so code that reads
    // Sections[i].band has to expect null.
    EXPECT_TRUE(f.view.Sections[0].channels[0] && f.view.Sections[0].channels[1]);
    EXPECT_EQ(f.view.Sections[0].band, nullptr);
  }
  // Muted, disabled and zero-amount bands add nothing; one channel never differs.
  ResponseViewFixture f(48000.0, 1);
  f.AddBand(100.0, 3.0).Mute = true;
  f.AddBand(200.0, 3.0).Enabled = false;
  YEqBand& left = f.AddBand(300.0, 3.0);
  // A band missing on one side makes the channels differ as soon as there are two of them; with a
  // single channel the switch has no second curve to affect.
  left.R = false;
  f.view.ComputeCurve();
  EXPECT_EQ(f.Count(), 1);
  EXPECT_FALSE(f.view.ChannelsDiffer);
  f.view.SetSampleRate(2, 48000.0);
  f.view.ComputeCurve();
  EXPECT_TRUE(f.view.ChannelsDiffer);
  // An amount this small counts as zero: the bands are left out rather than designed with a gain
  // near 0 dB.
  f.view.Amount = 1e-11f;
  f.view.ComputeCurve();
  EXPECT_EQ(f.Count(), 0);
  EXPECT_FALSE(f.view.ChannelsDiffer);
}

// The Q table holds ten decimals.
TEST(EqResponseView, PassPreviewsByFrequencyOrderAndRate) {
  struct Row {
    bool high;
    double hertz;
    std::int32_t order;
    double rate;
    bool on;
    std::int32_t count, type;
  };
  // A high-pass is on strictly above 20 Hz and below half the rate, a low-pass strictly below 20
  // kHz. Order 1 is a single section of the "6" type, order n from 2 up gives n − 1 sections, and
  // 40 is capped at 10. Order 0 leaves the filter on with no sections.
  for (const Row& row : {Row{true, 20, 2, 48000, false, 0, 0}, Row{true, 21, 2, 48000, true, 1, T::HighPass},
                         Row{true, 24000, 2, 48000, false, 0, 0}, Row{false, 20000, 2, 96000, false, 0, 0},
                         Row{false, 1000, 2, 0, false, 0, 0}, Row{true, 1000, 1, 48000, true, 1, T::HighPass6},
                         Row{false, 1000, 1, 48000, true, 1, T::LowPass6}, Row{false, 1000, 4, 48000, true, 3, T::LowPass},
                         Row{true, 1000, 40, 48000, true, 10, T::HighPass}, Row{true, 1000, 0, 48000, true, 0, 0}}) {
    YEqResponseView view;
    view.SampleRate = row.rate;
    const double value = std::log10(row.hertz);
    (row.high ? view.HighPassFrequency : view.LowPassFrequency) = &value;
    (row.high ? view.HighPassOrder : view.LowPassOrder) = &row.order;
    // No bands are added, since Update alone has to refresh the pass previews from the pointers
    // set above.
    view.Update();
    const PassFilter& filter = row.high ? view.HighPass : view.LowPass;
    EXPECT_EQ(filter.On, row.on) << row.hertz << " " << row.order;
    // The other filter was given no frequency, so it must stay off in each row.
    EXPECT_FALSE((row.high ? view.LowPass : view.HighPass).On);
    if (!row.on) continue;
    ASSERT_EQ(filter.Count, row.count) << row.hertz << " " << row.order;
    for (std::int32_t k = 0; k < filter.Count; ++k) {
      EXPECT_EQ(filter.Sections[k].type, row.type);
      // The m sections share the cutoff and differ in Q as in a Butterworth filter of order 2m.
      // Order 4 gives m = 3 and angles of 15, 45 and 75 degrees, so Q is about 1.932, 0.707 and
      // 0.518. For order 1, m is 0 and the formula would divide by zero, hence the guard.
      const std::int32_t m = std::min(row.order, 11) - 1;
      if (m >= 1) {
        EXPECT_NEAR(filter.Sections[k].q, 1.0 / (2.0 * std::sin((2 * k + 1) * std::numbers::pi / (4.0 * m))), 1e-9);
      }
    }
  }
}

TEST(EqResponseView, FormatStateAndGraphFlags) {
  ResponseViewFixture f(0.0);
  YEqBand& band = f.AddBand(1000.0, 0.0);
  // The fields are written directly, so the Applied values cannot follow yet. They are checked
  // after SetSampleRate, which copies them.
  band.X = 3.5, band.Y = -6.0, band.Width = 0.25, band.DynamicsPart.Gain = 4.0;
  // Without a rate nothing is designed and the dirty flag stays as it was.
  f.view.CurveDirty = true;
  f.view.ComputeCurve();
  EXPECT_TRUE(f.view.CurveDirty);
  EXPECT_EQ(f.Count(), 0);
  // Cleared by hand so that the true expected after the next ComputeCurve can come from that call
  // alone.
  f.view.CurveDirty = false;
  f.view.SetSampleRate(2, 44100.0);
  EXPECT_TRUE(f.view.ProcessingDirty);
  EXPECT_EQ(f.view.Channels, 2);
  EXPECT_EQ(band.AppliedX, 3.5);
  EXPECT_EQ(band.AppliedY, -6.0);
  EXPECT_EQ(band.AppliedWidth, 0.25);
  EXPECT_EQ(band.AppliedDynamicGain, 4.0);
  f.view.ComputeCurve();
  EXPECT_TRUE(f.view.CurveDirty);
  // InvalidateGraph takes the pending mark down: a curve that has been handed on for repainting is
  // no longer dirty.
  f.view.InvalidateGraph();
  EXPECT_FALSE(f.view.CurveDirty);
  // A rate that is not a number counts as none.
  f.view.SetSampleRate(2, std::nan(""));
  EXPECT_EQ(f.view.SampleRate, 0.0);

  YEqResponseView::ProcessingState state;
  // Non-zero values are filled in first so that the reset is visible. It clears contents but keeps
  // the three entries, so the list's size survives.
  state.Entries.assign(3, {1.0, 2.0, 3.0, 4.0});
  std::fill(std::begin(state.Block), std::end(state.Block), 7.0);
  f.view.ResetProcessingState(state);
  EXPECT_EQ(state.Entries.size(), 3u);
  for (const auto& entry : state.Entries) EXPECT_EQ(entry, (std::array<double, 4>{}));
  for (double word : state.Block) EXPECT_EQ(word, 0.0);

  // The band layer is set up over the view's ranges and listen state.
  EXPECT_EQ(f.view.BandLayer.HandleFlags, 0x7E);
  // The layer holds the address of the view's index, so both work on one value and no copy has to
  // be kept in step.
  EXPECT_EQ(f.view.BandLayer.EditedBandIndex, &f.view.EditedBand);
}

// Every view's bands point into one read-only set of point images.
TEST(EqResponseView, ViewsShareTheirBandsPointImages) {
  ResponseViewFixture first;
  ResponseViewFixture second;
  for (ResponseViewFixture* f : {&first, &second}) {
    f->view.BandCount = 4;
    f->view.ResetBands(true);
  }
  for (std::int32_t i = 0; i < 4; ++i) {
    // Addresses are compared, not contents, because equal copies per view would defeat the
    // sharing.
    EXPECT_EQ(first.view.BandLayer.Bands[i].PointImage, &YEqResponseView::PointImages()[i]);
    EXPECT_EQ(second.view.BandLayer.Bands[i].PointImage, first.view.BandLayer.Bands[i].PointImage);
  }
}

// Counts the change events it receives.
struct ChangeListener : YTrackedObject {
  // The record names the view that changed, which lets one listener serve several views and lets
  // the test check the sender.
  std::int32_t Changed(YEqResponseView::ViewRecord& record) {
    views.push_back(record.view);
    return 0;
  }
  std::vector<YEqResponseView*> views;
};

// Without a handler nothing is queued. With one, further updates merge into the event already
// waiting, and a new one can be queued once that has run.
TEST(EqResponseView, UpdatePostsOneChangeEventAtATime) {
  YEqResponseView view;
  view.Update();
  EXPECT_EQ(view.ChangedEvent.GetPendingCount(), 0);
  ChangeListener listener;
  view.ChangedEvent.AddHandler(&listener, &ChangeListener::Changed);
  view.Update();
  view.Update();
  EXPECT_EQ(view.ChangedEvent.GetPendingCount(), 1);
  view.ChangedEvent.ExecutePendingEvent();
  EXPECT_EQ(listener.views, (std::vector<YEqResponseView*>{&view}));
  view.Update();
  EXPECT_EQ(view.ChangedEvent.GetPendingCount(), 1);
  // The last Update left an event waiting that refers to this view and listener, so it is
  // withdrawn before both go out of scope.
  view.ChangedEvent.CancelPending();
}

TEST(EqResponseView, ABandChangedByTheLayerIsAppliedAndMarksTheCurves) {
  ResponseViewFixture f(48000.0);
  YEqBand& band = f.AddBand(1000.0, 0.0);
  // Adding the band may leave the flag set, so it is cleared to tie the later true to the event.
  f.view.ProcessingDirty = false;
  band.X = 3.3, band.Y = 9.0;
  YEqBandEventArgs args;
  args.layer = &f.view.BandLayer;
  args.band = 0;
  // The handler runs inside this call, so its effects can be checked on the next line without a
  // message loop.
  f.view.BandLayer.OnBandChanged.ExecuteImmediately(args);
  EXPECT_TRUE(f.view.ProcessingDirty);
  EXPECT_EQ(band.AppliedX, 3.3);
  EXPECT_EQ(band.AppliedY, 9.0);
  // The next snapshot designs the change.
  ChannelCurve channel(f.view, 0);
  // Taking a snapshot is what consumes ProcessingDirty: the sections are designed first and then
  // copied. The new X of 3.3 gives 10^3.3, about 1995 Hz.
  channel.Source.TakeSnapshot();
  EXPECT_FALSE(f.view.ProcessingDirty);
  EXPECT_NEAR(channel.Source.Copies[0].section.frequency, std::pow(10.0, 3.3), 1e-9);
  // A band index outside the set changes nothing.
  args.band = 5;
  f.view.BandLayer.OnBandChanged.ExecuteImmediately(args);
}

}  // namespace

namespace {

TEST(EqFrequencyAxisElement, ValuesPositionsAndTexts) {
  YEqFrequencyAxisElement axis;
  struct Row {
    double value, position;
  };
  // Values are log10 of hertz over three decades, from 20 Hz at 0 to 20 kHz at 1. The middle is
  // therefore the geometric mean, about 632 Hz. Values outside are clamped, and a NaN lands at the
  // start instead of spreading into the layout.
  for (const Row& row : {Row{std::log10(20.0), 0.0}, Row{std::log10(20000.0), 1.0}, Row{4.5, 1.0}, Row{0.0, 0.0},
                         Row{std::nan(""), 0.0}, Row{std::log10(632.4555320336759), 0.5}}) {
    EXPECT_NEAR(axis.ValueToPosition(row.value), row.position, 1e-12) << row.value;
  }
  // The inverse clamps too: positions −0.5 and 1.5 give the two end values, and NaN gives the low
  // end.
  for (const Row& row : {Row{1.3010299956639813, -0.5}, Row{4.301029995663981, 1.5}, Row{2.8010299956639813, 0.5},
                         Row{1.3010299956639813, std::nan("")}}) {
    EXPECT_NEAR(axis.PositionToValue(row.position), row.value, 1e-12) << row.position;
  }
  EXPECT_EQ(axis.ValueText(3.0), FrequencyToText(1000.0));
}

// A plot of 201 × 101 pixels at the origin.
struct ListenFixture : ResponseViewFixture {
  // The plot's edges are inclusive, so x = 200 is the last column at 20 kHz and y = 100 the last
  // row at width 0. That makes x / 200 the position on the axis.
  ListenFixture() : ResponseViewFixture(44100.0) {
    owner.plot = {0, 0, 200, 100};
    owner.origin = {0, 0};
    AddBand(1000.0, 6.0);
  }
  // The result tells whether the tool took the event; false leaves it to other elements.
  bool Send(std::int32_t type, std::int32_t x, std::int32_t y, std::uint8_t modifiers = 0) {
    YInputEvent event;
    event.type = type, event.x = x, event.y = y, event.modifiers = modifiers;
    return listen.OnEvent(owner, event);
  }
  FakeElementOwner owner;
  YEqListenElement listen{view};
};

// The steps build on each other: the drag state left by one event decides whether the next one is
// taken.
TEST(EqListenElement, ADragListensFromPressToRelease) {
  ListenFixture f;
  // Without auto-listen or Shift a press is not the tool's; nor is a move before a press.
  EXPECT_FALSE(f.Send(YInputEvent::kLeftDown, 100, 50));
  EXPECT_FALSE(f.Send(YInputEvent::kMouseMove, 100, 50));
  // The top right corner is the upper end of both axes, 20 kHz and width 1, which gives the Q of
  // 0.05 checked below.
  EXPECT_TRUE(f.Send(YInputEvent::kLeftDown, 200, 0, YInputEvent::kShift));
  EXPECT_TRUE(f.view.MouseListen);
  EXPECT_NEAR(f.view.ListenFrequency, 20000.0, 1e-6);
  EXPECT_EQ(f.view.ListenWidth, 1.0);
  f.view.ComputeCurve();
  ASSERT_EQ(f.Count(), 1);
  EXPECT_NEAR(f.Section(0).q, 0.05, 1e-12);
  // Moves continue it, clamped to the plot.
  EXPECT_TRUE(f.Send(YInputEvent::kMouseMove, -50, 300));
  EXPECT_NEAR(f.view.ListenFrequency, 20.0, 1e-9);
  EXPECT_EQ(f.view.ListenWidth, 0.0);
  EXPECT_TRUE(f.Send(YInputEvent::kMouseMove, 100, 50));
  EXPECT_NEAR(f.view.ListenFrequency, std::sqrt(20.0 * 20000.0), 1e-6);
  // The hint names the frequency while listening.
  RecordingDrawer drawer;
  // Paint does more than draw: it sets the owner's hint and brings the rubber band flag in line
  // with AutoListen. That is why AutoListen is followed by another Paint before the flag is read
  // below.
  f.listen.Paint(f.owner, drawer);
  EXPECT_FALSE(f.owner.hint.IsEmpty());
  EXPECT_NE(f.view.BandLayer.BehaviourFlags & YEqBandLayer::kRubberBandSelection, 0);
  // The release ends it and designs the bands again.
  const int invalidations = f.owner.invalidations;
  // No ComputeCurve follows here, so the section pointing at the band again shows that the release
  // itself did the design.
  EXPECT_TRUE(f.Send(YInputEvent::kLeftUp, 100, 50));
  EXPECT_FALSE(f.view.MouseListen);
  EXPECT_EQ(f.owner.invalidations, invalidations + 1);
  EXPECT_EQ(f.view.Sections[0].band, &f.view.BandLayer.Bands[0]);
  EXPECT_FALSE(f.Send(YInputEvent::kLeftUp, 100, 50));
  // Auto-listen takes plain presses and turns the rubber band off; a press outside is not taken.
  f.view.AutoListen = true;
  f.listen.Paint(f.owner, drawer);
  EXPECT_EQ(f.view.BandLayer.BehaviourFlags & YEqBandLayer::kRubberBandSelection, 0);
  EXPECT_FALSE(f.Send(YInputEvent::kLeftDown, 300, 50));
  EXPECT_TRUE(f.Send(YInputEvent::kLeftDown, 0, 100));
  // The rate drops in the middle of a drag. The pointer still stands for 20 kHz, but the designed
  // section has to stay at 0.499 × 32000.
  f.view.SetSampleRate(2, 32000.0);
  f.Send(YInputEvent::kMouseMove, 200, 100);
  f.view.ComputeCurve();
  EXPECT_NEAR(f.Section(0).frequency, 15968.0, 1e-9);
}

}  // namespace

namespace {

// Keeps the rectangles the areas fill.
struct AreaRecorder : RecordingDrawer {
  // With scaling switched off a RowHeight of 10 is exactly 10 pixels, which the expected bars rely
  // on.
  std::int32_t ScaleY(std::int32_t value) override { return value; }
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    fills.push_back(rect);
    colors.push_back(color);
    RecordingDrawer::FillRectangle(rect, color, mode);
  }
  void Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    outlines.push_back(color);
    RecordingDrawer::Rectangle(rect, color, mode);
  }
  std::vector<YRect> fills;
  std::vector<std::uint32_t> colors, outlines;
};

// Copies what the recorder gathered, so the result outlives the drawer that PaintAreas creates.
struct AreaPaint {
  std::vector<YRect> fills;
  std::vector<std::uint32_t> colors, outlines;
};

// Paints the areas over a plot of 101 × 100 pixels.
AreaPaint PaintAreas(YEqAreasElement& areas) {
  FakeElementOwner owner;
  owner.plot = {0, 0, 100, 99};
  AreaRecorder drawer;
  // The clip is larger than the plot, so the recorded bars come from the row and position
  // arithmetic and not from clipping.
  drawer.clip = {0, 0, 199, 199};
  areas.Paint(owner, drawer);
  return {drawer.fills, drawer.colors, drawer.outlines};
}

TEST(EqAreasElement, RowsBarsAndColours) {
  struct Item {
    double start, end;
    std::int32_t firstRow, rowCount;
    bool visible;
  };
  struct Row {
    const char* name;
    bool fromTop, invert, maximize;
    std::vector<Item> items;
    std::vector<YRect> bars;
  };
  // Rows of 10 pixels.
  const std::vector<Row> rows = {
      {"from the bottom", false, false, false, {{0.0, 0.5, 0, 1, true}, {0.5, 1.0, 2, 2, true}},
       {{0, 90, 50, 99}, {50, 60, 100, 79}}},
      {"from the top", true, false, false, {{0.25, 0.25, 1, 1, true}}, {{25, 10, 25, 19}}},
      {"inverted", false, true, false, {{0.0, 1.0, 0, 2, true}, {0.0, 1.0, 3, 1, true}, {0.0, 1.0, 9, 1, false}},
       {{0, 60, 100, 79}, {0, 90, 100, 99}}},
      {"maximized", true, false, true, {{0.0, 1.0, 2, 1, true}, {0.0, 1.0, 3, 1, true}}, {{0, 0, 100, 49}, {0, 50, 100, 99}}},
      {"nothing visible", false, true, false, {{0.0, 1.0, 0, 1, false}}, {}},
  };
  // Inverting mirrors rows within the highest visible one. With rows 0 to 3 in use, a bar on rows
  // 0 and 1 moves to 2 and 3, so y is 60 to 79; the hidden bar at row 9 does not stretch that
  // range. Maximizing shares the height among the rows in use: rows 2 and 3 get 50 pixels each. A
  // bar with equal start and end still covers one column.
  for (const Row& row : rows) {
    YEqAreasElement areas;
    areas.RowHeight = 10, areas.FromTop = row.fromTop, areas.InvertRows = row.invert, areas.MaximizeRows = row.maximize;
    for (const Item& item : row.items) {
      auto area = std::make_unique<YEqAreaBar>();
      area->Start = item.start, area->End = item.end, area->FirstRow = item.firstRow, area->RowCount = item.rowCount;
      area->Visible = item.visible;
      areas.Items.push_back(std::move(area));
    }
    EXPECT_EQ(PaintAreas(areas).fills, row.bars) << row.name;
  }
  // Fill alpha (item alpha + 1) × Alpha / 256; a strong fill gets a white or black outline.
  YEqAreasElement areas;
  areas.Alpha = 1.0, areas.BorderAlpha = 1.0;
  // The dark colour comes first and is expected to get the white outline, the light one the black.
  for (std::uint32_t color : {0xFF102030u, 0xFFF0F0F0u}) {
    auto area = std::make_unique<YEqAreaBar>();
    area->End = 1.0, area->Color = color;
    areas.Items.push_back(std::move(area));
  }
  const AreaPaint drawer = PaintAreas(areas);
  ASSERT_EQ(drawer.colors.size(), 2u);
  EXPECT_EQ(drawer.colors[0], 0xFF102030u);
  EXPECT_EQ(drawer.outlines, (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFF000000u}));
  // A weak fill takes the style's text colour (the recorder's is 0) for its outline.
  areas.Alpha = 0.2;
  EXPECT_EQ(PaintAreas(areas).outlines[0], 0u);
}

}  // namespace
