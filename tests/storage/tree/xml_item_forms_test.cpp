/*
 * One small tree is loaded from each form the loader knows, both through LoadFromStream and
 * through LoadFromStreamChecked. BuildSettings makes the tree to be stored and BuildCurrent the
 * one already in memory, so a comparison tells whether a load replaced the content, emptied it or
 * left it alone. The two loads differ on bad data: the unchecked one tolerates unknown bytes but
 * drops the attributes and children, while the checked one raises an error and keeps the tree. The
 * remaining tests deal with empty streams, sources that cannot seek and random input.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/text/YString.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/BinaryText.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TestStreams.h"
#include "support/Trees.h"

namespace {

const char* const kNoKnownForm = "Invalid file contents. The data is in no known tree form.";

// Mixes the cases a form could lose: names and texts outside ASCII, a negative fraction, a binary
// buffer and a child with nothing but a value.
void BuildSettings(YXMLItem& root) {
  root.SetName("KvLy");
  root.SetAttribute("Bypass", Int32Value(1));
  YXMLItem* band = root.AddSubItem(Units(u"B\u00E4nd"));
  band->SetAttribute("Gain", DoubleValue(-3.5));
  band->SetAttribute("Label", TextValue(Units(u"\u97F3")));
  band->SetValueBuffer("points", 6, true);
  root.AddSubItem("Analyzer")->GetValue().SetString("on");
}

// The base64 text of bytes, behind a "$" when asked.
std::string BinaryText(const std::string& bytes, bool dollar) {
  BytesStream stream(bytes);
  const YString text = EncodeBinaryText(stream, true, dollar);
  return Printable(text);
}

// A tree that a load must not touch when it fails.
void BuildCurrent(YXMLItem& item) {
  item.SetName("current");
  item.SetAttribute("kept", Int32Value(7));
  item.AddSubItem("child");
}

TEST(TreeForms, EveryStoredFormLoads) {
  YXMLItem settings;
  BuildSettings(settings);
  const std::string plain = SavedBytes(settings, false);
  const std::string packed = SavedBytes(settings, true);
  YString text;
  settings.SaveToText(text);
  ASSERT_EQ(text[0], u'$');
  // The loader has to unwrap repeatedly: in the last row the zlib data becomes a "$" text, and
  // that text is encoded once more.
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"plain YBX", plain},
      {"YBX in zlib", packed},
      {"the text form", Printable(text)},
      {"the text form with CR LF", Printable(text) + "\r\n"},
      {"a text line of plain YBX", BinaryText(plain, true) + "\n"},
      {"a text line of a text line", BinaryText(BinaryText(packed, true), true)},
  };
  for (const auto& row : rows) {
    for (const bool checked : {false, true}) {
      YXMLItem loaded;
      // The target starts with other content, so a load that only added to it would fail the
      // comparison.
      BuildCurrent(loaded);
      BytesStream stream(row.bytes);
      checked ? loaded.LoadFromStreamChecked(stream) : loaded.LoadFromStream(stream);
      EXPECT_EQ(loaded.Compare(settings), 0) << row.name << (checked ? ", checked" : "");
    }
  }
}

TEST(TreeForms, ReadingStartsWhereTheStreamStands) {
  YXMLItem settings;
  BuildSettings(settings);
  for (const bool compress : {false, true}) {
    BytesStream stream("prefix" + SavedBytes(settings, compress));
    // "prefix" is six bytes long, so the stream stands on the first byte of the tree. A loader
    // that went back to position 0 between its attempts would find "prefix" instead.
    stream.Seek(6, 0);
    YXMLItem loaded;
    loaded.LoadFromStreamChecked(stream);
    EXPECT_EQ(loaded.Compare(settings), 0);
  }
}

TEST(TreeForms, UnknownDataIsNoErrorUnlessChecked) {
  // The "#" in front fixes the first byte, so the random data cannot begin like a zlib stream, YBX
  // or a "$" text.
  for (const std::string& bytes : {std::string("not a tree"), "#" + RandomBytes(300, 5), std::string("<<not a tree>>")}) {
    YXMLItem loaded;
    BuildCurrent(loaded);
    BytesStream stream(bytes);
    loaded.LoadFromStream(stream);
    // The name outlives the unchecked load although the attribute and the child are gone, so
    // callers cannot take an unchanged name as a sign that nothing happened.
    EXPECT_EQ(loaded.GetName(), YString("current"));
    EXPECT_EQ(loaded.GetAttributeCount(), 0);
    EXPECT_EQ(loaded.GetSubItemCount(), 0);

    YXMLItem kept;
    BuildCurrent(kept);
    // The first load has already read from its stream, so the checked load gets a fresh one over
    // the same bytes.
    BytesStream again(bytes);
    ExpectYException([&] { kept.LoadFromStreamChecked(again); }, kNoKnownForm, kErrorStreamData);
    YXMLItem reference;
    BuildCurrent(reference);
    EXPECT_EQ(kept.Compare(reference), 0);
  }
}

// A checked load reports why data that was recognised got rejected, and keeps the current tree.
TEST(TreeForms, CheckedLoadsReportTheRecognisedFormsError) {
  YXMLItem settings;
  BuildSettings(settings);
  const std::string plain = SavedBytes(settings, false);
  const std::string packed = SavedBytes(settings, true);
  std::string flipped = packed;
  // An XOR with a nonzero value always changes the byte, and the length stays the same, so this
  // row tests damage and not truncation.
  flipped.back() ^= 0x55;  // the checksum
  // Cut and damaged zlib data share a message but not a code: kErrorGeneral for the first,
  // kErrorStreamData for the second. A text line passes on the error of what it contains, so 20
  // bytes of YBX inside base64 still report the missing YBX end.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
    std::int32_t code;
  } rows[] = {
      {"plain YBX cut short", plain.substr(0, plain.size() - 1), "Unexpected YBX end.", kErrorGeneral},
      {"zlib cut short", packed.substr(0, packed.size() - 3), "Source compressed stream has invalid content.",
       kErrorGeneral},
      {"zlib damaged", flipped, "Source compressed stream has invalid content.", kErrorStreamData},
      {"a text line of damaged YBX", BinaryText(plain.substr(0, 20), true), "Unexpected YBX end.", kErrorGeneral},
      {"a text line of nothing known", BinaryText("garbage", true), kNoKnownForm, kErrorStreamData},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    YXMLItem current;
    BuildCurrent(current);
    BytesStream stream(row.bytes);
    ExpectYException([&] { current.LoadFromStreamChecked(stream); }, row.message, row.code);
    YXMLItem reference;
    BuildCurrent(reference);
    EXPECT_EQ(current.Compare(reference), 0);
  }
}

TEST(TreeForms, AnEmptyStreamRaisesEitherWay) {
  // A lone "$" is the mark of a text line with nothing behind it, and it raises an error just as
  // zero bytes do, even in the unchecked load.
  for (const std::string& bytes : {std::string(), std::string("$")}) {
    YXMLItem loaded;
    BytesStream stream(bytes);
    EXPECT_THROW(loaded.LoadFromStream(stream), YException) << Hex(bytes);
    BytesStream again(bytes);
    EXPECT_THROW(loaded.LoadFromStreamChecked(again), YException) << Hex(bytes);
  }
  YXMLItem loaded;
  BytesStream empty("");
  ExpectYException([&] { loaded.LoadFromStream(empty); }, "Could not read the required data from stream.",
                   kErrorStreamData);
}

TEST(TreeForms, ReadYBXCompressedFallsBackToPlainYBX) {
  YXMLItem settings;
  BuildSettings(settings);
  YXMLItem loaded;
  BytesStream plain(SavedBytes(settings, false));
  loaded.ReadYBXCompressed(plain);
  EXPECT_EQ(loaded.Compare(settings), 0);
  BytesStream garbage("garbage");
  ExpectYException([&] { loaded.ReadYBXCompressed(garbage); }, "Not an YBX file.");
}

// A source that cannot seek back loads only the first form tried, YBX in zlib.
TEST(TreeForms, ForwardOnlySourcesLoadCompressedYBX) {
  YXMLItem settings;
  BuildSettings(settings);
  YXMLItem loaded;
  ReadOnlyStream packed(SavedBytes(settings, true), 7);
  loaded.LoadFromStreamChecked(packed);
  EXPECT_EQ(loaded.Compare(settings), 0);
  // Plain YBX is recognised only after the zlib attempt has consumed bytes that this source cannot
  // give back. Even the unchecked load throws then, although it lets unknown data pass on a
  // seekable stream.
  ReadOnlyStream plain(SavedBytes(settings, false));
  EXPECT_THROW(loaded.LoadFromStream(plain), YException);
}

TEST(TreeForms, RandomBytesNeverCrash) {
  // Lengths run from 1 to 97 before a prefix is added. A third of the seeds get the YBX start and
  // a third a zlib header, so the input gets past the first check and into the readers; seed 5
  // gives six raw bytes.
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    std::string bytes = RandomBytes(1 + seed % 97, seed);
    // The explicit length is needed because the prefix begins with a zero byte, which would end a
    // C string at once.
    if (seed % 3 == 0) bytes = std::string("\0YBXX", 5) + bytes;
    if (seed % 3 == 1) bytes = "\x78\xDA" + bytes;
    YXMLItem loaded;
    BytesStream stream(bytes);
    try {
      loaded.LoadFromStreamChecked(stream);
    } catch (const YException&) {
    }
  }
}

}  // namespace
