/*
 * Feeds ReadAutomationTargets with small trees whose root attributes are set as text, then with
 * the product's own definition, and compares the whole record each time. FieldsOf flattens the
 * record into one list, so a single comparison covers the six switches and the two counts, and a
 * value landing in the wrong field fails as well.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "product/ProductDefinition.h"
#include "product/YAutomationTargets.h"
#include "storage/tree/YXMLItem.h"

namespace {

struct Key {
  const char* name;
  const char* text;
};

// The fields in their stored order, switches widened.
std::vector<std::int32_t> FieldsOf(const YAutomationTargets& record) {
  const YShapeAutomation& shape = record.shape;
  return {shape.stepSequencer, shape.customShape,   shape.transform,           shape.shapeHarmonics,
          shape.harmonics,     shape.modulatorShape, record.modularExMods, record.modularExMPs};
}

struct TargetsCase {
  const char* label;
  std::vector<Key> keys;
  std::vector<std::int32_t> fields;
};

TEST(AutomationTargets, EachFieldFromItsKeyElseItsDefault) {
  const TargetsCase cases[] = {
      {"no keys", {}, {0, 0, 0, 0, 0, 0, 1, 0}},
      {"2 is on", {{"OscAutomateTransform", "2"}, {"ModulatorAutomateShape", "2"}}, {0, 0, 2, 0, 0, 2, 1, 0}},
      {"every key",
       {{"OscAutomateStepSequencer", "1"}, {"OscAutomateCustomShape", "1"}, {"OscAutomateTransform", "1"},
        {"OscAutomateShapeHarmonics", "1"}, {"OscAutomateHarmonics", "1"}, {"ModulatorAutomateShape", "1"},
        {"ModularExMods", "4"}, {"ModularExMPs", "12"}},
       {1, 1, 1, 1, 1, 1, 4, 12}},
      // A switch keeps the low byte; the counts stand as written.
      {"low byte and raw counts", {{"OscAutomateHarmonics", "256"}, {"ModularExMods", "0"}, {"ModularExMPs", "-3"}},
       {0, 0, 0, 0, 0, 0, 0, -3}},
      {"text that is no number", {{"OscAutomateCustomShape", "on"}, {"ModularExMods", "many"}}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const TargetsCase& targets : cases) {
    YXMLItem root("plugin");
    for (const Key& key : targets.keys) {
      YVariant value;
      value.SetString(YString::Literal(key.text));
      root.SetAttribute(YString::Literal(key.name), value);
    }
    YAutomationTargets record;
    // Stale values are put in first, so the row without keys proves that an absent key writes its
    // default: 99 has to become 1 and 7 has to become 0.
    record.modularExMods = 99;
    record.shape.transform = 7;
    ReadAutomationTargets(record, root);
    EXPECT_EQ(FieldsOf(record), targets.fields) << targets.label;
  }
}

TEST(AutomationTargets, TheProductSetsNoneOfThem) {
  YXMLItem root;
  LoadProductDefinition(root);
  YAutomationTargets record;
  ReadAutomationTargets(record, root);
  EXPECT_EQ(FieldsOf(record), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 1, 0}));
}

}  // namespace
