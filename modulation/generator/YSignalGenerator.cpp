/*
 * Keeps a one-period wave table in step with its settings and hands finished tables to the audio
 * blocks without making them wait. Settings are copied from edited to applied under the lock, then
 * RenderTable turns them into samples, either in the table being played (UpdateTable) or in a
 * second one (PrepareTable), which a block swaps in through TakePreparedTable. The atomic word
 * Spare carries that swap: it holds the second table's address with bit 0 as the offer mark, or 0
 * while that table is being written. Dirty flags record work that a later render or storage step
 * picks up.
 */
#include "modulation/generator/YSignalGenerator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <new>
#include <tuple>

#include "foundation/math/SharedRandomState.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/ShapeCatalogue.h"
#include "plugin/base/PostEventOutsideBlocks.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

// The 32-bit sample of the next state; all ones counts as 0.
std::int64_t DrawSeed() {
  const std::uint32_t v = NextSharedRandom();
  return v == 0xFFFFFFFFu ? 0 : v;
}

}  // namespace

YSignalGenerator::ShapeSettings::ShapeSettings() {
  for (std::int32_t i = 0; i < kMaxSteps; ++i) StepValues[i] = (i % 2 == 0) ? 1.0 : -1.0;
}

std::atomic<bool> YSignalGenerator::ShowHighlightPosition{true};

YSignalGenerator::YSignalGenerator() {
  ShapeCatalogue::Get();
  // Entry 0 sits one float into the storage, which leaves room for guard entry −1 before it and
  // entries 8192 and 8193 after it: 1 + 8192 + 2 = kLength + 3.
  Table = TableStorage + 1;
  // Bit 0 is clear, so nothing is on offer yet; the alignment of a float keeps that bit free in
  // every table address.
  Spare.store(reinterpret_cast<std::uintptr_t>(SpareStorage + 1), std::memory_order_relaxed);
  // Must be set before Reset below, which applies and renders under this lock.
  Lock = &OwnLock;
  Presets = CreateObjectPresets();
  Presets->SetKind(this, YString("YSignalGenerator"));
  Presets->RestoredEvent.AddHandler(this, &YSignalGenerator::OnRestoredPreset);
  Reset(true);
}

YSignalGenerator::~YSignalGenerator() {
  // Posted records carry a bare pointer to this generator, so events still waiting are cancelled
  // before it goes away.
  SettingsChangedEvent.CancelPending();
  TableUpdatedEvent.CancelPending();
  NotifyDestroyed();
}

void YSignalGenerator::ResetCustomShape(YEnvelope& e) {
  e.DeletePoints();
  e.BumpChangeStamp();
  e.SetLine(0.0, 0.0);
  // Runs before the two inner points are inserted, so that only the ends of the line get the flag.
  for (YControlPoint* end : e.Points) end->Flags |= YControlPoint::FixedY;
  e.MinY = -1.0;
  for (const auto& [index, x, y] : {std::tuple{1, 0.25, 1.0}, std::tuple{2, 0.75, -1.0}}) {
    auto point = std::make_unique<YControlPoint>();
    point->Init(x, y, 0.0);
    e.Points.InsertAt(index, point.get());
    // Released only after the insertion: if InsertAt throws, the unique_ptr still frees the point.
    point.release();
  }
  e.RefreshSnapshot();
  e.BumpChangeStamp();
}

void YSignalGenerator::ResetShapeExtras() {
  YEnvelope& e = Custom.Envelope;
  // ResetCustomShape sets only MinY, so the other three bounds are put in place here.
  e.MinX = 0.0;
  e.MaxX = 1.0;
  e.MaxY = 1.0;
  ResetCustomShape(e);
  Custom.SamplePresent = false;
  std::fill(Custom.Sample, Custom.Sample + kLength, 0.0f);
  Custom.StepItemCount = 8;
  std::fill(Custom.StepTypes, Custom.StepTypes + kMaxSteps, 0);
  Custom.StepBaseLowest = true;
  Custom.StepQuantization = 1;
  Custom.Fundamental = 1.0;
  Custom.TransformEnable = false;
  Custom.AmplitudeTransformEnable = false;
  YEnvelope& t = Custom.Transform;
  t.MinX = 0.0;
  t.MaxX = 1.0;
  t.MinY = 0.0;
  t.MaxY = 1.0;
  t.SetLine(0.0, 1.0);
  t.BumpChangeStamp();
  YEnvelope& a = Custom.AmplitudeTransform;
  a.MinX = -1.0;
  a.MaxX = 1.0;
  a.MinY = -1.0;
  a.MaxY = 1.0;
  a.SetLine(-1.0, 1.0);
  a.BumpChangeStamp();
}

