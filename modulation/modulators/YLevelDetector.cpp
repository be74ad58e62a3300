/*
 * Turns blocks of power values into an amplitude envelope, working in place in the caller's
 * buffer. Prepare condenses the settings into coefficients and function pointers, BindState copies
 * what a state needs of them and sizes its windows, and Process then runs block by block; after
 * each new Prepare the states need binding again. Running values live in the state, so one
 * detector can drive several. Process cuts a block into pieces, and where the averaging is a plain
 * running mean, each piece's attack and release pass also averages the following piece.
 */
#include "modulation/modulators/YLevelDetector.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "dsp/kernels/SimdKernelTable.h"
#include "modulation/modulators/LevelDetectorSteps.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

// Blocks run in pieces of this many samples, so the logarithms of a piece fit on the stack.
constexpr std::int32_t kPieceLength = 256;

// A stored value that is not finite reads as its default; a time below 0 as 0.
double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
double Time(double value, double fallback) { return std::max(Finite(value, fallback), 0.0); }

// A count of samples that a window may hold, rounded to the nearest.
std::int32_t WindowSamples(double samples) {
  // Clamped before the cast, since converting a double beyond the integer's range is undefined; an
  // infinite product ends at kMaximumWindow.
  return static_cast<std::int32_t>(std::nearbyint(std::clamp(samples, 0.0, double{YLevelDetector::kMaximumWindow})));
}

std::int32_t Mode(std::int32_t mode, std::int32_t count, std::int32_t fallback) {
  // The results select step rules from a table, so a number outside the list must not get through:
  // step mode 8 of 8 becomes the fallback.
  return mode >= 0 && mode < count ? mode : fallback;
}

// Whether the detectors run on the exact functions: see SetExactMath.
std::atomic<bool> exactMath{false};

}  // namespace

// Relaxed order is enough because the flag guards no other data.
void YLevelDetector::SetExactMath(bool exact) { exactMath.store(exact, std::memory_order_relaxed); }
bool YLevelDetector::UsesExactMath() { return exactMath.load(std::memory_order_relaxed); }

double TimeCoefficient(double time, double rate) {
  const double samples = time * rate;
  // NaN and negative lengths respond at once; beyond 1e15 samples exp(-1 / samples) would round to
  // 1 and the envelope would never move.
  if (!(samples >= 1e-10)) return 0.0;
  // Multiplying by the result once per sample shrinks a value to 1/e in the given time: 0.01 s at
  // 48000 Hz is 480 samples, giving exp(-1 / 480) = 0.99792.
  return std::exp(-1.0 / std::min(samples, 1e15));
}

YLevelDetectorState::YLevelDetectorState() { YLevelDetector::ResetState(*this); }

YLevelDetector::YLevelDetector() : customShapes(std::make_unique<CustomShapes>()) { ResetShapes(); }

// customShapes stays null here, which ResetShapes and Prepare test for.
YLevelDetector::YLevelDetector(WithoutCustomShapes) {}

YLevelDetector::~YLevelDetector() = default;

void YLevelDetector::ResetShapes() {
  if (!customShapes) return;
  for (YEnvelope* shape : {&customShapes->AttackShape, &customShapes->ReleaseShape}) {
    shape->DeletePoints();
    shape->SetLine(1.0, 1.0);
  }
}

