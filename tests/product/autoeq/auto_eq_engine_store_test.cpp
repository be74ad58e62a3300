/*
 * Checks how the auto-equalizer engine writes its settings into an XML item and reads them back.
 * StoreSettings goes both ways: Saving(item) makes it write and Loading(item) makes it read, often
 * into a second engine. Missing keys are the delicate part, because some fall back to a default on
 * load while others leave the engine as it was. The 1024-point analyses travel as binary children
 * guarded by a flag attribute, and their storage appears only when a curve is written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "product/autoeq/PellaryAutoEqEngine.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

// Stores exactly the given number of bytes, whatever the number of values: a larger size is padded
// with zero bytes and a smaller one cuts the data, even inside a float. With one value and 2 bytes
// only half of that float is stored, which makes a malformed buffer.
void SetBuffer(YXMLItem& item, const YString& child, const std::vector<float>& values, int bytes) {
  std::vector<unsigned char> raw(static_cast<std::size_t>(bytes));
  std::memcpy(raw.data(), values.data(), std::min<std::size_t>(raw.size(), values.size() * 4));
  item.GetOrAddSubItem(child)->SetValueBuffer(raw.data(), bytes, false);
}

}  // namespace

TEST(AutoEqEngineStore, SavesItsKeysAndNoMore) {
  PellaryAutoEqEngine engine;
  YXMLItem item("Saldrey");
  engine.StoreSettings(Saving(item));
  // resonancePeakFilters and neverAmplify add no entry here while they are false, and a load reads
  // their absence as false. DisablePassNotch is written even as 0, because a load without it keeps
  // the engine's current value and could not switch it off.
  EXPECT_EQ(StoredAttributes(item), (std::vector<std::string>{"MaxAdaptionBars=1:4", "DisablePassNotch=3:0",
                                                              "AdaptionAlgorithm=6:Default",
                                                              "SourceAnalysisDefined=3:0",
                                                              "TargetAnalysisDefined=3:0"}));
  EXPECT_FALSE(item.HasSubItem("SourceAnalysis")) << "an undefined analysis is not stored";
  EXPECT_FALSE(item.HasSubItem("SpaceInMixLimit")) << "an empty child is removed";
  EXPECT_TRUE(item.HasSubItem("AdaptionFrequencyMin"));
  EXPECT_TRUE(item.HasSubItem("SaldreyEnvelope"));
  EXPECT_TRUE(item.HasSubItem("TargetAnalysisEnvelope"));

  PellaryAutoEqEngine hidden;
  hidden.hidePassNotch = true;
  YXMLItem other("Saldrey");
  hidden.StoreSettings(Saving(other));
  EXPECT_EQ(StoredAttribute(other, "DisablePassNotch"), "(absent)");
}

TEST(AutoEqEngineStore, RoundTripsEverySetting) {
  PellaryAutoEqEngine engine;
  engine.maxAdaptionBars.Assign(12);
  engine.disablePassNotch = true;
  engine.resonancePeakFilters = true;
  engine.adaptionAlgorithm.SetIndex(1);
  engine.neverAmplify = true;
  engine.adaptionFrequencyMin.Assign(100.0);
  engine.adaptionFrequencyMax.Assign(10000.0);
  engine.spaceInMixLimit.Assign(-12.5);
  engine.correctionEnvelope.SetLine(0.0, 0.5);
  engine.sourceDefined = true;
  engine.targetDefined = true;
  // One curve rises from 0.001 to 1.024 and the other falls from 1 to 1/1024, so swapped, shifted
  // or shortened curves cannot compare equal.
  for (int i = 0; i < 1024; ++i) {
    engine.GetSourceAnalysis()[i] = 0.001f * (i + 1);
    engine.GetTargetAnalysis()[i] = 1.0f / (i + 1);
  }
  YXMLItem item("Saldrey");
  engine.StoreSettings(Saving(item));
  PellaryAutoEqEngine loaded;
  loaded.StoreSettings(Loading(item));
  EXPECT_EQ(loaded.maxAdaptionBarsValue, 12);
  EXPECT_TRUE(loaded.disablePassNotch);
  EXPECT_TRUE(loaded.resonancePeakFilters);
  EXPECT_EQ(loaded.adaptionAlgorithmIndex, 1);
  EXPECT_TRUE(loaded.neverAmplify);
  EXPECT_NEAR(loaded.adaptionFrequencyMinimum, 100.0, 1e-9);
  EXPECT_NEAR(loaded.adaptionFrequencyMaximum, 10000.0, 1e-6);
  EXPECT_DOUBLE_EQ(loaded.spaceInMixLimitValue, -12.5);
  ASSERT_EQ(loaded.correctionEnvelope.GetCount(), 2);
  EXPECT_DOUBLE_EQ(loaded.correctionEnvelope.GetPoint(1).Y, 0.5);
  EXPECT_TRUE(loaded.sourceDefined && loaded.targetDefined);
  // Exact equality is expected: the curves are stored as raw float bytes, so no text conversion
  // rounds them.
  EXPECT_EQ(std::vector<float>(loaded.GetSourceAnalysis(), loaded.GetSourceAnalysis() + 1024),
            std::vector<float>(engine.GetSourceAnalysis(), engine.GetSourceAnalysis() + 1024));
  EXPECT_EQ(std::vector<float>(loaded.GetTargetAnalysis(), loaded.GetTargetAnalysis() + 1024),
            std::vector<float>(engine.GetTargetAnalysis(), engine.GetTargetAnalysis() + 1024));
}

TEST(AutoEqEngineStore, MissingAndOddKeys) {
  // fill edits an empty item, the loop loads it into a prepared engine, and check judges the
  // result. Both are plain function pointers, so the lambdas must not capture anything.
  struct Row {
    const char* name;
    void (*fill)(YXMLItem&);
    void (*check)(const PellaryAutoEqEngine&);
  };
  // Every row loads into an engine whose settings all differ from the defaults.
  const Row rows[] = {
      {"empty state",
       [](YXMLItem&) {},
       [](const PellaryAutoEqEngine& e) {
         EXPECT_EQ(e.maxAdaptionBarsValue, 4) << "absent gives 4";
         EXPECT_FALSE(e.resonancePeakFilters);
         EXPECT_FALSE(e.neverAmplify);
         EXPECT_TRUE(e.disablePassNotch) << "absent keeps";
         EXPECT_EQ(e.adaptionAlgorithmIndex, 1) << "absent keeps";
         EXPECT_TRUE(e.sourceDefined && e.targetDefined) << "absent keeps";
         // Point 5 was set to 7 before the load; rows that must not touch the source curve look
         // for this marker.
         EXPECT_EQ(e.GetSourceAnalysis()[5], 7.0f);
         // The engine held 300 Hz and -3 dB, so these two are reset to their defaults rather than
         // kept.
         EXPECT_DOUBLE_EQ(e.adaptionFrequencyMinimum, 20.0);
         EXPECT_DOUBLE_EQ(e.spaceInMixLimitValue, -40.0);
         EXPECT_EQ(e.correctionEnvelope.GetCount(), 2) << "an envelope without points is the line";
       }},
      {"OPTIMIZED in capitals", [](YXMLItem& i) { i.SetAttribute("AdaptionAlgorithm", TextValue(YString("OPTIMIZED"))); },
       [](const PellaryAutoEqEngine& e) { EXPECT_EQ(e.adaptionAlgorithmIndex, 1); }},
      {"an unknown algorithm", [](YXMLItem& i) { i.SetAttribute("AdaptionAlgorithm", TextValue(YString("Fastest"))); },
       [](const PellaryAutoEqEngine& e) { EXPECT_EQ(e.adaptionAlgorithmIndex, 0); }},
      {"an empty algorithm", [](YXMLItem& i) { i.SetAttribute("AdaptionAlgorithm", TextValue(YString())); },
       [](const PellaryAutoEqEngine& e) { EXPECT_EQ(e.adaptionAlgorithmIndex, 0); }},
      {"1000 bars", [](YXMLItem& i) { i.SetAttribute("MaxAdaptionBars", Int32Value(1000)); },
       [](const PellaryAutoEqEngine& e) { EXPECT_EQ(e.maxAdaptionBarsValue, 32); }},
      {"no bars", [](YXMLItem& i) { i.SetAttribute("MaxAdaptionBars", Int32Value(-3)); },
       [](const PellaryAutoEqEngine& e) { EXPECT_EQ(e.maxAdaptionBarsValue, 1); }},
      {"a frequency outside the range", [](YXMLItem& i) {
         i.GetOrAddSubItem("AdaptionFrequencyMax")->SetAttribute("value", TextValue(YString("90000")));
       },
       [](const PellaryAutoEqEngine& e) { EXPECT_DOUBLE_EQ(e.adaptionFrequencyMaximum, 20000.0); }},
      {"a 2048-byte analysis",
       [](YXMLItem& i) {
         i.SetAttribute("SourceAnalysisDefined", Int32Value(1));
         std::vector<float> half(512);
         for (int k = 0; k < 512; ++k) half[k] = static_cast<float>(k);
         // 512 floats of 4 bytes are 2048 bytes, half of the full curve, so the load must spread
         // them over 1024 points.
         SetBuffer(i, "SourceAnalysis", half, 2048);
       },
       [](const PellaryAutoEqEngine& e) {
         EXPECT_FLOAT_EQ(e.GetSourceAnalysis()[0], 0.0f);
         EXPECT_FLOAT_EQ(e.GetSourceAnalysis()[1023], 511.0f);
         // Point 512 falls at 512 * 511 / 1023, about 255.75, in the stored data. Each stored
         // value equals its position, so interpolating between 255 and 256 gives 255.75 too.
         EXPECT_NEAR(e.GetSourceAnalysis()[512], 511.0f * 512 / 1023, 0.01f) << "stretched linearly";
       }},
      {"a 2-byte analysis",
       [](YXMLItem& i) {
         i.SetAttribute("SourceAnalysisDefined", Int32Value(1));
         SetBuffer(i, "SourceAnalysis", {0.0f}, 2);
       },
       [](const PellaryAutoEqEngine& e) { EXPECT_EQ(e.GetSourceAnalysis()[5], 7.0f) << "ignored"; }},
      {"an analysis whose flag is off",
       [](YXMLItem& i) {
         i.SetAttribute("SourceAnalysisDefined", Int32Value(0));
         // The buffer has the full 4096 bytes, so the flag of 0 is the one reason for not reading
         // it.
         SetBuffer(i, "SourceAnalysis", std::vector<float>(1024, 1.0f), 4096);
       },
       [](const PellaryAutoEqEngine& e) {
         EXPECT_FALSE(e.sourceDefined);
         EXPECT_EQ(e.GetSourceAnalysis()[5], 7.0f) << "the previous data stay";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a new engine, since absent keys keep old values and would carry one row's
    // result into the next.
    PellaryAutoEqEngine engine;
    engine.maxAdaptionBars.Assign(9);
    engine.disablePassNotch = true;
    engine.resonancePeakFilters = true;
    engine.adaptionAlgorithm.SetIndex(1);
    engine.neverAmplify = true;
    engine.sourceDefined = engine.targetDefined = true;
    engine.GetSourceAnalysis()[5] = 7.0f;
    engine.adaptionFrequencyMin.Assign(300.0);
    engine.spaceInMixLimit.Assign(-3.0);
    YXMLItem item("Saldrey");
    row.fill(item);
    engine.StoreSettings(Loading(item));
    row.check(engine);
  }
}

// The analyses' storage is made only by something that writes an analysis: a save, a load
// without one, or reading them leaves an engine without it; a stored curve gives it.
TEST(AutoEqEngineStore, HoldsAnalysesOnlyOnceOneIsWritten) {
  PellaryAutoEqEngine fresh;
  YXMLItem undefined("Saldrey");
  fresh.StoreSettings(Saving(undefined));
  // The const reference picks the read-only accessor; the writable one may create the storage that
  // this test expects to be absent.
  const PellaryAutoEqEngine& reading = fresh;
  for (int i : {0, 511, 1023}) EXPECT_EQ(reading.GetSourceAnalysis()[i] + reading.GetTargetAnalysis()[i], 0.0f);
  EXPECT_FALSE(fresh.HoldsAnalyses()) << "saved and read";

  PellaryAutoEqEngine defined;
  defined.sourceDefined = true;
  defined.GetSourceAnalysis()[3] = 0.5f;
  YXMLItem withCurve("Saldrey");
  defined.StoreSettings(Saving(withCurve));
  YXMLItem flagOnly("Saldrey");
  flagOnly.SetAttributeString("SourceAnalysisDefined", "1");

  const struct {
    const char* name;
    YXMLItem* item;
    bool holds;
  } cases[] = {{"undefined", &undefined, false}, {"flag without a curve", &flagOnly, false}, {"curve", &withCurve, true}};
  for (const auto& c : cases) {
    PellaryAutoEqEngine loaded;
    loaded.StoreSettings(Loading(*c.item));
    // Asked before the curve is read, and the read goes through as_const, so the checks themselves
    // cannot create the storage. A flag without a curve must leave point 3 at 0.
    EXPECT_EQ(loaded.HoldsAnalyses(), c.holds) << c.name;
    EXPECT_EQ(std::as_const(loaded).GetSourceAnalysis()[3], c.holds ? 0.5f : 0.0f) << c.name;
  }
}
