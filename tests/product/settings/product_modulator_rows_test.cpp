#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ProductFixture.h"
#include "modulation/modulators/LFOFixtures.h"
#include "plugin/links/YParameterLink.h"
#include "support/StringPrinting.h"

namespace product_modulator_rows_test {

namespace {

// The rows the definition's shape options leave a modulator (it sets none of them): the four of
// the generator's shape, then those every generator's set has, under their section texts.
const std::vector<std::string> kShapeRows = {
    "Shape",
    "Custom morph",
    "Step sequencer",
    "Smoothness",
    "Invert",
    "Transformations - Phase",
    "Transformations - Skew",
    "Transformations - Full skew",
    "Transformations - Halve",
    "Transformations - Custom sample",
    "Shape post-processing - Scale",
    "Shape post-processing - Offset",
};
const std::vector<std::string> kOwnShapeRows(kShapeRows.begin(), kShapeRows.begin() + 4);

const char* const kScaleRow = "Modulators - Mod 1 - Shape - Shape post-processing - Scale";

std::unique_ptr<CustomPlugin> ProductWithModulators(const char* count) {
  auto plugin = ProductOf([count](YXMLItem& root) {
    YVariant value;
    value.SetString(YString::Literal(count));
    root.SetAttribute(YString("mod"), value);
  });
  plugin->AfterCreate();
  return plugin;
}

YLFO& Modulator(CustomPlugin& plugin, std::int32_t index) { return *static_cast<YLFO*>(plugin.GetLfos()[index]); }

// The rows under the modulator's "Shape" group, named after it; a row hosts see is marked.
std::vector<std::string> ShapeRows(CustomPlugin& plugin, std::int32_t modulator) {
  const std::string group = "Modulators - Mod " + std::to_string(modulator + 1) + " - Shape - ";
  std::vector<std::string> rows;
  for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i) {
    const std::string name = plugin.GetRow(i)->name;
    if (name.rfind(group, 0) != 0) continue;
    rows.push_back(name.substr(group.size()) + (i < plugin.GetHostParameterCount() ? " (host)" : ""));
  }
  return rows;
}

std::vector<std::string> HostRowNames(CustomPlugin& plugin) {
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < plugin.GetHostParameterCount(); ++i) names.push_back(plugin.GetRow(i)->name);
  return names;
}

// A modulator stores its settings only while one of its links is on.
YParameterLink& Link(CustomPlugin& plugin, YLFO& modulator, const YString& target) {
  auto made = std::make_unique<YParameterLink>(&plugin);
  YParameterLink& link = *made;
  link.ParameterName = target;
  link.ResolveTarget();
  modulator.AppendLink(std::move(made));
  return link;
}

}  // namespace

TEST(ProductModulatorRows, EachModulatorHasItsShapeRowsHiddenFromHosts) {
  const InstalledLFOFactory factory;
  const auto plugin = ProductWithModulators("2");
  ASSERT_EQ(plugin->GetLfos().GetCount(), 2);
  EXPECT_EQ(ShapeRows(*plugin, 0), kShapeRows);
  EXPECT_EQ(ShapeRows(*plugin, 1), kShapeRows);
  YGeneratorParameterBuilder& shapes = *Modulator(*plugin, 0).ShapeParameters;
  ASSERT_TRUE(shapes.ParameterSet);
  const std::int32_t scale = plugin->FindParameter(YString::Literal(kScaleRow));
  ASSERT_GE(scale, 0);
  EXPECT_EQ(plugin->GetRow(scale)->parameter, &shapes.ParameterSet->Scale);
  // Hosts address rows by position: they see the rows of a product without modulators.
  const auto plain = ProductWithModulators("0");
  EXPECT_EQ(HostRowNames(*plugin), HostRowNames(*plain));
}

// Saved with the generator's "Assignable" on and off, the states loaded in turn (on, off, on) into
// one fresh instance: the set's rows come, go and come back, and a link of the other modulator
// finds the "Scale" row whenever it exists (without it the load names another row in its log).
TEST(ProductModulatorRows, TheShapeRowsFollowEachLoadIntoAFreshInstance) {
  const InstalledLFOFactory factory;
  const DialogSink dialogs;
  YXMLItem saved[2];
  for (const bool assignable : {false, true}) {
    const auto source = ProductWithModulators("2");
    ASSERT_EQ(source->GetLfos().GetCount(), 2);
    YLFO& first = Modulator(*source, 0);
    YSignalGenerator& generator = first.Generator;
    generator.Edited.PostScale = generator.Applied.PostScale = 2.5;
    generator.Assignable = assignable;
    Link(*source, first, YString::FromLatin1(source->GetRow(0)->name));
    YParameterLink& toScale = Link(*source, Modulator(*source, 1), YString::Literal(kScaleRow));
    ASSERT_NE(toScale.GetTarget(), nullptr);
    SaveState(*source, saved[assignable ? 1 : 0]);
  }
  const auto fresh = ProductWithModulators("2");
  const std::int32_t rowCount = fresh->GetRowCount();
  for (const bool assignable : {true, false, true}) {
    SCOPED_TRACE(assignable);
    LoadState(*fresh, saved[assignable ? 1 : 0]);
    YLFO& first = Modulator(*fresh, 0);
    EXPECT_EQ(first.Generator.Edited.PostScale, 2.5);
    EXPECT_EQ(ShapeRows(*fresh, 0), assignable ? kShapeRows : kOwnShapeRows);
    EXPECT_EQ(ShapeRows(*fresh, 1), kShapeRows);
    EXPECT_EQ(fresh->GetRowCount(), rowCount - (assignable ? 0 : 8));
    YGeneratorParameterSet* set = first.ShapeParameters->ParameterSet.get();
    ASSERT_EQ(set != nullptr, assignable);
    const YParameterLink* toScale = Modulator(*fresh, 1).GetLink(0);
    ASSERT_NE(toScale, nullptr);
    if (assignable) {
      EXPECT_EQ(toScale->GetTarget(), &set->Scale);
      EXPECT_DOUBLE_EQ(set->Scale.GetNormalized(), 0.25);
    }
  }
}

}  // namespace product_modulator_rows_test