// Cleans the inputs first, so the formulas below need no checks of their own. The custom curves
// are compiled here, so an edited shape has no effect until the next call. A rate of 0 makes each
// sample count 0, which turns averaging and hold off and makes the time coefficients 0.
void YLevelDetector::Prepare(const YLevelDetectorSettings& settings) {
  using Settings = YLevelDetectorSettings;
  const double r = std::max(Finite(settings.SampleRate, 0.0), 0.0);
  const double attack = Time(settings.Attack, 0.001);
  const double release = Time(settings.Release, 0.01);
  const double releaseMin = Time(settings.ReleaseMin, 0.0);
  const double speed = std::max(Finite(settings.AutoReleaseSpeed, 0.1), 0.0);
  const double threshold = std::clamp(Finite(settings.Threshold, 0.3), 0.0, std::nextafter(1.0, 0.0));
  const double rmsLength = Time(settings.RMSLength, 0.0);
  const double peakHold = Time(settings.PeakHold, 0.0);

  SampleRate = r;
  TrueRMS = settings.TrueRMS;
  AveragingLength = std::min(rmsLength * r, double{kMaximumWindow});
  // Keeps the division by AveragingLength below away from 0.
  NoAveraging = std::fabs(AveragingLength) < 1e-10;
  InputWeight = 1.0;
  Feedback = 0.0;
  if (!NoAveraging && !TrueRMS) {
    // The two weights add up to 1, so a steady input settles at its own value. With 0.01 s at
    // 44100 Hz the length is 441 samples, Feedback 0.99773 and InputWeight 0.00227.
    Feedback = std::exp(-1.0 / AveragingLength);
    InputWeight = 1.0 - Feedback;
  }
  HoldDecay = TimeCoefficient(peakHold, r);
  HoldLength = WindowSamples(peakHold * r);
  // A hold of 1 sample falls back to the exponential hold even when TrueHold is set; 0 means no
  // hold.
  SlidingHold = settings.TrueHold && HoldLength >= 2;
  LimitLevel = settings.LimitLevel;
  AttackCoefficient = TimeCoefficient(attack, r);
  Floor = Finite(settings.Floor, 0.0);
  ReleaseTimeMode = Mode(settings.ReleaseTimeMode, 6, Settings::Manual);
  ManualReleaseCoefficient = TimeCoefficient(release, r);

  // Turning custom modes into Fast when there are no shapes also keeps the curve builds below from
  // dereferencing a null customShapes.
  const auto stepMode = [&](std::int32_t mode) {
    const std::int32_t known = Mode(mode, 8, Settings::Fast);
    return known >= Settings::Custom && !customShapes ? std::int32_t{Settings::Fast} : known;
  };
  const std::int32_t attackMode = stepMode(settings.AttackMode);
  const std::int32_t releaseMode = stepMode(settings.ReleaseMode);
  AttackStep = LevelDetectorSteps::kStepRules[attackMode].attack;
  AttackNeedsLog = LevelDetectorSteps::kStepRules[attackMode].attackNeedsLog;
  ReleaseStep = LevelDetectorSteps::kStepRules[releaseMode].release;
  ReleaseNeedsLog = LevelDetectorSteps::kStepRules[releaseMode].releaseNeedsLog;
  AttackRelease = LevelDetectorSteps::AttackReleaseRunOf(attackMode, releaseMode, false);
  AttackReleaseAhead = LevelDetectorSteps::AttackReleaseRunOf(attackMode, releaseMode, true);
  if (attackMode >= Settings::Custom) customShapes->AttackCurve.Build(customShapes->AttackShape, false, false);
  if (releaseMode >= Settings::Custom) customShapes->ReleaseCurve.Build(customShapes->ReleaseShape, false, false);

  // The shortest release is at least 1 ms and no shorter than the attack. It can exceed M when
  // Release is small, which is why Linear1 limits its range to 0.
  const double m = std::max({attack, 0.001, releaseMin});
  const double M = release;
  // A threshold just under 1 would leave a span near 1e-16; the floor of 1e-10 bounds the slopes
  // divided by it.
  const double span = std::max(1.0 - threshold, 1e-10);
  YReleaseTimeParameters& p = ReleaseParameters;
  // Starts with both limits in seconds; the automatic modes overwrite them with sample counts, the
  // unit of the state's ReleaseSamples.
  p = YReleaseTimeParameters{0.0, 0.0, m, M, threshold, r};
  switch (ReleaseTimeMode) {
    case Settings::Automatic:
    case Settings::AutomaticFast:
      ReleaseTime = ReleaseTimeMode == Settings::Automatic ? LevelDetectorSteps::ReleaseTimeAutomatic
                                                           : LevelDetectorSteps::ReleaseTimeAutomaticFast;
      p.K0 = -16.0 * speed;
      p.K1 = 16.0 * speed;
      p.Minimum = m * r;
      p.Maximum = M * r;
      break;
    case Settings::Linear1:
      ReleaseTime = LevelDetectorSteps::ReleaseTimeSquareRoot;
      p.K0 = 1.0 / span;
      p.K1 = std::max(M - m, 0.0);
      break;
    case Settings::Linear2:
    case Settings::Opto:
      ReleaseTime = std::fabs(threshold) < 1e-10 ? LevelDetectorSteps::ReleaseTimeSlopedFromZero
                                                 : LevelDetectorSteps::ReleaseTimeSloped;
      // With m = 0.001, M = 0.01 and threshold 0.3 the slope is 0.009 / 0.7 = 0.01286 for Linear2
      // and the negative of it for Opto. Linear2 therefore starts from m and climbs towards M,
      // while Opto starts from M and falls towards m.
      p.K0 = ReleaseTimeMode == Settings::Linear2 ? (M - m) / span : (m - M) / span;
      if (ReleaseTimeMode == Settings::Opto) p.Minimum = M;
      break;
    default:
      ReleaseTime = LevelDetectorSteps::ReleaseTimeManual;
      break;
  }
}

