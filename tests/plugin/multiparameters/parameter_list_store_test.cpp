#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin/links/YParameterLink.h"
#include "plugin/multiparameters/YParameterList.h"
#include "storage/tree/YXMLItem.h"
#include "support/FakePlugin.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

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
  loaded.AppendLink(std::make_unique<YParameterLink>(nullptr));
  tree.AddSubItem(YString("Other"));
  tree.FindSubItem(YString("Parameter"))->SetName(YString("parameter"));
  bool loadedEnabled = false;
  loaded.StoreParameters(Loading(tree), loadedEnabled);
  EXPECT_TRUE(loadedEnabled);
  ASSERT_EQ(loaded.GetLinkCount(), 3);
  EXPECT_EQ(loaded.GetLink(0)->ParameterIndex, 2);
  EXPECT_DOUBLE_EQ(loaded.GetLink(0)->ValueBackup, -1.0);
  EXPECT_DOUBLE_EQ(loaded.GetLink(2)->ValueBackup, 0.75);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.GetLink(i)->Plugin, &plugin);
    EXPECT_EQ(loaded.GetLink(i)->Value.TextLock, &loaded.ListLock);
  }
  // An item without "Parameter" children empties the list.
  YXMLItem empty("LFO0");
  loaded.Store(Loading(empty));
  EXPECT_EQ(loaded.GetLinkCount(), 0);
}

}  // namespace
