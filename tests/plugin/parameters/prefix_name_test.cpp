/*
 * Checks that a prefix goes in front of a parameter's name, joined by " - " unless it already ends
 * in a dash and a space, and that the name from before the first prefix is kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/parameters/YParameter.h"
#include "support/StringPrinting.h"

namespace {

TEST(PrefixName, PutsThePrefixBeforeTheCurrentNameAndKeepsTheFirstName) {
  struct Row {
    const char* name;
    std::vector<const char*> prefixes;
    const char* result;
    const char* unprefixed;
  };
  // An empty prefix adds no separator, and neither does an empty name. An empty kept name counts
  // as not kept yet, so with "P" then "Q" on an empty name the second call keeps "P".
  const Row rows[] = {
      {"Depth", {"LFO 1"}, "LFO 1 - Depth", "Depth"},
      {"Depth", {"LFO 1 - "}, "LFO 1 - Depth", "Depth"},
      {"Depth", {"Gain- "}, "Gain- Depth", "Depth"},
      {"Depth", {"Gain-"}, "Gain- - Depth", "Depth"},
      {"Depth", {"-"}, "- - Depth", "Depth"},
      {"Depth", {""}, "Depth", "Depth"},
      {"Depth", {"P", "Q"}, "Q - P - Depth", "Depth"},
      {"", {"P"}, "P", ""},
      {"", {"P", "Q"}, "Q - P", "P"},
  };
  for (const Row& row : rows) {
    YParameter parameter;
    parameter.Name = YString::FromLatin1(row.name);
    // Applied in order, so the last prefix ends up in front.
    for (const char* prefix : row.prefixes) parameter.PrefixName(YString::FromLatin1(prefix));
    EXPECT_EQ(Printable(YString(parameter.Name)), row.result) << row.name << " / " << row.prefixes.back();
    EXPECT_EQ(Printable(YString(parameter.UnprefixedName)), row.unprefixed) << row.name << " / " << row.prefixes.back();
  }
}

TEST(PrefixName, AFreshParameterHasNoUnprefixedName) {
  YParameter parameter;
  EXPECT_TRUE(parameter.UnprefixedName.IsEmpty());
}

}  // namespace
