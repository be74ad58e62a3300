/*
 * Turns the fourteen envelope values into a timeline in samples, an envelope and a compiled curve,
 * the template that voices copy. Update runs the chain under Lock: BuildShape quantises the times
 * to the tempo and fills the timeline and envelope in the computed or the drawn form, the curve is
 * compiled from that envelope, and SetTempo derives the tremolo steps. SetTempo in turn calls
 * Update when a changed tempo moves quantised stages. SetUp has to supply the sample rate first,
 * as the stage times otherwise count for 0 samples.
 */
#include "modulation/adsr/YADSR.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/math/SharedRandomState.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/YSignalGenerator.h"
#include "plugin/base/PostEventOutsideBlocks.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

using P = YADSR::Parameters;

// Maps an index to a member in the same order as kInfo below, so the two tables must change
// together. The operators that use it check no range: the index has to be 0 to 13.
constexpr double P::*kMembers[YADSR::kParameterCount] = {
    &P::Delay,     &P::Attack,    &P::Hold,    &P::Decay,       &P::Release,    &P::TremoloFadeIn, &P::Sustain,
    &P::Smoothing, &P::HoldLevel, &P::Tremolo, &P::AttackShape, &P::DecayShape, &P::ReleaseShape,  &P::TremoloRate};

// The first six ranges are seconds. TremoloRate is the base-10 logarithm of the frequency, so -2
// to 2 stands for 0.01 to 100 Hz.
constexpr YADSR::ParameterInfo kInfo[YADSR::kParameterCount] = {
    {"Delay", "Delay", "", 0.0, 10.0},
    {"Attack", "Attack", "", 0.0, 10.0},
    {"Hold", "Hold", "", 0.0, 10.0},
    {"Decay", "Decay", "", 0.0, 10.0},
    {"Release", "Release", "", 0.0, 10.0},
    {"TremoloFadeIn", "Tremolo fade-in", "TremoloFadeIn", 0.0, 10.0},
    {"Sustain", "Sustain", "", 0.0, 1.0},
    {"Smoothing", "Smoothing", "", 0.0, 1.0},
    {"HoldLevel", "Hold level", "HoldLevel", 0.0, 1.0},
    {"Tremolo", "Tremolo", "", 0.0, 1.0},
    {"AttackShape", "Attack shape", "AttackShape", -1.0, 1.0},
    {"DecayShape", "Decay shape", "DecayShape", -1.0, 1.0},
    {"ReleaseShape", "Release shape", "ReleaseShape", -1.0, 1.0},
    {"TremoloRate", "Tremolo rate", "TremoloRate", -2.0, 2.0},
};

// Steps of a power-of-two search; stage times of 0 to 10 s at any real tempo need fewer than 30.
constexpr int kQuantizeSteps = 64;

// The smallest d × 2^k not below seconds - 1e-10.
double QuantizeStraight(double seconds, double d) {
  // The first loop halves d until it is no longer above the time, the second doubles it back to
  // the first value that reaches it. With 0.3 s and d = 0.5 that is 0.25, then 0.5. The step limit
  // ends both loops for extreme inputs.
  for (int i = 0; i < kQuantizeSteps && seconds < d; ++i) d *= 0.5;
  for (int i = 0; i < kQuantizeSteps && seconds - 1e-10 > d; ++i) d *= 2.0;
  return d;
}

}  // namespace

double& P::operator[](std::int32_t index) { return this->*kMembers[index]; }
double P::operator[](std::int32_t index) const { return this->*kMembers[index]; }

const YADSR::ParameterInfo& YADSR::GetParameterInfo(std::int32_t index) { return kInfo[index]; }

void YADSR::VoiceShape::CopyFrom(const VoiceShape& other) {
  static_cast<ShapeValues&>(*this) = other;
  Curve.CopyFrom(other.Curve);
}

YADSR::Voice::Voice() { Curve.Reserve(kStandardPoints); }

void YADSR::Voice::Reset() {
  // Reads the tremolo amount from before the reset, which the last line clears, so this line has
  // to stay ahead of it: 0.8 gives false, 0.2 gives true.
  FadingIn = TremoloAmount < 0.5;
  InRelease = false;
  ReleasePending = false;
  Ended = false;
  Time = -1e50;
  ReleaseCountdown = 1e50;
  ReleaseScale = 1.0;
  TremoloPhase = 0.0;
  TremoloAmount = 0.0;
}

