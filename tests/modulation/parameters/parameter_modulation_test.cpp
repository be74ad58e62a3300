/*
 * Checks how a matrix of four rows by four slots turns source values into an offset on a
 * parameter's normalised position. A ModulatedParameter supplies the plugin, the target, the fake
 * sources and the modulation; tests fill slots directly and then ask ComputeModulation for the
 * offset or Apply for the moved position. What belongs to a single voice, its source states and
 * random state, travels in the YModulationVoice passed along. Other tests follow the matrix's own
 * 18 parameters through naming, storing and host registration, and the last one covers evaluation
 * while another thread holds the lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "modulation/parameters/RegisterParameterForHost.h"
#include "modulation/parameters/YEnvelopeGeneratorParameters.h"
#include "modulation/parameters/YParameterModulation.h"
#include "storage/tree/YXMLItem.h"
#include "support/FakeModulationSources.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"

namespace {

using Slot = YParameterModulation::Slot;

TEST(ParameterModulation, NamesItsParametersAfterTheTargetWithTheirRangesAndDefaults) {
  ModulatedParameter m;
  YParameterModulation::Matrix& matrix = m.modulation->GetMatrix();
  EXPECT_EQ(Printable(YString(matrix.Depth.Name)), "Depth");
  EXPECT_EQ(Printable(YString(matrix.Depth.ShortName)), "Depth");
  EXPECT_EQ(Printable(YString(matrix.AnalogDrift.Name)), "Analog drift");
  EXPECT_EQ(Printable(YString(matrix.AnalogDrift.ShortName)), "Analog");
  // name, value, minimum, maximum, default, neutral position
  struct Expected {
    YFormattedParameterOf<YDoubleValue>* parameter;
    // The centre is the normalised position of the neutral value: for Depth, 0 within -1 to 1 lies
    // at (0 + 1) / 2 = 0.5; for the drift, 0 is the lower end, so 0.
    double min, max, defaultValue, centre;
  };
  const std::vector<Expected> table = {{&matrix.Depth, -1.0, 1.0, 0.0, 0.5}, {&matrix.AnalogDrift, 0.0, 1.0, 0.0, 0.0}};
  for (const Expected& e : table) {
    EXPECT_EQ(e.parameter->Value.Min, e.min);
    EXPECT_EQ(e.parameter->Value.Max, e.max);
    EXPECT_EQ(e.parameter->Value.Default, e.defaultValue);
    EXPECT_EQ(e.parameter->GetEdited(), e.defaultValue);
    EXPECT_EQ(e.parameter->GetApplied(), e.defaultValue);
    EXPECT_EQ(e.parameter->Value.Centre, e.centre);
  }
  const char rows[] = "ABCD";
  for (int r = 0; r < 4; ++r) {
    for (int s = 0; s < 4; ++s) {
      const Slot& slot = m.SlotAt(r, s);
      // Slots count from 0 in code and from 1 in names: r = 1, s = 2 is "B3".
      const std::string cell = std::string(1, rows[r]) + std::to_string(s + 1);
      // The two spaces before the dash are part of the name the host gets, so tidying them changes
      // registered names.
      EXPECT_EQ(Printable(YString(slot.Amount.Name)), "Release mod  - " + cell);
      EXPECT_FALSE(slot.Amount.HasFlags(YParameterBase::Stored)) << cell;
      // The first slot starts its row and may be negative; later slots stay within 0 to 1 and take
      // their direction from the operation, such as Sub.
      EXPECT_EQ(slot.Amount.Value.Min, s == 0 ? -1.0 : 0.0) << cell;
      EXPECT_EQ(slot.Amount.Value.Max, 1.0);
      EXPECT_EQ(slot.Amount.Value.Default, 1.0);
      EXPECT_EQ(slot.Amount.GetApplied(), 1.0);
      EXPECT_EQ(slot.Amount.Value.Centre, s == 0 ? 0.5 : 0.0);
      EXPECT_EQ(slot.Amount.Plugin, &m.plugin);
      // -1 stands for no source, since 0 is already the index of the first one.
      EXPECT_EQ(slot.Source, -1);
      EXPECT_FALSE(slot.Invert);
      EXPECT_EQ(slot.Operation, 0);
      EXPECT_FALSE(slot.Transformation);
    }
  }
  const YParameterModulation& modulation = *m.modulation;
  EXPECT_TRUE(modulation.Enabled);
  EXPECT_FALSE(modulation.Circular);
  EXPECT_EQ(modulation.RowCount, 0);
  EXPECT_EQ(modulation.Domain, 0);
  EXPECT_FALSE(modulation.TransformationEnabled);
  // ASSERT, because the two GetPoint calls below need both points to exist.
  ASSERT_EQ(modulation.Transformation.GetCount(), 2);
  EXPECT_EQ(modulation.Transformation.GetPoint(0).Y, 0.0);
  EXPECT_EQ(modulation.Transformation.GetPoint(1).Y, 1.0);
  EXPECT_EQ(modulation.Transformation.MinY, -1.0);
  EXPECT_EQ(modulation.Transformation.MaxY, 1.0);
  EXPECT_EQ(modulation.TransformationCurve.GetBuiltStamp(), YEnvelope::NoStamp);
  // The target itself, then Depth, Analog drift and 4 * 4 = 16 amounts.
  EXPECT_EQ(m.plugin.parameters.size(), 1u + 18u);
}

TEST(ParameterModulation, IsMadeOncePerParameterAndOnlyForContinuousOnes) {
  ModulatedParameter m;
  // The second call passes null sources, yet hands back the existing modulation, which keeps the
  // sources it was made with.
  EXPECT_EQ(CreateModulation(m.parameter, nullptr), m.modulation);
  EXPECT_EQ(GetParameterModulation(m.parameter), m.modulation);
  EXPECT_EQ(m.modulation->GetSources(), &m.sources);
  // Never set up as continuous, so creation yields null and a caller must be ready for that.
  YParameter plain;
  EXPECT_EQ(CreateModulation(plain, &m.sources), nullptr);
}

TEST(ParameterModulation, NoneOfItsParametersIsWrittenByTheGenericStore) {
  ModulatedParameter m;
  ModulatedParameter::Set(m.parameter, 2.5);
  for (YParameterBase* p : m.plugin.parameters) {
    // 0.75 differs from the defaults 0 and 1, so a missing attribute cannot be explained by a
    // value resting at its default.
    if (p != &m.parameter) static_cast<YFormattedParameter*>(p)->Value.Put(0.75);
  }
  YXMLItem tree;
  for (YParameterBase* p : m.plugin.parameters) p->Store(Saving(tree), false);
  EXPECT_EQ(StoredAttributes(tree), std::vector<std::string>{"#Release=5:2.5"});
  // Their values go into the modulation's own item.
  ASSERT_TRUE(tree.HasSubItem(YString("MOD#Release")));
  // The ASSERT above ends the test when the item is absent, so this dereference is not reached
  // without one.
  YXMLItem& item = *tree.GetSubItem();
  EXPECT_TRUE(item.HasAttribute(YString("Depth")));
  EXPECT_TRUE(item.HasAttribute(YString("Analog")));
}

TEST(ParameterModulation, AnalogDriftDefaultKeepsTheValueInRange) {
  ModulatedParameter m;
  YFormattedParameter& drift = m.modulation->GetMatrix().AnalogDrift;
  // The default keeps the given number even out of range, while both sides of the value are
  // clamped to 0 to 1: 1.5 stays as Default but gives 1.0, and -2.0 gives 0.0.
  for (auto [x, value] : {std::pair{1.5, 1.0}, {0.1, 0.1}, {-2.0, 0.0}}) {
    // Cleared in each round, otherwise a flag left from the previous one would satisfy the check
    // below.
    drift.Value.Changed = false;
    m.modulation->SetAnalogDriftDefault(x);
    EXPECT_EQ(drift.Value.Default, x);
    EXPECT_EQ(drift.GetEdited(), value);
    EXPECT_EQ(drift.GetApplied(), value);
    EXPECT_TRUE(drift.Value.Changed);
  }
}

TEST(ParameterModulation, RegistersEighteenRowsAfterItsParameterUnderTheSameGroup) {
  ModulatedParameter m;
  m.parameter.Version = 110300;
  RegisterParameterForHost(m.plugin, m.parameter, YString("Mod 1"));
  // The order matters as much as the names: target, Depth, drift, then the slots row by row from
  // A1 to D4.
  std::vector<std::string> expected = {"Mod 1 - Release", "Mod 1 - Depth", "Mod 1 - Analog drift"};
  for (const char* row : {"A", "B", "C", "D"}) {
    for (int s = 1; s <= 4; ++s) expected.push_back("Mod 1 - Release mod  - " + std::string(row) + std::to_string(s));
  }
  EXPECT_EQ(m.plugin.names, expected);
  // 19 is the target plus its 18 rows, each carrying the target's version.
  EXPECT_EQ(m.plugin.versions, std::vector<std::int32_t>(19, 110300));

  // A parameter without a modulation registers a single row.
  ModulationTestPlugin plugin;
  YFormattedParameter alone;
  alone.SetupContinuousParameter(nullptr, YString("Attack"), YString(), YString());
  RegisterParameterForHost(plugin, alone, YString("Mod 1"));
  EXPECT_EQ(plugin.names, std::vector<std::string>{"Mod 1 - Attack"});
}

TEST(ParameterModulation, TheEnvelopeGeneratorsRegistrationPassPutsTheRowsAfterTheirParameter) {
  ModulationTestPlugin plugin;
  YEnvelopeGeneratorParameters parameters;
  parameters.Options = 0;
  const char* const names[] = {"Delay", "Attack", "Hold", "Decay", "Release", "Sustain", "Smoothing",
                               "Attack shape", "Decay shape", "Release shape"};
  std::vector<YParameter*> order = parameters.GetHostOrder();
  ASSERT_EQ(order.size(), std::size(names));
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The cast relies on every entry of the host order being a YDoubleParameter.
    static_cast<YDoubleParameter*>(order[i])->SetNames(nullptr, YString::FromLatin1(names[i]), YString(), YString());
  }
  FakeModulationSources sources{{{"Env 1"}}};
  // Made before RegisterParameters, which adds the rows during its pass, and after the naming, as
  // the slot names contain the target's name.
  CreateModulation(parameters.Decay, &sources);
  parameters.GroupName = YString("Mod 2 - Envelope");
  parameters.RegisterParameters(plugin);
  ASSERT_EQ(plugin.names.size(), order.size() + 18);
  EXPECT_EQ(plugin.names[3], "Mod 2 - Envelope - Decay");
  // Decay sits at index 3, so its 18 rows fill 4 to 21 and Release moves from 4 to 22.
  EXPECT_EQ(plugin.names[4], "Mod 2 - Envelope - Depth");
  EXPECT_EQ(plugin.names[21], "Mod 2 - Envelope - Decay mod  - D4");
  EXPECT_EQ(plugin.names[22], "Mod 2 - Envelope - Release");
}

TEST(ParameterModulation, DepthTextShowsWhereTheTargetGoes) {
  ModulatedParameter m;
  YModulationDepthParameter& depth = m.modulation->GetMatrix().Depth;
  EXPECT_EQ(depth.Destination, &m.parameter);
  // Normalised 0.5 is a depth of 0, which moves nothing, so the text after "max" equals the
  // target's present text.
  EXPECT_EQ(Printable(depth.GetTextForNormalized(0.5)), "0.00% , max " + Printable(m.parameter.GetText()));
}

// One evaluation case: how the modulation is set up, the normalised value, and what comes out.
struct EvaluationCase {
  const char* name;
  std::function<void(ModulatedParameter&)> setUp;
  double n;
  double modulation;
  // Kept apart from the offset because Apply clamps or wraps: position 0.5 with offset 1.0 gives
  // 1.0, not 1.5.
  double applied;
};

// Sets the least that gives a non-zero offset: one counted row, one counted slot, a source, and a
// Depth of 1 in place of its default 0. It resets RowCount and the first slot count, so cases that
// need more raise them afterwards.
void OneSlot(ModulatedParameter& m, std::int32_t source, double amount) {
  m.modulation->RowCount = 1;
  m.modulation->SlotCounts[0] = 1;
  m.SlotAt(0, 0).Source = source;
  ModulatedParameter::Set(m.SlotAt(0, 0).Amount, amount);
  ModulatedParameter::Set(m.modulation->GetMatrix().Depth, 1.0);
}

// A second slot over the first one's 0.25 ("Velocity" at amount 1): source "Env 2" (0.5).
std::function<void(ModulatedParameter&)> Chained(std::int32_t operation, double amount) {
  // Captures by value, because the returned function runs after Chained has ended and its
  // arguments are gone.
  return [=](ModulatedParameter& m) {
    OneSlot(m, 1, 1.0);
    m.modulation->SlotCounts[0] = 2;
    m.SlotAt(0, 1).Source = 2;
    // The operation joins the running 0.25 with the second source's 0.5 and its amount. Add at 0.5
    // gives 0.25 + 0.5 * 0.5 = 0.5, Sub at 0.5 gives 0, Mul at 1 gives 0.125. A number that is no
    // known operation leaves 0.25 unchanged.
    m.SlotAt(0, 1).Operation = operation;
    ModulatedParameter::Set(m.SlotAt(0, 1).Amount, amount);
  };
}

TEST(ParameterModulation, EvaluatesRowsSlotsOperationsDomainsAndWrapping) {
  // In this domain position 0 is 20 Hz and an offset of 1 adds 10000 Hz. The resulting 10020 Hz is
  // turned back into a position on the logarithmic scale from 20 to 20000 Hz: ln(501) / ln(1000),
  // about 0.9.
  const double frequencyOfOne = (std::log(10020.0) - std::log(20.0)) / std::log(1000.0);
  const std::vector<EvaluationCase> table = {
      {"nothing in use", [](ModulatedParameter&) {}, 0.3, 0.0, 0.3},
      {"a used row without a source, drift on",
       [](ModulatedParameter& m) {
         m.modulation->RowCount = 1;
         m.modulation->SlotCounts[0] = 1;
         // Drift is switched on to show that a counted slot without a source yields 0 altogether,
         // drift included.
         m.sources.drift = {true, false, 1.0};
         ModulatedParameter::Set(m.modulation->GetMatrix().AnalogDrift, 0.5);
       },
       0.3, 0.0, 0.3},
      {"amount 0.5 at Depth 1", [](ModulatedParameter& m) { OneSlot(m, 0, 0.5); }, 0.25, 0.5, 0.75},
      {"Depth scales the sum",
       [](ModulatedParameter& m) {
         OneSlot(m, 0, 0.5);
         // Source 1.0 * amount 0.5 * depth -0.5 = -0.25, which takes 0.5 down to 0.25.
         ModulatedParameter::Set(m.modulation->GetMatrix().Depth, -0.5);
       },
       0.5, -0.25, 0.25},
      {"up and down from 0",
       [](ModulatedParameter& m) {
         m.sources.sources[0].value = 0.0;
         OneSlot(m, 0, 0.5);
         // With this flag the row treats a source at 0 as -1, so amount 0.5 gives -0.5.
         m.modulation->GetMatrix().UpAndDown[0] = true;
       },
       0.75, -0.5, 0.25},
      {"inverted source", [](ModulatedParameter& m) {
         OneSlot(m, 1, 1.0);
         // The source's 0.25 is read as 1 - 0.25 = 0.75.
         m.SlotAt(0, 0).Invert = true;
       },
       0.0, 0.75, 0.75},
      {"Mul", Chained(YParameterModulation::Mul, 1.0), 0.0, 0.125, 0.125},
      {"Add", Chained(YParameterModulation::Add, 0.5), 0.0, 0.5, 0.5},
      {"Sub", Chained(YParameterModulation::Sub, 0.5), 0.5, 0.0, 0.5},
      {"Max at F 1", Chained(YParameterModulation::Max, 1.0), 0.0, 0.5, 0.5},
      {"Max at F 0", Chained(YParameterModulation::Max, 0.0), 0.0, 0.25, 0.25},
      {"Min at F 1", Chained(YParameterModulation::Min, 1.0), 0.0, 0.25, 0.25},
      {"unknown operation", Chained(17, 1.0), 0.0, 0.25, 0.25},
      {"two rows add", [](ModulatedParameter& m) {
         OneSlot(m, 1, 1.0);
         m.modulation->RowCount = 2;
         m.modulation->SlotCounts[1] = 1;
         // The amount stays at its default 1, so this row brings 0.5 to the first row's 0.25.
         m.SlotAt(1, 0).Source = 2;
       },
       0.0, 0.75, 0.75},
      {"a switched-off source adds nothing", [](ModulatedParameter& m) { OneSlot(m, 3, 1.0); }, 0.5, 0.0, 0.5},
      {"a second slot without a source stops all", [](ModulatedParameter& m) {
         Chained(YParameterModulation::Add, 1.0)(m);
         // The first slot alone would give 0.25; one counted slot without a source brings the
         // whole result to 0 instead.
         m.SlotAt(0, 1).Source = -1;
       },
       0.5, 0.0, 0.5},
      {"a source beyond the list counts as none", [](ModulatedParameter& m) { OneSlot(m, 4, 1.0); }, 0.5, 0.0, 0.5},
      {"disabled", [](ModulatedParameter& m) {
         OneSlot(m, 0, 1.0);
         m.modulation->Enabled = false;
       },
       0.5, 0.0, 0.5},
      {"clamped", [](ModulatedParameter& m) { OneSlot(m, 0, 1.0); }, 0.5, 1.0, 1.0},
      {"linear frequency, m 1 at 20 Hz",
       [](ModulatedParameter& m) {
         OneSlot(m, 0, 1.0);
         m.modulation->Domain = YParameterModulation::LinearFrequency;
       },
       0.0, 1.0, frequencyOfOne},
      {"linear frequency, m -1",
       [](ModulatedParameter& m) {
         OneSlot(m, 0, -1.0);
         // Position 0.6 is about 1262 Hz; taking 10000 Hz away falls below 20 Hz, so the result
         // stops at 0.
         m.modulation->Domain = YParameterModulation::LinearFrequency;
       },
       0.6, -1.0, 0.0},
      {"circular above", [](ModulatedParameter& m) {
         OneSlot(m, 0, 0.5);
         // 0.75 + 0.5 = 1.25 wraps to 0.25 rather than stopping at 1.
         m.modulation->Circular = true;
       },
       0.75, 0.5, 0.25},
      {"circular below", [](ModulatedParameter& m) {
         OneSlot(m, 0, -0.5);
         // 0.25 - 0.5 = -0.25 wraps upwards to 0.75.
         m.modulation->Circular = true;
       },
       0.25, -0.5, 0.75},
      {"a NaN source leaves the value", [](ModulatedParameter& m) {
         // ComputeModulation passes the NaN on; Apply is where it is dropped and the position
         // kept.
         m.sources.sources[0].value = std::numeric_limits<double>::quiet_NaN();
         OneSlot(m, 0, 1.0);
       },
       0.4, std::numeric_limits<double>::quiet_NaN(), 0.4},
  };
  for (const EvaluationCase& c : table) {
    // A new fixture for each case, so no slot, flag or source value carries over.
    ModulatedParameter m;
    c.setUp(m);
    YModulationVoice voice;
    const double modulation = m.modulation->ComputeModulation(voice, 0);
    // NaN fails any nearness test, so it needs its own check.
    if (std::isnan(c.modulation)) {
      EXPECT_TRUE(std::isnan(modulation)) << c.name;
    } else {
      EXPECT_NEAR(modulation, c.modulation, 1e-12) << c.name;
    }
    EXPECT_NEAR(m.modulation->Apply(c.n, voice, 0), c.applied, 1e-12) << c.name;
  }
  EXPECT_NEAR(frequencyOfOne, 0.89995, 1e-5);
}

TEST(ParameterModulation, ReadsTheVoiceStateOfASourceWhenTheVoiceHasOne) {
  ModulatedParameter m;
  OneSlot(m, 1, 1.0);
  double velocity = 0.625;
  // The array is indexed by source: entry 1 belongs to source 1, which reads it as a double and
  // gives 0.625 in place of its own 0.25. Entry 0 is null, meaning no state for that source.
  void* states[] = {nullptr, &velocity};
  YModulationVoice voice{states, 2, 0};
  EXPECT_EQ(m.modulation->ComputeModulation(voice, 0), 0.625);
}

TEST(ParameterModulation, DriftIsPerVoiceUniformInAHalfOpenRange) {
  ModulatedParameter m;
  // Switching the matrix off does not stop the drift, so the results below are drift alone.
  m.modulation->Enabled = false;
  m.sources.drift = {true, false, 1.0};
  ModulatedParameter::Set(m.modulation->GetMatrix().AnalogDrift, 0.5);
  ASSERT_TRUE(m.modulation->IsAnalogDriftActive());
  YModulationVoice a{nullptr, 0, 12345};
  // Same starting state as the first voice. The calls alternate, so equal results show that each
  // voice advances its own state.
  YModulationVoice b{nullptr, 0, 12345};
  // Both limits start at the opposite end, so the first draw replaces them.
  double low = 1.0;
  double high = -1.0;
  std::uint64_t state = 12345;
  for (int i = 0; i < 2000; ++i) {
    const double x = m.modulation->ComputeModulation(a, 0);
    EXPECT_EQ(x, m.modulation->ComputeModulation(b, 0));
    // Repeats the voice's generator, stepping before use. The state has 48 bits; overflow of the
    // 64-bit product does no harm, since the mask keeps low bits that wrapping leaves correct.
    state = (state * 25214903917ULL + 11ULL) & ((1ULL << 48) - 1);
    // The upper 32 bits become 0 to 1, are centred by - 0.5 and scaled by twice the amount, so
    // amount 0.5 spans -0.5 to 0.5.
    EXPECT_EQ(x, 0.5 * 2.0 * 1.0 * (static_cast<double>(state >> 16) / 4294967295.0 - 0.5));
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_GE(low, -0.5);
  EXPECT_LT(high, 0.5);
  // The limits above would also pass for a range that is too narrow; these two demand draws close
  // to both ends.
  EXPECT_LT(low, -0.45);
  EXPECT_GT(high, 0.45);
  // The draw whose upper 32 bits are all ones counts as 0.
  YModulationVoice top{nullptr, 0, 0};
  // Step back from a state whose upper bits are all ones: s = (t - 11) / a mod 2^48.
  const std::uint64_t target = 0xFFFFFFFFull << 16;
  std::uint64_t inverse = 1;
  // Newton steps for the inverse of an odd number modulo a power of two. The start value 1 is
  // right in the lowest bit and each round doubles the right bits, so six rounds cover 48 and the
  // rest change nothing.
  for (int i = 0; i < 48; ++i) inverse = (inverse * (2 - 25214903917ULL * inverse)) & ((1ULL << 48) - 1);
  top.RandomState = ((target - 11ULL) * inverse) & ((1ULL << 48) - 1);
  // Without the special treatment this draw would give 0.5 * 2 * (1 - 0.5) = 0.5, the end the
  // range leaves out.
  EXPECT_EQ(m.modulation->ComputeModulation(top, 0), -0.5);
  // Three separate ways to be inactive: switched off, suspended, or an amount as tiny as 1e-9,
  // which counts as none although it is above 0.
  for (auto [on, suspended, drift] : {std::tuple{false, false, 0.5}, {true, true, 0.5}, {true, false, 1e-9}}) {
    m.sources.drift = {on, suspended, 1.0};
    ModulatedParameter::Set(m.modulation->GetMatrix().AnalogDrift, drift);
    EXPECT_FALSE(m.modulation->IsAnalogDriftActive());
    EXPECT_EQ(m.modulation->ComputeModulation(a, 0), 0.0);
  }
}

TEST(ParameterModulation, SlotAndOutputCurvesShapeTheSum) {
  ModulatedParameter m;
  OneSlot(m, 2, 1.0);
  Slot& slot = m.SlotAt(0, 0);
  // Slots start with a null Transformation, so this call has to come before the pointer is used.
  slot.EnsureTransformation();
  slot.Transformation->SetLine(1.0, -1.0);  // 0.5 maps to 0
  slot.TransformationEnabled = true;
  // Evaluation works from compiled curves, so each edit of a line or its switch is followed by a
  // compile.
  m.modulation->CompileCurves();
  YModulationVoice voice;
  EXPECT_NEAR(m.modulation->ComputeModulation(voice, 0), 0.0, 1e-12);
  // The line is 1 - 2x, so 0.25 gives 0.5. A new source value needs no compile.
  m.sources.sources[2].value = 0.25;
  EXPECT_NEAR(m.modulation->ComputeModulation(voice, 0), 0.5, 1e-12);
  m.modulation->TransformationEnabled = true;
  // The output curve comes after the slot's: 0.25 becomes 0.5 in the slot and 0.5 * 0.5 = 0.25
  // here.
  m.modulation->Transformation.SetLine(0.0, 0.5);  // the output halves across 0 to 1
  m.modulation->CompileCurves();
  EXPECT_NEAR(m.modulation->ComputeModulation(voice, 0), 0.25, 1e-12);
}

TEST(ParameterModulation, FindsSourcesByNameWithTheNoteRule) {
  FakeModulationSources sources{{{"Env 1"}, {"Velocity"}, {"note"}, {"Note x"}}};
  // An exact name wins first, as "Note x" shows. After a "Note " prefix in either case, "velocity"
  // finds "Velocity", though alone it does not. "Note note" finds nothing even with "note" in the
  // list, and an empty name gives -1.
  const std::vector<std::pair<const char*, std::int32_t>> table = {
      {"Env 1", 0},       {"Velocity", 1},  {"Note velocity", 1}, {"NOTE velocity", 1}, {"Note Velocity", 1},
      {"Note ", -1},      {"Note", -1},     {"velocity", -1},     {"Env 3", -1},        {"Note x", 3},
      {"Note note", -1},  {"", -1}};
  for (const auto& [name, index] : table) EXPECT_EQ(sources.FindSource(YString::FromLatin1(name)), index) << name;
}

TEST(ParameterModulation, AVoiceStartedWhileALoadHoldsTheLockGetsNoModulationAtOnce) {
  ModulatedParameter m;
  OneSlot(m, 0, 0.5);
  YModulationVoice voice;
  // Carries the hand-over between the threads: 1 means the lock is held, 2 asks the holder to
  // release it.
  std::atomic<int> stage{0};
  std::thread holder([&] {
    m.modulation->Lock.Lock(true, true);
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    m.modulation->Lock.Unlock(true);
  });
  while (stage != 1) std::this_thread::yield();
  // The holder waits for stage 2, which is set further down, so a ComputeModulation that waited
  // for the lock would hang here. EXPECT rather than ASSERT lets a failure still reach the join;
  // leaving with a joinable thread would end the program.
  EXPECT_EQ(m.modulation->ComputeModulation(voice, 0), 0.0);
  EXPECT_EQ(m.modulation->GetLockMisses(), 1u);
  stage = 2;
  holder.join();
  // After the join the lock is free, so the offset returns and the miss count stays at 1.
  EXPECT_EQ(m.modulation->ComputeModulation(voice, 0), 0.5);
  EXPECT_EQ(m.modulation->GetLockMisses(), 1u);
}

}  // namespace
