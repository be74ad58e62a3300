/*
 * Checks how a set of envelope parameters drives a generator through two blocks of values, an
 * edited one and a live one. A change from the host goes straight to one live value, while an edit
 * stays in the edited block until SyncApplied copies that whole block under the lock. Fakes stand
 * in for the generator, its lock and the parameter owner, and record which entries were reached
 * and in what state. Later tests cover texts, the order in which the host sees the parameters, and
 * the same traffic with a real YADSR, whose presets are also saved and restored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/threads/YLockable.h"
#include "modulation/parameters/YEnvelopeGeneratorParameters.h"
#include "plugin/parameters/YParameterOwner.h"
#include "support/StringPrinting.h"

namespace {

// A lock that counts its exclusive acquisitions and knows whether it is held.
struct CountingLock : YLockable {
  // Counts acquisitions over the life of the lock and is not lowered by Unlock, so a test can tell
  // a single lock around a whole copy from one lock per value.
  int taken = 0;
  bool held = false;
  bool Lock(bool, bool) override {
    ++taken;
    held = true;
    return true;
  }
  void Unlock(bool) override { held = false; }
};

// Two blocks of fourteen values and the generator's changed flag; notes whether the live block was
// reached while the lock was held.
struct FakeGenerator : YEnvelopeValueBlocks {
  double live[kValueCount] = {};
  double edited[kValueCount] = {};
  int changes = 0;
  int lockedLiveAccesses = 0;
  CountingLock lock;
  double& GetLiveValue(std::int32_t index) override {
    // Adds 1 when the lock is held and 0 otherwise. Comparing the total with the number of values
    // shows whether the whole copy ran under the lock.
    lockedLiveAccesses += lock.held;
    return live[index];
  }
  double& GetEditedValue(std::int32_t index) override { return edited[index]; }
  void MarkChanged() override { ++changes; }
  // The lock is a plain member, so the const method has to cast to hand it out for locking.
  YLockable* GetValueLock() const override { return const_cast<CountingLock*>(&lock); }
};

struct RecordingOwner : YParameterOwner {
  void AppendParameter(YParameterBase*) override {}
  void MarkSettingsChanged() override {}
  std::int32_t GetHostRowCount() const override { return static_cast<std::int32_t>(rows.size()); }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override { return rows[row]; }
  std::int32_t TranslateLegacyParameterName(const YString&, YString*) override { return -1; }
  std::int32_t GetMultiParameterCount() const override { return 0; }
  double GetMultiParameterValue(std::int32_t) const override { return 0.0; }
  YDependantList* GetMultiParameterDependants(std::int32_t) override { return nullptr; }

  std::vector<YParameter*> rows;
  std::vector<std::string> groups;
  // Rows and groups grow together, so the same index in both belongs to the same parameter.
  bool AddHostParameter(YParameter* parameter, const YString& group, std::int32_t, std::int32_t, bool) override {
    rows.push_back(parameter);
    groups.push_back(Printable(group));
    return true;
  }
};

TEST(EnvelopeGeneratorParameters, AHostChangeMovesOnlyTheLiveValueAndMarksTheGeneratorChanged) {
  FakeGenerator generator;
  YEnvelopeGeneratorParameters set;
  set.BindValues(generator);
  // The range is widened from its initial maximum of 1 so that the result below depends on the
  // range as well as on the curve.
  set.Attack.Value.Max = 10.0;
  generator.edited[1] = 0.02;
  set.Attack.ApplyNormalized(0.5);
  // The normalized value runs through a fourth power before it is scaled: 0.5 becomes 0.0625 and
  // the live attack 0.625.
  EXPECT_DOUBLE_EQ(generator.live[1], 10.0 * std::pow(0.5, 4.0));
  EXPECT_EQ(generator.edited[1], 0.02);
  EXPECT_EQ(generator.changes, 1);
  for (int k = 0; k < YEnvelopeValueBlocks::kValueCount; ++k) {
    if (k != 1) {
      EXPECT_EQ(generator.live[k], 0.0) << k;
    }
  }
  // The host's path touches one value and does without the lock, which only the copy of the whole
  // block takes.
  EXPECT_EQ(generator.lock.taken, 0);
}

TEST(EnvelopeGeneratorParameters, ASyncOfOneParameterAppliesTheWholeEditedBlock) {
  FakeGenerator generator;
  YEnvelopeGeneratorParameters set;
  set.BindValues(generator);
  // Each parameter edits the generator entry of its own name.
  for (int k = 0; k < YEnvelopeValueBlocks::kValueCount; ++k) {
    // Full scale is not 0 for any of the parameters, so a nonzero entry marks the one that was
    // written. The other entries are still 0 because binding does not write defaults such as the
    // sustain of 1 into the generator.
    set.GetValueParameter(k).SetNormalized(1.0);
    for (int j = 0; j < YEnvelopeValueBlocks::kValueCount; ++j) {
      EXPECT_EQ(generator.edited[j] != 0.0, j == k) << k << " " << j;
    }
    set.GetValueParameter(k).SetNormalized(0.0);
    // Normalized 0 is the parameter's minimum, which for TremoloRate is log10(20) and not 0. The
    // entry is cleared by hand so that it does not count as written in the next round.
    generator.edited[k] = 0.0;
  }
  set.Attack.SetNormalized(0.5);
  set.Smoothing.SetNormalized(0.25);
  set.TremoloRate.SetNormalized(1.0);
  const double attack = generator.edited[1];
  EXPECT_GT(attack, 0.0);
  EXPECT_EQ(generator.edited[7], 0.25);
  // Edits have reached the edited block only; nothing is live before the sync.
  EXPECT_EQ(generator.live[1], 0.0);

  set.Sustain.SetNormalized(0.5);
  // Only Sustain is synced, yet the attack, smoothing and tremolo rate edited before it have to go
  // live with it.
  set.Sustain.SyncApplied();
  for (int k = 0; k < YEnvelopeValueBlocks::kValueCount; ++k) EXPECT_EQ(generator.live[k], generator.edited[k]) << k;
  EXPECT_EQ(generator.live[1], attack);
  EXPECT_EQ(generator.live[6], 0.5);
  EXPECT_DOUBLE_EQ(generator.live[13], std::log10(20000.0));
  EXPECT_EQ(generator.lock.taken, 1);
  // One lock covers all the live accesses, and the generator is marked changed once for the block
  // and not once per value.
  EXPECT_EQ(generator.lockedLiveAccesses, YEnvelopeValueBlocks::kValueCount);
  EXPECT_FALSE(generator.lock.held);
  EXPECT_EQ(generator.changes, 1);
  // The reserved parameters drive nothing.
  set.Reserved[2].ApplyNormalized(1.0);
  set.Reserved[2].SyncApplied();
  EXPECT_EQ(generator.changes, 1);
}

TEST(EnvelopeGeneratorParameters, ConstructionValuesAndTexts) {
  YEnvelopeGeneratorParameters set;
  EXPECT_EQ(set.Options, YEnvelopeGeneratorParameters::TremoloParameters);
  EXPECT_EQ(set.Attack.Value.Max, 1.0);
  // The steps follow from the range: 0.00025 of it for the small one and ten times that for the
  // large one.
  EXPECT_DOUBLE_EQ(set.Attack.Value.Inc, 0.00025);
  EXPECT_DOUBLE_EQ(set.Attack.Value.MaxInc, 0.0025);
  set.Attack.Value.Assign(0.02);
  EXPECT_EQ(set.Attack.GetText(), YString("20 ms"));
  EXPECT_EQ(set.Sustain.Value.Get(), 1.0);
  EXPECT_EQ(set.Sustain.Value.Default, 1.0);
  EXPECT_EQ(set.Sustain.GetText(), YString("0.00 dB"));
  EXPECT_EQ(set.HoldLevel.Value.Default, 1.0);
  // The rate is held as a base 10 logarithm of the frequency in Hz, while the text shows the
  // frequency itself.
  EXPECT_DOUBLE_EQ(set.TremoloRate.Value.Default, std::log10(440.0));
  EXPECT_DOUBLE_EQ(set.TremoloRate.Value.Min, std::log10(20.0));
  EXPECT_DOUBLE_EQ(set.TremoloRate.Value.Max, std::log10(20000.0));
  // The range from 20 Hz to 20 kHz spans 3 in logarithms, so the small step is 3 × 0.00025 =
  // 0.00075 and the large one 0.0075.
  EXPECT_NEAR(set.TremoloRate.Value.Inc, 0.00075, 1e-15);
  EXPECT_NEAR(set.TremoloRate.Value.MaxInc, 0.0075, 1e-15);
  EXPECT_EQ(set.TremoloRate.GetText(), YString("440.0 Hz"));
  for (const YEnvelopePercentParameter& reserved : set.Reserved) {
    EXPECT_EQ(reserved.Value.Min, 0.0);
    EXPECT_EQ(reserved.Value.Max, 1.0);
    EXPECT_DOUBLE_EQ(reserved.Value.Inc, 0.00025);
  }
  set.Smoothing.Value.Assign(0.25);
  EXPECT_EQ(set.Smoothing.GetText(), YString("25.0%"));
}

TEST(EnvelopeGeneratorParameters, HostOrderFollowsTheTwoOptions) {
  YEnvelopeGeneratorParameters set;
  auto& s = set;
  // With both options on, the seven reserved parameters sit between the fourteen real ones. The
  // order is compared as a list of addresses, so both a swap and a missing entry show.
  const std::vector<YParameter*> full = {
      &s.Delay,       &s.Attack,      &s.Hold,        &s.Decay,        &s.Release,      &s.TremoloFadeIn,
      &s.Reserved[0], &s.Sustain,     &s.Smoothing,   &s.HoldLevel,    &s.Tremolo,      &s.Reserved[1],
      &s.Reserved[2], &s.AttackShape, &s.DecayShape,  &s.ReleaseShape, &s.Reserved[3],  &s.Reserved[4],
      &s.TremoloRate, &s.Reserved[5], &s.Reserved[6]};
  set.Options = YEnvelopeGeneratorParameters::TremoloParameters | YEnvelopeGeneratorParameters::ReservedPlaces;
  EXPECT_EQ(set.GetHostOrder(), full);

  const std::vector<YParameter*> extended = {&s.Delay,     &s.Attack,    &s.Hold,      &s.Decay,
                                             &s.Release,   &s.TremoloFadeIn, &s.Sustain, &s.Smoothing,
                                             &s.HoldLevel, &s.Tremolo,   &s.AttackShape, &s.DecayShape,
                                             &s.ReleaseShape, &s.TremoloRate};
  // Without the reserved places the real parameters close up and keep their relative order.
  set.Options = YEnvelopeGeneratorParameters::TremoloParameters;
  EXPECT_EQ(set.GetHostOrder(), extended);

  const std::vector<YParameter*> plain = {&s.Delay,     &s.Attack,      &s.Hold,       &s.Decay,       &s.Release,
                                          &s.Sustain,   &s.Smoothing,   &s.AttackShape, &s.DecayShape, &s.ReleaseShape};
  // With neither option the list also loses TremoloFadeIn, HoldLevel, Tremolo and TremoloRate,
  // which leaves ten.
  set.Options = 0;
  EXPECT_EQ(set.GetHostOrder(), plain);
  std::vector<YParameter*> plainReserved = plain;
  plainReserved.push_back(&s.Reserved[0]);
  // Without the tremolo parameters the reserved option adds a single place at the end, not all
  // seven between the others.
  set.Options = YEnvelopeGeneratorParameters::ReservedPlaces;
  EXPECT_EQ(set.GetHostOrder(), plainReserved);

  RecordingOwner owner;
  set.GroupName = YString("Modulators - Mod 1 - Envelope");
  // Registration follows the options in force at the time of the call, so the rows must equal the
  // last order checked above.
  set.RegisterParameters(owner);
  EXPECT_EQ(owner.rows, plainReserved);
  EXPECT_EQ(owner.groups.front(), "Modulators - Mod 1 - Envelope");
}

}  // namespace

#include "modulation/parameters/YADSRValueBlocks.h"
#include "storage/tree/YXMLItem.h"

namespace {

TEST(EnvelopeGeneratorParameters, DriveAnADSRsTwoBlocks) {
  YADSR adsr;
  YADSRValueBlocks blocks(adsr);
  YEnvelopeGeneratorParameters set;
  set.BindValues(blocks);
  set.Attack.Value.Max = 10.0;
  // Cleared here so that the flag seen after the host change was raised by that change and not by
  // the set-up before it.
  adsr.Changed = false;
  const double editedAttack = adsr.Edited.Attack;
  set.Attack.ApplyNormalized(1.0);
  EXPECT_EQ(adsr.Applied.Attack, 10.0);
  EXPECT_EQ(adsr.Edited.Attack, editedAttack);
  EXPECT_TRUE(adsr.Changed);

  adsr.Changed = false;
  set.Attack.SetNormalized(0.5);
  set.TremoloRate.SetNormalized(0.0);
  set.Sustain.SetNormalized(0.25);
  set.Sustain.SyncApplied();
  // As with the fake, syncing one parameter brings the whole edited block over, including the
  // attack and tremolo rate set just before.
  for (int k = 0; k < YADSR::kParameterCount; ++k) EXPECT_EQ(adsr.Applied[k], adsr.Edited[k]) << k;
  EXPECT_EQ(adsr.Applied.Sustain, 0.25);
  EXPECT_DOUBLE_EQ(adsr.Applied.TremoloRate, std::log10(20.0));
  EXPECT_TRUE(adsr.Changed);
}

TEST(EnvelopeGeneratorParameters, AnADSRPresetRoundTrips) {
  YADSR saved;
  // Only the edited block is changed and nothing is synced, so the preset has to be written from
  // the edited values.
  saved.Edited.Attack = 0.3;
  saved.Edited.Sustain = 0.25;
  saved.Edited.Release = 1.5;
  saved.ImmediateRelease = false;
  YXMLItem preset;
  EXPECT_TRUE(saved.StorePreset(preset));

  YADSR loaded;
  loaded.RestorePreset(preset);
  EXPECT_EQ(loaded.Edited.Attack, 0.3);
  EXPECT_EQ(loaded.Edited.Sustain, 0.25);
  EXPECT_EQ(loaded.Edited.Release, 1.5);
  EXPECT_FALSE(loaded.ImmediateRelease);
  // Restoring fills both blocks, so a loaded preset takes effect without a separate sync.
  for (int k = 0; k < YADSR::kParameterCount; ++k) EXPECT_EQ(loaded.Applied[k], loaded.Edited[k]) << k;
}

}  // namespace
