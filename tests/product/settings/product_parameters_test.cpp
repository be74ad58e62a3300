/*
 * Checks how a product built from an edited XML definition turns its settings into live state. The
 * tests change the definition through the callback given to ProductOf, then run AfterCreate and
 * look at the counts, host rows, module kinds and errors that result. AfterCreate is where a bad
 * setting raises, so building the product stays outside the checks that expect an exception.
 * ReadyProduct serves the tests that need the factory state with its chain of processors, whose
 * stored options differ from the definition's. Tests that need one known processor place it
 * themselves with SetProcessor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ProductFixture.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/parameters/YGainParameter.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace product_parameters_test {

namespace {

// Makes a string variant even for numbers, so a setting such as "99999" enters the definition as
// text.
YVariant Text(const char* text) {
  YVariant value;
  value.SetString(YString::Literal(text));
  return value;
}

// Puts the text in the child's own value rather than in an attribute. The definition takes
// "ignoremultiparameters" and "storemodule" in this form, while settings such as "multi" and
// "sidechain" are attributes of the root.
void AddChild(YXMLItem& root, const char* name, const char* value) {
  YXMLItem* child = root.AddSubItem(YString::Literal(name));
  child->GetValue().SetString(YString::Literal(value));
}

TEST(ProductParameters, TheDefinitionGivesTheCountsTheInputAndTheSmartInterpolation) {
  // Without the factory state, whose stored options would replace the definition's.
  const auto plugin = ProductOf([](YXMLItem&) {});
  plugin->AfterCreate();
  EXPECT_EQ(plugin->GetMultiParameters().GetCount(), 30);
  EXPECT_EQ(plugin->GetLfos().GetCount(), 0);
  EXPECT_EQ(plugin->GetMidiControllers().GetCount(), 0);
  EXPECT_EQ(plugin->GetInputBusCount(), 1);
  ASSERT_EQ(plugin->inputNames.GetCount(), 1);
  EXPECT_EQ(Printable(plugin->inputNames[0]), "Input");
  EXPECT_EQ(plugin->inputNameCount, 1);
  // Both limits come from the definition here, 256 samples live and offline. With the factory
  // state loaded the first one reads 32 instead, as a later test shows.
  EXPECT_EQ(plugin->GetSharedContexts()[1]->maxLFOBlockSize, 256);
  EXPECT_EQ(plugin->GetSharedContexts()[1]->maxLFOBlockSizeOffline, 256);
  // A slot has 29 places for 30 multiparameters, so the last one has no value in the slots.
  EXPECT_EQ(plugin->state->slotValues.Slots[0].size(), 29u);
  // The limit is an exponent of two: 0 leaves a factor of 1 as the single choice.
  EXPECT_EQ(plugin->state->oversampling.Value.Max, 0);
  EXPECT_TRUE(plugin->editorResizable);
  EXPECT_FALSE(plugin->resetOnPreset);
  EXPECT_FALSE(plugin->IsBypassed());
  EXPECT_EQ(plugin->ceilingParameter, nullptr);
  // A gain computed from decibels is positive, so a negative result can stand for "no ceiling"
  // without being mistaken for one.
  EXPECT_LT(plugin->GetOutputCeiling(), 0.0);
  EXPECT_TRUE(plugin->state->storeModules.empty());
  // The table is built with every multiparameter in it.
  EXPECT_GE(plugin->GetHostParameterCount(), 30);
}

// Finds the row by the address of the multiparameter's own Value, not by name, so renamed or
// equally named multiparameters cannot confuse the lookup.
std::int32_t RowOf(CustomPlugin& plugin, std::int32_t multiParameter) {
  return plugin.FindParameterIndex(&plugin.GetMultiParameters()[multiParameter]->Value);
}

// Hosts keep automation by row: the public multiparameters lead and the others follow them, all
// before the processors' rows, however many are public.
TEST(ProductParameters, TheMultiParametersLeadTheHostListInTheirOrder) {
  const auto plugin = ReadyProduct();
  for (std::int32_t i = 0; i < 30; ++i) EXPECT_EQ(RowOf(*plugin, i), i);
  // Row 30 is the first one after the multiparameters 0 to 29 and belongs to a processor of the
  // factory state. A result of 0 from rfind with start 0 means that the name begins with the
  // prefix.
  EXPECT_EQ(Printable(plugin->GetParameterName(30, true)).rfind("Side - ", 0), 0u);
  EXPECT_GT(plugin->GetHostParameterCount(), 30);

  // The counts cover all but one public, a few, none, and more than the 30 that exist. The row
  // order has to come out the same for each.
  for (const char* publicMulti : {"29", "3", "0", "40"}) {
    const auto other =
        ProductOf([&](YXMLItem& root) { root.SetAttribute(YString("publicmulti"), Text(publicMulti)); });
    // Placed before AfterCreate, the AGC has its rows in the table without a separate refresh, so
    // row 30 must be its first.
    other->SetProcessor({0, 0}, *other->FindModuleInfo(YString("AGC")));
    other->AfterCreate();
    for (std::int32_t i = 0; i < 30; ++i) EXPECT_EQ(RowOf(*other, i), i) << publicMulti;
    EXPECT_EQ(Printable(other->GetParameterName(30, true)).rfind("AGC 1 - ", 0), 0u) << publicMulti;
    EXPECT_GT(other->GetHostParameterCount(), 30) << publicMulti;
  }
}

TEST(ProductParameters, AfterCreationTheChainHoldsTheFactoryState) {
  const auto plugin = ReadyProduct();
  EXPECT_EQ(plugin->GetEntryCount(), 8);
  EXPECT_NE(plugin->GetModuleById(YString("AGC 1")), nullptr);
  EXPECT_FALSE(plugin->IsBypassed());
  // The factory state's own processing options stand.
  EXPECT_EQ(plugin->GetSharedContexts()[1]->maxLFOBlockSize, 32);
  // Links of the factory state reach the ranges of other multiparameters' links through rows that
  // hosts do not see.
  for (const char* name : {"MultiParameters - Param 3 - Parameter 1 MaxValue",
                           "MultiParameters - Param 6 - Parameter 1 MaxValue"}) {
    const std::int32_t* row = plugin->LookupParameterName(YString::Literal(name));
    ASSERT_NE(row, nullptr) << name;
    EXPECT_GE(*row, plugin->GetHostParameterCount()) << name;
  }
}

TEST(ProductParameters, ASideChainDefinitionNamesBothInputs) {
  const auto plugin = ProductOf([](YXMLItem& root) {
    root.SetAttribute(YString("sidechain"), Text("1"));
    // Numbers out of range are limited, not refused: 99999 multiparameters become
    // kLargestDefinitionCount, and an interpolation of -4 becomes a block size of 1.
    root.SetAttribute(YString("multi"), Text("99999"));
    root.SetAttribute(YString("smartinterpolation"), Text("-4"));
  });
  plugin->AfterCreate();
  EXPECT_EQ(plugin->GetInputBusCount(), 2);
  ASSERT_EQ(plugin->inputNames.GetCount(), 2);
  EXPECT_EQ(Printable(plugin->inputNames[1]), "Sidechain");
  EXPECT_EQ(plugin->GetMultiParameters().GetCount(), CustomPlugin::kLargestDefinitionCount);
  EXPECT_EQ(plugin->GetSharedContexts()[1]->maxLFOBlockSize, 1);
}

TEST(ProductParameters, IgnoredMultiParametersStayOutOfStoredStates) {
  // The list counts from one, so "2,5" marks the indices 1 and 4.
  const auto plugin = ProductOf([](YXMLItem& root) { AddChild(root, "ignoremultiparameters", "2,5"); });
  plugin->AfterCreate();
  for (std::int32_t i = 0; i < 30; ++i) {
    EXPECT_EQ(plugin->GetMultiParameters()[i]->Storable, i != 1 && i != 4) << i;
    // The framework's store keeps the value of a multiparameter that has a name. Without names, a
    // missing Value would say nothing about the ignore list.
    plugin->GetMultiParameters()[i]->Name = YString("In use");
    plugin->GetMultiParameters()[i]->SetValue(0.25);
  }
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  YXMLItem* list = root.FindSubItem(YString("MultiParameters"));
  ASSERT_NE(list, nullptr);
  // The first five items include both ignored ones, 1 and 4, and neighbours that are stored. An
  // ignored item still has its element in the list and lacks just the Value attribute.
  for (std::int32_t i = 0; i < 5; ++i) {
    YString name("MultiParameter");
    name.Append(YString::Literal(std::to_string(i).c_str()));
    YXMLItem* item = list->FindSubItem(name);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->HasAttribute(YString("Value")), i != 1 && i != 4) << i;
  }
  // A load keeps theirs, the others take the stored value, and the marks hold afterwards.
  for (std::int32_t i = 0; i < 30; ++i) plugin->GetMultiParameters()[i]->SetValue(0.75);
  LoadState(*plugin, root);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(0), 0.25);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(1), 0.75);
  EXPECT_DOUBLE_EQ(plugin->GetMultiParameterValue(4), 0.75);
  EXPECT_FALSE(plugin->GetMultiParameters()[1]->Storable);
  EXPECT_FALSE(plugin->GetMultiParameters()[4]->Storable);
  EXPECT_TRUE(plugin->GetMultiParameters()[2]->Storable);
}

TEST(ProductParameters, IgnoredMultiParametersOutsideTheCountRaise) {
  // The valid range is 1 to 30, so 0 and 31 are the nearest wrong numbers on either side. An empty
  // entry, an empty list and a number too large for 64 bits raise as well, and in "2,,5" the two
  // good entries do not save the list.
  for (const char* value : {"-3", "0", "31", "2,,5", "", "99999999999999999999"}) {
    const auto plugin = ProductOf([&](YXMLItem& root) { AddChild(root, "ignoremultiparameters", value); });
    ExpectYException([&] { plugin->AfterCreate(); }, "Incorrect ignore multiparameters settings.");
  }
  // Reading stops at the first unit that is no digit.
  const auto plugin = ProductOf([](YXMLItem& root) { AddChild(root, "ignoremultiparameters", "3x,30"); });
  plugin->AfterCreate();
  // "3x" is read as 3 and becomes index 2; 30 is the largest number allowed and becomes index 29.
  EXPECT_EQ(plugin->ignoredMultiParameters, (std::vector<std::int32_t>{2, 29}));
}

TEST(ProductParameters, TheModuleKindsAreRegisteredInTableOrder) {
  const auto plugin = ReadyProduct();
  // The columns are short name, full name, identifier, category, inputs and outputs. The two
  // counts are text so that a row fits one array type, hence the std::to_string below.
  const char* rows[][6] = {
      {"Pell Eq", "Pellarix", "Pellary", "EQ & filters", "2", "1"},
      {"Pell Eq Ex", "PellarixEx", "PellaryEx", "EQ & filters", "2", "1"},
      {"Eq", "Equalizer", "Equalizer", "EQ & filters", "2", "1"},
      {"Quenfold", "Quenfold", "Quenfold", "EQ & filters", "1", "1"},
      {"AGC", "AGC", "AGC", "Utility", "2", "1"},
  };
  ASSERT_EQ(plugin->GetModuleCount(), 5);
  for (std::int32_t i = 0; i < 5; ++i) {
    const YModuleDescriptor& kind = *plugin->GetModule(i);
    EXPECT_EQ(Printable(kind.shortName), rows[i][0]);
    EXPECT_EQ(Printable(kind.fullName), rows[i][1]);
    EXPECT_EQ(Printable(kind.identifier), rows[i][2]);
    EXPECT_EQ(Printable(kind.category), rows[i][3]);
    EXPECT_EQ(std::to_string(kind.inputCount), rows[i][4]);
    EXPECT_EQ(std::to_string(kind.outputCount), rows[i][5]);
    EXPECT_EQ(kind.midiInputDefault, 0);
    // The factory returns a bare pointer. The unique_ptr takes it over, so the module is deleted
    // at the end of its round.
    std::unique_ptr<YAudioPlugin> module(kind.factory(ProductInfo()));
    EXPECT_NE(module, nullptr) << rows[i][1];
  }
}

TEST(ProductParameters, AStoreModuleEntryStoresItsProcessorsModuleUnderItsName) {
  const auto plugin = ProductOf([](YXMLItem& root) {
    YXMLItem* child = root.AddSubItem(YString("storemodule"));
    // The child's value picks the processor and its "id" attribute gives the name under which the
    // module is saved.
    child->GetValue().SetString(YString("Pellary 1"));
    child->SetAttribute(YString("id"), Text("Dynamic"));
    child->SetAttribute(YString("presets"), Text("0"));
  });
  // The kind is looked up by its full name, "Pellarix", while the placed processor answers to its
  // identifier and a number, "Pellary 1". It has to be in place before AfterCreate, which raises
  // when the id finds no processor.
  plugin->SetProcessor({0, 0}, *plugin->FindModuleInfo(YString("Pellarix")));
  plugin->AfterCreate();
  ASSERT_EQ(plugin->state->storeModules.size(), 1u);
  const YStoreModuleEntry& entry = plugin->state->storeModules[0];
  EXPECT_EQ(Printable(entry.name), "Dynamic");
  EXPECT_EQ(entry.presets, 0);
  // The entry points at the processor's own plugin object, not at a second instance, so a save
  // writes what the chain is using.
  EXPECT_EQ(entry.module, plugin->GetModuleById(YString("Pellary 1"))->GetPlugin());
  YXMLItem root("YXXXsettings");
  SaveState(*plugin, root);
  EXPECT_NE(root.FindSubItem(YString("Dynamic")), nullptr);
}

TEST(ProductParameters, AStoreModuleOfNoProcessorEndsAfterCreate) {
  const auto plugin = ProductOf([](YXMLItem& root) { AddChild(root, "storemodule", "Missing 1"); });
  ExpectYException([&] { plugin->AfterCreate(); }, "Module with id Missing 1 has not been found.");
}

TEST(ProductParameters, TheCeilingIsTheGainOfTheNamedDecibelParameter) {
  const auto missing = ProductOf([](YXMLItem& root) { root.SetAttribute(YString("CeilingParam"), Text("Nothing")); });
  ExpectYException([&] { missing->AfterCreate(); }, "Ceiling parameter has not been found.");
  // An empty attribute counts as a name that finds nothing and raises. Leaving the attribute out,
  // as in the first test, gives a product without a ceiling.
  const auto empty = ProductOf([](YXMLItem& root) { root.SetAttribute(YString("CeilingParam"), Text("")); });
  ExpectYException([&] { empty->AfterCreate(); }, "Ceiling parameter has not been found.");

  // A processor's decibel row: found after the factory state's processors joined the table.
  const auto probe = ProductOf([](YXMLItem&) {});
  probe->AfterCreate();
  probe->SetProcessor({0, 0}, *probe->FindModuleInfo(YString("AGC")));
  // The AGC joined after AfterCreate this time, so the table is refreshed before its rows are
  // searched.
  YAudioPlugin::RefreshParameters(*probe, false);
  YString name;
  for (std::int32_t row = 0; row < probe->GetRowCount() && name.IsEmpty(); ++row) {
    // The first row with a decibel parameter gives the name and ends the loop. Taking the name
    // from the table keeps the test independent of how the AGC names its parameters.
    if (dynamic_cast<YGainParameter*>(probe->GetRow(row)->parameter) != nullptr) name = probe->GetParameterName(row, true);
  }
  ASSERT_FALSE(name.IsEmpty());
  const auto plugin = ProductOf([&](YXMLItem& root) {
    YVariant text;
    text.SetString(name);
    root.SetAttribute(YString("CeilingParam"), text);
  });
  // The same processor in the same place as in the probe, so the name found there exists here when
  // AfterCreate looks for it.
  plugin->SetProcessor({0, 0}, *plugin->FindModuleInfo(YString("AGC")));
  plugin->AfterCreate();
  ASSERT_NE(plugin->ceilingParameter, nullptr) << Printable(name);
  // The decibels are written straight to the applied value and read back as a gain: -6 gives
  // 10^(-0.3), about 0.501, 0 gives 1, and 12 gives about 3.98.
  for (const double decibels : {-6.0, 0.0, 12.0}) {
    *plugin->ceilingParameter->Applied = decibels;
    EXPECT_NEAR(plugin->GetOutputCeiling(), std::pow(10.0, decibels / 20.0), 1e-12) << decibels;
  }
}

}  // namespace

}  // namespace product_parameters_test
