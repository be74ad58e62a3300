/*
 * Compares the rows each plugin variant shows to the host with stored golden tables, then checks
 * the rules behind those tables. Variants drives both tests, so a new variant needs one entry
 * there and one golden file. ModuleHostRows turns each row into a line of text, and the checks
 * work on whole lines or on their beginnings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "HostRows.h"

namespace {

struct VariantRow {
  const char* name;
  PellaryPlugin::Variant variant;
  std::int32_t bands;
  bool actions;
  const char* golden;
};

// The band count fixes the number of band rows at 17 each: 85, 119 and 170 for these three
// entries.
const VariantRow Variants[] = {
    {"Pellary", PellaryPlugin::Variant::Plain, 5, false, "pellary/golden/host_rows_pellary.txt"},
    {"Orvinth", PellaryPlugin::Variant::Orvinth, 7, true, "pellary/golden/host_rows_orvinth.txt"},
    {"Quenfold", PellaryPlugin::Variant::Quenfold, 10, true, "pellary/golden/host_rows_quenfold.txt"},
};

// A table beside this file, wherever the test runs from.
std::vector<std::string> ReadTable(const char* name) {
  // A file that cannot be opened gives no lines and no error here; the caller has to check for an
  // empty result.
  std::ifstream file(std::string(KELVORY_SOURCE_DIR) + "/tests/product/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

}  // namespace

// Hosts store automation by row: the module's rows, their order, stamps and scheduling are
// frozen in the golden tables.
TEST(PellaryHostTable, GoldenRows) {
  for (const VariantRow& v : Variants) {
    auto plugin = MakeHostModule(v.variant);
    const std::vector<std::string> rows = ModuleHostRows(*plugin);
    const std::vector<std::string> golden = ReadTable(v.golden);
    ASSERT_FALSE(golden.empty()) << v.golden;
    EXPECT_EQ(rows.size(), golden.size()) << v.name;
    // The size check above does not stop the test, so the loop ends at the shorter table and still
    // reports which rows differ. One inserted row shifts all later ones and shows up as many
    // mismatches.
    for (std::size_t i = 0; i < std::min(rows.size(), golden.size()); ++i) {
      EXPECT_EQ(rows[i], golden[i]) << v.name << " module row " << i;
    }
  }
}

TEST(PellaryHostTable, BandRowsAndGlobals) {
  for (const VariantRow& v : Variants) {
    auto plugin = MakeHostModule(v.variant);
    const std::vector<std::string> rows = ModuleHostRows(*plugin);
    std::vector<std::string> bandRows;
    for (const std::string& row : rows) {
      if (StartsWith(row, "EQ ")) bandRows.push_back(row);
    }
    // Must stop the test on failure, because the lines below index into bandRows and call front
    // and back on it.
    ASSERT_EQ(bandRows.size(), static_cast<std::size_t>(17 * v.bands)) << v.name;
    // With 17 rows to a band, index 17 is the first row of band 2.
    EXPECT_TRUE(StartsWith(bandRows[17], "EQ 2 - Enable 2 |")) << v.name;
    EXPECT_TRUE(StartsWith(bandRows.back(), "EQ " + std::to_string(v.bands) + " - Transient " +
                                                std::to_string(v.bands) + " |"))
        << v.name;
    // The band rows follow the module's visible globals without a gap.
    const auto first = std::find(rows.begin(), rows.end(), bandRows.front());
    // Reading first[k] stays inside rows, since all the band rows lie at or after the first one.
    for (std::size_t k = 0; k < bandRows.size(); ++k) EXPECT_EQ(first[k], bandRows[k]) << v.name;

    // The module's list holds its globals in creation order; the smoothness only has a row
    // with the auto-EQ, the actions only exist with it.
    std::vector<std::string> names;
    for (YParameterBase* entry : plugin->GetParameterList()) {
      if (auto* parameter = dynamic_cast<YParameter*>(entry)) {
        // The list also holds entries that are not the module's own, so only parameters known to
        // ModuleParameters are kept, in list order.
        if (ModuleParameters(*plugin).count(parameter) != 0) names.push_back(Printable(YString(parameter->Name)));
      }
    }
    std::vector<std::string> expected = {"Dry/Wet",        "Shift",    "Input gain",     "Output gain",
                                         "Soft saturation", "Analog",   "Smoothness",     "Nonlinear gain",
                                         "High-pass",       "High-pass type", "Low-pass", "Low-pass type"};
    if (v.actions) {
      for (const char* action : {"Perform analyse source", "Perform analyse source from sidechain",
                                 "Perform analyse target", "Perform equalize"}) {
        expected.push_back(action);
      }
    }
    EXPECT_EQ(names, expected) << v.name;
    // Smoothness is in the expected names for all variants, so its row is checked separately: the
    // plain variant has the parameter but must not show the row.
    const bool smoothnessRow =
        std::any_of(rows.begin(), rows.end(), [](const std::string& row) { return StartsWith(row, "Smoothness |"); });
    EXPECT_EQ(smoothnessRow, v.actions) << v.name;
    const bool actionRow = std::any_of(rows.begin(), rows.end(),
                                       [](const std::string& row) { return StartsWith(row, "Perform "); });
    EXPECT_EQ(actionRow, v.actions) << v.name;
  }
}
