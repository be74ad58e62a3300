/*
 * Runs a small recording object through saving and restoring a preset, to show that both reach its
 * own Store and that a preset without a name still gets one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/store/YStorableObject.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

class Journal : public YStorableObject {
 public:
  void Store(const YStoreContext& context) override { calls.push_back(context.IsSaving() ? "save" : "load"); }
  // The result decides whether StorePreset goes on to Store.
  bool StorePresetHeader(YXMLItem&) override { return headerSucceeds; }

  std::vector<std::string> calls;
  bool headerSucceeds = true;
};

}  // namespace

TEST(StorableObject, PresetsRunTheObjectsOwnStore) {
  Journal object;
  YXMLItem item("preset");
  EXPECT_TRUE(object.StorePreset(item));
  object.RestorePreset(item);
  object.headerSucceeds = false;
  EXPECT_FALSE(object.StorePreset(item)) << "no store after a failed header";
  // Two calls for three requests: the save with the failed header added none.
  EXPECT_EQ(object.calls, (std::vector<std::string>{"save", "load"}));
  EXPECT_EQ(object.QueryExtension(1), nullptr);

  // The item has no name attribute yet, so the fallback text is returned.
  EXPECT_EQ(object.ReadPresetName(item), YString("Unnamed preset"));
  YVariant name;
  name.SetString(YString("Warm vocals"));
  item.SetAttribute("name", name);
  EXPECT_EQ(object.ReadPresetName(item), YString("Warm vocals"));
}