YADSR::YADSR() {
  ResetAttackEnvelope();
  ResetReleaseEnvelope();
  Presets = CreateObjectPresets();
  Presets->SetKind(this, YString("YADSR"));
}

// The queued records carry a bare pointer to this object, so they are cancelled before it goes
// away.
YADSR::~YADSR() {
  OnTempoChanged.CancelPending();
  OnChanged.CancelPending();
  for (YEventOf<YADSRChange>& event : ParameterEvents) event.CancelPending();
  NotifyDestroyed();
}

void YADSR::ResetAttackEnvelope() {
  YEnvelope& e = AttackEnvelope;
  e.DeletePoints();
  e.BumpChangeStamp();
  e.SetLine(0.0, 0.5);
  auto point = std::make_unique<YControlPoint>();
  point->Init(0.5, 1.0, 0.0);
  e.Points.InsertAt(1, point.get());
  point.release();
  e.RefreshSnapshot();
  e.BumpChangeStamp();
}

void YADSR::ResetReleaseEnvelope() {
  YEnvelope& e = ReleaseEnvelope;
  e.DeletePoints();
  e.BumpChangeStamp();
  e.MinX = 0.0;
  e.MaxX = 1.0;
  e.SetLine(1.0, 0.0);
}

void YADSR::SetLock(YLockable* lock) {
  Lock = lock;
  AttackEnvelope.Lock = lock;
  ReleaseEnvelope.Lock = lock;
  if (TremoloShape == nullptr) return;
  TremoloShape->SetLock(lock);
  // Asked back from the generator rather than taken from the argument: with a null lock it uses
  // one of its own, and its envelopes must share that one.
  YLockable* generatorLock = TremoloShape->GetLock();
  YSignalGenerator::CustomShape& custom = TremoloShape->Custom;
  for (YEnvelope* envelope : {&custom.Envelope, &custom.Transform, &custom.AmplitudeTransform}) {
    envelope->Lock = generatorLock;
  }
}

void YADSR::CreateTremoloShape() {
  if (TremoloShape != nullptr) return;
  TremoloShape = std::make_unique<YSignalGenerator>();
  SetLock(Lock);
}

void YADSR::SetUp(YLockable* lock, double sampleRate) {
  CreateTremoloShape();
  SetLock(lock);
  SampleRate = std::isfinite(sampleRate) && sampleRate > 0.0 ? sampleRate : 0.0;
  Template.Curve.Reserve(kStandardPoints);
  Update();
}

double YADSR::QuantizeTime(double v) const {
  if (!std::isfinite(v) || v <= 1e-10) return 0.0;
  const std::int32_t m = ADSRTempoSync;
  if (m <= 0 || m >= kADSRTempoSyncCount || !(std::isfinite(Tempo) && Tempo > 0.0)) return v;
  const double beat = 60.0 / Tempo;
  double result;
  if (m == 1) {
    result = QuantizeStraight(v, beat);
  } else if (m <= 4) {
    // w is the triplet value of the mode. At 120 BPM a beat is 0.5 s and mode 3 gives w = 0.333 s:
    // a time of 0.4 s goes to the straight 0.5 s, 0.3 s goes to w, and 0.15 s to 0.167 s, half of
    // w.
    const double w = beat * (m == 2 ? 4.0 / 3.0 : m == 3 ? 2.0 / 3.0 : 1.0 / 3.0);
    if (v > w + 1e-10) {
      result = QuantizeStraight(v, beat);
    } else if (v - 1e-10 > w / 2.0) {
      result = w;
    } else {
      result = QuantizeStraight(v, w / 2.0);
    }
  } else {
    // These modes round up to a multiple of one fixed grid: at 120 BPM mode 5 has a grid of 0.125
    // s, and 0.3 s becomes 0.375 s.
    const double g = m == 5 ? beat / 4.0 : m == 6 ? beat / 2.0 : beat;
    result = std::ceil(v / g) * g;
  }
  // Only a tempo far outside music gets here (a beat of 1e-300 s or 1e300 s).
  return std::isfinite(result) ? result : v;
}

