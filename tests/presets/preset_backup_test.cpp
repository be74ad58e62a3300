#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "presets/window/PresetBackup.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/resources/ResourcePacking.h"
#include "storage/resources/YLargeResourceLibrary.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"
#include "support/Trees.h"

namespace {

namespace fs = std::filesystem;

// Every file and link below the folder with its bytes (a link by its target's text), walked
// without following links: what a restore may have touched.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const std::string relative = fs::relative(it->path(), folder).string();
    if (it->is_symlink()) {
      files[relative] = "link:" + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      files[relative + "/"] = "";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      files[relative] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return files;
}

void Wipe(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// Hands out the bytes given for each "path" of the definition.
class BytesOpener final : public YResourceSourceOpener {
 public:
  explicit BytesOpener(std::map<std::string, std::string> bytes) : bytes(std::move(bytes)) {}
  std::unique_ptr<YStream> OpenSource(const YString&, YXMLItem& item) override {
    const YXMLAttribute* path = item.GetAttributes().Find(YHashedName("path"));
    if (path == nullptr) return nullptr;
    return std::make_unique<BytesStream>(bytes.at(Printable(path->GetValue().AsString())));
  }

 private:
  std::map<std::string, std::string> bytes;
};

// A backup as the library writer makes one, holding the files in order.
void WriteBackup(const YString& file, const std::vector<std::pair<YString, std::string>>& files) {
  YXMLItem definition(YString("PresetBackup"));
  std::map<std::string, std::string> bytes;
  for (const auto& [path, content] : files) {
    definition.AddSubItem(YString("file"))->SetAttribute(YHashedName("path"), TextValue(path));
    bytes[Printable(path)] = content;
  }
  BytesOpener opener(bytes);
  YFileStream out(file, YFileStream::kWrite | YFileStream::kCreate);
  YLargeResourceLibrary::Write(YString(), definition, out, opener,
                               kResourceEntriesCompressed | kResourceDefinitionCompressed);
}

std::string Collection(const std::string& presets) { return "<presets>" + presets + "</presets>"; }

std::vector<std::string> Strings(const YStringList& list) {
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) out.push_back(Printable(list[i]));
  return out;
}

class PresetBackupTest : public testing::Test {
 protected:
  PresetBackupTest() {
    folder.MakeFolder("data");
    root = folder.Path("data");
    backup = folder.Path("all.presetbackup");
  }

  std::string Data(const std::string& name = "") const { return folder.Native(name.empty() ? "data" : "data/" + name); }
  void Put(const std::string& name, const std::string& content) const {
    fs::create_directories(fs::path(Data(name)).parent_path());
    folder.Write("data/" + name, content);
  }

  TemporaryFolder folder;
  YString root;
  YString backup;
};

}  // namespace

TEST_F(PresetBackupTest, BackupWipeRestoreGivesTheSameTreeAndASecondRestoreMergesEveryFile) {
  Put("a.presets", Collection(R"(<preset name="one" info="i"/>)"));
  Put("Sub/b.presets", Collection(R"(<preset name="two"/><Directory Name="D"><preset name="three"/></Directory>)"));
  Put("Sub/Deep/c.presets", Collection(R"(<preset name="four"/>)"));
  Put("Other/d.PRESETS", Collection(R"(<preset name="five"/>)"));
  Put("Other/e.presets", Collection(""));
  Put("x.preset", "decoy");
  Put("Sub/y.xml", "decoy");
  Put("PRESETBACKUP/old.presets", Collection(R"(<preset name="old"/>)"));
  YStringList listed;
  BackupPresetFiles(root, backup, listed);
  EXPECT_EQ(Strings(listed), (std::vector<std::string>{"a.presets", "Other/d.PRESETS", "Other/e.presets",
                                                       "Sub/b.presets", "Sub/Deep/c.presets"}));
  fs::remove_all(Data("PRESETBACKUP"));
  fs::remove(Data("x.preset"));
  fs::remove(Data("Sub/y.xml"));
  const std::map<std::string, std::string> original = Snapshot(Data());

  Wipe(Data());
  YRestoreOutcome first;
  RestorePresetFiles(root, backup, first);
  EXPECT_EQ(Snapshot(Data()), original);
  EXPECT_EQ(first.count, 5);
  EXPECT_EQ(Strings(first.processed), Strings(listed));
  EXPECT_EQ(Printable(first.errors), "");

  YRestoreOutcome second;
  RestorePresetFiles(root, backup, second);
  // The empty collection has nothing to merge and stays as it was.
  EXPECT_EQ(second.count, 4);
  EXPECT_EQ(second.processed.GetCount(), 5);
  EXPECT_EQ(folder.Read("data/Other/e.presets"), original.at("Other/e.presets"));
  for (const char* name : {"a.presets", "Sub/b.presets", "Sub/Deep/c.presets", "Other/d.PRESETS"}) {
    EXPECT_EQ(folder.Read(std::string("data/PRESETBACKUP/") + name), original.at(name)) << name;
    const std::string rewritten = folder.Read(std::string("data/") + name);
    EXPECT_EQ(rewritten.rfind("<?xml", 0), 0u) << name;
    YXMLItem tree;
    tree.LoadFromFile(YFile::CombinePath(root, YString::Literal(name)));
    EXPECT_EQ(tree.CountSubItems(YString("preset")), name == std::string("Sub/b.presets") ? 2 : 1) << name;
  }
  EXPECT_TRUE(folder.Has("data/PRESETBACKUP/Other/e.presets"));
  // A third restore refreshes the safety copies with what the second wrote.
  const std::string merged = folder.Read("data/a.presets");
  YRestoreOutcome third;
  RestorePresetFiles(root, backup, third);
  EXPECT_EQ(folder.Read("data/PRESETBACKUP/a.presets"), merged);
}

