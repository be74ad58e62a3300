/*
 * Checks that a parameter list writes its links into an XML tree and rebuilds them from it, both
 * as part of an owner's item and as a preset of its own. Links are stored by parameter name, and
 * the index is found again from that name on loading. Loading replaces whatever links the list
 * held before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin/links/YParameterLink.h"
#include "plugin/multiparameters/YParameterList.h"
#include "plugin/base/YPresetServices.h"
#include "storage/tree/YXMLItem.h"
#include "support/FakePlugin.h"
#include "support/HeaderPresetServices.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

// Gives one string per child, in tree order: item name, stored ParameterName and stored
// ValueBackup. A missing attribute shows as "(absent)", so a backup that was not written differs
// from one stored as 0.
std::vector<std::string> ParameterNames(const YXMLItem& item) {
  std::vector<std::string> names;
  for (const YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    names.push_back(Printable(child->GetName()) + ":" + StoredAttribute(*const_cast<YXMLItem*>(child), YString("ParameterName")) +
                    ":" + StoredAttribute(*const_cast<YXMLItem*>(child), YString("ValueBackup")));
  }
  return names;
}

TEST(ParameterListStore, LinksTravelAsParameterItemsWithTheirBackups) {
  FakePlugin plugin;
  for (const char* name : {"A", "B", "C"}) plugin.AddRow(name);
  YParameterList list(&plugin);
  const double backups[] = {-1.0, 0.0, 0.75};
  // Deliberately not the order of the plugin's rows, so that link order and row order cannot be
  // confused in the checks.
  const char* names[] = {"C", "A", "B"};
  for (int i = 0; i < 3; ++i) {
    auto link = std::make_unique<YParameterLink>(&plugin);
    link->ParameterName = YString::FromLatin1(names[i]);
    link->ValueBackup = backups[i];
    list.AppendLink(std::move(link));
  }
  bool enabled = true;
  YXMLItem tree("LFO0");
  list.StoreParameters(Saving(tree), enabled);
  EXPECT_EQ(StoredAttributes(tree), (std::vector<std::string>{"Enabled=3:1"}));
  // Link order; no backup for -1, one for 0.
  EXPECT_EQ(ParameterNames(tree),
            (std::vector<std::string>{"Parameter:6:C:(absent)", "Parameter:6:A:5:0", "Parameter:6:B:5:0.75"}));

  YParameterList loaded(&plugin);
  // This link has to disappear: the count of 3 below holds only if loading clears the list first.
  loaded.AppendLink(std::make_unique<YParameterLink>(nullptr));
  tree.AddSubItem(YString("Other"));
  // Renames the first link's item, C. It must still be loaded, so item names match without regard
  // to case, while "Other" is passed over.
  tree.FindSubItem(YString("Parameter"))->SetName(YString("parameter"));
  bool loadedEnabled = false;
  loaded.StoreParameters(Loading(tree), loadedEnabled);
  EXPECT_TRUE(loadedEnabled);
  ASSERT_EQ(loaded.GetLinkCount(), 3);
  // C is the plugin's third row, hence index 2. The backup that was not stored comes back as -1.
  EXPECT_EQ(loaded.GetLink(0)->ParameterIndex, 2);
  EXPECT_DOUBLE_EQ(loaded.GetLink(0)->ValueBackup, -1.0);
  EXPECT_DOUBLE_EQ(loaded.GetLink(2)->ValueBackup, 0.75);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.GetLink(i)->Plugin, &plugin);
    // Loaded links must be tied to the list that now owns them: their value's text lock is that
    // list's own ListLock.
    EXPECT_EQ(loaded.GetLink(i)->Value.TextLock, &loaded.ListLock);
  }
  // An item without "Parameter" children empties the list.
  YXMLItem empty("LFO0");
  loaded.Store(Loading(empty));
  EXPECT_EQ(loaded.GetLinkCount(), 0);
}

// A modulator's or controller's links as a preset of their own: the services' header first (a
// declined one writes no link), and a load replaces the links of another list.
TEST(ParameterListStore, APresetHoldsTheLinksAfterTheServicesHeader) {
  FakePlugin plugin;
  for (const char* name : {"A", "B"}) plugin.AddRow(name);
  YParameterList list(&plugin);
  for (const char* name : {"B", "A"}) {
    auto link = std::make_unique<YParameterLink>(&plugin);
    link->ParameterName = YString::FromLatin1(name);
    list.AppendLink(std::move(link));
  }
  HeaderPresetServices services;
  // The services are global and this object is local, so the previous ones are put back before the
  // test ends. The checks in between are EXPECT, which never leave the test early and skip that.
  YPresetServices* previous = SetPresetServices(&services);
  YXMLItem declined("Preset");
  EXPECT_FALSE(list.StorePreset(declined, true));
  EXPECT_EQ(declined.CountSubItems(YString("Parameter")), 0);
  services.accept = true;
  YXMLItem preset("Preset");
  EXPECT_TRUE(list.StorePreset(preset, true));
  SetPresetServices(previous);
  EXPECT_EQ(Printable(list.ReadPresetName(preset)), "Header");

  YParameterList other(&plugin);
  other.AppendLink(std::make_unique<YParameterLink>(&plugin));
  EXPECT_TRUE(other.LoadPreset(preset));
  ASSERT_EQ(other.GetLinkCount(), 2);
  // B was appended first and is the plugin's second row, so link 0 has index 1. The link that the
  // other list held before is gone.
  EXPECT_EQ(other.GetLink(0)->ParameterIndex, 1);
  EXPECT_EQ(other.GetLink(1)->ParameterIndex, 0);
}

}  // namespace
