/*
 * The tests work on trees in memory: lookups, attribute and child lists, copying, merging,
 * comparing, sorting and value buffers. Two one-entry caches run through many of them:
 * HasAttribute and HasSubItem remember their hit, and GetAttribute and GetSubItem without a name
 * return it, so the test has to come first and any removal of the remembered entry must empty the
 * cache. Children are linked in both directions and to their parent, attributes only forwards, and
 * several tests check those links after a change. Pointers to children belong to the tree and hold
 * only until the child is freed.
 */
#include "storage/tree/YXMLItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"
#include "support/Trees.h"

namespace {

using Names = std::vector<std::string>;

TEST(XMLItem, NewItemsAreEmpty) {
  YXMLItem root("root");
  EXPECT_EQ(root.GetName(), YString("root"));
  EXPECT_FALSE(root.HasValue());
  // Even without a value the variant has a type: it is an empty text, so the type alone does not
  // tell whether a value was set.
  EXPECT_EQ(root.GetValue().GetType(), YVariant::String);
  EXPECT_EQ(root.GetParent(), nullptr);
  EXPECT_EQ(root.GetSubItemCount(), 0);
  EXPECT_EQ(root.GetAttributeCount(), 0);
  EXPECT_EQ(root.GetFlags(), 0);

  YXMLItem* child = root.AddSubItem("band");
  EXPECT_EQ(child->GetParent(), &root);
  EXPECT_FALSE(child->HasValue());
  EXPECT_EQ(child->GetFlags(), 0);
  // Numbers count as a value, zero included; an empty text or buffer does not.
  child->GetValue().SetInt32(0);
  EXPECT_TRUE(child->HasValue());
  // A buffer of size zero replaces the number, and the item counts as having no value again.
  child->SetValueBuffer("x", 0, false);
  EXPECT_FALSE(child->HasValue());
}

TEST(XMLItem, AttributeCacheServesOnlyTheLastSuccessfulTest) {
  const char* const noAttribute =
      "There is no attribute in the cache. Previous call to HasAttribute probably did not succeed.";
  YXMLItem item;
  EXPECT_FALSE(item.HasAttribute("gain"));
  ExpectYException([&] { item.GetAttribute(); }, noAttribute);

  item.SetAttribute("gain", Int32Value(3));
  ASSERT_TRUE(item.HasAttribute("Gain"));
  EXPECT_EQ(item.GetAttribute().AsInt32(), 3);
  // A failed test also forgets the earlier hit. Otherwise GetAttribute would hand out the value of
  // "gain" to a caller who had asked for "width".
  EXPECT_FALSE(item.HasAttribute("width"));
  ExpectYException([&] { item.GetAttribute(); }, noAttribute);

  // Removing the attribute that the cache holds empties the cache.
  ASSERT_TRUE(item.HasAttribute("gain"));
  item.RemoveAttribute("GAIN");
  ExpectYException([&] { item.GetAttribute(); }, noAttribute);
  item.RemoveAttribute("gain");  // absent: nothing happens
  EXPECT_EQ(item.GetAttributeCount(), 0);
}

// The list links forwards only: a removal anywhere, the last included, keeps the order, and the
// next attribute goes behind the new last.
TEST(XMLItem, RemovingAnAttributeKeepsTheOthersInOrderAndAppendsBehindTheLast) {
  const struct {
    const char* removed;
    Names left;
  } cases[] = {{"a", {"b", "c", "d"}}, {"b", {"a", "c", "d"}}, {"c", {"a", "b", "d"}}};
  // The row for "c" matters most for the end of the list: once the last attribute is gone, "d" has
  // to be linked behind "b".
  for (const auto& c : cases) {
    YXMLItem item;
    for (const char* name : {"a", "b", "c"}) item.SetAttribute(YString::Literal(name), Int32Value(1));
    item.RemoveAttribute(YString::Literal(c.removed));
    item.SetAttribute("d", Int32Value(2));
    EXPECT_EQ(AttributeNames(item), c.left) << c.removed;
    EXPECT_EQ(item.GetAttributeCount(), 3) << c.removed;
  }
  YXMLItem single;
  single.SetAttribute("a", Int32Value(1));
  // Here the first attribute is also the last, so the removal must leave a properly empty list in
  // which "b" can become the first entry.
  single.RemoveAttribute("a");
  single.SetAttribute("b", Int32Value(2));
  EXPECT_EQ(AttributeNames(single), (Names{"b"}));
}

TEST(XMLItem, SetAttributeOverwritesInPlaceOrAppends) {
  YXMLItem item;
  item.SetAttribute("a", Int32Value(1));
  item.SetAttribute("Mode", Int32Value(2));
  item.SetAttribute("z", Int32Value(3));
  // Case does not matter for the match, and the overwritten attribute keeps both its position and
  // its first spelling, "Mode". Its type may change, here from number to text.
  YVariant& stored = item.SetAttribute("MODE", TextValue("x"));
  EXPECT_EQ(stored.AsString(), YString("x"));
  EXPECT_EQ(AttributeNames(item), (Names{"a", "Mode", "z"}));
  EXPECT_EQ(item.GetAttributeString("mode", "none"), YString("x"));
  EXPECT_EQ(item.GetAttributeString("other", "none"), YString("none"));

  // Only A to Z fold in the hash: these are two attributes.
  item.SetAttribute(Units(u"\u00C4"), Int32Value(1));
  item.SetAttribute(Units(u"\u00E4"), Int32Value(2));
  EXPECT_EQ(item.GetAttributeCount(), 5);
  EXPECT_EQ(item.GetRequiredAttribute(Units(u"\u00C4")).AsInt32(), 1);

  // A named key and value are copied, a fresh one moved in: both ways overwrite or append alike.
  const YHashedName key("Z");
  const YVariant kept = TextValue("kept");
  item.SetAttribute(key, kept);
  item.SetAttribute("new", kept);
  // Both were passed as named objects and must still be usable afterwards.
  EXPECT_EQ(kept.AsString(), YString("kept"));
  EXPECT_EQ(key.GetText(), YShortString("Z"));
  // The count goes from five to six because only "new" was appended; the key "Z" found the
  // existing "z".
  EXPECT_EQ(item.GetAttributeCount(), 6);
  EXPECT_EQ(item.GetAttributeString("z", "none"), YString("kept"));
  EXPECT_EQ(item.GetAttributeString("new", "none"), YString("kept"));
}

TEST(XMLItem, SetAttributeStringStoresATextInPlaceOrAppends) {
  YXMLItem item;
  item.SetAttribute("a", Int32Value(1));
  item.SetAttribute("Mode", Int32Value(2));
  YVariant& stored = item.SetAttributeString("MODE", YString("x"));
  EXPECT_EQ(stored.GetType(), YVariant::String);
  // Equal addresses prove that the returned reference is the stored value itself and not a copy.
  EXPECT_EQ(&stored, &item.GetRequiredAttribute("mode"));
  item.SetAttributeString("name", YString("kick"));
  EXPECT_EQ(AttributeNames(item), (Names{"a", "Mode", "name"}));
  EXPECT_EQ(item.GetAttributeString("mode", "none"), YString("x"));
  EXPECT_EQ(item.GetAttributeString("name", "none"), YString("kick"));
}

TEST(XMLItem, SetEmptyAttributeEmptiesInPlaceOrAppendsAnEmptyText) {
  YXMLItem item;
  item.SetAttribute("a", Int32Value(1));
  item.SetAttribute("Gain", DoubleValue(2.5));
  // An existing attribute keeps its place and spelling but loses the number 2.5 and turns into an
  // empty text. The caller can then fill the value through the reference, as is done for "q"
  // below.
  YVariant& emptied = item.SetEmptyAttribute(YHashedName("GAIN"));
  EXPECT_EQ(&emptied, &item.GetRequiredAttribute("gain"));
  EXPECT_EQ(emptied.GetType(), YVariant::String);
  EXPECT_TRUE(emptied.IsEmpty());
  YVariant& fresh = item.SetEmptyAttribute(YHashedName("q"));
  EXPECT_EQ(fresh.GetType(), YVariant::String);
  EXPECT_TRUE(fresh.IsEmpty());
  fresh.SetDouble(0.75);
  EXPECT_EQ(AttributeNames(item), (Names{"a", "Gain", "q"}));
  EXPECT_EQ(item.GetRequiredAttribute("q").AsDouble(), 0.75);
}

TEST(XMLItem, RequiredLookupsNameWhatIsMissing) {
  YXMLItem item;
  // The message repeats the name in the caller's spelling.
  ExpectYException([&] { item.GetRequiredAttribute("Frequency"); }, "Could not find required attribute (Frequency).");
  ExpectYException([&] { item.GetRequiredSubItem("Band"); }, "Could not find required subitem (Band).");
  ExpectYException([&] { item.GetSubItem(); },
                   "There is no subitem in the cache. Previous call to HasSubItem probably did not succeed.");
}

TEST(XMLItem, ChildLookupsFoldAccentsAndCase) {
  YXMLItem root;
  YXMLItem* first = root.AddSubItem(Units(u"B\u00C4ND"));
  YXMLItem* second = root.AddSubItem("band");
  EXPECT_EQ(root.FindSubItem("band"), first);
  EXPECT_EQ(root.GetRequiredSubItem("BAND"), first);
  ASSERT_TRUE(root.HasSubItem("Band"));
  EXPECT_EQ(root.GetSubItem(), first);
  // The whole name has to match; a beginning is not enough.
  EXPECT_EQ(root.FindSubItem("ban"), nullptr);

  // GetOrAddSubItem returns the first match and adds only for a new name.
  EXPECT_EQ(root.GetOrAddSubItem("band"), first);
  YXMLItem* added = root.GetOrAddSubItem("Filter");
  EXPECT_EQ(ChildNames(root), (Names{"B\\u00C4ND", "band", "Filter"}));
  EXPECT_EQ(added->GetValue().GetType(), YVariant::String);
  EXPECT_EQ(root.GetLastSubItem(), added);
  EXPECT_EQ(second->GetNext(), added);
}

TEST(XMLItem, SubtreeSearchesCountAndFindAtEveryDepth) {
  YXMLItem root("presets");
  root.AddSubItem("preset");
  YXMLItem* folder = root.AddSubItem("Directory");
  YXMLItem* deep = folder->AddSubItem("Directory")->AddSubItem("preset");
  folder->AddSubItem("preset");
  // One preset lies directly below the root, one in the folder and one a level deeper, which makes
  // three.
  EXPECT_EQ(root.CountSubItems("preset"), 3);
  EXPECT_EQ(root.CountSubItems("directory"), 2);
  EXPECT_EQ(folder->CountSubItems("preset"), 2);
  // The item that is asked is never part of its own count, although it is a preset itself.
  EXPECT_EQ(deep->CountSubItems("preset"), 0);

  // Each child is tested before its own children.
  ASSERT_TRUE(folder->HasSubItemRecursive("PRESET"));
  // The inner Directory was added before the folder's own preset, so the search goes down into it
  // first and the deeper item wins over the direct child.
  EXPECT_EQ(folder->GetSubItem(), deep);
  // A failed recursive search empties the child cache too, so the hit from before is no longer
  // available.
  EXPECT_FALSE(folder->HasSubItemRecursive("band"));
  ExpectYException([&] { folder->GetSubItem(); },
                   "There is no subitem in the cache. Previous call to HasSubItem probably did not succeed.");
}

TEST(XMLItem, LookupsByAttributeAndByValue) {
  YXMLItem root;
  YXMLItem* a = root.AddSubItem("Band");
  a->SetAttribute("Index", Int32Value(1));
  YXMLItem* b = root.AddSubItem("band");
  b->SetAttribute("index", TextValue("2"));
  root.AddSubItem("Band")->GetValue().SetString("Low");

  // Mixed types compare as texts.
  YXMLItem* found = root.FindSubItemByAttribute("band", "INDEX", Int32Value(2));
  EXPECT_EQ(found, b);
  // The match stays in the found child's attribute cache.
  EXPECT_EQ(found->GetAttribute().AsString(), YString("2"));
  EXPECT_EQ(root.FindSubItemByAttribute("band", "Index", Int32Value(7)), nullptr);
  // An existing match comes back unchanged. Index 9 matches nothing, so a fourth child is added
  // and already carries the attribute.
  EXPECT_EQ(root.GetOrAddSubItemWithAttribute("Band", "Index", Int32Value(1)), a);
  YXMLItem* added = root.GetOrAddSubItemWithAttribute("Band", "Index", Int32Value(9));
  EXPECT_EQ(root.GetSubItemCount(), 4);
  EXPECT_EQ(added->GetRequiredAttribute("index").AsInt32(), 9);

  EXPECT_EQ(root.FindSubItemByValue("BAND", "low"), nullptr);  // texts compare with case kept
  // Name and value must both fit: the first two children have the right name but no value, so the
  // third is returned.
  EXPECT_EQ(root.FindSubItemByValue("BAND", "Low"), a->GetNext()->GetNext());
}

TEST(XMLItem, CompareIgnoresAttributeOrderButNotChildOrder) {
  // The values follow the names, so a is 1 and b is 2 whichever is set first. The child order does
  // differ when asked, and the leaf hangs below the second child in either case.
  const auto build = [](YXMLItem& item, bool swapAttributes, bool swapChildren, const char* name) {
    item.SetName(YString::Literal(name));
    item.SetAttribute(YString(swapAttributes ? "b" : "a"), Int32Value(swapAttributes ? 2 : 1));
    item.SetAttribute(YString(swapAttributes ? "a" : "b"), Int32Value(swapAttributes ? 1 : 2));
    item.AddSubItem(swapChildren ? "y" : "x");
    item.AddSubItem(swapChildren ? "x" : "y")->AddSubItem("leaf")->GetValue().SetDouble(1.5);
  };
  YXMLItem base, attributesSwapped, childrenSwapped, renamed;
  build(base, false, false, "Root");
  build(attributesSwapped, true, false, "Root");
  build(childrenSwapped, false, true, "Root");
  build(renamed, false, false, "ROOT");
  EXPECT_EQ(base.Compare(attributesSwapped), 0);
  EXPECT_NE(base.Compare(childrenSwapped), 0);
  // Item names compare without regard to case, so "Root" equals "ROOT".
  EXPECT_EQ(base.Compare(renamed), 0);

  YXMLItem changed;
  build(changed, false, false, "Root");
  changed.GetLastSubItem()->GetFirstSubItem()->GetValue().SetDouble(1.6);
  EXPECT_NE(base.Compare(changed), 0);
  // Undoing the change has to bring equality back before the next difference is tried, otherwise
  // the next check would prove nothing.
  changed.GetLastSubItem()->GetFirstSubItem()->GetValue().SetDouble(1.5);
  EXPECT_EQ(base.Compare(changed), 0);
  changed.GetLastSubItem()->GetFirstSubItem()->AddSubItem("extra");
  EXPECT_NE(base.Compare(changed), 0);
  changed.SetAttribute("c", Int32Value(0));
  EXPECT_NE(base.Compare(changed), 0);
}

// A reader may append two attributes of one name: a copy still equals its source.
TEST(XMLItem, CompareWithDuplicateAttributes) {
  YXMLItem twice, copy, swapped;
  // The length of 18 is given because the data contains zero bytes. The literal is split so that
  // the "1" does not join the octal escape "\0" and the "A" does not join the hex escape "\x01".
  BytesStream stream(std::string("\0YBXXr\0Aa\0" "1\x01" "Aa\0" "1\x02~", 18));
  twice.ReadYBX(stream);
  ASSERT_EQ(twice.GetAttributeCount(), 2);
  copy.Assign(twice);
  EXPECT_EQ(copy.Compare(twice), 0);
  EXPECT_EQ(twice.Compare(twice), 0);
  BytesStream other(std::string("\0YBXXr\0Aa\0" "1\x02" "Aa\0" "1\x01~", 18));
  swapped.ReadYBX(other);
  // With a repeated name the order does count: the values 1, 2 are not equal to 2, 1.
  EXPECT_NE(swapped.Compare(twice), 0);
}

TEST(XMLItem, SortKeepsEqualKeysInOrder) {
  YXMLItem root;
  const char* const keys[] = {"b", "A", nullptr, "a"};
  for (int i = 0; i < 4; ++i) {
    YXMLItem* child = root.AddSubItem(YString::FromLatin1(std::to_string(i).c_str()));
    if (keys[i] != nullptr) child->SetAttribute("name", TextValue(YString::Literal(keys[i])));
  }
  root.SortSubItems("Name");
  // The children are named by their original index. Child 2 has no key and comes first, "A" and
  // "a" are equal and stay in the order 1, 3, and "b" comes last.
  EXPECT_EQ(ChildNames(root), (Names{"2", "1", "3", "0"}));
  // Sorting relinks the children in both directions, so the two ends and a backward step are
  // checked as well as the forward order.
  EXPECT_EQ(root.GetFirstSubItem()->GetPrevious(), nullptr);
  EXPECT_EQ(root.GetLastSubItem()->GetNext(), nullptr);
  EXPECT_EQ(root.GetLastSubItem()->GetPrevious()->GetName(), YString("3"));
  EXPECT_EQ(root.GetSubItemCount(), 4);
}

TEST(XMLItem, AssignCopiesDeeplyAndKeepsThePlaceInTheTree) {
  YXMLItem source("source");
  source.GetValue().SetString("text");
  source.SetAttribute("k", Int32Value(5));
  source.AddSubItem("c1")->AddSubItem("c11")->SetAttribute("deep", DoubleValue(2.5));
  source.AddSubItem("c2");

  YXMLItem root;
  root.AddSubItem("before");
  YXMLItem* target = root.AddSubItem("target");
  root.AddSubItem("after");
  target->AddSubItem("old");
  // The flags are set to show that they do not survive: after the assignment they read 0, as in
  // the source.
  target->SetFlags(3);
  target->Assign(source);
  EXPECT_EQ(target->Compare(source), 0);
  EXPECT_EQ(target->GetName(), YString("source"));
  EXPECT_EQ(target->GetParent(), &root);
  // The target takes on the source's name but stays between its old neighbours.
  EXPECT_EQ(ChildNames(root), (Names{"before", "source", "after"}));
  EXPECT_EQ(ChildNames(*target), (Names{"c1", "c2"}));
  EXPECT_EQ(target->GetFirstSubItem()->GetParent(), target);
  EXPECT_EQ(target->GetFlags(), 0);

  // The copy is independent of its source.
  source.GetFirstSubItem()->GetFirstSubItem()->SetAttribute("deep", DoubleValue(0));
  EXPECT_NE(target->Compare(source), 0);

  // An item may take a copy of its own descendant, or of itself.
  target->Assign(*target->GetFirstSubItem());
  // The source was inside the subtree being replaced, so its content had to be copied before the
  // old children went away.
  EXPECT_EQ(target->GetName(), YString("c1"));
  EXPECT_EQ(ChildNames(*target), (Names{"c11"}));
  target->Assign(*target);
  EXPECT_EQ(ChildNames(*target), (Names{"c11"}));
}

TEST(XMLItem, MergeSetsAttributesAndAppendsChildren) {
  YXMLItem into, other;
  into.SetAttribute("a", Int32Value(1));
  into.SetAttribute("b", Int32Value(2));
  into.AddSubItem("x");
  other.SetAttribute("B", Int32Value(20));
  other.SetAttribute("c", Int32Value(30));
  other.AddSubItem("x")->AddSubItem("y");
  into.MergeFrom(other);
  // "B" found the existing "b", which keeps its place and spelling and takes the value 20; only
  // "c" is new.
  EXPECT_EQ(AttributeNames(into), (Names{"a", "b", "c"}));
  EXPECT_EQ(into.GetRequiredAttribute("b").AsInt32(), 20);
  // Children are never matched by name in a merge, so a second "x" appears, complete with its own
  // child.
  EXPECT_EQ(ChildNames(into), (Names{"x", "x"}));
  EXPECT_EQ(into.GetLastSubItem()->GetSubItemCount(), 1);

  // Merging an item into itself doubles its children and leaves its attributes.
  into.MergeFrom(into);
  // The two children become four and no more: the merge must stop at the children that were there
  // at the start, or it would go on copying its own copies.
  EXPECT_EQ(into.GetAttributeCount(), 3);
  EXPECT_EQ(ChildNames(into), (Names{"x", "x", "x", "x"}));

  YXMLItem copies;
  copies.CopySubItems(other, nullptr);
  EXPECT_EQ(ChildNames(copies), (Names{"x"}));
  // The copied grandchild has to point to the copied parent and not to the one in the source tree.
  EXPECT_EQ(copies.GetFirstSubItem()->GetFirstSubItem()->GetParent(), copies.GetFirstSubItem());
}

TEST(XMLItem, RemovingChildrenFixesLinksAndCaches) {
  YXMLItem root;
  YXMLItem* a = root.AddSubItem("a");
  YXMLItem* b = root.AddSubItem("b");
  YXMLItem* c = root.AddSubItem("a");
  b->AddSubItem("deep");

  // The remembered item is a grandchild below b. Removing b must empty the cache of the root too,
  // although the cached item is not the one removed.
  ASSERT_TRUE(root.HasSubItemRecursive("deep"));
  // With true as second argument the item is only unlinked and stays alive for the caller, who
  // links it again below. With false it is freed.
  root.RemoveSubItem(b, true);
  ExpectYException([&] { root.GetSubItem(); },
                   "There is no subitem in the cache. Previous call to HasSubItem probably did not succeed.");
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(a->GetNext(), c);
  EXPECT_EQ(c->GetPrevious(), a);
  // A detached item can be linked again, here at the end.
  root.AppendSubItem(b);
  EXPECT_EQ(ChildNames(root), (Names{"a", "a", "b"}));

  // All children of that name go in one call, whatever the case, and the first and last links have
  // to move to "b".
  root.RemoveSubItemsNamed("A");
  EXPECT_EQ(ChildNames(root), (Names{"b"}));
  EXPECT_EQ(root.GetFirstSubItem(), b);
  EXPECT_EQ(b->GetPrevious(), nullptr);
  // The inner child goes first because it can be reached only through b, which the next Delete
  // ends.
  b->GetFirstSubItem()->Delete();
  EXPECT_EQ(b->GetSubItemCount(), 0);
  b->Delete();
  EXPECT_EQ(root.GetSubItemCount(), 0);
  EXPECT_EQ(root.GetFirstSubItem(), nullptr);
  EXPECT_EQ(root.GetLastSubItem(), nullptr);

  // An item without a parent has no tree to release it, so AllocateXMLItem needs a matching
  // FreeXMLItem.
  YXMLItem* lone = YXMLItem::AllocateXMLItem("lone");
  lone->AddSubItem("child");
  YXMLItem::FreeXMLItem(lone);
}

TEST(XMLItem, ClearKeepsTheNameAndThePlace) {
  YXMLItem root;
  YXMLItem* item = root.AddSubItem("item");
  root.AddSubItem("next");
  item->GetValue().SetDouble(1);
  item->SetAttribute("a", Int32Value(1));
  item->AddSubItem("x")->AddSubItem("y");
  // 0x87 has the top bit and the lowest three bits set. Clear removes the low three and keeps the
  // top one, which leaves 0x80.
  item->SetFlags(0x87);
  ASSERT_TRUE(item->HasAttribute("a"));
  item->Clear();
  EXPECT_EQ(item->GetName(), YString("item"));
  EXPECT_FALSE(item->HasValue());
  EXPECT_EQ(item->GetAttributeCount(), 0);
  EXPECT_EQ(item->GetSubItemCount(), 0);
  EXPECT_EQ(item->GetFlags(), 0x80);
  EXPECT_EQ(item->GetNext()->GetName(), YString("next"));
  // The remembered attribute no longer exists after Clear, so the cache must not return it.
  ExpectYException([&] { item->GetAttribute(); },
                   "There is no attribute in the cache. Previous call to HasAttribute probably did not succeed.");
}

// Every whole-tree operation on a chain far deeper than any stack could recurse through.
TEST(XMLItem, DeepTreesCostNoStack) {
  // A recursive walk would need a stack frame per level. The size check below adds up to 4 + 6 +
  // 800000 + 10 + 1 = 800021 bytes, as each level costs four: an opening mark, "n", its end zero
  // and a closing mark. Destroying the trees at the end of the test covers the same depth.
  constexpr int kDepth = 200000;
  YXMLItem root("root");
  YXMLItem* node = &root;
  // The pointer moves down with each step, so the items form one chain and not a row of siblings.
  for (int i = 0; i < kDepth; ++i) node = node->AddSubItem("n");
  node->SetAttribute("bottom", Int32Value(1));

  YXMLItem copy;
  copy.Assign(root);
  EXPECT_EQ(copy.Compare(root), 0);
  EXPECT_EQ(root.CountSubItems("n"), kDepth);
  EXPECT_FALSE(root.HasSubItemRecursive("missing"));
  // Magic, the root, every level opened and closed, the attribute and the end.
  EXPECT_EQ(SavedBytes(root, false).size(), 4u + 6u + kDepth * 4u + 10u + 1u);
  copy.Clear();
  EXPECT_EQ(copy.GetSubItemCount(), 0);
}

TEST(XMLItem, ValueBuffersInEveryMode) {
  YXMLItem item;
  // The last argument asks for compression; the reads below still see the six original bytes.
  item.SetValueBuffer("abcdef", 6, true);
  ASSERT_TRUE(item.GetValue().IsCompressed());

  YMemoryStream stream;
  item.WriteValueToStream(stream, true);
  // The second argument asks for a rewind after writing, so the position is 0 although six bytes
  // are in the stream.
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_EQ(stream.GetSize(), 6);

  // A stream that cannot rewind still gets the bytes.
  RecordingStream sink;
  item.WriteValueToStream(sink, true);
  EXPECT_EQ(sink.bytes, "abcdef");

  char block[8];
  // The filler shows which bytes a read has touched.
  std::memset(block, '#', sizeof block);
  // Mode 0 insists on the full length: four of six bytes can be had, but asking for eight raises
  // an error. Mode 1 accepts the shorter value and leaves the rest of the block alone, and mode 2
  // fills that rest with zeros.
  EXPECT_EQ(item.ReadValueBuffer(block, 4, true, 0), 4);
  EXPECT_EQ(std::string(block, 8), "abcd####");
  ExpectYException([&] { item.ReadValueBuffer(block, 8, true, 0); }, "Value doesn't have correct format.");
  std::memset(block, '#', sizeof block);
  EXPECT_EQ(item.ReadValueBuffer(block, 8, true, 1), 6);
  EXPECT_EQ(std::string(block, 8), "abcdef##");
  EXPECT_EQ(item.ReadValueBuffer(block, 8, true, 2), 6);
  EXPECT_EQ(std::string(block, 8), std::string("abcdef\0\0", 8));

  // A number is no buffer: mode 0 passes the error on, other modes zero-fill.
  item.GetValue().SetInt32(7);
  ExpectYException([&] { item.ReadValueBuffer(block, 8, true, 0); }, "Not a buffer variant.");
  std::memset(block, '#', sizeof block);
  // Unlike a buffer that is too short, a value of the wrong type makes mode 1 zero the whole
  // block, and the return value of 0 tells the caller that nothing was read.
  EXPECT_EQ(item.ReadValueBuffer(block, 8, true, 1), 0);
  EXPECT_EQ(std::string(block, 8), std::string(8, '\0'));

  // Without a value: nothing in mode 0, zeros otherwise.
  item.SetValueBuffer(nullptr, 0, false);
  std::memset(block, '#', sizeof block);
  EXPECT_EQ(item.ReadValueBuffer(block, 8, true, 0), 0);
  // Mode 0 leaves the block as it was, so the caller must look at the returned 0 before using the
  // content.
  EXPECT_EQ(std::string(block, 8), std::string(8, '#'));
  EXPECT_EQ(item.ReadValueBuffer(block, 8, true, 1), 0);
  EXPECT_EQ(std::string(block, 8), std::string(8, '\0'));
  YMemoryStream untouched;
  untouched.Write("x", 1);
  // Without a value there is neither a write nor a rewind, so the position stays behind the "x"
  // even though a rewind was asked for.
  item.WriteValueToStream(untouched, true);
  EXPECT_EQ(untouched.GetPosition(), 1);
}

TEST(XMLItem, FreedItemsAreReusedLastFirst) {
  YXMLItem root;
  YXMLItem* first = root.AddSubItem("a");
  // The item is freed here, and the next one created takes over its memory. A pointer kept to a
  // freed item may thus suddenly refer to a different, living one; the test only compares the
  // address.
  root.RemoveSubItem(first, false);
  EXPECT_EQ(root.AddSubItem("b"), first);
}

}  // namespace