TEST_F(PresetBackupTest, AnEmptyDataFolderBacksUpNothing) {
  YStringList listed;
  BackupPresetFiles(root, backup, listed);
  EXPECT_EQ(listed.GetCount(), 0);
  YLargeResourceLibrary library;
  library.Open(backup);
  EXPECT_EQ(Printable(library.GetDefinition().GetName()), "PresetBackup");
  EXPECT_EQ(library.GetDefinition().GetSubItemCount(), 0);
}

TEST_F(PresetBackupTest, OldNamesAreConvertedAndNamelessPresetsOverwrite) {
  for (const auto& [stored, converted] :
       {std::pair{"Reverb/envelopepresets.xml", "Reverb/envelope.presets"},
        std::pair{"a/MODPRESETS.XML", "a/MOD.presets"}, std::pair{"presets.xml", "presets.xml"},
        std::pair{"x.presets", "x.presets"}}) {
    EXPECT_EQ(Printable(ConvertedBackupPath(YString::Literal(stored))), converted);
  }
  const std::string nameless = Collection(R"(<preset info="mine"><setting/></preset>)");
  const std::string incoming = Collection(R"(<preset name="n"/>)");
  Put("keep.presets", nameless);
  Put("bad.presets", Collection(R"(<preset name="kept"/>)"));
  WriteBackup(backup, {{YString("Folder/modulatorpresets.xml"), incoming},
                       {YString("keep.presets"), incoming},
                       {YString("bad.presets"), Collection("<Directory/>")},
                       {YString("presets.xml"), incoming}});
  const std::string bad = folder.Read("data/bad.presets");
  YRestoreOutcome outcome;
  RestorePresetFiles(root, backup, outcome);
  EXPECT_EQ(folder.Read("data/Folder/modulator.presets"), incoming);
  // The refusal of nameless presets writes the backup's copy; it is no error.
  EXPECT_EQ(folder.Read("data/keep.presets"), incoming);
  EXPECT_EQ(folder.Read("data/PRESETBACKUP/keep.presets"), nameless);
  // Any other failure leaves the file as it was and is listed.
  EXPECT_EQ(folder.Read("data/bad.presets"), bad);
  EXPECT_EQ(outcome.count, 2);
  EXPECT_EQ(Strings(outcome.processed),
            (std::vector<std::string>{"Folder/modulator.presets", "keep.presets", "bad.presets"}));
  EXPECT_EQ(Printable(outcome.errors),
            Printable(YString("Unsafe path \"presets.xml\" skipped.\nCould not find required attribute (Name).\n")));
}