// Also clears the coefficients BindState copied in, so the state needs binding again before it
// runs. Detector and FormsBlockMaximum are left as they are.
void YLevelDetector::ResetState(YLevelDetectorState& state) {
  state.StageValue = 0.0;
  state.Envelope = 0.0;
  state.BlockMaximum = 0.0;
  state.AttackCoefficient = 0.0;
  state.ReleaseCoefficient = 0.0;
  state.ReleaseSamples = 0.0;
  state.UpdateCounter = 0;
  state.Average.Reset();
  state.Maximum.Clear();
}

// Envelope and StageValue are kept, so rebinding after a settings change does not restart the
// envelope from silence. In the Linear and Opto modes the release coefficient stays as it was
// until the signal updates it.
void YLevelDetector::BindState(YLevelDetectorState& state) {
  state.UpdateCounter = 0;
  state.Detector = this;
  state.AttackCoefficient = AttackCoefficient;
  if (!NoAveraging && TrueRMS) state.Average.SetLength(AveragingLength);
  // One more than the hold, for the current sample plus the HoldLength before it: a hold of 480
  // samples needs a window of 481.
  if (SlidingHold) state.Maximum.SetLength(HoldLength + 1, false);
  if (ReleaseTimeMode == YLevelDetectorSettings::Automatic || ReleaseTimeMode == YLevelDetectorSettings::AutomaticFast) {
    state.ReleaseSamples = 0.0;
  } else if (ReleaseTimeMode == YLevelDetectorSettings::Manual) {
    state.ReleaseCoefficient = ManualReleaseCoefficient;
  }
}

// The exponential hold rules this out, because it feeds each mean through StageValue within the
// averaging loop.
bool YLevelDetector::AveragesAhead() const { return !NoAveraging && TrueRMS && !(HoldLength >= 1 && !SlidingHold); }

void YLevelDetector::Process(YLevelDetectorState& state, float* samples, std::int32_t count) {
  if (count <= 0 || samples == nullptr || AttackRelease == nullptr) return;
  // The logarithmic envelope restarts from the envelope at every block.
  LogEnvelope logEnvelope{AttackNeedsLog || ReleaseNeedsLog ? std::log2(state.Envelope + 1e-15) : 0.0, false,
                          UsesExactMath()};
  const bool ahead = AveragesAhead();
  float blockMaximum = 0.0f;
  // With 600 samples the pieces are 256, 256 and 88. When averaging ahead, the first averages
  // itself and the next 256, the second averages the last 88, and the third finds its mean done
  // and has nothing ahead.
  for (std::int32_t done = 0; done < count; done += kPieceLength) {
    const std::int32_t n = std::min(kPieceLength, count - done);
    const std::int32_t next = ahead ? std::min(kPieceLength, count - done - n) : 0;
    ProcessPiece(state, samples + done, n, logEnvelope, ahead && done > 0, samples + done + n, next);
    if (!state.FormsBlockMaximum) continue;
    float pieceMaximum = 0.0f;
    platform::VectorMax(samples + done, n, &pieceMaximum);
    blockMaximum = done == 0 ? pieceMaximum : std::max(blockMaximum, pieceMaximum);
  }
  state.BlockMaximum = blockMaximum;
}

