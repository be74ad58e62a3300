/*
 * Exercises packing, unpacking, the depth check and shared attributes on trees built in memory,
 * without a preset manager or files. Packing works in place: a preset keeps a few listed
 * attributes outside, while its full content goes into a compressed value from which
 * UnpackPresetItem rebuilds it. Tests that compare before and after therefore copy the preset
 * first. The count PackPresetCollection returns matters as much as the tree, since 0 stands for no
 * change to report.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "presets/manager/PresetCollection.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/Trees.h"

namespace {

// A preset with what owners and older versions write: optional info, favourite, exchange index
// and weight, extra attributes and nested children.
void FillRandomPreset(YXMLItem& item, std::mt19937& random, std::int32_t n) {
  item.SetAttribute(YHashedName("name"), TextValue(YString::FromLatin1(("p" + std::to_string(n)).c_str())));
  // Info comes in three forms: missing, empty and "warm". The empty one matters because packing
  // drops it from the outer attributes while the unpacked preset must still have it.
  if (random() % 3 != 0) item.SetAttribute(YHashedName("info"), TextValue(YString::FromLatin1(random() % 2 ? "warm" : "")));
  if (random() % 2 != 0) item.SetAttribute(YHashedName("Favourite"), Int32Value(1));
  if (random() % 2 != 0) item.SetAttribute(YHashedName("ExchangeIndex"), Int32Value(std::int32_t(random() % 1000)));
  if (random() % 2 != 0) item.SetAttribute(YHashedName("Probability"), Int32Value(std::int32_t(random() % 500)));
  // Sevenths such as 1/7 have no finite decimal form, so the round trip fails if a double is
  // shortened on the way.
  item.SetAttribute(YHashedName("Gain"), DoubleValue(double(random() % 100) / 7.0));
  YXMLItem* state = item.AddSubItem(YString::Literal("state"));
  // The bound is drawn anew before each pass. At c = 3 no draw can exceed it, so a preset gets at
  // most three bands.
  for (std::uint32_t c = 0; c < random() % 4; ++c)
    state->AddSubItem(YString::Literal("band"))->SetAttribute(YHashedName("f"), Int32Value(std::int32_t(random() % 20000)));
}

TEST(CollectionPacking, RandomTreesPackToTheListedAttributesAndUnpackToTheOriginal) {
  // The seed is fixed and mt19937 is fully specified by the standard, so a failing round can be
  // repeated.
  std::mt19937 random(20261228);
  for (std::int32_t round = 0; round < 20; ++round) {
    YXMLItem root(YString::Literal("ytestpresets"));
    // The root is in the list and new folders join it, so folders and presets can land at any
    // depth built so far.
    std::vector<YXMLItem*> folders{&root};
    for (std::int32_t f = 0; f < 5; ++f)
      folders.push_back(AddFolder(*folders[random() % folders.size()], ("F" + std::to_string(f)).c_str()));
    std::vector<std::pair<YXMLItem*, YXMLItem*>> originals;  // packed item, copy before packing
    const std::int32_t presetCount = 1 + std::int32_t(random() % 12);
    for (std::int32_t p = 0; p < presetCount; ++p) {
      YXMLItem* item = folders[random() % folders.size()]->AddSubItem(YString::Literal("preset"));
      FillRandomPreset(*item, random, p);
      // The copy is allocated by hand and belongs to this test, which gives it back with
      // FreeXMLItem after comparing.
      YXMLItem* copy = YXMLItem::AllocateXMLItem();
      copy->Assign(*item);
      originals.emplace_back(item, copy);
    }
    EXPECT_EQ(PackPresetCollection(root), presetCount);
    EXPECT_EQ(PackPresetCollection(root), 0) << "packed presets stay as they are";
    for (auto& [packed, original] : originals) {
      // Builds the outer attributes in the order packing writes them, whatever their order in the
      // original. Gain is not among them, so it survives only inside the compressed value.
      std::vector<std::string> expected{"name"};
      const YString info = original->GetAttributeString(YHashedName("info"), YString());
      if (!info.IsEmpty()) expected.push_back("info");
      expected.push_back("compressed");
      if (original->GetAttributes().Find(YHashedName("Favourite")) != nullptr) expected.push_back("Favourite");
      if (original->GetAttributes().Find(YHashedName("ExchangeIndex")) != nullptr) expected.push_back("ExchangeIndex");
      if (const YXMLAttribute* weight = original->GetAttributes().Find(YHashedName("Probability"))) {
        expected.push_back("Probability");
        ASSERT_NE(packed->GetAttributes().Find(YHashedName("Probability")), nullptr);
        EXPECT_EQ(packed->GetAttributes().Find(YHashedName("Probability"))->GetValue().AsInt32(), weight->GetValue().AsInt32());
      }
      EXPECT_EQ(AttributeNames(*packed), expected);
      EXPECT_EQ(packed->GetSubItemCount(), 0);
      EXPECT_TRUE(packed->GetValue().IsCompressed());
      if (packed->GetAttributes().Find(YHashedName("ExchangeIndex")) != nullptr) {
        // The outer index is reset to 0, while the original number is kept in the packed content,
        // as the comparison after unpacking shows.
        EXPECT_EQ(packed->GetAttributes().Find(YHashedName("ExchangeIndex"))->GetValue().AsInt32(), 0);
      }
      YXMLItem unpacked;
      UnpackPresetItem(*packed, unpacked);
      EXPECT_EQ(unpacked.Compare(*original), 0);
      // Checked apart from Compare so that a changed attribute order is caught and shown by name.
      EXPECT_EQ(AttributeNames(unpacked), AttributeNames(*original)) << "attribute order kept";
      YXMLItem::FreeXMLItem(original);
    }
  }
}

TEST(CollectionPacking, TheExchangeFolderIsFlattenedInOrder) {
  YXMLItem root(YString::Literal("ytestpresets"));
  YXMLItem* exchange = AddFolder(root, "ONLINE EXCHANGE");
  AddPreset(*exchange, "p1", "1");
  YXMLItem* a = AddFolder(*exchange, "A");
  AddPreset(*a, "p2", "2");
  AddPreset(*AddFolder(*a, "B"), "p3", "3");
  AddPreset(*exchange, "p4", "4");
  YXMLItem* other = AddFolder(root, "Other");
  AddPreset(*AddFolder(*other, "Kept"), "p5", "5");
  // Five presets are packed and the flattening counts once, although two nested folders, A and B,
  // are dissolved.
  EXPECT_EQ(PackPresetCollection(root), 1 + 5);
  std::vector<std::string> names;
  for (const YXMLItem* child = exchange->GetFirstSubItem(); child != nullptr; child = child->GetNext())
    names.push_back(Printable(child->GetName()) + ":" + Printable(child->GetAttributeString(YHashedName("name"), YString())));
  // Presets directly in the exchange folder come first, p1 and p4, followed by those lifted out of
  // the subfolders, p2 from A and p3 from B.
  EXPECT_EQ(names, (std::vector<std::string>{"preset:p1", "preset:p4", "preset:p2", "preset:p3"}));
  EXPECT_EQ(other->GetFirstSubItem()->GetName(), YString("Directory")) << "only the exchange folder is flattened";
}

TEST(CollectionPacking, NamelessPresets) {
  // An empty nameless item goes; one with content stops packing and reports no change.
  YXMLItem root(YString::Literal("ytestpresets"));
  AddPreset(root, nullptr, nullptr);
  AddPreset(root, "kept", "1");
  // The 1 is for packing "kept"; removing the empty item adds nothing to the count.
  EXPECT_EQ(PackPresetCollection(root), 1);
  EXPECT_EQ(root.GetSubItemCount(), 1);

  YXMLItem stopped(YString::Literal("ytestpresets"));
  AddPreset(stopped, "first", "1");
  AddPreset(stopped, nullptr, "content");
  AddPreset(stopped, "after", "3");
  // The result is 0 even though "first" has been packed by then, so 0 does not prove that the tree
  // is untouched. "after" comes behind the nameless preset and is not reached.
  EXPECT_EQ(PackPresetCollection(stopped), 0);
  EXPECT_NE(stopped.GetFirstSubItem()->GetAttributes().Find(YHashedName("compressed")), nullptr);
  EXPECT_EQ(stopped.GetLastSubItem()->GetAttributes().Find(YHashedName("compressed")), nullptr);
}

TEST(CollectionPacking, InfoAndExchangeIndex) {
  YXMLItem root(YString::Literal("ytestpresets"));
  YXMLItem* empty = AddPreset(root, "a", "1");
  empty->SetAttribute(YHashedName("info"), TextValue(YString()));
  YXMLItem* exchanged = AddPreset(root, "b", "2");
  exchanged->SetAttribute(YHashedName("ExchangeIndex"), Int32Value(57));
  PackPresetCollection(root);
  // An empty info is removed from the packed item altogether, not kept as an empty attribute.
  EXPECT_EQ(empty->GetAttributes().Find(YHashedName("info")), nullptr);
  EXPECT_EQ(exchanged->GetAttributes().Find(YHashedName("ExchangeIndex"))->GetValue().AsInt32(), 0);
  YXMLItem unpacked;
  UnpackPresetItem(*exchanged, unpacked);
  EXPECT_EQ(unpacked.GetAttributes().Find(YHashedName("ExchangeIndex"))->GetValue().AsInt32(), 57);
}

TEST(CollectionPacking, HostilePackedValuesAndDepthRaise) {
  YXMLItem root(YString::Literal("ytestpresets"));
  YXMLItem* garbage = AddPreset(root, "g", nullptr);
  garbage->SetAttribute(YHashedName("compressed"), Int32Value(1));
  const char bytes[] = "this is neither deflate nor a tree";
  // With false the text is stored undeflated under a packed mark, so unpacking has to cope with
  // bytes that are not deflate data. The same text passed with true below inflates correctly and
  // fails only when read as a tree.
  garbage->SetValueBuffer(bytes, sizeof bytes, false);
  YXMLItem tree;
  EXPECT_THROW(UnpackPresetItem(*garbage, tree), YException);

  // Deflated bytes that are no tree.
  YXMLItem* notTree = AddPreset(root, "n", nullptr);
  notTree->SetAttribute(YHashedName("compressed"), Int32Value(1));
  notTree->SetValueBuffer(bytes, sizeof bytes, true);
  EXPECT_THROW(UnpackPresetItem(*notTree, tree), YException);

  // Folders nested 10,000 deep: packing, listing and the depth check refuse them.
  YXMLItem deep(YString::Literal("ytestpresets"));
  YXMLItem* at = &deep;
  for (std::int32_t i = 0; i < 10000; ++i) at = AddFolder(*at, "d");
  AddPreset(*at, "bottom", "1");
  ExpectYException([&] { PackPresetCollection(deep); },
                   "Invalid file contents. Presets are nested more than 256 levels deep.", kErrorStreamData);
  // The check gives the same error on its own, so a caller can refuse such a tree without packing
  // it.
  ExpectYException([&] { CheckCollectionDepth(deep); },
                   "Invalid file contents. Presets are nested more than 256 levels deep.", kErrorStreamData);
  YXMLItem shallow(YString::Literal("ytestpresets"));
  at = &shallow;
  // This is the deepest tree allowed: 255 folders below the root put the preset on level 256, and
  // one more folder would pass the limit.
  for (std::int32_t i = 0; i < 255; ++i) at = AddFolder(*at, "d");
  AddPreset(*at, "bottom", "1");
  EXPECT_EQ(PackPresetCollection(shallow), 1);
}

TEST(CollectionPacking, SharedAttributes) {
  struct Row {
    std::vector<std::int32_t> own;
    std::vector<std::int32_t> folder;
    std::vector<std::string> expected;  // name=value
  };
  // Numbering must run on from 0 without a gap. Own {0, 2} gives only 0 because 1 is missing, and
  // folder {1} gives nothing. Where both have a number the preset's own value wins, as own1 does
  // in the third row.
  const Row rows[] = {
      {{0, 2}, {}, {"SharedAttribute0=own0"}},
      {{}, {0, 1, 2, 3}, {"SharedAttribute0=folder0", "SharedAttribute1=folder1", "SharedAttribute2=folder2",
                          "SharedAttribute3=folder3"}},
      {{1}, {0, 1, 2}, {"SharedAttribute0=folder0", "SharedAttribute1=own1", "SharedAttribute2=folder2"}},
      {{}, {1}, {}},
  };
  for (const Row& row : rows) {
    YXMLItem root(YString::Literal("ytestpresets"));
    YXMLItem* folder = AddFolder(root, "F");
    YXMLItem* item = AddPreset(*folder, "p", "1");
    for (std::int32_t i : row.own)
      item->SetAttribute(YHashedName(YString::FromLatin1(("SharedAttribute" + std::to_string(i)).c_str())),
                         TextValue(YString::FromLatin1(("own" + std::to_string(i)).c_str())));
    for (std::int32_t i : row.folder)
      folder->SetAttribute(YHashedName(YString::FromLatin1(("SharedAttribute" + std::to_string(i)).c_str())),
                           TextValue(YString::FromLatin1(("folder" + std::to_string(i)).c_str())));
    // The target starts without attributes, so whatever is listed afterwards was put there by
    // CopySharedAttributes.
    YXMLItem tree(YString::Literal("preset"));
    CopySharedAttributes(*item, tree);
    std::vector<std::string> got;
    for (const YXMLAttribute* a = tree.GetAttributes().GetFirst(); a != nullptr; a = a->GetNext())
      got.push_back(Printable(YString(a->GetName().GetText())) + "=" + Printable(a->GetValue().AsString()));
    EXPECT_EQ(got, row.expected);
  }
  // The root's attribute reaches top-level presets, a folder's only its direct presets.
  YXMLItem root(YString::Literal("ytestpresets"));
  root.SetAttribute(YHashedName("SharedAttribute0"), TextValue(YString("root")));
  YXMLItem* top = AddPreset(root, "top", "1");
  YXMLItem* folder = AddFolder(root, "F");
  folder->SetAttribute(YHashedName("SharedAttribute0"), TextValue(YString("folder")));
  // G lies between this preset and F and has no shared attribute itself. The lookup stops at the
  // direct parent, so neither F's value nor the root's is copied.
  YXMLItem* nested = AddPreset(*AddFolder(*folder, "G"), "deep", "2");
  YXMLItem a(YString::Literal("preset")), b(YString::Literal("preset"));
  CopySharedAttributes(*top, a);
  CopySharedAttributes(*nested, b);
  EXPECT_EQ(a.GetAttributeString(YHashedName("SharedAttribute0"), YString()), YString("root"));
  EXPECT_EQ(b.GetAttributeCount(), 0);
}

}  // namespace
