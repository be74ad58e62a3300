/*
 * Drives a YGeneratorParameterBuilder against a real YSignalGenerator and a HostRowOwner that
 * stands in for the host's table of rows. Fixture wires the three together. The tests then flip
 * the generator's Assignable switch, call UpdateParameterSet and look at which parameters exist,
 * what they are named and where their values land. Events fired at the generator or a parameter
 * are caught by small listener structs, and posted ones arrive only once
 * GlobalEventQueue().ExecuteAll() runs. The last two tests put an audio thread beside the test
 * thread to check the handover of sets and of postponed posts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/system/YGlobalOptions.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/YSignalGenerator.h"
#include "modulation/parameters/YGeneratorParameterBuilder.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YBlockHandoff.h"
#include "plugin/parameters/YParameterOwner.h"
#include "support/HostRowOwner.h"
#include "support/StringPrinting.h"
#include "support/TakenGlobalReferenceLock.h"

namespace generator_parameter_builder_test {

using RowOwner = HostRowOwner;

// Derives from YTrackedObject because event handlers are added as an object pointer plus a member
// function. The counts are plain ints, so the events have to be delivered on the test's own
// thread.
struct Counter : YTrackedObject {
  int generator = 0;
  int sent = 0;
  void OnGenerator(YSignalGeneratorChange&) { ++generator; }
  void OnSent(YParameterRecord&) { ++sent; }
};

// Which product options are on, and the mode bits.
struct Options {
  // Switching a family on is not always enough: harmonics adds its 128 table parameters only with
  // mode bit 0 set, and custom and transforms get no host rows without mode bit 1.
  bool steps = false, custom = false, transforms = false, shapeHarmonics = false, harmonics = false;
  // Bit 0 admits the harmonics group and bit 1 the graph sections. So 0x0F gives both, 0x0E drops
  // the harmonics group, and 0x0C drops the graph sections as well.
  std::uint8_t modeBits = 0x0F;
};

// A generator whose envelopes are assignable, and its builder set up as a modulator sets it up.
struct Fixture {
  // Member order matters: the builder is given pointers to the owner and the generator, and being
  // declared last it is destroyed first, while both are still alive.
  YSignalGenerator generator;
  RowOwner owner;
  YGeneratorParameterBuilder builder;
  explicit Fixture(const Options& options = {}, const char* name = "") {
    // The event queue is global, so posts left by an earlier test or table row are drained here,
    // before they can reach a listener of this one.
    GlobalEventQueue().ExecuteAll();
    // A point set has no parameters while its envelope is not assignable. Without this loop the
    // custom shape and transformation options would add nothing to the counts the tests expect.
    for (YEnvelope* e : {&generator.Custom.Envelope, &generator.Custom.Transform, &generator.Custom.AmplitudeTransform}) {
      e->Assignable = true;
    }
    builder.AutomateStepSequencer = options.steps;
    builder.AutomateCustomShape = options.custom;
    builder.AutomateTransformations = options.transforms;
    builder.AutomateShapeHarmonics = options.shapeHarmonics;
    builder.AutomateHarmonics = options.harmonics;
    builder.Flags = options.modeBits;
    // Comes last because it already creates the parameter set from the options and mode bits
    // above; tests use ParameterSet straight after construction, with no update in between.
    builder.Setup(&owner, &generator, YString::Literal(name), false);
  }
  // Lists the short names in binding order, which differs from the order of host rows. Gives an
  // empty list when there is no set.
  std::vector<std::string> BoundNames() {
    std::vector<std::string> names;
    if (builder.ParameterSet) {
      // AnyBound stops at the first parameter whose callback returns true, so returning false
      // throughout turns the search into a walk over the whole set.
      builder.ParameterSet->AnyBound([&names](const YParameter& p) {
        names.push_back(Printable(p.GetName(true)));
        return false;
      });
    }
    return names;
  }
};

// The "ACM" switch on for a scope.
struct ACMOn {
  ACMOn() { GetGlobalOptions().acm.store(1); }
  // Stores a fixed 255 rather than the value found on entry, so these scopes must not be nested:
  // the inner one would end the outer one's effect too.
  ~ACMOn() { GetGlobalOptions().acm.store(255); }
};

TEST(GeneratorParameterBuilder, TheProductsOptionsChooseTheFamiliesBound) {
  struct Row {
    const char* what;
    Options options;
    // The count catches a family that is missing or bound twice, while first and last pin the two
    // ends of the binding order.
    std::size_t count;
    const char* first;
    const char* last;
  };
  // The base is 8: Phase, Skew, Full skew, Halve, Custom sample, Invert, Scale and Offset. The
  // harmonics group adds 10, the step sequencer 32 values and 32 shapes, a point set 32 points of
  // 4 fields, the shape harmonics 7 levels and 7 phases, the harmonic tables 64 of each. So
  // transformations, with two point sets, give 8 + 256 = 264, and harmonic tables with their group
  // 8 + 10 + 128 = 146.
  const Row rows[] = {
      {"no option, no harmonics group", {false, false, false, false, false, 0x0E}, 8, "Phase", "Offset"},
      {"no option", {}, 18, "Phase", "Harmonize"},
      {"step sequencer", {true, false, false, false, false, 0x0E}, 72, "Value 1", "Offset"},
      {"custom shape", {false, true, false, false, false, 0x0E}, 136, "Phase", "Offset"},
      {"transformations", {false, false, true, false, false, 0x0E}, 264, "Phase", "Offset"},
      {"shape harmonics", {false, false, false, true, false, 0x0E}, 22, "Phase", "Offset"},
      {"harmonic tables need the group", {false, false, false, false, true, 0x0E}, 8, "Phase", "Offset"},
      {"harmonic tables", {false, false, false, false, true, 0x0F}, 146, "Phase", "Phase 64"},
      {"everything", {true, true, true, true, true, 0x0F}, 64 + 8 + 3 * 128 + 14 + 10 + 128, "Value 1", "Phase 64"},
  };
  for (const Row& row : rows) {
    Fixture f(row.options);
    ASSERT_TRUE(f.builder.ParameterSet) << row.what;
    const std::vector<std::string> names = f.BoundNames();
    // Must be an ASSERT: front() and back() below are undefined on an empty vector, and a matching
    // count, never 0 in the table, rules that out.
    ASSERT_EQ(names.size(), row.count) << row.what;
    EXPECT_EQ(names.front(), row.first) << row.what;
    EXPECT_EQ(names.back(), row.last) << row.what;
  }
}

// A modulator clears the mode bits it does not want in the shape parameters' flags, then builds.
TEST(GeneratorParameterBuilder, AModulatorsFlagsChooseTheModeBits) {
  YSignalGenerator generator;
  HostRowOwner owner;
  YGeneratorParameterBuilder builder;
  // The modulator's view of the builder. Both names refer to one object, so flags changed through
  // shapes decide what builder.ParameterSet contains.
  YLFOShapeParameters& shapes = builder;
  // Clears bits 0, 2 and 3 and leaves bit 1, so 0x0F would become 0x02. It has to happen before
  // Build, which creates the set from the flags.
  shapes.Flags &= static_cast<std::uint8_t>(~0x0Du);
  shapes.Build(owner, generator, "LFO 1");
  ASSERT_TRUE(builder.ParameterSet);
  EXPECT_FALSE(builder.ParameterSet->Has(YGeneratorParameterSet::HarmonicsGroup));
  builder.RegisterSections(owner);
  // With bit 0 clear no generator, post-processor or harmonics sections follow, which leaves the
  // shape post-processing section at the end of the list.
  EXPECT_EQ(owner.names.back(), "LFO 1 - Shape post-processing - Offset");
}

TEST(GeneratorParameterBuilder, TheSetFollowsAssignableAndACM) {
  Fixture f;
  // Setup has already made the set, yet the first update still reports a change. Callers can
  // therefore rely on the return value alone to learn of the initial set.
  EXPECT_TRUE(f.builder.UpdateParameterSet()) << "assignable from the start";
  f.generator.Assignable = false;
  EXPECT_TRUE(f.builder.UpdateParameterSet()) << "deleting counts";
  EXPECT_FALSE(f.builder.ParameterSet);
  EXPECT_FALSE(f.builder.UpdateParameterSet());
  {
    ACMOn acm;
    EXPECT_TRUE(f.builder.UpdateParameterSet());
    EXPECT_TRUE(f.builder.ParameterSet) << "ACM keeps a set without Assignable";
  }
  // Leaving the scope has switched ACM off while Assignable is still false, so this update deletes
  // the set again, and the next one finds nothing to do.
  EXPECT_TRUE(f.builder.UpdateParameterSet());
  EXPECT_FALSE(f.builder.UpdateParameterSet());
  EXPECT_EQ(f.builder.GetReleasedSetCount(), 0) << "no host row named them: freed at once";
}

TEST(GeneratorParameterBuilder, ParametersTakeTheirRangeDefaultAndNames) {
  // An untouched generator supplies the expected default, so the check on Scale does not depend on
  // anything the builder did to the fixture's generator.
  YSignalGenerator probe;
  Fixture f({true, false, false, false, false, 0x0E});
  YGeneratorParameterSet& set = *f.builder.ParameterSet;
  struct Row {
    const char* what;
    YParameter* parameter;
    double normalized;
    const char* text;
  };
  // Names count from 1 and arrays from 0, so "Value 7" is StepValues[6]. Its normalized 0 ... 1
  // spans -100% ... 100%, which puts the default of 0.0 in the middle.
  const Row rows[] = {
      {"Scale at its default, the stored PostScale", &set.Scale, set.Scale.GetDefaultNormalized(), "100.0%"},
      {"Value 7 at the bottom", &set.StepValues[6], 0.0, "-100.0%"},
      {"Value 7 at the top", &set.StepValues[6], 1.0, "100.0%"},
      {"Custom sample at the top", &set.CustomSample, 1.0, "100.0%"},
      {"Shape at its default", &f.builder.Shape, f.builder.Shape.GetDefaultNormalized(), "Sine"},
  };
  for (const Row& row : rows) EXPECT_EQ(Printable(row.parameter->GetTextForNormalized(row.normalized)), row.text) << row.what;
  EXPECT_EQ(set.Scale.Value.Default, probe.Edited.PostScale);
  EXPECT_EQ(set.StepValues[6].Value.Default, 0.0);
  EXPECT_EQ(Printable(set.StepValues[3].GetName(true)), "Value 4");
  EXPECT_EQ(Printable(set.StepTypes[31].GetName(true)), "Shape 32");
  // Counts the choices, not the gaps between them: 37 shapes are stored as 0 to 36, so a
  // normalized 1.0 stores 36.
  EXPECT_EQ(set.StepTypes[0].GetStepCount(), 37);
  EXPECT_FALSE(set.Phase.HasFlags(YParameterBase::Counted)) << "not host-visible until registered";
  EXPECT_FALSE(set.Phase.HasFlags(YParameterBase::Stored)) << "the generator stores the value";
  EXPECT_EQ(f.builder.Shape.Value.Default, 5.0);
  EXPECT_EQ(f.builder.Shape.Value.Max, 15.0);
}

TEST(GeneratorParameterBuilder, HostChangesWriteTheLiveSettingAndEditsTheStoredOne) {
  Fixture f({true, false, false, false, false, 0x0E});
  YGeneratorParameterSet& set = *f.builder.ParameterSet;
  // ApplyNormalized is the host's path and changes only the Applied settings; SetNormalized, used
  // further down, is the edit path and changes what the generator stores. Mixing them up would let
  // automation overwrite the user's stored value.
  set.Skew.ApplyNormalized(1.0);
  EXPECT_EQ(f.generator.Applied.Skew, 1.0);
  EXPECT_EQ(f.generator.Edited.Skew, 0.0);
  EXPECT_TRUE(f.generator.TableDirty);
  set.StepValues[2].SetNormalized(0.0);
  EXPECT_EQ(f.generator.Edited.StepValues[2], -1.0);
  set.StepTypes[4].SetNormalized(1.0);
  EXPECT_EQ(f.generator.Custom.StepTypes[4], 36);
  set.Invert.SetNormalized(1.0);
  EXPECT_TRUE(f.generator.Invert);
  f.builder.Smoothness.ApplyNormalized(0.5);
  EXPECT_EQ(f.generator.Applied.Smoothness, 0.5);
}

// An editor's element event reaches the element's parameter alone, once, also after the set was
// made and deleted twenty times.
TEST(GeneratorParameterBuilder, AnElementEventAnnouncesThatElementOnly) {
  using Array = YSignalGeneratorElementChange::Array;
  struct Row {
    const char* what;
    Array array;
    // Zero-based and deliberately out of range in some rows. Step arrays have parameters for 0 to
    // 31, shape harmonics for 0 to 6 and harmonic tables for 0 to 63; an index outside that must
    // announce nothing.
    std::int32_t index;
    const char* announced;
  };
  const Row rows[] = {
      {"step value 3", Array::StepValues, 3, "Value 4"},
      {"step value 40", Array::StepValues, 40, ""},
      {"step value -1", Array::StepValues, -1, ""},
      {"step type 31", Array::StepTypes, 31, "Shape 32"},
      {"shape harmonic phase 2", Array::ShapeHarmonicPhases, 2, "Phase 3"},
      {"shape harmonic level 7", Array::ShapeHarmonicLevels, 7, ""},
      {"harmonic level 63", Array::HarmonicLevels, 63, "Level 64"},
      {"harmonic phase 64", Array::HarmonicPhases, 64, ""},
  };
  for (const Row& row : rows) {
    Fixture f({true, false, false, true, true, 0x0F});
    // Each round deletes the set and makes a new one, ending with a set present. A deleted set
    // that left its handler on ElementChangedEvent would show up as a handler count above 1 below.
    for (int round = 0; round < 20; ++round) {
      f.generator.Assignable = false;
      f.builder.UpdateParameterSet();
      f.generator.Assignable = true;
      f.builder.UpdateParameterSet();
    }
    std::vector<std::string> announced;
    struct Listener : YTrackedObject {
      std::vector<std::string>* names = nullptr;
      void OnSent(YParameterRecord& record) { names->push_back(Printable(record.parameter->GetName(true))); }
    } listener;
    listener.names = &announced;
    // Listeners go on only after the rounds, since parameters of the earlier sets are gone. They
    // sit on all bound parameters, so an announcement by a wrong one is caught as well.
    f.builder.ParameterSet->AnyBound([&listener](YParameter& p) {
      p.SendEvent.AddHandler(&listener, &Listener::OnSent);
      return false;
    });
    YSignalGeneratorElementChange change;
    change.array = row.array;
    change.index = row.index;
    f.generator.ElementChangedEvent.ExecuteImmediately(change);
    const std::vector<std::string> expected =
        *row.announced != 0 ? std::vector<std::string>{row.announced} : std::vector<std::string>{};
    EXPECT_EQ(announced, expected) << row.what;
    EXPECT_EQ(f.generator.ElementChangedEvent.GetHandlerCount(), 1) << row.what;
  }
}

// Editors redraw a group of settings when one of its parameters changed.
TEST(GeneratorParameterBuilder, AChangedParameterRefreshesItsGroupOnly) {
  using G = YSignalGenerator;
  struct Row {
    const char* what;
    // A function rather than a pointer, because the table is built before any fixture exists and
    // each row gets a builder of its own.
    YParameter* (*parameter)(YGeneratorParameterBuilder&);
    G::RefreshGroup group;
  };
  const Row rows[] = {
      {"Shape", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.Shape; }, G::BasicSettings},
      {"Smoothness", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.Smoothness; }, G::BasicSettings},
      {"Skew", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.ParameterSet->Skew; }, G::ShapeOperations},
      {"Invert", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.ParameterSet->Invert; }, G::ShapeOperations},
      {"shape harmonic phase 2",
       [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.ParameterSet->ShapeHarmonicPhases[1]; },
       G::ShapeOperations},
      {"Offset", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.ParameterSet->Offset; }, G::ShapeOperations},
      {"step value 5", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.ParameterSet->StepValues[4]; },
       G::StepSequence},
      {"step type 32", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.ParameterSet->StepTypes[31]; },
       G::StepSequence},
      {"Fullness", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.ParameterSet->Fullness; },
       G::HarmonicsSettings},
      {"harmonic phase 64", [](YGeneratorParameterBuilder& b) -> YParameter* { return &b.ParameterSet->HarmonicPhases[63]; },
       G::HarmonicTables},
  };
  struct Refreshes : YTrackedObject {
    std::vector<std::string> seen;
    void OnRefresh(YParameterRecord& record) { seen.push_back(Printable(record.parameter->GetName(true))); }
  };
  for (const Row& row : rows) {
    Fixture f({true, false, false, true, true, 0x0F});
    // One listener per group, indexed by the group's number, so a refresh sent to a wrong group is
    // seen there instead of going unnoticed.
    Refreshes refreshes[G::kRefreshGroups];
    for (int g = 0; g < G::kRefreshGroups; ++g) f.generator.RefreshEvents[g].AddHandler(&refreshes[g], &Refreshes::OnRefresh);
    YParameter& parameter = *row.parameter(f.builder);
    // Two different values guarantee at least one real change whatever the parameter held before.
    // The single name expected below also shows that both changes share one refresh.
    parameter.SetNormalized(1.0);
    parameter.SetNormalized(0.0);
    // The change's post, then the refresh it passes on to the same queue.
    GlobalEventQueue().ExecuteAll();
    GlobalEventQueue().ExecuteAll();
    for (int g = 0; g < G::kRefreshGroups; ++g) {
      const std::vector<std::string> expected =
          g == row.group ? std::vector<std::string>{Printable(parameter.GetName(true))} : std::vector<std::string>{};
      EXPECT_EQ(refreshes[g].seen, expected) << row.what << ", group " << g;
    }
  }
}

TEST(GeneratorParameterBuilder, WithoutASetAHarmonicChangeIsAppliedAndPostedOnce) {
  Fixture f;
  f.generator.Assignable = false;
  f.builder.UpdateParameterSet();
  Counter counter;
  f.generator.SettingsChangedEvent.AddHandler(&counter, &Counter::OnGenerator);
  // Creating and deleting the set may have posted changes of their own. They are delivered and the
  // count reset here, so that only the element events below are counted.
  GlobalEventQueue().ExecuteAll();
  counter.generator = 0;
  // Harmonics 100 and 255 lie beyond the 64 that have parameters. The values are exact in binary,
  // so the copies can be compared with EXPECT_EQ.
  f.generator.EditedHarmonics.Magnitudes[100] = 0.625f;
  f.generator.EditedHarmonics.Phases[255] = 0.25f;
  const auto fire = [&f](YSignalGeneratorElementChange::Array array, std::int32_t index) {
    YSignalGeneratorElementChange change;
    change.array = array;
    change.index = index;
    f.generator.ElementChangedEvent.ExecuteImmediately(change);
  };
  // Seven events in all, the last with an index one past the highest written above. They reach the
  // applied tables immediately but must produce a single SettingsChangedEvent once the queue runs.
  for (int i = 0; i < 5; ++i) fire(YSignalGeneratorElementChange::HarmonicLevels, 100);
  fire(YSignalGeneratorElementChange::HarmonicPhases, 255);
  fire(YSignalGeneratorElementChange::HarmonicPhases, 256);
  EXPECT_EQ(f.generator.AppliedHarmonics.Magnitudes[100], 0.625f);
  EXPECT_EQ(f.generator.AppliedHarmonics.Phases[255], 0.25f);
  EXPECT_TRUE(f.generator.TableDirty);
  // The edited values have already been copied to the applied tables, so only the wave table is
  // left to be rendered.
  EXPECT_FALSE(f.generator.HarmonicsDirty);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.generator, 1);
}

TEST(GeneratorParameterBuilder, ReleaseKeepsAssignableWhileOneParameterIsDriven) {
  struct Row {
    const char* what;
    const char* targeted;
    bool assignable;
  };
  const Row rows[] = {
      {"none driven", "", false},
      {"shape harmonic phase 3", "Phase 3", true},
      {"harmonic level 64", "Level 64", true},
      {"a custom shape point", "Point 2 Y", true},
      {"an own parameter is not the set's", "Smoothness", false},
  };
  for (const Row& row : rows) {
    Fixture f({true, true, false, true, true, 0x0F});
    // Smoothness belongs to the builder itself and not to its set, so the search below could not
    // find it and the target is set directly.
    if (std::string(row.targeted) == "Smoothness") f.owner.targeted = &f.builder.Smoothness;
    // Here the callback returns true once a target is known, which ends the walk. That matters for
    // "Phase 3", a name the shape harmonics and the harmonic tables both use: the first match is
    // kept.
    f.builder.ParameterSet->AnyBound([&](const YParameter& p) {
      if (Printable(p.GetName(true)) == row.targeted) f.owner.targeted = &p;
      return f.owner.targeted != nullptr;
    });
    if (*row.targeted != 0) {
      ASSERT_NE(f.owner.targeted, nullptr) << row.what;
    }
    // Only clears Assignable when the owner drives none of the set's parameters. The set itself
    // survives until the next UpdateParameterSet, so pointers into it stay valid up to that call.
    f.builder.ReleaseUnreferencedParameters(f.owner);
    EXPECT_EQ(f.generator.Assignable, row.assignable) << row.what;
    EXPECT_TRUE(f.builder.ParameterSet) << "deleted by the next update only";
  }
}

TEST(GeneratorParameterBuilder, ASetStaysUntilTheHostTableNoLongerNamesIt) {
  Fixture f;
  // Puts a raw pointer into the host's table. While it is there the set may leave the builder but
  // must not be freed, or the row would point to dead memory.
  f.owner.rows.push_back(&f.builder.ParameterSet->Offset);
  f.generator.Assignable = false;
  EXPECT_TRUE(f.builder.UpdateParameterSet());
  EXPECT_FALSE(f.builder.ParameterSet);
  EXPECT_EQ(f.builder.GetReleasedSetCount(), 1) << "a host row still names Offset";
  EXPECT_FALSE(f.builder.UpdateParameterSet());
  EXPECT_EQ(f.builder.GetReleasedSetCount(), 1);
  f.owner.rows.clear();
  // The result tells only whether the current set came or went. This call frees the released set
  // and still returns false, so a caller must not take false to mean that nothing was done.
  EXPECT_FALSE(f.builder.UpdateParameterSet());
  EXPECT_EQ(f.builder.GetReleasedSetCount(), 0);
}

TEST(GeneratorParameterBuilder, TogglingLeavesOneSetAndNoStrayParameters) {
  Fixture f({true, true, true, true, true, 0x0F});
  // Ends on i = 19, which is odd, so the last update leaves the generator with a set, and that set
  // must be complete.
  for (int i = 0; i < 20; ++i) {
    f.generator.Assignable = (i % 2) != 0;
    f.builder.UpdateParameterSet();
  }
  EXPECT_TRUE(f.builder.ParameterSet);
  EXPECT_EQ(f.builder.GetReleasedSetCount(), 0);
  EXPECT_EQ(f.BoundNames().size(), 64u + 8 + 3 * 128 + 14 + 10 + 128);
}

TEST(GeneratorParameterSections, HostNamesFollowTheSectionsInTheirFixedOrder) {
  struct Name {
    // Zero-based position among the names the owner received on registration, not a point or
    // harmonic number.
    std::size_t row;
    const char* text;
  };
  struct Row {
    const char* what;
    const char* name;
    Options options;
    bool assignable;
    std::size_t count;
    std::vector<Name> names;
  };
  const Options all{true, true, true, true, true, 0x0F};
  // The harmonics option is on but bit 0 is clear, so no table rows appear: 4 own + Invert + 5
  // transformations + 3 * 128 points + 14 shape harmonics + 2 post-processing = 410.
  const Options product{false, true, true, true, true, 0x0E};
  const Options noGraphs{true, true, true, false, false, 0x0C};
  // With everything on, the 4 rows of the builder come first, then the 608 of the set. Invert
  // takes row 4 although it is not bound first. Levels and phases alternate: shape harmonic phase
  // 7 is at 458 + 2 * 6 + 1 = 471 and harmonic phase 64 at 484 + 2 * 63 + 1 = 611. A name that
  // already ends in a dash gets no second one.
  const Row rows[] = {
      {"no set, no name", "", {}, false, 4, {{0, "Shape"}, {1, "Custom morph"}, {2, "Step sequencer"}, {3, "Smoothness"}}},
      {"every section",
       "LFO 1",
       all,
       true,
       612,
       {{0, "LFO 1 - Shape"},
        {3, "LFO 1 - Smoothness"},
        {4, "LFO 1 - Invert"},
        {5, "LFO 1 - Step sequencer - Value 1"},
        {7, "LFO 1 - Step sequencer - Value 3"},
        {36, "LFO 1 - Step sequencer - Value 32"},
        {37, "LFO 1 - Step sequencer - Shape 1"},
        {68, "LFO 1 - Step sequencer - Shape 32"},
        {69, "LFO 1 - Transformations - Phase"},
        {71, "LFO 1 - Transformations - Full skew"},
        {73, "LFO 1 - Transformations - Custom sample"},
        {74, "LFO 1 - Custom shape - Point 1 X"},
        {201, "LFO 1 - Custom shape - Point 32 smoothness"},
        {202, "LFO 1 - Shape transformation - Point 1 X"},
        {330, "LFO 1 - Shape amplitude transformation - Point 1 X"},
        {457, "LFO 1 - Shape amplitude transformation - Point 32 smoothness"},
        {458, "LFO 1 - Shape harmonics - Level 1"},
        {459, "LFO 1 - Shape harmonics - Phase 1"},
        {471, "LFO 1 - Shape harmonics - Phase 7"},
        {472, "LFO 1 - Shape post-processing - Scale"},
        {473, "LFO 1 - Shape post-processing - Offset"},
        {474, "LFO 1 - Generator - Harmonicity"},
        {477, "LFO 1 - Generator - Fundamental minimum"},
        {478, "LFO 1 - Generator - Sample ratio"},
        {479, "LFO 1 - Post-processor - Sharpen"},
        {483, "LFO 1 - Post-processor - Harmonize"},
        {484, "LFO 1 - Harmonics - Level 1"},
        {485, "LFO 1 - Harmonics - Phase 1"},
        {611, "LFO 1 - Harmonics - Phase 64"}}},
      {"the product's modulators: no harmonics group, no step sequencer option",
       "LFO 1",
       product,
       true,
       410,
       {{4, "LFO 1 - Invert"},
        {5, "LFO 1 - Transformations - Phase"},
        {10, "LFO 1 - Custom shape - Point 1 X"},
        {394, "LFO 1 - Shape harmonics - Level 1"},
        {408, "LFO 1 - Shape post-processing - Scale"},
        {409, "LFO 1 - Shape post-processing - Offset"}}},
      {"no graph sections, a name that ends in a dash",
       "LFO 1 - ",
       noGraphs,
       true,
       4 + 1 + 64 + 5 + 2,
       {{0, "LFO 1 - Shape"},
        {5, "LFO 1 - Step sequencer - Value 1"},
        {69, "LFO 1 - Transformations - Phase"},
        {74, "LFO 1 - Shape post-processing - Scale"}}},
  };
  for (const Row& row : rows) {
    Fixture f(row.options, row.name);
    // The set made by Setup has to be removed by an update before registration; clearing
    // Assignable alone would leave its rows in the list.
    if (!row.assignable) {
      f.generator.Assignable = false;
      f.builder.UpdateParameterSet();
    }
    f.builder.RegisterSections(f.owner);
    ASSERT_EQ(f.owner.names.size(), row.count) << row.what;
    for (const Name& name : row.names) EXPECT_EQ(f.owner.names[name.row], name.text) << row.what << ", row " << name.row;
  }
}

TEST(GeneratorParameterSections, ASmallConfigurationListsEveryHostName) {
  Fixture f({false, true, true, false, false, 0x0C}, "LFO 2");
  f.builder.RegisterSections(f.owner);
  const std::vector<std::string> expected = {
      "LFO 2 - Shape",
      "LFO 2 - Custom morph",
      "LFO 2 - Step sequencer",
      "LFO 2 - Smoothness",
      "LFO 2 - Invert",
      "LFO 2 - Transformations - Phase",
      "LFO 2 - Transformations - Skew",
      "LFO 2 - Transformations - Full skew",
      "LFO 2 - Transformations - Halve",
      "LFO 2 - Transformations - Custom sample",
      "LFO 2 - Shape post-processing - Scale",
      "LFO 2 - Shape post-processing - Offset",
  };
  EXPECT_EQ(f.owner.names, expected) << "no graph sections without mode bit 1";
}

TEST(GeneratorParameterSections, RegisteredPointSetsTakeTheSectionAndBecomeAssignable) {
  Fixture f({false, true, true, false, false, 0x0E}, "LFO 1");
  YGeneratorParameterSet& set = *f.builder.ParameterSet;
  // Switched off after its parameters were made, to show that registration turns the envelope's
  // switch back on by itself.
  set.ShapeTransformation.Envelope.Assignable = false;
  f.builder.RegisterSections(f.owner);
  EXPECT_EQ(Printable(set.CustomShape.Name), "LFO 1 - Custom shape");
  EXPECT_EQ(Printable(set.AmplitudeTransformation.Name), "LFO 1 - Shape amplitude transformation");
  EXPECT_TRUE(set.ShapeTransformation.Envelope.Assignable);
  EXPECT_NE(f.generator.Custom.Envelope.Flags & YEnvelope::PointParameters, 0);
}

TEST(GeneratorParameterSections, AnEnvelopeLoadedAsNotAssignableStillGetsItsRows) {
  // Built by hand because Fixture would make the envelope assignable. The set starts with no point
  // parameters, and registration has to create the 128 before it can list them; they begin at row
  // 4 + 1 + 5 = 10.
  YSignalGenerator generator;
  generator.Custom.Envelope.Assignable = false;
  HostRowOwner owner;
  YGeneratorParameterBuilder builder;
  builder.AutomateCustomShape = true;
  builder.Flags = 0x0E;
  builder.Setup(&owner, &generator, YString::Literal("LFO 1"), false);
  ASSERT_EQ(builder.ParameterSet->CustomShape.GetParameterCount(), 0);
  builder.RegisterSections(owner);
  EXPECT_EQ(builder.ParameterSet->CustomShape.GetParameterCount(), 128);
  ASSERT_EQ(owner.names.size(), 4u + 1 + 5 + 128 + 2);
  EXPECT_EQ(owner.names[10], "LFO 1 - Custom shape - Point 1 X");
}

// The GUI thread makes and deletes sets while blocks run: a block sees a whole set or none, and
// a set is freed only when no block is inside it.
TEST(GeneratorParameterBuilderThreads, SetsComeAndGoBetweenBlocks) {
  Fixture f({false, true, true, false, false, 0x0E});
  // Works on the same lock the audio thread below takes for its blocks, so a set can be exchanged
  // only between two blocks.
  YLockedExchanger exchanger(&f.owner.blocks);
  f.builder.Exchanger = &exchanger;
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    while (!done.load()) {
      YTryLocker block(&f.owner.blocks);
      // An audio thread does not wait for a lock, so a block that finds it taken is skipped.
      // Skipped blocks are not counted, which keeps the count below an honest measure of overlap.
      if (!block.IsHeld()) continue;
      f.builder.ApplyPending();
      blocks.fetch_add(1);
    }
  });
  // Runs at least 200 updates and goes on until 50 blocks got through, so a slow start of the
  // audio thread cannot let the test pass without the two having met.
  for (int i = 0; i < 200 || blocks.load() < 50; ++i) {
    f.generator.Assignable = (i % 2) != 0;
    f.builder.UpdateParameterSet();
  }
  done = true;
  audio.join();
  // No host row names a parameter here, so a set that was replaced must not be kept back after the
  // last block.
  EXPECT_EQ(f.builder.GetReleasedSetCount(), 0);
}

// The storage step posts what the blocks of every bound point set could not post.
TEST(GeneratorParameterBuilderThreads, TheStorageStepPostsWhatBlocksCouldNot) {
  Fixture f({false, true, true, false, false, 0x0E});
  YGeneratorParameterSet& set = *f.builder.ParameterSet;
  // The local listener struct cannot capture variables, hence the pointer to this count. Handlers
  // run from ExecuteAll on the test's thread, so it needs no atomic.
  int posts = 0;
  struct Listener : YTrackedObject {
    int* posts;
    void OnEnvelope(YEnvelopeParameterChange&) { ++*posts; }
  } listener;
  listener.posts = &posts;
  YGraphPointParameterSet* const sets[] = {&set.CustomShape, &set.ShapeTransformation, &set.AmplitudeTransformation};
  for (YGraphPointParameterSet* points : sets) points->Envelope.OnParameterChange.AddHandler(&listener, &Listener::OnEnvelope);
  // Held during the writes, so that the thread marked as audio cannot post. The writes themselves
  // must still succeed.
  TakenGlobalReferenceLock global;
  std::thread([&] {
    YAudioThreadScope block;
    // Index 1 is the Y of the first point, as a point takes four indices: X, Y, curvature and
    // smoothness.
    for (YGraphPointParameterSet* points : sets) EXPECT_TRUE(points->WriteStoredPoint(1, 0.25));
  }).join();
  global.Release();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(posts, 0);
  // Only queues the postponed changes, one for each of the three point sets; the handlers run in
  // the ExecuteAll that follows.
  f.builder.PostWaitingChanges();
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(posts, 3);
}

}  // namespace generator_parameter_builder_test
