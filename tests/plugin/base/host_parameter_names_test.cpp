#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/YByteNameKey.h"
#include "plugin/base/SharedNameHashes.h"
#include "support/PluginFixtures.h"
#include "support/TablePlugin.h"

namespace {

class HostParameterNames : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(HostParameterNames, KeyAndDisplayForms) {
  TablePlugin plugin(CreationInfoFor(module));
  plugin.Add("Gain");
  plugin.AddHeader("Band 1", YSectionHeader::TopLevel);
  plugin.Add("Gain");
  plugin.AddHeader("A", YSectionHeader::TopLevel);
  plugin.AddHeader("B", 0);
  plugin.Add("C");
  plugin.UpdateParameterOrder(true);
  struct Row {
    std::int32_t row;
    const char* key;
    const char* display;
  };
  const Row rows[] = {
      {0, "Gain", "Gain"}, {1, "Band 1 - Gain", "Gain (Band 1)"}, {2, "A - B - C", "C (A - B)"}, {-1, "", ""}, {3, "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Printable(plugin.GetParameterName(row.row, true)), row.key) << row.row;
    EXPECT_EQ(Printable(plugin.GetParameterName(row.row, false)), row.display) << row.row;
  }
}

// The display form splits a key at its last " - ", however many there are and wherever they stand.
TEST_F(HostParameterNames, TheDisplayFormSplitsAtTheLastSeparator) {
  struct Row {
    const char* key;
    const char* display;
  };
  const Row rows[] = {
      {"No separator", "No separator"},
      {"X - Y", "Y (X)"},
      {" - Lead", "Lead ()"},
      {"Trail - ", " (Trail)"},
      {"A - - B", "B (A -)"},
      {"A-B - C -D", "C -D (A-B)"},
      {"Pellary 1 - Band 12 - Dynamic Threshold Release Time", "Dynamic Threshold Release Time (Pellary 1 - Band 12)"},
  };
  TablePlugin plugin(CreationInfoFor(module));
  for (const Row& row : rows) plugin.Add(row.key);
  plugin.UpdateParameterOrder(true);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(rows)); ++i) {
    EXPECT_EQ(Printable(plugin.GetParameterName(i, true)), rows[i].key) << i;
    EXPECT_EQ(Printable(plugin.GetParameterName(i, false)), rows[i].display) << i;
  }
}

// A plug-in that knows one old name of its own.
class RenamingPlugin : public TablePlugin {
 public:
  using TablePlugin::TablePlugin;
  bool TranslateParameterName(YString& name) override {
    if (!(name == YString("Old Gain"))) return false;
    name = YString("Gain");
    return true;
  }
};

TEST_F(HostParameterNames, FindParameterWarnsOnceAndTriesTheBandPrefix) {
  RenamingPlugin plugin(CreationInfoFor(module));
  plugin.Add("Gain");
  plugin.Add("Band 1 Frequency");
  plugin.Add("Band 1 - Q");
  // Ten names of one bucket: 16 rows make an index of 8 buckets (two rows a bucket), where names
  // alike in the hash's low four bits share one, so the bucket holds more than seven names and
  // both its insertion and its search bisect.
  std::vector<std::string> crowded;
  for (int i = 0; crowded.size() < 10; ++i) {
    const std::string name = "Row " + std::to_string(i);
    if ((YByteNameKey::Hash(name.c_str()) & 15) == 6) crowded.push_back(name);
  }
  for (const std::string& name : crowded) plugin.Add(name.c_str());
  plugin.Add("Odd");
  plugin.Add("Last");
  plugin.Add("One more");
  ASSERT_EQ(plugin.parameters.size(), 16u);
  plugin.UpdateParameterOrder(true);

  struct Row {
    std::string name;
    std::int32_t row;
    std::size_t warnings;
  };
  std::vector<Row> rows = {
      {"Gain", 0, 0},
      {"gain", -1, 1},  // exact names only, although the hash folds case
      {"Frequency", 1, 1},
      {"Q", -1, 1},  // "Band 1 " is not "Band 1 - "
      {"Old Gain", 0, 0},
      {"", 0, 0},
      {"Unknown", -1, 1},
      {"Row 99999", -1, 1},
  };
  for (std::size_t i = 0; i < crowded.size(); ++i) rows.push_back({crowded[i], static_cast<std::int32_t>(3 + i), 0});
  for (const Row& row : rows) {
    const std::size_t before = dialogs.Get().size();
    EXPECT_EQ(plugin.FindParameter(YString::FromLatin1(row.name.c_str())), row.row) << row.name;
    EXPECT_EQ(dialogs.Get().size() - before, row.warnings) << row.name;
  }
  EXPECT_EQ(dialogs.Get().back(), "Parameter doesn't exist! Module 'Kelvory', parameter 'Row 99999'");
  ASSERT_NE(plugin.LookupParameterName(YString("Band 1 - Q")), nullptr);
  EXPECT_EQ(*plugin.LookupParameterName(YString("Band 1 - Q")), 2);
  EXPECT_EQ(plugin.LookupParameterName(YString("Q")), nullptr);
}

