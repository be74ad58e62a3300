/*
 * Checks how YPresetManager finds, caches, rewrites and protects the file behind a preset
 * collection. A typical test writes a file into a temporary user or shared root, binds a manager
 * to a kind, loads, and compares the tree in memory with the bytes on disk. A load prefers the
 * user's collection file, then the legacy file, then the shared one. The cache is judged by file
 * size and write second, so tests that swap contents under a loaded manager set the time
 * themselves. The fixture supplies the roots, an owner that records recalled values, and boxes
 * that record error messages.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "ManagerFixture.h"
#include "foundation/streams/YMemoryStream.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/PresetItems.h"
#include "foundation/memory/YBuffer.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/TreeLimits.h"
#include "support/ExpectException.h"
#include "storage/store/PresetTreeMark.h"

namespace {

// The file's last write set to an exact second.
void SetWriteTime(const std::string& path, std::time_t seconds) {
  // Access and modification time both get whole seconds with zero nanoseconds, so two files
  // stamped with the same value cannot differ by a fraction.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  // ASSERT_EQ leaves only this helper when it fails; the calling test records the failure and
  // carries on.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Names go into the XML unescaped, so they must hold no markup characters. An empty string still
// yields one preset, with an empty name and value.
std::string PresetXML(const std::string& names) {
  std::string xml = "<ytestpresets>";
  std::string name;
  // The added comma flushes the last name: "a,b" is walked as "a,b,", which writes preset a at the
  // first comma and preset b at the second.
  for (char c : names + ",") {
    if (c != ',') {
      name += c;
      continue;
    }
    xml += "<preset name=\"" + name + "\" value=\"" + name + "\"/>";
    name.clear();
  }
  return xml + "</ytestpresets>";
}

// The bytes of a packed collection of presets with these names, as a manager saves it.
std::string PackedFile(const std::string& names) {
  // The tree is saved in a folder of its own, so building the bytes leaves the roots under test
  // alone.
  TemporaryFolder scratch;
  YXMLItem tree;
  YMemoryStream text;
  const std::string xml = PresetXML(names);
  text.Write(xml.data(), std::int64_t(xml.size()));
  // Writing leaves the stream at its end, so it is rewound before the tree is parsed from it.
  text.Seek(0, 0);
  tree.LoadFromStream(text);
  PackPresetCollection(tree);
  tree.SaveToFile(scratch.Path("c.presets"), false);
  return scratch.Read("c.presets");
}

// Reads the tree in memory and loads nothing, so a test sees what the manager holds at that
// moment. A preset without a name attribute shows up as an empty string.
std::vector<std::string> PresetNames(YPresetManager& manager) {
  YPresetList list;
  CollectPresetItems(manager.GetCollection(), list, false);
  std::vector<std::string> names;
  for (YXMLItem* item : list) names.push_back(Printable(item->GetAttributeString(YHashedName("name"), YString())));
  return names;
}

using CollectionFile = ManagerTest;

TEST_F(CollectionFile, NamesAndPaths) {
  YPresetManager manager;
  EXPECT_EQ(manager.GetTitle(), YString("Presets"));
  EXPECT_EQ(manager.GetFilterDescription(), YString("XML files"));
  EXPECT_EQ(manager.GetFilterExtension(), YString("xml"));
  EXPECT_TRUE(manager.GetShowName());
  const YString address = manager.GetExchangeAddress();
  // The script name is 29 characters long, so finding it at length - 29 means the address ends
  // with it.
  EXPECT_EQ(address.Find(YString("/yonlinepresetexchangev11.php")), address.GetLength() - 29);
  EXPECT_EQ(&manager.GetCurrentPreset(), &manager.GetCurrentPreset());
  Bind(manager, "yenvelope");
  EXPECT_EQ(Printable(manager.GetCollectionFileName()), "yenvelope.presets");
  EXPECT_EQ(Printable(manager.GetLegacyFileName()), "yenvelopepresets.xml");
  EXPECT_EQ(Printable(manager.GetCollectionPath(false)), userRoot.Native(User("yenvelope.presets")));
  EXPECT_EQ(Printable(manager.GetCollectionPath(true)), sharedRoot.Native(User("yenvelope.presets")));
  EXPECT_EQ(Printable(manager.GetLegacyFilePath()), userRoot.Native(User("yenvelopepresets.xml")));
  // With an explicit path the file name comes from that path and not from the kind. The legacy
  // path is then empty, and the shared lookup gives the same file as the user one.
  manager.SetKind(&owner, YString("yenvelope"), nullptr, userRoot.Path("own/chosen.presets"));
  EXPECT_EQ(Printable(manager.GetCollectionFileName()), "chosen.presets");
  EXPECT_TRUE(manager.GetLegacyFilePath().IsEmpty());
  EXPECT_EQ(manager.GetCollectionPath(true), userRoot.Path("own/chosen.presets"));
}

TEST_F(CollectionFile, SetKindKeepsTheCacheForTheSameKindInAnotherCase) {
  WriteUserXML("ytest.presets", PresetXML("a,b"));
  YPresetManager manager;
  Bind(manager, "ytest");
  manager.LoadPresets();
  ASSERT_EQ(PresetNames(manager).size(), 2u);
  // Binding again compares kinds without regard to case. The count is read straight from
  // GetCollection, with no load in between, so the 2 can only come from the kept tree.
  Bind(manager, "YTEST");
  EXPECT_EQ(manager.GetCollection().GetSubItemCount(), 2) << "same kind: cache kept";
  Bind(manager, "other");
  EXPECT_EQ(manager.GetCollection().GetSubItemCount(), 0) << "another kind: cache cleared";
}

TEST_F(CollectionFile, UnboundAndUnsafeKindsTouchNoFile) {
  // A kind becomes part of a file name, as in "yenvelope.presets", so one with a separator or ".."
  // could name a path outside the data folder. The empty kind stands for a manager that is not
  // bound.
  const char* kinds[] = {"", "a/b", "..", "../escape", "/etc/passwd"};
  // Counting starts before the first manager exists, so the zero checked at the end covers
  // binding, loading, saving and the rest for all these kinds.
  FileAccessCount count;
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    YPresetManager manager;
    Bind(manager, kind);
    EXPECT_FALSE(manager.IsBound());
    manager.LoadPresets();
    manager.ReloadPresets();
    EXPECT_FALSE(manager.SavePresets());
    EXPECT_FALSE(manager.UpdateFileStamp());
    EXPECT_FALSE(manager.StepPreset(nullptr, 1));
    EXPECT_FALSE(manager.StepPreset(nullptr, -1));
    EXPECT_FALSE(manager.RandomPreset(nullptr));
    EXPECT_FALSE(manager.StoreNewPreset(nullptr));
    EXPECT_FALSE(manager.ReplaceCurrentPreset(nullptr));
    manager.CreatePreset(nullptr, YString("x"), true);
    EXPECT_FALSE(manager.ClipboardCopy(nullptr));
    EXPECT_FALSE(manager.ClipboardPaste(nullptr));
    EXPECT_FALSE(manager.OnPresetsClicked(nullptr));
    EXPECT_FALSE(manager.TogglePresetsWindow(nullptr));
    EXPECT_FALSE(manager.RunRandomizer());
    // Even a real preset item is refused while the manager is unbound.
    YXMLItem item(YString("preset"));
    EXPECT_FALSE(manager.RecallPreset(item, nullptr));
  }
  // A NUL inside the kind.
  YPresetManager manager;
  // The length of 3 is passed explicitly so that the zero unit and the y after it stay in the kind
  // instead of ending it at "x".
  const char16_t units[] = {u'x', 0, u'y'};
  manager.SetKind(&owner, YString::FromUnits(units, 3), nullptr, YString());
  EXPECT_FALSE(manager.IsBound());
  manager.LoadPresets();
  EXPECT_EQ(FileAccessCount::Accesses(), 0);
  EXPECT_EQ(userRoot.List(), (std::vector<std::string>{"Tessvane"}));
}

TEST_F(CollectionFile, TheStampDecidesWhetherTheFileIsReadAgain) {
  struct Row {
    const char* change;
    bool sameSize;
    bool sameSecond;
    bool reread;
  };
  // The first row fixes the limit of the stamp: a change that keeps both size and second goes
  // unseen by LoadPresets. A difference in either one is enough for a new read.
  const Row rows[] = {
      {"same size, same second", true, true, false},
      {"size changed", false, true, true},
      {"time changed", true, false, true},
  };
  const std::string path = userRoot.Native(User("ytest.presets"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    // The file is written already packed. An unpacked one would be rewritten during the load,
    // which would replace the size and time set up here.
    userRoot.Write(User("ytest.presets"), PackedFile("aa,bb"));
    SetWriteTime(path, 1700000000);
    YPresetManager manager;
    Bind(manager);
    manager.LoadPresets();
    ASSERT_EQ(PresetNames(manager), (std::vector<std::string>{"aa", "bb"}));
    // Another writer.
    const std::string other = PackedFile(row.sameSize ? "cc,dd" : "ccc,dd");
    // Compressed sizes depend on the content, so equal name lengths alone do not prove equal file
    // sizes. This stops the row if its premise does not hold.
    ASSERT_EQ(other.size() == PackedFile("aa,bb").size(), row.sameSize);
    userRoot.Write(User("ytest.presets"), other);
    SetWriteTime(path, row.sameSecond ? 1700000000 : 1700000001);
    manager.LoadPresets();
    // The rows expect, in order, "aa" from the cache, "ccc" from the longer file and "cc" from the
    // file that is one second newer.
    EXPECT_EQ(PresetNames(manager)[0], row.reread ? (row.sameSize ? "cc" : "ccc") : "aa");
  }
}

TEST_F(CollectionFile, AnEmptyTreeIsAlwaysReadAndOwnSavesAreNot) {
  const std::string path = userRoot.Native(User("ytest.presets"));
  YPresetManager manager;
  Bind(manager);
  FileAccessCount count;
  // No file exists yet, so this load leaves the tree empty. The file written next must still be
  // picked up by the same manager.
  manager.LoadPresets();
  EXPECT_EQ(manager.GetCollection().GetSubItemCount(), 0);
  WriteUserXML("ytest.presets", PresetXML("a"));
  manager.LoadPresets();
  EXPECT_EQ(PresetNames(manager), std::vector<std::string>{"a"}) << "an empty tree ignores the stamp";
  EXPECT_EQ(manager.GetCollection().GetName(), YString("ytestpresets"));
  // After a load the root carries the kind's own name and the mark flag.
  EXPECT_NE(manager.GetCollection().GetFlags() & kPresetTreeMark, 0);

  // Our own save: the next load is a cache hit, one query and no read.
  AddPreset(manager.GetCollection(), "b", "b");
  ASSERT_TRUE(manager.SavePresets());
  const std::int32_t before = FileAccessCount::Accesses();
  manager.LoadPresets();
  EXPECT_EQ(FileAccessCount::Accesses() - before, 1);
  EXPECT_EQ(PresetNames(manager), (std::vector<std::string>{"a", "b"}));
  // What was saved reads back packed in a fresh manager.
  YPresetManager other;
  Bind(other);
  other.LoadPresets();
  EXPECT_EQ(PresetNames(other), (std::vector<std::string>{"a", "b"}));
  EXPECT_NE(other.GetCollection().GetFirstSubItem()->GetAttributes().Find(YHashedName("compressed")), nullptr);
  (void)path;
}

TEST_F(CollectionFile, UnpackedPresetsArePackedAndRewrittenOnLoad) {
  WriteUserXML("ytest.presets", PresetXML("a,b"));
  const std::string written = userRoot.Read(User("ytest.presets"));
  YPresetManager manager;
  Bind(manager);
  manager.LoadPresets();
  // The file on disk changes without a call to SavePresets: loading packs the plain presets and
  // writes the result back.
  EXPECT_NE(userRoot.Read(User("ytest.presets")), written);
  YXMLItem reread;
  reread.LoadFromFile(userRoot.Path(User("ytest.presets")));
  EXPECT_NE(reread.GetFirstSubItem()->GetAttributes().Find(YHashedName("compressed")), nullptr);

  // A nameless preset with content: not rewritten during the load.
  WriteUserXML("ytest.presets", "<ytestpresets><preset value=\"x\"/><preset name=\"n\"/></ytestpresets>");
  const std::string nameless = userRoot.Read(User("ytest.presets"));
  YPresetManager second;
  Bind(second);
  second.LoadPresets();
  // The second preset has a name and could be packed on its own, but the nameless one before it
  // keeps the whole file as it was.
  EXPECT_EQ(userRoot.Read(User("ytest.presets")), nameless);
}

TEST_F(CollectionFile, FallbackOrder) {
  // Only the legacy file: read, not packed, not written; a save creates the collection file,
  // and the legacy file is not read again.
  WriteUserXML("ytestpresets.xml", PresetXML("legacy"));
  // The shared file is present as well, so reading "legacy" below shows that the legacy file is
  // preferred to it.
  sharedRoot.Write(User("ytest.presets"), PresetXML("shared"));
  {
    YPresetManager manager;
    Bind(manager);
    manager.LoadPresets();
    EXPECT_EQ(PresetNames(manager), std::vector<std::string>{"legacy"});
    EXPECT_FALSE(userRoot.Has(User("ytest.presets")));
    EXPECT_EQ(manager.GetCollection().GetFirstSubItem()->GetAttributes().Find(YHashedName("compressed")), nullptr);
    ASSERT_TRUE(manager.SavePresets());
    EXPECT_TRUE(userRoot.Has(User("ytest.presets")));
  }
  // The legacy file now differs from the saved collection. A new manager that still reads "legacy"
  // must have taken it from the collection file.
  WriteUserXML("ytestpresets.xml", PresetXML("changed"));
  {
    YPresetManager manager;
    Bind(manager);
    manager.LoadPresets();
    EXPECT_EQ(PresetNames(manager), std::vector<std::string>{"legacy"});
  }
  // Neither user file: the shared one, never written.
  {
    YPresetManager manager;
    Bind(manager, "onlyshared");
    // The shared file holds unpacked presets, which would be rewritten on load if they were the
    // user's. Here its bytes must stay the same, and no user copy may appear.
    sharedRoot.Write(User("onlyshared.presets"), PresetXML("s1,s2"));
    const std::string shared = sharedRoot.Read(User("onlyshared.presets"));
    manager.LoadPresets();
    EXPECT_EQ(PresetNames(manager), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_FALSE(userRoot.Has(User("onlyshared.presets")));
    EXPECT_EQ(sharedRoot.Read(User("onlyshared.presets")), shared);
  }
  // An explicit file has no legacy path: the legacy file is never read for it.
  {
    // This is the name the kind "explicit" would have as its legacy file, so an empty result shows
    // that the explicit path switches the fallback off.
    WriteUserXML("explicitpresets.xml", PresetXML("legacy"));
    YPresetManager manager;
    manager.SetKind(&owner, YString("explicit"), nullptr, userRoot.Path("chosen.presets"));
    manager.LoadPresets();
    EXPECT_TRUE(PresetNames(manager).empty());
  }
}

TEST_F(CollectionFile, DamagedFilesAreKeptAsideBeforeAnyOverwrite) {
  struct Row {
    const char* what;
    std::string bytes;
  };
  // The three rows fail in different ways: bytes of no known form, XML that ends inside an
  // element, and a binary tree that stops right after its first bytes.
  const Row rows[] = {
      {"garbage", std::string("\x01\x02not a tree at all\xff", 21)},
      {"cut off XML", "<ytestpresets><preset name=\"a\" value=\"1\"/><preset name=\"b\""},
      {"cut off YBX", std::string("YBX\x01\x02", 5)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TemporaryFolder fresh;
    const ScopedEnvironment home("XDG_DATA_HOME", fresh.Native());
    // The data folder's path is remembered once looked up, so it has to be forgotten before the
    // new XDG_DATA_HOME can take effect.
    YFile::ForgetSystemPaths();
    fresh.MakeFolder("Tessvane");
    fresh.Write(User("ytest.presets"), row.bytes);
    boxes.errors.clear();
    YPresetManager manager;
    Bind(manager);
    manager.LoadPresets();
    // The second load meets the same damaged file with an empty tree, and must not show a second
    // box.
    manager.LoadPresets();
    EXPECT_EQ(fresh.Read(User("ytest.presets.damaged")), row.bytes);
    ASSERT_EQ(boxes.errors.size(), 1u) << "one box for one damaged file";
    EXPECT_EQ(boxes.errors[0], "The preset file \"" + fresh.Native(User("ytest.presets")) +
                                   "\" is damaged. A copy has been kept as \"" +
                                   fresh.Native(User("ytest.presets.damaged")) + "\".");
    // A store then writes a sound collection; the damaged bytes stay in their copy.
    SetPresetNameAsker([](YControl*, YString& name, YString&) {
      name = YString("fresh");
      return true;
    });
    // Storing needs a name, which the asker set above supplies without a dialog. The store
    // replaces the damaged file, so by then the copy is the only place that holds the old bytes.
    ASSERT_TRUE(manager.StoreNewPreset(nullptr));
    EXPECT_EQ(fresh.Read(User("ytest.presets.damaged")), row.bytes);
    YPresetManager reader;
    Bind(reader);
    reader.LoadPresets();
    EXPECT_EQ(PresetNames(reader), std::vector<std::string>{"fresh"});
  }
  // The environment is restored when each row ends, but the remembered path would still point at
  // the last row's folder and mislead later tests.
  YFile::ForgetSystemPaths();
}

TEST_F(CollectionFile, AZeroByteFileIsAnEmptyCollection) {
  WriteUserXML("ytest.presets", "");
  YPresetManager manager;
  Bind(manager);
  manager.LoadPresets();
  EXPECT_EQ(manager.GetCollection().GetSubItemCount(), 0);
  // An empty file counts as a collection without presets and not as damage, so there is no copy
  // and no box, and stepping finds nothing to recall.
  EXPECT_FALSE(userRoot.Has(User("ytest.presets.damaged")));
  EXPECT_TRUE(boxes.errors.empty());
  EXPECT_FALSE(manager.StepPreset(nullptr, 1));
}

TEST_F(CollectionFile, ReloadReadsWithoutCacheOrFallback) {
  WriteUserXML("ytestpresets.xml", PresetXML("legacy"));
  YPresetManager manager;
  Bind(manager);
  manager.ReloadPresets();
  EXPECT_TRUE(PresetNames(manager).empty()) << "no fallback";
  WriteUserXML("ytest.presets", PresetXML("a"));
  manager.ReloadPresets();
  EXPECT_EQ(PresetNames(manager), std::vector<std::string>{"a"});
  const std::string path = userRoot.Native(User("ytest.presets"));
  SetWriteTime(path, 1700000000);
  // The write time was just changed from outside, so the manager has to take the new stamp.
  // Otherwise the later LoadPresets would see a different second and read the file again.
  manager.UpdateFileStamp();
  // Same size and second: only a reload sees the change.
  std::string text = userRoot.Read(User("ytest.presets"));
  YXMLItem changed;
  changed.LoadFromFile(userRoot.Path(User("ytest.presets")));
  // Replacing "a" with "b" keeps the name's length, and with it the file size, which is asserted
  // before the time is put back.
  changed.GetFirstSubItem()->SetAttribute(YHashedName("name"), TextValue(YString("b")));
  changed.SaveToFile(userRoot.Path(User("ytest.presets")), false);
  ASSERT_EQ(userRoot.Read(User("ytest.presets")).size(), text.size());
  SetWriteTime(path, 1700000000);
  manager.LoadPresets();
  EXPECT_EQ(PresetNames(manager), std::vector<std::string>{"a"});
  manager.ReloadPresets();
  EXPECT_EQ(PresetNames(manager), std::vector<std::string>{"b"});
}

// A zlib stream of size zeros, deflated at the quickest level.
YBuffer ZerosDeflated(std::int64_t size) {
  YMemoryStream packed;
  YZLIBStream deflating;
  deflating.Open(&packed, true, 11);
  const std::string zeros(1 << 20, '\0');
  // Writes blocks of 1 MiB and cuts the last to what is left, so a size one byte over a whole
  // number of MiB ends with a one-byte write.
  for (std::int64_t written = 0; written < size; written += std::int64_t(zeros.size()))
    deflating.Write(zeros.data(), std::min<std::int64_t>(size - written, std::int64_t(zeros.size())));
  // zlib can hold output back until the stream is finished, so the buffer is taken only after
  // that.
  deflating.Finish();
  deflating.Close();
  return packed.TakeBuffer();
}

TEST_F(CollectionFile, AHostilePackedValueRaisesOnRecallAndLeavesTheFile) {
  struct Row {
    const char* what;
    YBuffer value;       // the packed value as stored
    const char* message;  // null: any clear error
  };
  const char text[] = "this is neither deflate nor a tree";
  YBuffer plain;
  plain.SetSize(sizeof text);
  std::memcpy(plain.GetData(), text, sizeof text);
  Row rows[] = {
      {"not deflate", std::move(plain), nullptr},
      {"inflates past the limit", ZerosDeflated(kMaxInflatedTreeBytes + 1),
       "Invalid file contents. The data inflates to more than 256 MiB."},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    YXMLItem tree(YString::Literal("ytestpresets"));
    YXMLItem* hostile = AddPreset(tree, "hostile", nullptr);
    // This attribute marks the preset as already packed, so PackPresetCollection below leaves the
    // bad value alone and packs only "sound".
    hostile->SetAttribute(YHashedName("compressed"), Int32Value(1));
    // The bytes are stored as they are, as if already deflated, so the fault first shows when the
    // value is inflated. The buffer is moved out of the row, which is why the rows are not const.
    hostile->GetValue().SetCompressedBuffer(std::move(row.value));
    AddPreset(tree, "sound", "1");
    PackPresetCollection(tree);
    tree.SaveToFile(userRoot.Path(User("ytest.presets")), false);
    const std::string bytes = userRoot.Read(User("ytest.presets"));

    YPresetManager manager;
    Bind(manager);
    if (row.message != nullptr) {
      // No LoadPresets comes first: StepPreset loads the collection itself and then raises while
      // unpacking the first preset.
      ExpectYException([&] { manager.StepPreset(nullptr, 1); }, row.message, kErrorStreamData);
    } else {
      EXPECT_THROW(manager.StepPreset(nullptr, 1), YException);
    }
    EXPECT_TRUE(owner.recalled.empty());
    // The error concerns one preset's value, so the tree stays loaded in full and the second entry
    // can still be recalled.
    EXPECT_EQ(PresetNames(manager), (std::vector<std::string>{"hostile", "sound"}));
    YPresetList list;
    CollectPresetItems(manager.GetCollection(), list, false);
    EXPECT_TRUE(manager.RecallPreset(*list[1], nullptr)) << "the other presets still recall";
    EXPECT_EQ(owner.recalled, std::vector<std::string>{"1"});
    owner.recalled.clear();
    EXPECT_EQ(userRoot.Read(User("ytest.presets")), bytes);
    // A bad value inside a readable tree does not make the file a damaged one, so it is neither
    // copied aside nor reported in a box.
    EXPECT_FALSE(userRoot.Has(User("ytest.presets.damaged")));
    EXPECT_TRUE(boxes.errors.empty());
  }
}

}  // namespace
