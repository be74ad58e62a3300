#include <gtest/gtest.h>

#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/text/CodePageTables.h"
#include "foundation/text/YCodePageCodec.h"
#include "foundation/text/YTextCodec.h"
#include "foundation/text/YUTF16Codec.h"
#include "foundation/text/YUTF8Codec.h"
#include "storage/tree/YXMLItem.h"
#include "support/Bytes.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Every value type as an attribute and as an element's value, texts with entities, line breaks,
// tabs and characters from every plane, and nesting. Element texts keep to single blanks inside:
// the reader collapses runs of blanks and trims both ends.
void BuildEveryValue(YXMLItem& root) {
  root.SetName("Settings");
  YVariant value;
  value.SetInt8(-8);
  root.SetAttribute("i8", value);
  value.SetInt16(-1600);
  root.SetAttribute("i16", value);
  value.SetInt32(2147483647);
  root.SetAttribute("i32", value);
  value.SetInt64(-9007199254740993);
  root.SetAttribute("i64", value);
  value.SetFloat(-0.125f);
  root.SetAttribute("float", value);
  value.SetDouble(3.14159265358979);
  root.SetAttribute("double", value);
  root.SetAttribute("escaped", TextValue("<tag attr=\"v\"> & 'q'\nline two\tend"));
  root.SetAttribute("blanks", TextValue("  two  blanks  "));
  root.SetAttribute("letters", TextValue(Units(u"caf\u00E9 \u20AC \u97F3 \U0001D11E \U0010FE3C \U0010FEE9")));
  root.SetAttribute("empty", TextValue(""));
  value.SetBuffer("\x00\x01\xFF bytes", 9, false);
  root.SetAttribute("buffer", value);
  value.SetBuffer("compressed compressed compressed", 32, true);
  root.SetAttribute("packed", value);

  YXMLItem* values = root.AddSubItem("values");
  values->AddSubItem("int")->GetValue().SetInt32(0);
  values->AddSubItem("long")->GetValue().SetInt64(1234567890123);
  values->AddSubItem("float")->GetValue().SetFloat(1.5f);
  values->AddSubItem("double")->GetValue().SetDouble(-2.5e-7);
  values->AddSubItem("buffer")->SetValueBuffer("\x10\x20\x30", 3, false);
  values->AddSubItem("text")->GetValue().SetString(Units(u"A &amp; <B> \u00E9\u20AC\U0001F600 line\nbreak"));
  std::string words;
  for (int i = 0; i < 40; ++i) words += (i > 0 ? " word" : "word") + std::to_string(i);
  values->AddSubItem("wrapped")->GetValue().SetString(YString::FromLatin1(words.c_str()));
  values->AddSubItem("band")->SetAttribute("n", Int32Value(1));
  values->AddSubItem("band")->SetAttribute("n", Int32Value(2));
  YXMLItem* deep = root.AddSubItem(Units(u"B\u00E4nd"));
  for (int level = 0; level < 40; ++level) deep = deep->AddSubItem("level");
  deep->GetValue().SetString("bottom");
}

std::string Written(const YXMLItem& item, bool compress, bool compact) {
  YMemoryStream stream;
  item.WriteXML(stream, compress, compact);
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

TEST(XMLRoundTrip, EveryValueTypeThroughEveryForm) {
  YXMLItem original;
  BuildEveryValue(original);
  const struct {
    const char* name;
    bool compress;
    bool compact;
  } forms[] = {{"indented", false, false}, {"compact", false, true}, {"compressed", true, false}};
  for (const auto& form : forms) {
    const std::string bytes = Written(original, form.compress, form.compact);
    BytesStream stream(bytes);
    YXMLItem read;
    EXPECT_TRUE(form.compress ? read.ReadXMLCompressed(stream) : read.ReadXML(stream)) << form.name;
    // Every value comes back as text, which compares equal with the number or buffer it spells.
    EXPECT_EQ(read.Compare(original), 0) << form.name << ": " << TreeText(read);
    EXPECT_EQ(Printable(read.GetAttributeString("letters", "")), Printable(original.GetAttributeString("letters", "")));
    EXPECT_EQ(Printable(read.GetAttributeString("blanks", "")), "  two  blanks  ");
    // A second generation writes the same bytes.
    EXPECT_EQ(Written(read, form.compress, form.compact), bytes) << form.name;
    // And the loader of every stored form recognises it.
    BytesStream again(bytes);
    YXMLItem loaded;
    loaded.LoadFromStreamChecked(again);
    EXPECT_EQ(loaded.Compare(original), 0) << form.name;
  }
}

// The XML the writer gives for a tree, declared in another encoding and stored in it.
std::string InEncoding(const YXMLItem& item, const YTextCodec& codec, const char* name) {
  const std::string utf8 = Written(item, false, false);
  const std::size_t lineEnd = utf8.find('\n') + 1;
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"" + std::string(name) + "\"?>\n";
  const YString body = YUTF8Codec::Get().Decode(BufferOf(utf8.substr(lineEnd)));
  // The declaration is read as UTF-8 before the codec changes; every line after it in the codec.
  return declaration + StringOf(codec.Encode(body, false));
}

TEST(XMLRoundTrip, EverySupportedEncodingDeclaration) {
  struct Encoding {
    std::string name;
    const YTextCodec* codec;
    YString sample;
  };
  std::vector<Encoding> encodings = {
      {"utf-8", &YUTF8Codec::Get(), Units(u"\u00E9\u20AC\u97F3\U0001D11E")},
      {"UTF8", &YUTF8Codec::Get(), Units(u"\u00E9")},
      {"utf-16", &YUTF16Codec::Get(), Units(u"\u00E9\u20AC\u97F3\U0001D11E")},
  };
  for (std::int32_t index = 0; index < kCodePageCount; ++index) {
    // The characters of the page's upper half, unassigned bytes aside.
    YString sample;
    for (char16_t unit : kCodePages[index].table) {
      if (unit != kUnassignedUnit && unit > 32) sample.Append(unit);
    }
    for (const char* name : kCodePages[index].names) {
      if (name != nullptr) encodings.push_back({name, &YCodePageCodec::Get(index), sample});
    }
  }
  for (const Encoding& encoding : encodings) {
    YXMLItem original("a");
    original.SetAttribute("v", TextValue(encoding.sample));
    original.AddSubItem("b")->GetValue().SetString(encoding.sample);
    const std::string bytes = InEncoding(original, *encoding.codec, encoding.name.c_str());
    BytesStream stream(bytes);
    YXMLItem read;
    EXPECT_TRUE(read.ReadXML(stream)) << encoding.name;
    EXPECT_EQ(read.Compare(original), 0) << encoding.name << ": " << TreeText(read);
  }
}

}  // namespace
