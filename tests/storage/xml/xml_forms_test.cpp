/*
 * Writes one small settings tree as XML in several forms and checks that the stream loaders tell
 * those forms apart by themselves. Helpers turn the tree into bytes, and the tests feed these to
 * LoadFromStream, LoadFromStreamChecked or both. The two differ on a document cut off before its
 * root closes: the plain load keeps what it read, while the checked load raises and leaves its
 * target as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/tree/DisableYBX.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/BinaryText.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Literals further down spell this same tree as XML and as KvLy{Bypass=1}(Band{Gain=-3.5}), so a
// change here has to be made there too.
void BuildSettings(YXMLItem& root) {
  root.SetName("KvLy");
  root.SetAttribute("Bypass", Int32Value(1));
  root.AddSubItem("Band")->SetAttribute("Gain", DoubleValue(-3.5));
}

std::string XMLBytes(const YXMLItem& item, bool compress) {
  YMemoryStream stream;
  item.WriteXML(stream, compress, false);
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

std::string TextLine(const std::string& bytes) {
  BytesStream stream(bytes);
  return Printable(EncodeBinaryText(stream, true, true)) + "\r\n";
}

TEST(XMLForms, TheLoaderRecognisesEveryXMLForm) {
  YXMLItem settings;
  BuildSettings(settings);
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"plain XML", XMLBytes(settings, false)},
      {"XML in zlib", XMLBytes(settings, true)},
      {"a text line of XML in zlib", TextLine(XMLBytes(settings, true))},
      {"a text line of plain XML", TextLine(XMLBytes(settings, false))},
      {"XML without a declaration", "<KvLy Bypass=\"1\"><Band Gain=\"-3.5\"/></KvLy>"},
  };
  for (const auto& row : rows) {
    for (const bool checked : {false, true}) {
      // The target starts with another name and a child of its own, so a load that merged into it
      // instead of replacing its contents would fail the comparison.
      YXMLItem loaded("current");
      loaded.AddSubItem("stale");
      BytesStream stream(row.bytes);
      checked ? loaded.LoadFromStreamChecked(stream) : loaded.LoadFromStream(stream);
      EXPECT_EQ(loaded.Compare(settings), 0) << row.name << (checked ? ", checked" : "") << ": " << TreeText(loaded);
    }
  }
}

// The root is never closed here, though Band is complete. Both loads get the same bytes, each from
// a stream of its own because reading uses the stream up.
TEST(XMLForms, OnlyTheCheckedLoadReportsADocumentCutOff) {
  const std::string cut = "<KvLy Bypass=\"1\"><Band Gain=\"-3.5\"/>";
  BytesStream stream(cut);
  YXMLItem loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(TreeText(loaded), "KvLy{Bypass=1}(Band{Gain=-3.5})");

  BytesStream again(cut);
  YXMLItem current("current");
  current.SetAttribute("kept", Int32Value(7));
  ExpectYException([&] { current.LoadFromStreamChecked(again); },
                   "Invalid file contents. The XML data ends before its root element is closed.", kErrorStreamData);
  EXPECT_EQ(TreeText(current), "current{kept=7}");
}

TEST(XMLForms, TheCheckedLoadReportsMalformedXML) {
  struct Row {
    const char* bytes;
    const char* message;
  };
  const Row rows[] = {
      {"<KvLy><Band></KvLy>", "Invalid file contents. Invalid closing element name."},
      {"<KvLy><Band x=\"1></Band></KvLy>", "Invalid file contents. No ending delimiter found."},
      // Text before any element is no XML at all.
      {"garbage <KvLy/>", "Invalid file contents. The data is in no known tree form."},
      {"<KvLy", "Invalid file contents. The data is in no known tree form."},
  };
  for (const Row& row : rows) {
    BytesStream stream(row.bytes);
    YXMLItem current("current");
    SCOPED_TRACE(row.bytes);
    ExpectYException([&] { current.LoadFromStreamChecked(stream); }, row.message, kErrorStreamData);
    EXPECT_EQ(TreeText(current), "current");
  }
}

TEST(XMLForms, DisableYBXSavesXML) {
  YXMLItem settings;
  BuildSettings(settings);
  // The switch is set apart from the tree and holds until it is set back, so it covers all three
  // saves and returns to 0 before the comparisons and the tests that follow.
  SetDisableYBX(1);
  const std::string plain = SavedBytes(settings, false);
  const std::string packed = SavedBytes(settings, true);
  YString text;
  settings.SaveToText(text);
  SetDisableYBX(0);
  EXPECT_EQ(plain, XMLBytes(settings, false));
  // Inside zlib the writer takes the compact form.
  YMemoryStream compact;
  settings.WriteXML(compact, true, true);
  EXPECT_EQ(packed, std::string(reinterpret_cast<const char*>(compact.GetData()), static_cast<std::size_t>(compact.GetSize())));
  // The saved text has no expected bytes above, so loading it back is its only check.
  for (const std::string& bytes : {plain, packed, Printable(text)}) {
    BytesStream stream(bytes);
    YXMLItem loaded;
    loaded.LoadFromStreamChecked(stream);
    EXPECT_EQ(loaded.Compare(settings), 0);
  }
}

}  // namespace
