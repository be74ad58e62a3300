/*
 * Checks how an ADSR turns its parameters into a timeline in samples, a compiled curve and tremolo
 * steps. Most tests call SetUp, change Applied, call Update and then read Template; SetTempo can
 * trigger the same rebuild when stages are quantised. Some tests write Applied directly, while
 * others go through Commit, which changes Edited first. Where random numbers matter, the shared
 * random state is set just before the call that draws them, and the event queue is run by hand to
 * deliver the tempo event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/threads/YReadWriteLock.h"
#include "modulation/adsr/ADSRFixtures.h"
#include "modulation/generator/YSignalGenerator.h"
#include "support/ExpectException.h"

namespace {

using Parameters = YADSR::Parameters;

struct TimelineRow {
  const char* name;
  // Writes Applied and not Edited, since Applied is what Update reads.
  std::function<void(YADSR&)> setup;
  // Start and end of the attack, then the ends of hold and decay, the start of the release and the
  // end. With the defaults, 0.01 s of attack and of decay are 480 samples each, and 0.05 s of
  // plateau and of release are 2400 each: 480, 960, 3360, 5760.
  std::vector<double> times;
  // A decay that changes no level adds no point. With a sustain of 0 there are two points at 3360,
  // since the release starts from 0.5 and not from 0.
  const char* points;
};

TEST(ADSRTimeline, StagesAndPointsAt48k) {
  const TimelineRow rows[] = {
      {"defaults", [](YADSR&) {}, {0, 480, 480, 960, 3360, 5760}, "(0, 0) (480, 1) (960, 0.5) (3360, 0.5) (5760, 0)"},
      {"sustain 1 and hold level 1",
       [](YADSR& a) { a.Applied.Sustain = 1.0; },
       {0, 480, 480, 960, 3360, 5760},
       "(0, 0) (480, 1) (3360, 1) (5760, 0)"},
      {"sustain 0",
       [](YADSR& a) { a.Applied.Sustain = 0.0; },
       {0, 480, 480, 960, 3360, 5760},
       "(0, 0) (480, 1) (960, 0) (3360, 0) (3360, 0.5) (5760, 0)"},
      {"hold 1e-6 s after an attack of 1 s",
       [](YADSR& a) {
         // By its time this hold would last 0.048 samples, yet it takes 48, from 48000 to 48048.
         // Only a hold of exactly 0, as in the next row, disappears.
         a.Applied.Attack = 1.0;
         a.Applied.Hold = 1e-6;
       },
       {0, 48000, 48048, 48528, 50928, 53328},
       "(0, 0) (48000, 1) (48048, 1) (48528, 0.5) (50928, 0.5) (53328, 0)"},
      {"hold 0 gives no hold point",
       [](YADSR& a) {
         a.Applied.Attack = 1.0;
         a.Applied.Hold = 0.0;
       },
       {0, 48000, 48000, 48480, 50880, 53280},
       "(0, 0) (48000, 1) (48480, 0.5) (50880, 0.5) (53280, 0)"},
      {"delay 0.5 s",
       [](YADSR& a) { a.Applied.Delay = 0.5; },
       {24000, 24480, 24480, 24960, 27360, 29760},
       "(0, 0) (24000, 0) (24480, 1) (24960, 0.5) (27360, 0.5) (29760, 0)"},
      {"custom shape defaults",
       [](YADSR& a) { a.CustomShape = true; },
       {0, 480, 480, 480, 2880, 5280},
       "(0, 0) (240, 1) (480, 0.5) (2880, 0.5) (5280, 0)"},
  };
  for (const TimelineRow& row : rows) {
    SCOPED_TRACE(row.name);
    YADSR adsr;
    SetUpAt48k(adsr);
    row.setup(adsr);
    adsr.Update();
    EXPECT_EQ(Times(adsr.Template), row.times);
    EXPECT_EQ(PointsText(adsr.TemplateEnvelope), row.points);
    EXPECT_EQ(adsr.TemplateEnvelope.MinX, 0.0);
    EXPECT_EQ(adsr.TemplateEnvelope.MaxX, row.times[5]);
    // The compiled curve is 0 from the end of the release on.
    EXPECT_NEAR(adsr.Template.Curve.GetValue(row.times[5] + 10.0), 0.0, 1e-12);
  }
}

TEST(ADSRTimeline, SustainPointSitsJustBeforeTheReleaseAndTheCurveFollowsTheStages) {
  YADSR adsr;
  SetUpAt48k(adsr);
  // SetUp has built the template already. The sustain point lies 1e-10 before the release, which
  // PointsText hides by rounding to 10 digits, so the exact value is checked here.
  EXPECT_EQ(adsr.TemplateEnvelope.GetPoint(3).X, 3360.0 - 1e-10);
  YEnvelopeCurve& curve = adsr.Template.Curve;
  // Straight lines between the points: 720 is halfway through the decay from 1 to 0.5, giving
  // 0.75, and 4560 is halfway through the release from 0.5 to 0, giving 0.25.
  const double samples[][2] = {{0, 0}, {240, 0.5}, {480, 1}, {720, 0.75}, {960, 0.5}, {2000, 0.5}, {4560, 0.25}};
  for (const auto& [x, y] : samples) EXPECT_NEAR(curve.GetValue(x), y, 1e-9) << x;
}

TEST(ADSRTimeline, PointsCarryTheShapesAndTheSmoothing) {
  YADSR adsr;
  SetUpAt48k(adsr);
  Parameters& p = adsr.Applied;
  p.Delay = 0.1;
  p.Hold = 0.1;
  p.HoldLevel = 0.8;
  p.AttackShape = 0.25;
  p.DecayShape = -0.5;
  p.ReleaseShape = 0.75;
  p.Smoothing = 0.3;
  adsr.Update();
  // x, curvature, SmoothX1, SmoothX2 of each point.
  const double expected[][4] = {{0, -0.25, 0, 0},        {4800, -0.25, 0.3, 0.3}, {5280, -0.5, 0.3, 0.3},
                                {10080, -0.5, 0.3, 0.3}, {10560, 0, 0.3, 0},      {12960 - 1e-10, 0.75, 0, 0},
                                {15360, 0, 0, 0}};
  // Stops the test on a wrong count, so the loop does not read past the last point.
  ASSERT_EQ(adsr.TemplateEnvelope.GetCount(), 7);
  for (int i = 0; i < 7; ++i) {
    const YControlPoint& point = adsr.TemplateEnvelope.GetPoint(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(point.X, expected[i][0]);
    EXPECT_EQ(point.Curvature, expected[i][1]);
    EXPECT_EQ(point.SmoothX1, expected[i][2]);
    EXPECT_EQ(point.SmoothX2, expected[i][3]);
    EXPECT_EQ(point.Flags, YControlPoint::IntegralCurvature);
    EXPECT_EQ(point.Type, 1);
  }
  EXPECT_EQ(adsr.TemplateEnvelope.GetPoint(3).Y, 0.8);
}

TEST(ADSRTimeline, WithoutASampleRateEveryStageLastsNothing) {
  YADSR adsr;
  // Before the first build all six times hold -1e50, far before any sample.
  EXPECT_EQ(Times(adsr.Template), std::vector<double>(6, -1e50));
  adsr.Update();
  // The stages have no length, but the end of the decay is still placed at 1, after the start.
  EXPECT_EQ(Times(adsr.Template), (std::vector<double>{0, 0, 0, 1, 1, 1}));
  // and the tremolo stays disabled
  adsr.Applied.Tremolo = 0.5;
  adsr.Update();
  EXPECT_EQ(adsr.Template.TremoloStep, 0.0);
  EXPECT_EQ(adsr.Template.FadeInStep, 1.0);
}

TEST(ADSRTimeline, AnInvalidCustomPointTypePassesTheCurveError) {
  YADSR adsr;
  SetUpAt48k(adsr);
  adsr.CustomShape = true;
  // The type is checked only when the curve is compiled, so the exception comes out of Update.
  adsr.AttackEnvelope.GetPoint(1).Type = 13;
  ExpectYException([&] { adsr.Update(); }, "Invalid control point type.");
}

// Custom shape with negative stamps drawn on every rebuild: the template must follow every change.
TEST(ADSRTimeline, CustomShapeTemplateFollowsEveryAttackChange) {
  YADSR adsr;
  SetUpAt48k(adsr);
  adsr.CustomShape = true;
  adsr.Update();
  // Set right before the commits, so that the next two draws are negative when read as 32-bit
  // stamps.
  SharedRandomState.store(StateWithNegativeDraws(2));
  Commit(adsr, [](Parameters& p) { p.Attack = 0.02; });
  // An attack of 0.02 s lasts 960 samples, with its peak in the middle at 480.
  EXPECT_NEAR(adsr.Template.Curve.GetValue(480.0), 1.0, 1e-9);
  Commit(adsr, [](Parameters& p) { p.Attack = 0.03; });
  EXPECT_EQ(adsr.Template.AttackEnd, 1440.0);
  // The peak of the drawn attack sits at its middle.
  EXPECT_NEAR(adsr.Template.Curve.GetValue(720.0), 1.0, 1e-9);
  EXPECT_NEAR(adsr.Template.Curve.GetValue(1440.0), 0.5, 1e-9);
}

struct QuantizeRow {
  std::int32_t mode;
  double seconds;
  double expected;
};

TEST(ADSRQuantizeTime, NoteValuesAt120BPM) {
  // In these rows a time is rounded up to a length the mode allows. At 120 BPM mode 5 has steps of
  // 0.125 s, so 0.26 becomes 0.375 while 0.25 stays. Mode 1 doubles from one length to the next:
  // 0.3 gives 0.5 and 0.7 gives 1. Mode 0 keeps the time, except that negative and tiny ones
  // become 0.
  const QuantizeRow rows[] = {
      {0, 0.3, 0.3},         {0, 1e-11, 0.0},   {0, -1.0, 0.0},      {1, 0.3, 0.5},       {1, 0.25, 0.25},
      {1, 0.7, 1.0},         {1, 0.05, 0.0625}, {1, 0.0, 0.0},       {1, 3.0, 4.0},       {3, 0.3, 1.0 / 3.0},
      {3, 0.1, 1.0 / 6.0},   {3, 0.5, 0.5},     {2, 0.6, 2.0 / 3.0}, {2, 0.2, 1.0 / 3.0}, {4, 0.15, 1.0 / 6.0},
      {4, 0.05, 1.0 / 12.0}, {5, 0.01, 0.125},  {5, 0.25, 0.25},     {5, 0.26, 0.375},    {6, 0.3, 0.5},
      {7, 0.6, 1.0},
  };
  // The tempo is not set, so the expected values rest on the initial 120 BPM.
  YADSR adsr;
  for (const QuantizeRow& row : rows) {
    adsr.ADSRTempoSync = row.mode;
    EXPECT_NEAR(adsr.QuantizeTime(row.seconds), row.expected, 1e-12) << "mode " << row.mode << ", " << row.seconds;
  }
}

TEST(ADSRQuantizeTime, PlateauAndStagesFollowTheTempo) {
  YADSR adsr;
  SetUpAt48k(adsr);
  adsr.ADSRTempoSync = 5;  // "1/16"
  adsr.Update();
  // Attack, decay, plateau and release each become 0.125 s.
  EXPECT_EQ(Times(adsr.Template), (std::vector<double>{0, 6000, 6000, 12000, 18000, 24000}));
  adsr.ADSRTempoSync = 1;
  adsr.Update();
  // "Straight": the 50 ms plateau becomes 1/16 s.
  EXPECT_EQ(adsr.Template.ReleaseStart - adsr.Template.DecayEnd, 0.0625 * 48000);
}

TEST(ADSRQuantizeTime, EveryTempoAndTimeReturnsAFiniteValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  YADSR adsr;
  for (double tempo : {0.0, -120.0, nan, inf, 1e-300, 1e300, 120.0}) {
    // Written directly and not through SetTempo, so no rebuild or event takes part in the check.
    adsr.Tempo = tempo;
    for (std::int32_t mode = 0; mode <= 9; ++mode) {
      adsr.ADSRTempoSync = mode;
      for (double seconds : {-1.0, 0.0, 1e-12, 0.3, 1e300, nan, inf, -inf}) {
        const double q = adsr.QuantizeTime(seconds);
        EXPECT_TRUE(std::isfinite(q) && q >= 0.0) << tempo << ' ' << mode << ' ' << seconds << " -> " << q;
      }
    }
  }
  // Without a usable tempo nothing is quantised.
  adsr.ADSRTempoSync = 1;
  adsr.Tempo = 0.0;
  // At a usable tempo, mode 1 would make this 0.5.
  EXPECT_EQ(adsr.QuantizeTime(0.3), 0.3);
}

struct TremoloRow {
  const char* name;
  std::function<void(YADSR&)> setup;
  // The tempo passed to SetTempo after the rebuild, as a host's tempo would arrive.
  double tempo;
  double step;  // cycles per sample
  double fadeInStep;
  double depth;
};

TEST(ADSRTremolo, StepsFromRateTempoAndFadeIn) {
  // Steps are cycles per second divided by 48000: 6 Hz gives 0.000125, and a quarter note at 120
  // BPM gives 2 cycles a second, or 3 as a triplet. A fade-in of 20 ms takes 960 samples, so its
  // step is 1/960. Depth by sustain multiplies the tremolo of 0.5 by the sustain of 0.5.
  const TremoloRow rows[] = {
      {"free rate of 6 Hz", [](YADSR&) {}, 120.0, 0.000125, 1.0, 0.5},
      {"1/4 at 120 BPM", [](YADSR& a) { a.TempoSync = 15; }, 120.0, 2.0 / 48000, 1.0, 0.5},
      {"1/4 T at 120 BPM", [](YADSR& a) { a.TempoSync = 16; }, 120.0, 3.0 / 48000, 1.0, 0.5},
      {"32 at 120 BPM", [](YADSR& a) { a.TempoSync = 1; }, 120.0, 1.0 / 64 / 48000, 1.0, 0.5},
      {"1/64 T at 120 BPM", [](YADSR& a) { a.TempoSync = 24; }, 120.0, 48.0 / 48000, 1.0, 0.5},
      {"a negative tempo falls back to the rate", [](YADSR& a) { a.TempoSync = 15; }, -120.0, 0.000125, 1.0, 0.5},
      {"random phase fades in over 20 ms", [](YADSR& a) { a.TremoloRandomPhase = true; }, 120.0, 0.000125, 1.0 / 960,
       0.5},
      {"fade-in of 0.5 s", [](YADSR& a) { a.Applied.TremoloFadeIn = 0.5; }, 120.0, 0.000125, 1.0 / 24000, 0.5},
      {"depth by sustain", [](YADSR& a) { a.TremoloBySustain = true; }, 120.0, 0.000125, 1.0, 0.25},
      {"tremolo of 1e-5 is off", [](YADSR& a) { a.Applied.Tremolo = 1e-5; }, 120.0, 0.0, 1.0, 0.0},
  };
  for (const TremoloRow& row : rows) {
    SCOPED_TRACE(row.name);
    YADSR adsr;
    SetUpAt48k(adsr);
    // Set before the row's change, so that the last row can replace it with 1e-5.
    adsr.Applied.Tremolo = 0.5;
    row.setup(adsr);
    adsr.Update();
    adsr.SetTempo(adsr.Template, row.tempo);
    EXPECT_NEAR(adsr.Template.TremoloStep, row.step, 1e-15);
    EXPECT_NEAR(adsr.Template.FadeInStep, row.fadeInStep, 1e-15);
    EXPECT_DOUBLE_EQ(adsr.Template.TremoloDepth, row.depth);
  }
}

TEST(ADSRTremolo, FadeOutFollowsTheReleaseAndOwnValuesWin) {
  YADSR adsr;
  SetUpAt48k(adsr);
  adsr.Applied.Tremolo = 0.5;
  adsr.Update();
  // The fade-out takes as long as the default release, 0.05 s or 2400 samples.
  EXPECT_DOUBLE_EQ(adsr.Template.FadeOutStep, 1.0 / 2400);
  YADSR::Voice voice;
  voice.CopyFrom(adsr.Template);
  // From here on the voice's own numbers are used in place of the parameters. The own sustain of
  // 0.5 does not lower the depth, because TremoloBySustain is off.
  voice.OwnValues = true;
  voice.OwnTremolo = 0.25;
  voice.OwnTremoloRate = 1.0;  // 10 Hz
  voice.OwnSustain = 0.5;
  adsr.SetTempo(voice, adsr.Tempo);
  EXPECT_DOUBLE_EQ(voice.TremoloStep, 10.0 / 48000);
  EXPECT_DOUBLE_EQ(voice.TremoloDepth, 0.25);
}

// Listens to the tempo-changed event.
class TempoListener : public YTrackedObject {
 public:
  void OnTempo(YADSRChange& record) { seen = record.adsr; }
  const YADSR* seen = nullptr;
};

TEST(ADSRTempo, ChangesRebuildQuantisedStagesAndPostOnce) {
  YADSR adsr;
  SetUpAt48k(adsr);
  adsr.ADSRTempoSync = 7;  // "1/4"
  adsr.Update();
  TempoListener listener;
  adsr.OnTempoChanged.AddHandler(&listener, &TempoListener::OnTempo);
  EXPECT_EQ(adsr.Template.AttackEnd, 24000.0);

  // A difference of 1e-11 counts as no change: nothing is rebuilt and no event is posted.
  adsr.SetTempo(adsr.Template, 120.0 + 1e-11);
  EXPECT_EQ(adsr.OnTempoChanged.GetPendingCount(), 0);
  EXPECT_EQ(adsr.Template.AttackEnd, 24000.0);

  adsr.SetTempo(adsr.Template, 60.0);
  // A quarter note at 60 BPM lasts 1 s, twice as long as at 120, so the attack grows from 24000 to
  // 48000 samples.
  EXPECT_EQ(adsr.Template.AttackEnd, 48000.0);
  EXPECT_EQ(adsr.OnTempoChanged.GetPendingCount(), 1);
  // The first event is still waiting, so this second change does not add another.
  adsr.SetTempo(adsr.Template, 90.0);
  EXPECT_EQ(adsr.OnTempoChanged.GetPendingCount(), 1);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(listener.seen, &adsr);
  EXPECT_EQ(adsr.OnTempoChanged.GetPendingCount(), 0);
  // Host tempos that are no number do not rebuild on every block.
  adsr.SetTempo(adsr.Template, std::numeric_limits<double>::quiet_NaN());
  GlobalEventQueue().ExecuteAll();
  adsr.SetTempo(adsr.Template, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(adsr.OnTempoChanged.GetPendingCount(), 0);
}

TEST(ADSRPresets, HookKeepsTheTremoloInOneCaseOfThree) {
  // The draw is the state's bits 16 to 47; find seeds whose next draw is and is not divisible by 3.
  for (const bool divisible : {true, false}) {
    std::uint64_t seed = 1;
    for (;; ++seed) {
      // The draw is tried on a copy, so that storing the seed later makes the hook draw the same
      // number.
      std::uint64_t state = seed;
      if ((NextRandom48(state) % 3 == 0) == divisible) break;
    }
    YADSR adsr;
    SetUpAt48k(adsr);
    adsr.Edited.Tremolo = adsr.Applied.Tremolo = 0.4;
    adsr.Update();
    ASSERT_TRUE(adsr.Template.TremoloOn);
    SharedRandomState.store(seed);
    adsr.PresetHook();
    // A draw divisible by 3 keeps the tremolo. Otherwise the hook clears it in both parameter sets
    // and rebuilds the template.
    EXPECT_EQ(adsr.Edited.Tremolo, divisible ? 0.4 : 0.0);
    EXPECT_EQ(adsr.Applied.Tremolo, divisible ? 0.4 : 0.0);
    EXPECT_EQ(adsr.Template.TremoloOn, divisible);
  }
  YADSR adsr;
  EXPECT_EQ(adsr.Presets->GetKind(), YString("YADSR"));
}

TEST(ADSRSetUp, TremoloShapeIsMadeOnceOnTheADSRLock) {
  YADSR adsr;
  EXPECT_EQ(adsr.GetTremoloShape(), nullptr);
  // Declared after the ADSR and so destroyed before it; the second SetUp takes it out of the
  // generator in time.
  YReadWriteLock lock;
  adsr.SetUp(&lock, 48000.0);
  YSignalGenerator* shape = adsr.GetTremoloShape();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetLock(), &lock);
  EXPECT_EQ(shape->Custom.Envelope.Lock, &lock);
  EXPECT_EQ(shape->Custom.AmplitudeTransform.Lock, &lock);
  adsr.SetUp(nullptr, 44100.0);
  // A second SetUp keeps the generator and its address, and only changes the lock.
  EXPECT_EQ(adsr.GetTremoloShape(), shape);
  // Without a lock of the ADSR the generator keeps its own.
  EXPECT_NE(shape->GetLock(), nullptr);
  EXPECT_NE(shape->GetLock(), &lock);
  EXPECT_EQ(shape->Custom.Transform.Lock, shape->GetLock());
}

TEST(ADSRParameters, OrderDefaultsRangesAndHostNames) {
  const Parameters p;
  // The last default is the base-10 logarithm of 6, so the tremolo rate starts at 6 Hz.
  const double defaults[] = {0, 0.01, 0, 0.01, 0.05, 0, 0.5, 0, 1, 0, 0, 0, 0, 0.7781512503836436};
  // The index order must match the defaults above. These are also the attribute names in saved
  // items, so a renamed key would make older items load the default.
  const char* keys[] = {"Delay",         "Attack",     "Hold",         "Decay",      "Release",
                        "TremoloFadeIn", "Sustain",    "Smoothing",    "HoldLevel",  "Tremolo",
                        "AttackShape",   "DecayShape", "ReleaseShape", "TremoloRate"};
  for (int i = 0; i < YADSR::kParameterCount; ++i) {
    EXPECT_EQ(p[i], defaults[i]) << i;
    EXPECT_STREQ(YADSR::GetParameterInfo(i).Key, keys[i]);
  }
  EXPECT_NEAR(std::pow(10.0, p.TremoloRate), 6.0, 1e-12);
  EXPECT_STREQ(YADSR::GetParameterInfo(5).Name, "Tremolo fade-in");
  EXPECT_STREQ(YADSR::GetParameterInfo(5).ShortName, "TremoloFadeIn");
  EXPECT_STREQ(YADSR::GetParameterInfo(9).ShortName, "");
  EXPECT_EQ(YADSR::GetParameterInfo(10).Minimum, -1.0);
  // The rate is a power of ten, so a maximum of 2 means 100 Hz.
  EXPECT_EQ(YADSR::GetParameterInfo(13).Maximum, 2.0);
  // Saves write these names and loads look them up, so a changed name would no longer be found in
  // stored items and would load as 0.
  EXPECT_STREQ(YADSR::GetTempoSyncName(16), "1/4 T");
  EXPECT_STREQ(YADSR::GetADSRTempoSyncName(3), "Straight & Triplets (8)");
  EXPECT_STREQ(YADSR::GetTempoSyncName(25), "");
}

}  // namespace