void YADSR::BuildShape(VoiceShape& shape, YEnvelope& envelope, const Parameters& p) {
  YLocker locker(Lock);
  const double rate = SampleRate;
  const double attack = QuantizeTime(p.Attack) * rate;
  const double release = QuantizeTime(p.Release) * rate;
  if (CustomShape) {
    BuildCustomShape(shape, envelope, attack, release);
  } else {
    BuildStandardShape(shape, envelope, p, attack, release);
  }
  shape.TremoloOn = p.Tremolo > 1e-5;
  shape.FadeOutStep = 1.0 / std::max(release, 1.0);
  envelope.BumpChangeStamp();
}

// With the default values at 48 kHz and no sync, the attack ends at 480 samples, the decay at 960,
// the plateau at 3360 and the release at 5760.
void YADSR::BuildStandardShape(VoiceShape& shape, YEnvelope& envelope, const Parameters& p, double attack,
                               double release) {
  const double rate = SampleRate;
  shape.AttackStart = QuantizeTime(p.Delay) * rate;
  shape.AttackEnd = shape.AttackStart + attack;
  // A hold of 0 stays 0, so no hold point is made; a longer one gets at least a thousandth of the
  // attack. After an attack of 48000 samples a hold of 24 becomes 48.
  const double hold = p.Hold - 1e-10 <= 0.0 ? 0.0 : std::max(0.001 * attack, QuantizeTime(p.Hold) * rate);
  shape.HoldEnd = shape.AttackEnd + hold;
  shape.DecayEnd = std::max(1.0, shape.HoldEnd + QuantizeTime(p.Decay) * rate);
  // A sustain plateau of 50 ms, quantised like the stages.
  shape.ReleaseStart = shape.DecayEnd + QuantizeTime(0.05) * rate;
  shape.End = shape.ReleaseStart + release;

  envelope.DeletePoints();
  envelope.BumpChangeStamp();
  const double sm = p.Smoothing;
  const auto add = [&envelope](double x, double y, double curvature, double smooth1, double smooth2) {
    YControlPoint* point = envelope.AddPoint(x, y, 0.0);
    point->Flags = YControlPoint::IntegralCurvature;
    point->Type = 1;
    point->Curvature = curvature;
    point->SmoothX1 = smooth1;
    point->SmoothX2 = smooth2;
  };
  // Curvature belongs to the stretch that begins at a point: the attack's points carry the attack
  // shape with its sign turned, the peak the decay shape, the plateau's end the release shape.
  add(0.0, 0.0, -p.AttackShape, 0.0, 0.0);
  if (shape.AttackStart > 0.0) add(shape.AttackStart, 0.0, -p.AttackShape, sm, sm);
  add(shape.AttackEnd, 1.0, p.DecayShape, sm, sm);
  if (shape.AttackEnd < shape.HoldEnd - 1e-10) add(shape.HoldEnd, p.HoldLevel, p.DecayShape, sm, sm);
  if (std::fabs(p.Sustain - 1.0) >= 1e-10 || std::fabs(p.HoldLevel - 1.0) >= 1e-10) {
    add(shape.DecayEnd, p.Sustain, 0.0, sm, 0.0);
  }
  add(shape.ReleaseStart - 1e-10, p.Sustain, p.ReleaseShape, 0.0, 0.0);
  // A silent sustain still gives the release a shape to scale from the level reached.
  if (p.Sustain < 1e-5) add(shape.ReleaseStart, 0.5, p.ReleaseShape, 0.0, 0.0);
  // With this one the points number at most kStandardPoints: start, delay end, peak, hold end,
  // decay end, two around the release start, end. Voices reserve room for that many, so a further
  // point needs a larger constant.
  add(shape.End, 0.0, 0.0, 0.0, 0.0);
  envelope.MinX = 0.0;
  envelope.MaxX = shape.End;
}