void YSignalGenerator::Reset(bool apply) {
  Mode = 0;
  ResetShapeExtras();
  Applied = ShapeSettings();
  Edited = ShapeSettings();
  Count = 32;
  Seed = DrawSeed();
  SamplePosition = 0.2;
  SampleAveraging = 1.0;
  DetectionMode = 2;
  SampleAvailable = false;
  AnalysisSample.Clear();
  AnalysisResultSample.Clear();
  std::fill(std::begin(SampleMagnitudes), std::end(SampleMagnitudes), 0.0f);
  std::fill(std::begin(SamplePhases), std::end(SamplePhases), 0.0f);
  AppliedHarmonics = HarmonicSettings();
  EditedHarmonics = HarmonicSettings();
  if (apply) {
    ApplyEditedSettings();
    UpdateTable();
  }
}

void YSignalGenerator::ApplyEditedSettings() {
  YLocker locker(Lock);
  Applied = Edited;
  AppliedHarmonics = EditedHarmonics;
}

void YSignalGenerator::RenderTable(float* table) {
  if (Mode == 0) {
    // Dropped for the edited harmonics too: a later switch to harmonic mode plays what it shows.
    MarkHarmonicsDirty(false);
    RenderShape(table, Applied, true);
  } else if (Mode == 1) {
    // The flag is taken before the work, so a change that arrives while GenerateHarmonics runs
    // sets it again and the next render sees it.
    if (HarmonicsDirty.exchange(false, std::memory_order_acquire)) {
      try {
        GenerateHarmonics(AppliedHarmonics);
      } catch (...) {
        // Not made: the next render makes them.
        HarmonicsDirty.store(true, std::memory_order_release);
        throw;
      }
    }
    RenderHarmonics(table, AppliedHarmonics, true);
  }
  if (Interpolate10) {
    // The guards continue the wave periodically: entry −1 repeats 8191, entries 8192 and 8193
    // repeat 0 and 1, so interpolation across the seam joins end to start.
    table[-1] = table[kLength - 1];
    table[kLength] = table[0];
    table[kLength + 1] = table[1];
  } else {
    // Here the ends are held instead, so that interpolation at the edges does not mix the end of
    // the period with its start.
    table[-1] = table[0];
    table[kLength] = table[kLength - 1];
    table[kLength + 1] = table[kLength - 1];
  }
}

void YSignalGenerator::PostTableUpdated() {
  YSignalGeneratorChange record;
  record.generator = this;
  TableUpdatedEvent.Post(&GlobalEventQueue(), record);
}

void YSignalGenerator::UpdateTable() {
  YLocker locker(Lock);
  // An offer not taken yet is older than this render.
  std::uintptr_t offer = Spare.load(std::memory_order_relaxed);
  // Clears just the mark and keeps the address. A failed exchange reloads offer, so the loop also
  // ends when a block took the table first; once the mark is gone, TakePreparedTable returns
  // early.
  while ((offer & 1u) != 0 && !Spare.compare_exchange_weak(offer, offer & ~std::uintptr_t{1}, std::memory_order_acq_rel)) {
  }
  RenderTable(Table);
  EntriesPerPeriod = kLength;
  PeriodScale = 1.0;
  PostTableUpdated();
}

