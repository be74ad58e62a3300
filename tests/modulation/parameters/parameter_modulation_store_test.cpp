/*
 * Saves parameter modulations to an item tree and loads them back, checking which keys are written
 * and what a load makes of missing, odd or extreme ones. Defaults are left out when saving, so a
 * load has to reset whatever the tree does not mention instead of keeping the old state. Many load
 * cases therefore start from a filled matrix. The last tests evaluate the modulation right after a
 * load and during loads on another thread, where it must neither allocate nor leave the range 0 to
 * 1.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "modulation/parameters/YParameterModulation.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/AllocationCounter.h"
#include "support/FakeModulationSources.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

using Slot = YParameterModulation::Slot;

void Put(YXMLItem& item, const char* key, const YVariant& value) { item.SetAttribute(YString::FromLatin1(key), value); }

// HasAttribute also selects the attribute that GetAttribute then reads without a key, so the two
// calls must stay in this order.
std::string Text(YXMLItem& item, const char* key) {
  return item.HasAttribute(YString::FromLatin1(key)) ? Printable(item.GetAttribute().AsString()) : "(absent)";
}

// A free function, so that the load tables can name it as their first step.
void FillMatrix(ModulatedParameter& m) { m.FillMatrix(); }

// The context only points to the item, so the item has to outlive the call that uses it. Without
// the saving flag the same Store call loads.
YStoreContext Saves(YXMLItem& item) { return YStoreContext{YStoreContext::kSaving, &item}; }
YStoreContext Loads(YXMLItem& item) { return YStoreContext{0, &item}; }

TEST(ParameterModulationStore, TheInitialStateLeavesNoTraceInTheParameterTree) {
  ModulatedParameter m;
  YXMLItem tree;
  m.parameter.Store(Saving(tree), false);
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  EXPECT_EQ(tree.GetSubItemCount(), 0);
  // Enabled is true by default and is written only when it is false, so this one change creates
  // the sub-item with a single attribute.
  m.modulation->Enabled = false;
  m.parameter.Store(Saving(tree), false);
  ASSERT_TRUE(tree.HasSubItem(YString("MOD#Release")));
  EXPECT_EQ(StoredAttributes(*tree.GetSubItem()), std::vector<std::string>{"Enabled=3:0"});
  // A tree without "Enabled" loads as enabled.
  YXMLItem empty;
  // The modulation is still disabled here, so the missing key really has to set it back to true.
  m.parameter.Store(Loading(empty), false);
  EXPECT_TRUE(m.modulation->Enabled);
}

TEST(ParameterModulationStore, AFullMatrixRoundTripsWithItsKeysInOrder) {
  ModulatedParameter saved;
  FillMatrix(saved);
  YXMLItem tree;
  saved.modulation->Store(Saves(tree));
  EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"R0", "R1", "R2", "R3", "Transformation"}));
  // Domain is stored as text, not as an index. "Enabled" is absent because it has its default
  // value.
  const std::vector<std::pair<const char*, const char*>> top = {
      {"Domain", "Linear frequency"}, {"Circular", "1"}, {"Depth", "0.5"},  {"Analog", "0.25"},
      {"Count", "4"},                 {"TransformationEnabled", "1"},      {"Enabled", "(absent)"}};
  for (const auto& [key, text] : top) EXPECT_EQ(Text(tree, key), text) << key;
  YXMLItem& row = *tree.FindSubItem(YString("R1"));
  EXPECT_EQ(ChildNames(row),
            (std::vector<std::string>{"Transformation0", "Transformation1", "Transformation2", "Transformation3"}));
  // Sources and operations are stored by name too. Operation 0 is the default and leaves no "op0".
  const std::vector<std::pair<const char*, const char*>> slots = {
      {"UpAndDown", "1"}, {"src0", "Velocity"}, {"src1", "Env 2"}, {"op0", "(absent)"},
      {"op3", "Max"},     {"invert2", "1"},     {"x0", "0.125"}};
  for (const auto& [key, text] : slots) EXPECT_EQ(Text(row, key), text) << key;
  // For a slot's curve a missing "Enabled" means off, the opposite of the modulation's own key:
  // slot 1 loads as disabled and slot 2 as enabled.
  EXPECT_EQ(Text(*row.FindSubItem(YString("Transformation1")), "Enabled"), "(absent)");
  EXPECT_EQ(Text(*row.FindSubItem(YString("Transformation2")), "Enabled"), "1");

  ModulatedParameter loaded;
  loaded.modulation->Store(Loads(tree));
  YXMLItem again;
  loaded.modulation->Store(Saves(again));
  // Saving what was loaded must give an equal tree, which covers the keys that are not checked one
  // by one.
  EXPECT_EQ(again.Compare(tree), 0);
  EXPECT_EQ(loaded.SlotAt(3, 2).Source, 2);
  EXPECT_TRUE(loaded.SlotAt(3, 2).TransformationEnabled);
  EXPECT_FALSE(loaded.SlotAt(3, 1).TransformationEnabled);
  EXPECT_TRUE(loaded.modulation->GetMatrix().Depth.Circular);
  // The same voice gets the same result from both.
  for (double n : {0.0, 0.3, 0.9}) {
    // Each side gets its own voice with equal contents, so neither evaluation can depend on what
    // the other left behind.
    YModulationVoice a{nullptr, 0, 99};
    YModulationVoice b{nullptr, 0, 99};
    EXPECT_EQ(saved.modulation->Apply(n, a, 0), loaded.modulation->Apply(n, b, 0)) << n;
  }
}

// One load case: the state before, the tree, and what the load must leave.
struct LoadCase {
  const char* name;
  // May be empty; the load then meets a freshly built parameter.
  std::function<void(ModulatedParameter&)> before;
  std::function<void(YXMLItem&)> tree;
  std::function<void(ModulatedParameter&)> check;
};

// "Count" tells the load how many slots the row has. Slots within it whose keys are missing take
// their defaults.
YXMLItem& Row(YXMLItem& tree, const char* name, std::int32_t count) {
  YXMLItem& row = *tree.AddSubItem(YString::FromLatin1(name));
  Put(row, "Count", Int32Value(count));
  return row;
}

TEST(ParameterModulationStore, LoadsRepairAndResetWhatTheTreeLeavesOut) {
  const std::vector<LoadCase> table = {
      {"Count 2 over four rows empties rows 2 and 3", FillMatrix,
       [](YXMLItem& t) {
         // The matrix is full before the load, so every slot that the tree does not cover must be
         // emptied. Row 0 keeps one slot and row 1 four.
         Put(t, "Count", Int32Value(2));
         Row(t, "R0", 1);
         Row(t, "R1", 4);
       },
       [](ModulatedParameter& m) {
         EXPECT_EQ(m.modulation->RowCount, 2);
         EXPECT_EQ(m.modulation->SlotCounts[0], 1);
         EXPECT_EQ(m.modulation->SlotCounts[1], 4);
         for (int r = 2; r < 4; ++r) EXPECT_EQ(m.modulation->SlotCounts[r], 0);
         for (int r = 0; r < 4; ++r) {
           for (int s = 0; s < 4; ++s) {
             const Slot& slot = m.SlotAt(r, s);
             // Only slot 0 of row 0 and the whole of row 1 are in use, 5 of 16 slots. An unused
             // slot has source -1.
             const bool used = (r == 0 && s == 0) || r == 1;
             EXPECT_EQ(slot.Source, used ? 0 : -1) << r << s;  // missing "src" reads "Env 1"
             EXPECT_FALSE(slot.Transformation) << r << s;
             EXPECT_FALSE(slot.TransformationCurve) << r << s;
             // The neutral amount is 1.0, in used and unused slots alike.
             EXPECT_EQ(slot.Amount.GetApplied(), 1.0);
             EXPECT_EQ(slot.Operation, 0);
             EXPECT_FALSE(slot.Invert);
           }
         }
         // The tree has none of the keys for the whole matrix, so those go back to their defaults
         // as well.
         EXPECT_FALSE(m.modulation->Circular);
         EXPECT_EQ(m.modulation->Domain, 0);
         EXPECT_EQ(m.modulation->GetMatrix().Depth.GetApplied(), 0.0);
       }},
      {"TransformationEnabled with an empty child gives the line", nullptr,
       [](YXMLItem& t) {
         Put(t, "TransformationEnabled", Int32Value(1));
         t.AddSubItem(YString("Transformation"));
       },
       [](ModulatedParameter& m) {
         EXPECT_TRUE(m.modulation->TransformationEnabled);
         // A curve without points becomes a straight line from 0 to 1.
         ASSERT_EQ(m.modulation->Transformation.GetCount(), 2);
         EXPECT_EQ(m.modulation->Transformation.GetPoint(0).Y, 0.0);
         EXPECT_EQ(m.modulation->Transformation.GetPoint(1).Y, 1.0);
         // Evaluation uses the prepared segments, so the load has to build them along with the
         // points.
         EXPECT_GT(m.modulation->TransformationCurve.GetSegmentCount(), 0);
       }},
      {"no TransformationEnabled resets the output curve", FillMatrix, [](YXMLItem&) {},
       [](ModulatedParameter& m) {
         EXPECT_FALSE(m.modulation->TransformationEnabled);
         ASSERT_EQ(m.modulation->Transformation.GetCount(), 2);
         EXPECT_EQ(m.modulation->Transformation.GetPoint(0).Y, 0.0);
         EXPECT_EQ(m.modulation->Transformation.GetPoint(1).Y, 1.0);
       }},
      {"texts differing in case only", nullptr,
       [](YXMLItem& t) {
         // Domain and operation names are matched without regard to case.
         Put(t, "Domain", TextValue(YString("LINEAR frequency")));
         Put(t, "Count", Int32Value(1));
         YXMLItem& row = Row(t, "R0", 2);
         Put(row, "op1", TextValue(YString("mIN")));
       },
       [](ModulatedParameter& m) {
         EXPECT_EQ(m.modulation->Domain, 1);
         EXPECT_EQ(m.SlotAt(0, 1).Operation, YParameterModulation::Min);
       }},
      {"source names: exact, Note rule, unknown", nullptr,
       [](YXMLItem& t) {
         Put(t, "Count", Int32Value(1));
         YXMLItem& row = Row(t, "R0", 3);
         // "Env 2" is found by its exact name at index 2, and "Note velocity" leads to source 1.
         // An unknown name falls back to source 0, as a missing one does.
         Put(row, "src0", TextValue(YString("Env 2")));
         Put(row, "src1", TextValue(YString("Note velocity")));
         Put(row, "src2", TextValue(YString("LFO 9")));
       },
       [](ModulatedParameter& m) {
         EXPECT_EQ(m.SlotAt(0, 0).Source, 2);
         EXPECT_EQ(m.SlotAt(0, 1).Source, 1);
         EXPECT_EQ(m.SlotAt(0, 2).Source, 0);
       }},
      {"amounts clamp into their slot's range", nullptr,
       [](YXMLItem& t) {
         Put(t, "Count", Int32Value(1));
         YXMLItem& row = Row(t, "R0", 3);
         // The same -0.5 goes to two slots: the first allows negative amounts and keeps it, the
         // second has a range that starts at 0 and ends there. The third has no amount and gets
         // 1.0.
         Put(row, "x0", DoubleValue(-0.5));
         Put(row, "x1", DoubleValue(-0.5));
       },
       [](ModulatedParameter& m) {
         EXPECT_EQ(m.SlotAt(0, 0).Amount.GetApplied(), -0.5);
         EXPECT_EQ(m.SlotAt(0, 1).Amount.GetApplied(), 0.0);
         EXPECT_EQ(m.SlotAt(0, 2).Amount.GetApplied(), 1.0);
       }},
      {"a curve of slot 2 only; the others lose theirs", FillMatrix,
       [](YXMLItem& t) {
         Put(t, "Count", Int32Value(1));
         YXMLItem& row = Row(t, "R0", 3);
         // The number in the child's name picks the slot. The curves that slots 0 and 1 had before
         // must go, not just be switched off.
         Put(*row.AddSubItem(YString("Transformation2")), "Enabled", Int32Value(1));
       },
       [](ModulatedParameter& m) {
         EXPECT_FALSE(m.SlotAt(0, 0).Transformation);
         EXPECT_FALSE(m.SlotAt(0, 1).Transformation);
         EXPECT_FALSE(m.SlotAt(0, 0).TransformationEnabled);
         ASSERT_TRUE(m.SlotAt(0, 2).Transformation);
         EXPECT_TRUE(m.SlotAt(0, 2).TransformationEnabled);
         EXPECT_EQ(m.SlotAt(0, 2).Transformation->GetCount(), 2);
         ASSERT_TRUE(m.SlotAt(0, 2).TransformationCurve);
         // Saved back, the row holds that slot's curve alone.
         YXMLItem saved;
         m.modulation->Store(Saves(saved));
         EXPECT_EQ(ChildNames(*saved.FindSubItem(YString("R0"))), std::vector<std::string>{"Transformation2"});
       }},
  };
  for (const LoadCase& c : table) {
    SCOPED_TRACE(c.name);
    ModulatedParameter m;
    // An empty function must not be called, as std::function would throw.
    if (c.before) c.before(m);
    YXMLItem tree;
    c.tree(tree);
    m.modulation->Store(Loads(tree));
    c.check(m);
  }
}

// Each case loads over a full matrix and must leave counts within 4 by 4, finite amounts and a
// result from 0 to 1.
TEST(ParameterModulationStore, OutsideInputIsClampedRefusedOrDefaultedAndTheTargetStaysFinite) {
  const std::vector<std::pair<const char*, std::function<void(YXMLItem&)>>> table = {
      {"Count 9", [](YXMLItem& t) {
         Put(t, "Count", Int32Value(9));
         // Offers six rows of nine slots each, more than the matrix can hold in either direction.
         for (const char* r : {"R0", "R1", "R2", "R3", "R4", "R5"}) Row(t, r, 9);
       }},
      {"Count -3", [](YXMLItem& t) { Put(t, "Count", Int32Value(-3)); }},
      {"x0 NaN and Domain Exponential", [](YXMLItem& t) {
         Put(t, "Domain", TextValue(YString("Exponential")));
         // A NaN passes ordinary limit comparisons unnoticed, because each comparison with it is
         // false, so depth and amount need a check of their own.
         Put(t, "Depth", DoubleValue(std::numeric_limits<double>::quiet_NaN()));
         Put(t, "Count", Int32Value(1));
         Put(Row(t, "R0", 1), "x0", DoubleValue(std::numeric_limits<double>::quiet_NaN()));
       }},
      {"a curve of 100000 points", [](YXMLItem& t) {
         Put(t, "Count", Int32Value(1));
         YXMLItem& row = Row(t, "R0", 2);
         YXMLItem& curve = *row.AddSubItem(YString("Transformation1"));
         Put(curve, "Enabled", Int32Value(1));
         for (int i = 0; i < 100000; ++i) {
           YXMLItem& point = *curve.AddSubItem(YString("Point"));
           Put(point, "x", DoubleValue(i / 100000.0));
           // Both the number of points and their heights are out of bounds: the list must be cut
           // to kMaxCurvePoints, and the infinite heights must not reach the result.
           Put(point, "y", DoubleValue(std::numeric_limits<double>::infinity()));
         }
       }},
  };
  for (const auto& [name, fill] : table) {
    SCOPED_TRACE(name);
    ModulatedParameter m;
    FillMatrix(m);
    YXMLItem tree;
    fill(tree);
    m.modulation->Store(Loads(tree));
    EXPECT_GE(m.modulation->RowCount, 0);
    EXPECT_LE(m.modulation->RowCount, 4);
    for (int r = 0; r < 4; ++r) {
      EXPECT_GE(m.modulation->SlotCounts[r], 0);
      EXPECT_LE(m.modulation->SlotCounts[r], 4);
      for (int s = 0; s < 4; ++s) {
        const Slot& slot = m.SlotAt(r, s);
        if (slot.Transformation) {
          EXPECT_LE(slot.Transformation->GetCount(), YParameterModulation::kMaxCurvePoints);
        }
        if (s < m.modulation->SlotCounts[r] && r < m.modulation->RowCount) {
          // None of the cases writes a source name, so each slot in use has to read source 0.
          EXPECT_EQ(slot.Source, 0);
        }
        EXPECT_TRUE(std::isfinite(slot.Amount.GetApplied()));
      }
    }
    // "Exponential" also ends as domain 0, the same as a missing key.
    EXPECT_EQ(m.modulation->Domain, 0);
    EXPECT_TRUE(std::isfinite(m.modulation->GetMatrix().Depth.GetApplied()));
    // The list lost sources since the save: a slot beyond it counts as none.
    m.sources.sources.resize(1);
    for (double n : {0.0, 0.5, 1.0}) {
      YModulationVoice voice;
      const double value = m.modulation->Apply(n, voice, 0);
      // Written as two comparisons joined by "and", so that NaN fails as well.
      EXPECT_TRUE(value >= 0.0 && value <= 1.0) << n;
    }
  }
}

TEST(ParameterModulationStore, EvaluationAllocatesNothingAlsoRightAfterALoad) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  ModulatedParameter saved;
  FillMatrix(saved);
  saved.modulation->Domain = 0;
  YXMLItem tree;
  // Uses the full matrix with its curves, so evaluation passes through as much prepared data as
  // possible.
  saved.modulation->Store(Saves(tree));
  ModulatedParameter m;
  m.sources.drift = {true, false, 1.0};
  m.modulation->Store(Loads(tree));
  double sum = 0.0;
  YModulationVoice voice{nullptr, 0, 7};
  {
    // Counting starts after the load, whose own allocations are allowed. The first Apply is
    // counted, so nothing may be left for it to build on demand.
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) sum += m.modulation->Apply(0.01 * i, voice, 0);
    EXPECT_EQ(counter.GetCount(), 0);
  }
  // One NaN or infinite result would carry through the sum, so a single check covers all 100
  // evaluations.
  EXPECT_TRUE(std::isfinite(sum));
}

// The product's threads: a host or preset load on one, voice starts on the audio thread.
TEST(ParameterModulationThreads, LoadsWhileVoicesEvaluateNeverWaitAndMissesAreCounted) {
  ModulatedParameter m;
  m.sources.drift = {true, false, 1.0};
  // A full matrix and a single slot take turns, so each load changes the number of rows and slots
  // under the running evaluation. Both trees are finished before the loader starts, and from then
  // on only that thread touches them.
  YXMLItem trees[2];
  {
    ModulatedParameter full;
    FillMatrix(full);
    full.modulation->Store(Saves(trees[0]));
    ModulatedParameter small;
    small.modulation->RowCount = 1;
    small.modulation->SlotCounts[0] = 1;
    small.SlotAt(0, 0).Source = 1;
    small.modulation->Store(Saves(trees[1]));
  }
  std::atomic<bool> done{false};
  std::atomic<int> loads{0};
  std::thread loader([&] {
    for (int i = 0; i < 300; ++i) {
      m.modulation->Store(Loads(trees[i % 2]));
      loads.fetch_add(1, std::memory_order_relaxed);
    }
    // Set after the last load, so evaluation goes on for as long as loads can happen.
    done = true;
  });
  std::uint64_t evaluations = 0;
  bool finite = true;
  YModulationVoice voice{nullptr, 0, 1};
  while (!done.load()) {
    // This thread plays the audio thread. When Apply finds the lock taken it counts a miss instead
    // of waiting, and must still return a finite value from 0 to 1.
    const double value = m.modulation->Apply(0.5, voice, 0);
    // Once false, the flag stays false, so one bad value among many evaluations is not lost.
    finite = finite && std::isfinite(value) && value >= 0.0 && value <= 1.0;
    ++evaluations;
  }
  // Joined before any check, so the thread has ended even if a check fails.
  loader.join();
  EXPECT_TRUE(finite);
  EXPECT_EQ(loads.load(), 300);
  EXPECT_GT(evaluations, 0u);
  // An evaluation adds at most one miss. How many occur depends on thread timing, so the number is
  // printed and recorded instead of compared with a fixed value.
  EXPECT_LE(m.modulation->GetLockMisses(), evaluations);
  std::printf("[ modulation ] %llu evaluations during 300 loads, %llu found a lock taken\n",
              static_cast<unsigned long long>(evaluations),
              static_cast<unsigned long long>(m.modulation->GetLockMisses()));
  RecordProperty("lock_misses", std::to_string(m.modulation->GetLockMisses()));
}

}  // namespace