// A large table's index holds a bucket per two rows, so many buckets hold more names than their
// four inline places: every row is still found under its exact name, and a name that differs
// only in case is not.
TEST_F(HostParameterNames, EveryRowOfALargeTableIsFoundByItsExactName) {
  TablePlugin plugin(CreationInfoFor(module));
  constexpr int kRows = 1500;
  std::vector<std::string> names;
  for (int i = 0; i < kRows; ++i) names.push_back("Band " + std::to_string(i / 10) + " - Value " + std::to_string(i));
  for (const std::string& name : names) plugin.Add(name.c_str());
  plugin.UpdateParameterOrder(true);
  for (int i = 0; i < kRows; ++i) {
    const std::int32_t* row = plugin.LookupParameterName(YString::FromLatin1(names[i].c_str()));
    ASSERT_NE(row, nullptr) << names[i];
    EXPECT_EQ(*row, i) << names[i];
  }
  EXPECT_EQ(plugin.LookupParameterName(YString("band 7 - Value 77")), nullptr);
  EXPECT_EQ(plugin.LookupParameterName(YString("Band 7 - Value 1500")), nullptr);
}

TEST_F(HostParameterNames, TheWarningNamesTheModulePathAndShowsAStoredNameAsWritten) {
  TablePlugin container(CreationInfoFor(module));
  TablePlugin child(CreationInfoFor(module));
  child.SetPluginName(YString("Pellary"), YString());
  child.SetParentPlugin(&container);
  EXPECT_EQ(Printable(container.GetModulePath()), "Kelvory");
  EXPECT_EQ(Printable(child.GetModulePath()), "Kelvory - Pellary");
  EXPECT_EQ(child.FindParameter(YString("{0} {1} {x")), -1);
  EXPECT_EQ(dialogs.Get(),
            std::vector<std::string>{"Parameter doesn't exist! Module 'Kelvory - Pellary', parameter '{0} {1} {x'"});
  child.SetParentPlugin(nullptr);
}

TEST_F(HostParameterNames, FindParameterIndexFollowsEachBuild) {
  TablePlugin plugin(CreationInfoFor(module));
  YBoolParameter& a = plugin.Add("A", false);
  YBoolParameter& b = plugin.Add("B", true);
  YBoolParameter& stranger = plugin.Add("Stranger");
  stranger.SetFlags(YParameterBase::HostRow, false);
  plugin.UpdateParameterOrder(true);
  EXPECT_EQ(plugin.FindParameterIndex(&b), 0);
  EXPECT_EQ(plugin.FindParameterIndex(&a), 1);
  EXPECT_EQ(plugin.FindParameterIndex(&stranger), -1);
  EXPECT_EQ(plugin.FindParameter(YString("A")), 1);
  plugin.ClearParameters();
  EXPECT_EQ(plugin.FindParameterIndex(&b), -1);
  a.SetFlags(YParameterBase::Counted, true);
  b.SetFlags(YParameterBase::Counted, false);
  plugin.UpdateParameterOrder(true);
  EXPECT_EQ(plugin.FindParameterIndex(&a), 0);
  EXPECT_EQ(plugin.FindParameterIndex(&b), 1);
  EXPECT_EQ(plugin.FindParameter(YString("A")), 0);
}

// The index keeps the hashes of names a build gives back; a row that moved or changed its name
// must still be found under its new name only, also after two builds without a lookup between,
// and after the index was let go (as a load or the end of creation does) and filled again.
TEST_F(HostParameterNames, NameLookupsFollowRowsThatMoveOrChangeTheirName) {
  TablePlugin plugin(CreationInfoFor(module));
  YBoolParameter& a = plugin.Add("Alpha");
  plugin.Add("Beta");
  YBoolParameter& c = plugin.Add("Gamma");
  plugin.UpdateParameterOrder(true);
  const auto rowOf = [&](const char* name) {
    const std::int32_t* row = plugin.LookupParameterName(YString::FromLatin1(name));
    return row != nullptr ? *row : -1;
  };
  EXPECT_EQ(rowOf("Beta"), 1);
  plugin.ReleaseNameIndex();
  plugin.ReleaseNameIndex();
  EXPECT_EQ(plugin.FindParameter(YString("Gamma")), 2);
  const auto rebuild = [&] {
    plugin.ClearParameters();
    plugin.UpdateParameterOrder(true);
  };
  a.SetFlags(YParameterBase::Counted, false);
  rebuild();
  ASSERT_EQ(plugin.RowNames(), (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));
  EXPECT_EQ(rowOf("Alpha"), 2);
  EXPECT_EQ(rowOf("Beta"), 0);
  EXPECT_EQ(rowOf("Gamma"), 1);
  c.SetNames(&plugin, YString("Delta"), YString("~"), YString());
  plugin.ReleaseNameIndex();
  rebuild();
  rebuild();
  ASSERT_EQ(plugin.RowNames(), (std::vector<std::string>{"Beta", "Delta", "Alpha"}));
  EXPECT_EQ(rowOf("Gamma"), -1);
  EXPECT_EQ(rowOf("Delta"), 1);
  EXPECT_EQ(rowOf("Alpha"), 2);
  EXPECT_EQ(rowOf("Beta"), 0);
}