void YSignalGenerator::PrepareTable() {
  const YLocker locker = YLocker::Shared(Lock);
  // Taken out of the blocks' reach while it is written; an offer they did not take is rendered anew.
  const std::uintptr_t spare = Spare.exchange(0, std::memory_order_acq_rel) & ~std::uintptr_t{1};
  // Another storage step holds the spare (the lock is shared): its offer comes, but it may have
  // read the settings before the change that led here, so the request stays for the next step.
  if (spare == 0) {
    TableDirty.store(true, std::memory_order_release);
    return;
  }
  float* table = reinterpret_cast<float*>(spare);
  try {
    RenderTable(table);
  } catch (const std::bad_alloc&) {
    // Given back with bit 0 clear, so that no block can take a half-written table.
    Spare.store(spare, std::memory_order_release);
    // Memory may be back by the next storage step.
    TableDirty.store(true, std::memory_order_release);
    throw;
  } catch (...) {
    // Settings that fail to render fail again until they change, and their change asks anew.
    Spare.store(spare, std::memory_order_release);
    throw;
  }
  // The release order makes the finished samples visible to the block whose acquiring exchange
  // reads this address.
  Spare.store(reinterpret_cast<std::uintptr_t>(table) | 1u, std::memory_order_release);
  PostTableUpdated();
}

void YSignalGenerator::TakePreparedTable() {
  std::uintptr_t offer = Spare.load(std::memory_order_acquire);
  // Also true for 0, the value while PrepareTable is rendering.
  if ((offer & 1u) == 0) return;
  // Fails only when PrepareTable took the spare back meanwhile: its next offer comes.
  if (Spare.compare_exchange_strong(offer, reinterpret_cast<std::uintptr_t>(Table), std::memory_order_acq_rel)) {
    Table = reinterpret_cast<float*>(offer & ~std::uintptr_t{1});
  }
}

void YSignalGenerator::RenderPreview(float* destination) {
  // No guard entries are written here, since the destination holds only 8192 floats.
  if (Mode == 0) RenderShape(destination, Edited, false);
  if (Mode == 1) {
    if (EditedHarmonicsDirty.exchange(false, std::memory_order_acquire)) GenerateHarmonics(EditedHarmonics);
    RenderHarmonics(destination, EditedHarmonics, false);
  }
}

void YSignalGenerator::PostSettingsChanged(bool wait) {
  YSignalGeneratorChange record;
  record.generator = this;
  PostEventOutsideBlocks(SettingsChangedEvent, record, wait, SettingsChangeWaiting);
}

void YSignalGenerator::PostWaitingSettingsChanged() {
  // Cleared before posting, because PostSettingsChanged may have to set the flag again.
  if (SettingsChangeWaiting.exchange(false, std::memory_order_acq_rel)) PostSettingsChanged(YAudioThreadScope::MayWait());
}

void YSignalGenerator::MarkHarmonicsDirty(bool dirty) {
  EditedHarmonicsDirty.store(dirty, std::memory_order_release);
  HarmonicsDirty.store(dirty, std::memory_order_release);
}

void YSignalGenerator::OnPresetLoaded() {
  MarkHarmonicsDirty(true);
  PostSettingsChanged();
}

void YSignalGenerator::PresetHook() {
  if (Mode != 1) return;
  Randomize(1.0);
  // Generated before applying, so the applied copy receives the finished magnitudes and phases
  // together with the values they came from.
  GenerateHarmonics(EditedHarmonics);
  ApplyEditedSettings();
}

YString YSignalGenerator::GetShapeName(double selector) {
  const ShapeCatalogue& catalogue = ShapeCatalogue::Get();
  // NaN is caught first because clamp would pass it on to the integer conversion. A selector of
  // 2.25 gives a = 2 and c = 25, so 75% of name 2 and 25% of name 3; 2.997 rounds to c = 100 and
  // gives name 3 alone.
  const double v = std::isnan(selector) ? 0.0 : std::clamp(selector, 0.0, 15.0);
  std::int32_t a = static_cast<std::int32_t>(std::floor(v));
  std::int64_t c = std::llround(100.0 * (v - a));
  // A selector of 15 becomes 14 with 100%, which keeps the index a + 1 within the last name.
  if (a >= 15) {
    a = 14;
    c = 100;
  }
  if (c == 0) return YString::Literal(catalogue.Names[a]);
  if (c >= 100) return YString::Literal(catalogue.Names[a + 1]);
  return YFormatter(YString::Literal("{0}% {1}, {2}% {3}"))
      .ArgInt(100 - c)
      .ArgString(YString::Literal(catalogue.Names[a]))
      .ArgInt(c)
      .ArgString(YString::Literal(catalogue.Names[a + 1]))
      .GetResult();
}