void YADSR::BuildCustomShape(VoiceShape& shape, YEnvelope& envelope, double attack, double release) {
  shape.AttackStart = 0.0;
  shape.AttackEnd = std::max(attack, 1.0);
  shape.HoldEnd = shape.AttackEnd;
  shape.DecayEnd = shape.AttackEnd;
  shape.ReleaseStart = shape.DecayEnd + 0.05 * SampleRate;
  shape.End = shape.ReleaseStart + release;

  AttackEnvelope.BumpChangeStamp();
  envelope.Assign(AttackEnvelope);
  envelope.ScaleX(shape.AttackEnd, true);
  envelope.MinX = 0.0;
  envelope.MaxX = shape.End;

  ReleaseEnvelope.BumpChangeStamp();
  YEnvelope tail(ReleaseEnvelope);
  tail.ScaleX(release, true);
  tail.Offset(shape.ReleaseStart, 0.0, false);
  // The release starts where the attack ends.
  if (tail.GetCount() > 0 && envelope.GetCount() > 0) {
    const double first = tail.GetPoint(0).Y;
    const double last = envelope.GetPoint(envelope.GetCount() - 1).Y;
    // Both levels must be above nearly nothing, or the ratio would divide by about zero or flatten
    // the tail. An attack that ends at 0.5 before a release drawn from 1 scales the tail by 0.5.
    if (first >= 1e-5 && last >= 1e-5) tail.ScaleY(last / first, true);
  }
  tail.NormalizeY(true);
  for (const YControlPoint* point : tail.Points) *envelope.AddPoint(0.0, 0.0) = *point;
  envelope.Update();
}

void YADSR::Update() {
  YLocker locker(Lock);
  BuildShape(Template, TemplateEnvelope, Applied);
  Template.Curve.Build(TemplateEnvelope, false, false);
  // Passing the stored tempo back gives a difference of 0 for a finite value, so SetTempo renews
  // the tremolo steps without calling Update again.
  SetTempo(Template, Tempo);
}

void YADSR::PostTempoChanged(bool wait) {
  YADSRChange record;
  record.adsr = this;
  PostEventOutsideBlocks(OnTempoChanged, record, wait, TempoChangeWaiting);
}

void YADSR::PostWaitingTempoChanged() {
  if (TempoChangeWaiting.exchange(false, std::memory_order_acq_rel)) PostTempoChanged(YAudioThreadScope::MayWait());
}

void YADSR::SetTempo(VoiceShape& shape, double tempo) {
  const double previous = Tempo;
  // Stored before Update, because QuantizeTime reads it and the nested SetTempo compares against
  // it.
  Tempo = tempo;
  const bool bothNaN = std::isnan(previous) && std::isnan(tempo);
  if (!bothNaN && !(std::fabs(previous - tempo) < 1e-10)) {
    if (ADSRTempoSync != 0) Update();
    // Under Lock, and mostly in a block: never waits for the global lock.
    PostTempoChanged(false);
  }

  const double rate = SampleRate;
  // Without a sample rate (before the set-up) the tremolo stays as a disabled one.
  if (!shape.TremoloOn || !(rate > 0.0)) {
    shape.TremoloStep = 0.0;
    shape.TremoloDepth = 0.0;
    shape.FadeInStep = 1.0;
    shape.FadeOutStep = 1.0;
    return;
  }
  const bool own = shape.OwnValues;
  const double tremoloRate = own ? shape.OwnTremoloRate : Applied.TremoloRate;
  const double tremolo = own ? shape.OwnTremolo : Applied.Tremolo;
  const double sustain = own ? shape.OwnSustain : Applied.Sustain;
  double fadeIn = own ? shape.OwnTremoloFadeIn : Applied.TremoloFadeIn;

  const std::int32_t d = TempoSync;
  double step;
  if (tempo >= 0.0 && d >= 1 && d < kTempoSyncCount) {
    // 1/32 cycle per whole note for "32" up to 64 for "1/64", half as much again for " T".
    double cycles = std::ldexp(1.0, (d - 1) / 2 - 5);
    if (d % 2 == 0) cycles *= 1.5;
    // A whole note lasts 240 / tempo seconds. For "4" at 120 BPM the frequency is 0.25 × 120 / 240
    // = 0.125 Hz, one cycle in 8 s or four whole notes.
    step = cycles * tempo / (240.0 * rate);
  } else {
    step = std::pow(10.0, tremoloRate) / rate;
  }
  shape.TremoloStep = std::isfinite(step) ? step : 0.0;
  shape.TremoloDepth = tremolo * (TremoloBySustain ? sustain : 1.0);
  if (TremoloRandomPhase) fadeIn = std::max(fadeIn, 0.02);
  const double fadeSamples = fadeIn * rate;
  shape.FadeInStep = fadeSamples > 1.0 ? 1.0 / fadeSamples : 1.0;
}

void YADSR::PresetHook() {
  if (NextSharedRandom() % 3 == 0) return;
  Edited.Tremolo = 0.0;
  YLocker locker(Lock);
  Applied.Tremolo = 0.0;
  Template.TremoloOn = false;
}