// A table's first fill takes the hashes of the last table of as many rows that the process filled,
// where a row has the same name: every row of each table, filled fresh after the one before, is
// found under its own name only, whichever of its names the table before had at that row.
TEST_F(HostParameterNames, AFreshTableFindsItsRowsWhateverTheLastTableOfAsManyRowsWasNamed) {
  const std::vector<std::vector<std::string>> tables = {
      {"Seven A", "Seven B", "Seven C", "Seven D", "Seven E", "Seven F", "Seven G"},
      {"Seven A", "Seven B", "Seven C", "Seven D", "Seven E", "Seven F", "Seven G"},  // all the same
      {"Seven A", "Seven Bb", "Seven", "Seven D", "seven E", "Seven F", "Seven G2"},  // some renamed
      {"Seven G2", "Seven F", "seven E", "Seven D", "Seven", "Seven Bb", "Seven A"},  // moved
  };
  for (std::size_t t = 0; t < tables.size(); ++t) {
    TablePlugin plugin(CreationInfoFor(module));
    for (const std::string& name : tables[t]) plugin.Add(name.c_str());
    plugin.UpdateParameterOrder(true);
    for (std::size_t i = 0; i < tables[t].size(); ++i) {
      const std::int32_t* row = plugin.LookupParameterName(YString::FromLatin1(tables[t][i].c_str()));
      ASSERT_NE(row, nullptr) << t << " " << tables[t][i];
      EXPECT_EQ(*row, static_cast<std::int32_t>(i)) << t << " " << tables[t][i];
    }
    if (t == 0) continue;
    for (const std::string& before : tables[t - 1]) {
      if (std::find(tables[t].begin(), tables[t].end(), before) != tables[t].end()) continue;
      EXPECT_EQ(plugin.LookupParameterName(YString::FromLatin1(before.c_str())), nullptr) << t << " " << before;
    }
    // What the fill kept for the next table of seven rows: these names, these hashes.
    const auto kept = SharedNameHashes::For(7);
    ASSERT_NE(kept, nullptr);
    for (std::size_t i = 0; i < tables[t].size(); ++i) {
      std::uint32_t hash = 0;
      ASSERT_TRUE(kept->Find(static_cast<std::int32_t>(i), tables[t][i].c_str(), hash)) << t << " " << i;
      EXPECT_EQ(hash, YByteNameKey::Hash(tables[t][i].c_str()));
    }
  }
}

// One list is kept per row count, for four counts: a fifth count takes the oldest one's place.
TEST(SharedNameHashes, AListPerRowCountForFourCounts) {
  const auto keep = [](std::int32_t count) {
    auto list = std::make_shared<SharedNameHashes>();
    for (std::int32_t i = 0; i < count; ++i) list->Append(("Kept " + std::to_string(i)).c_str(), 1000u + i);
    SharedNameHashes::Keep(list);
    return list;
  };
  const std::int32_t counts[] = {9001, 9002, 9003, 9004};
  for (std::int32_t count : counts) keep(count);
  const auto again = keep(9002);
  EXPECT_EQ(SharedNameHashes::For(9002), again);
  keep(9005);
  EXPECT_EQ(SharedNameHashes::For(9001), nullptr);
  for (std::int32_t count : {9002, 9003, 9004, 9005}) EXPECT_NE(SharedNameHashes::For(count), nullptr) << count;
  std::uint32_t hash = 0;
  EXPECT_TRUE(again->Find(5, "Kept 5", hash));
  EXPECT_EQ(hash, 1005u);
  EXPECT_FALSE(again->Find(5, "Kept 50", hash));
  EXPECT_FALSE(again->Find(5, "Kept ", hash));
  EXPECT_FALSE(again->Find(9002, "Kept 9002", hash));
  EXPECT_FALSE(again->Find(-1, "Kept 0", hash));
}

}  // namespace