TEST_F(PresetBackupTest, HostilePathsWriteNothingOutsideTheDataFolder) {
  folder.MakeFolder("outside");
  fs::create_directory_symlink(folder.Native("outside"), Data("link"));
  fs::create_symlink(folder.Native("outside/target.presets"), Data("file.presets"));
  YString withNul = YString::Literal("a");
  withNul.Append(char16_t(0));
  withNul.Append(YString::Literal("b.presets"));
  const std::vector<std::pair<YString, std::string>> files = {
      {YString("../evil.presets"), Collection("")},       {YString("/abs.presets"), Collection("")},
      {YString("a/../../x.presets"), Collection("")},     {YString("C:/x.presets"), Collection("")},
      {YString("a\\..\\x.presets"), Collection("")},      {YString("link/z.presets"), Collection("")},
      {YString("file.presets"), Collection("")},          {withNul, Collection("")},
      {YString("a/evil.txt"), Collection("")},            {YString("good/ok.presets"), Collection("")}};
  WriteBackup(backup, files);
  Put("PRESETBACKUP/x", "");
  fs::remove(Data("PRESETBACKUP/x"));
  fs::create_directory_symlink(folder.Native("outside"), Data("PRESETBACKUP/good"));
  fs::create_directories(Data("good"));
  folder.Write("data/good/ok.presets", Collection(R"(<preset name="p"/>)"));
  const std::map<std::string, std::string> before = Snapshot(folder.Native());
  YRestoreOutcome outcome;
  RestorePresetFiles(root, backup, outcome);
  // The safety copy of good/ok.presets would go through a link: that file is skipped too.
  EXPECT_EQ(Snapshot(folder.Native()), before);
  EXPECT_EQ(outcome.count, 0);
  EXPECT_EQ(outcome.processed.GetCount(), 0);
  YString expected;
  for (const auto& [path, content] : files) {
    expected.Append(YString("Unsafe path \""));
    expected.Append(path);
    expected.Append(YString("\" skipped.\n"));
  }
  EXPECT_EQ(Printable(outcome.errors), Printable(expected));
}

TEST_F(PresetBackupTest, DamagedBackupsTouchNothing) {
  Put("a.presets", Collection(R"(<preset name="one" info="some text to compress"/>)"));
  Put("Sub/b.presets", Collection(R"(<preset name="two"/>)"));
  YStringList listed;
  BackupPresetFiles(root, backup, listed);
  const std::string whole = folder.Read("all.presetbackup");
  Wipe(Data());
  std::vector<std::string> damaged;
  for (std::size_t length = 0; length < whole.size(); length += 5) damaged.push_back(whole.substr(0, length));
  for (std::size_t at = 0; at < whole.size(); at += 3) {
    std::string flipped = whole;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
    damaged.push_back(flipped);
  }
  int refused = 0;
  for (const std::string& bytes : damaged) {
    folder.Write("all.presetbackup", bytes);
    YRestoreOutcome outcome;
    try {
      RestorePresetFiles(root, backup, outcome);
    } catch (const YException&) {
      ++refused;
      EXPECT_TRUE(Snapshot(Data()).empty());
    }
    Wipe(Data());
  }
  EXPECT_GT(refused, static_cast<int>(damaged.size()) / 2);
}

TEST_F(PresetBackupTest, CraftedEntriesAreRefusedBeforeAnythingIsWritten) {
  // An entry that declares 2 GiB and holds 1 KiB.
  {
    YXMLItem definition(YString("PresetBackup"));
    YXMLItem* first = definition.AddSubItem(YString("file"));
    first->SetAttribute(YHashedName("path"), TextValue(YString("a.presets")));
    SetEntryPlace(*first, 0, std::int64_t{2} << 30);
    YFileStream out(backup, YFileStream::kWrite | YFileStream::kCreate);
    const std::string kibibyte(1024, 'x');
    out.Write(kibibyte.data(), 1024);
    YLargeResourceLibrary::WriteDefinition(definition, out, kResourceEntriesCompressed | kResourceDefinitionCompressed);
  }
  YRestoreOutcome outcome;
  EXPECT_THROW(RestorePresetFiles(root, backup, outcome), YException);
  EXPECT_TRUE(Snapshot(Data()).empty());
  // A collection nested 10,000 deep behind a good one.
  YXMLItem deep(YString("presets"));
  YXMLItem* item = &deep;
  for (int i = 0; i < 10000; ++i) {
    item = item->AddSubItem(YString("Directory"));
    item->SetAttribute(YHashedName("Name"), TextValue(YString("d")));
  }
  WriteBackup(backup, {{YString("good.presets"), Collection("")}, {YString("deep.presets"), SavedBytes(deep, true)}});
  EXPECT_THROW(RestorePresetFiles(root, backup, outcome), YException);
  EXPECT_TRUE(Snapshot(Data()).empty());
}