namespace {

// A power value that is not finite or below 0 counts as 0; written as a select, so that a loop of
// them vectorises.
float ValidPower(float x) { return x >= 0.0f && x <= std::numeric_limits<float>::max() ? x : 0.0f; }

void ZeroInvalidPowers(float* samples, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) samples[i] = ValidPower(samples[i]);
}

}  // namespace

void YLevelDetector::ProcessPiece(YLevelDetectorState& state, float* samples, std::int32_t count,
                                  LogEnvelope& logEnvelope, bool averaged, float* next, std::int32_t nextCount) {
  if (!averaged && AveragesAhead()) {
    // The running mean's walk checks each power beside its chain from sample to sample, instead of
    // a pass before it.
    YMovingAverage::Walker mean(state.Average);
    for (std::int32_t i = 0; i < count; ++i) samples[i] = mean.Step(ValidPower(samples[i]));
    mean.Finish();
  } else if (!averaged) {
    ZeroInvalidPowers(samples, count);
    RunAveraging(state, samples, count);
  }
  // The root comes after the averaging, giving a root mean square. The exponential hold has
  // already acted on powers, so when its power falls to 0.368 the amplitude is at 0.607; the
  // sliding hold below works on amplitudes.
  platform::VectorSqrtInPlace(samples, count);
  if (SlidingHold) state.Maximum.Process(samples, count);
  // The next piece must be checked before its mean is taken in the call below; its square root
  // waits for its own turn.
  if (nextCount > 0) ZeroInvalidPowers(next, nextCount);
  RunAttackRelease(state, samples, count, logEnvelope, next, nextCount);
}

void YLevelDetector::RunAveraging(YLevelDetectorState& state, float* samples, std::int32_t count) const {
  const bool simpleHold = HoldLength >= 1 && !SlidingHold;
  const double h = HoldDecay;
  double y = state.StageValue;
  if (NoAveraging) {
    if (!simpleHold) return;
    for (std::int32_t i = 0; i < count; ++i) {
      // With h = 0.5, the inputs 1, 0, 0 give 1, 0.5, 0.25.
      y = std::max(static_cast<double>(samples[i]), h * y);
      samples[i] = static_cast<float>(y);
    }
  } else if (TrueRMS) {
    if (!simpleHold) {
      state.Average.Process(samples, samples, count);
      return;
    }
    const double inverse = state.Average.GetInverseLength();
    for (std::int32_t i = 0; i < count; ++i) {
      const double sum = state.Average.PushOne(samples[i]);
      // The inner limit of 0 keeps a running sum that rounding left slightly negative from
      // reaching the square root, where it would become NaN.
      y = std::max(std::max(h * y, 0.0), sum * inverse);
      samples[i] = static_cast<float>(y);
    }
  } else if (!simpleHold) {
    y = SimdKernelTable::Get<KernelSlot::OnePoleProcessFloat>()(samples, samples, count, InputWeight, Feedback, y);
  } else {
    platform::VectorMultiplyConstantInPlace(static_cast<float>(InputWeight), samples, count);
    for (std::int32_t i = 0; i < count; ++i) {
      // The samples already carry InputWeight. As they are not negative, the hold term wins only
      // when h exceeds Feedback, that is, when PeakHold is longer than RMSLength.
      y = std::max(Feedback * y + samples[i], h * y);
      samples[i] = static_cast<float>(y);
    }
  }
  state.StageValue = y;
}

// count must not exceed kPieceLength, the size of the scratch buffer; Process cuts its pieces to
// fit.
void YLevelDetector::RunAttackRelease(YLevelDetectorState& state, float* samples, std::int32_t count,
                                     LogEnvelope& logEnvelope, float* next, std::int32_t nextCount) {
  // The run forms the logarithms it reads here.
  alignas(32) float logs[kPieceLength];
  (nextCount > 0 ? AttackReleaseAhead : AttackRelease)(*this, state, samples, logs, count, logEnvelope.L,
                                                       logEnvelope.stale, logEnvelope.exact, next, nextCount);
}
