#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "foundation/memory/YBuffer.h"
#include "foundation/streams/YMemoryStream.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/SaveTreeCompressed.h"
#include "storage/tree/TreeLimits.h"
#include "storage/tree/YXMLItem.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/ResourceLibraries.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

const std::string kMagic("\0YBX", 4);

// YBX bytes from a readable text: every '0' stands for a zero byte.
std::string Commands(std::string text) {
  for (char& c : text) {
    if (c == '0') c = '\0';
  }
  return kMagic + text;
}

// Items read from YBX bytes, kept alive for the test's checks.
class Loaded : public YXMLItem {
 public:
  explicit Loaded(const std::string& bytes) {
    BytesStream stream(bytes);
    ReadYBX(stream);
  }
};

TEST(YBXFormat, GoldenBytes) {
  struct Row {
    const char* name;
    void (*build)(YXMLItem&);
    std::string bytes;
  };
  const Row rows[] = {
      {"a bare root", [](YXMLItem&) {}, Commands("Xroot0~")},
      {"an int64 value takes the narrowest tag",
       [](YXMLItem& root) { root.GetValue().SetInt64(300); },
       Commands("Xroot0V2") + "\x2C\x01~"},
      {"an empty text value is left out", [](YXMLItem& root) { root.GetValue().SetString(""); }, Commands("Xroot0~")},
      {"attributes in order, then the value",
       [](YXMLItem& root) {
         root.SetAttribute("b", Int32Value(-1));
         root.SetAttribute("a", TextValue(Units(u"\u00E9")));
         root.GetValue().SetFloat(1.0f);
       },
       Commands("Xroot0Ab01\xFF" "Aa0s\xE9" "0Vf00\x80\x3F~")},
      {"children close with '/', the root ends with '~'",
       [](YXMLItem& root) {
         root.AddSubItem("a")->AddSubItem("b");
         root.AddSubItem("c");
       },
       Commands("Xroot0Xa0Xb0//Xc0/~")},
      {"item names beyond 8 bits as UTF-8",
       [](YXMLItem& root) { root.SetName(Units(u"Gr\u00F6\u00DFe\u20AC")); },
       Commands("XGr\xC3\xB6\xC3\x9F" "e\xE2\x82\xAC" "0~")},
      {"a file name's undecodable byte in a name is its own code point",
       [](YXMLItem& root) { root.SetName(Units(u"a\U0010FEC0b")); },
       Commands("Xa\xF4\x8F\xBB\x80" "b0~")},
      {"borrowed names byte for byte", [](YXMLItem& root) { root.SetName("caf\xE9"); }, Commands("Xcaf\xE9" "0~")},
      {"attribute names one byte a unit, folded above U+00FF",
       [](YXMLItem& root) { root.SetAttribute(Units(u"\u0100x\u00E9"), Int32Value(1)); },
       Commands("Xroot0AAx\xE9" "01\x01~")},
      {"names end at U+0000",
       [](YXMLItem& root) {
         root.SetName(YString::FromUnits(u"ab\0cd", 5));
         root.SetAttribute(YString::FromUnits(u"k\0Xevil", 7), Int32Value(1));
       },
       Commands("Xab0Ak01\x01~")},
      {"a text holding U+0000 is counted UTF-8",
       [](YXMLItem& root) { root.GetValue().SetString(YString::FromUnits(u"a\0b", 3)); },
       Commands("Xroot0Vu\x03") + std::string("\0\0\0a\0b~", 7)},
      {"a borrowed text value byte for byte",
       [](YXMLItem& root) { root.SetAttribute("k", TextValue("caf\xE9")); },
       Commands("Xroot0Ak0scaf\xE9" "0~")},
      {"a text value with a unit above U+00FF after 8-bit ones is counted UTF-8",
       [](YXMLItem& root) { root.SetAttribute("k", TextValue(Units(u"\u00E9\u0100"))); },
       Commands("Xroot0Ak0u\x04") + std::string("\0\0\0\xC3\xA9\xC4\x80~", 8)},
      {"a long 8-bit text value whole, a long wider one counted",
       [](YXMLItem& root) {
         root.SetAttribute("a", TextValue(YString::FromLatin1(std::string(300, '\xE9').c_str())));
         root.SetAttribute("b", TextValue(Units((std::u16string(299, u'x') + u"\u0100").c_str())));
       },
       Commands("Xroot0Aa0s") + std::string(300, '\xE9') + std::string("\0Ab\0u\x2D\x01\0\0", 9) +
           std::string(299, 'x') + "\xC4\x80~"},
  };
  for (const Row& row : rows) {
    YXMLItem root("root");
    row.build(root);
    EXPECT_EQ(Hex(SavedBytes(root, false)), Hex(row.bytes)) << row.name;
  }
}

// A text value goes as bytes ('s') only when every unit lies in 1..255, wherever in a word of the
// writer's steps the one that does not stands; either way it reads back as itself.
TEST(YBXFormat, ShortTextsGoAsBytesOnlyWhenEveryUnitFits) {
  const std::string head = kMagic + std::string("Xroot\0V", 7);
  const char16_t outside[] = {0x0000, 0x0100, 0x01FF, 0x8000, 0xFF01};
  for (std::int32_t length = 1; length <= 13; ++length) {
    for (std::int32_t at = 0; at < length; ++at) {
      std::u16string units;
      for (std::int32_t i = 0; i < length; ++i) units += static_cast<char16_t>(i % 2 == 0 ? 0x01 : 0xFF);
      units[static_cast<std::size_t>(at)] = u'x';
      const auto written = [&](const std::u16string& text) {
        YXMLItem root("root");
        root.GetValue().SetString(YString::FromUnits(text.data(), static_cast<std::int32_t>(text.size())));
        const std::string bytes = SavedBytes(root, false);
        EXPECT_EQ(Loaded(bytes).GetValue().AsString(), root.GetValue().AsString());
        return bytes;
      };
      std::string bytes = head + "s";
      for (const char16_t unit : units) bytes += static_cast<char>(unit);
      EXPECT_EQ(Hex(written(units)), Hex(bytes + std::string("\0~", 2))) << length << " at " << at;
      for (const char16_t unit : outside) {
        units[static_cast<std::size_t>(at)] = unit;
        EXPECT_EQ(written(units).substr(0, head.size() + 1), head + "u") << length << " at " << at << " " << static_cast<int>(unit);
      }
    }
  }
}

// A name of units is written as the same name borrowed as bytes would be: cut at a zero unit,
// an 8-bit unit as its byte, wherever in a word of the writer's steps that unit stands.
TEST(YBXFormat, NamesOfUnitsGoAsTheirBytes) {
  for (std::int32_t length = 1; length <= 9; ++length) {
    for (std::int32_t at = 0; at < length; ++at) {
      std::string ascii;
      for (std::int32_t i = 0; i < length; ++i) ascii += static_cast<char>('a' + i);
      std::string accented = ascii;
      accented[static_cast<std::size_t>(at)] = '\xE9';
      std::u16string units(ascii.begin(), ascii.end());
      const auto saved = [](const YString& itemName, const YString& attributeName) {
        YXMLItem root(itemName);
        root.SetAttribute(attributeName, Int32Value(1));
        return Hex(SavedBytes(root, false));
      };
      const auto fromUnits = [](const std::u16string& text) {
        return YString::FromUnits(text.data(), static_cast<std::int32_t>(text.size()));
      };
      EXPECT_EQ(saved(fromUnits(units), fromUnits(units)), saved(YString::Literal(ascii.c_str()), YString::Literal(ascii.c_str())))
          << length << " at " << at;
      units[static_cast<std::size_t>(at)] = u'\u00E9';
      EXPECT_EQ(saved(YString("r"), fromUnits(units)), saved(YString("r"), YString::Literal(accented.c_str())))
          << length << " at " << at;
      units[static_cast<std::size_t>(at)] = 0;
      const std::string cut = ascii.substr(0, static_cast<std::size_t>(at));
      EXPECT_EQ(saved(fromUnits(units), fromUnits(units)), saved(YString::Literal(cut.c_str()), YString::Literal(cut.c_str())))
          << length << " at " << at;
    }
  }
}

TEST(YBXFormat, ReadingTakesBackWhatWasWritten) {
  const Loaded value(Commands("Xroot0V2") + "\x2C\x01~");
  EXPECT_EQ(value.GetName(), YString("root"));
  EXPECT_EQ(value.GetValue().GetType(), YVariant::Int16);
  EXPECT_EQ(value.GetValue().AsInt32(), 300);

  // UTF-8 names come back as they were; bytes that are no UTF-8 are one character each.
  EXPECT_EQ(Loaded(Commands("XGr\xC3\xB6\xC3\x9F" "e\xE2\x82\xAC" "0~")).GetName(), Units(u"Gr\u00F6\u00DFe\u20AC"));
  EXPECT_EQ(Loaded(Commands("Xcaf\xE9" "0~")).GetName(), Units(u"caf\u00E9"));
  // A file name's undecodable bytes, in a name and a text, come back as themselves: an overlong
  // "/" among them never turns into a separator.
  YXMLItem named(Units(u"a\U0010FEC0\U0010FEAFb"));
  named.SetAttribute("Path", TextValue(Units(u"c\U0010FEC0\U0010FEAFd")));
  const Loaded back(SavedBytes(named, false));
  EXPECT_EQ(back.GetName(), Units(u"a\U0010FEC0\U0010FEAFb"));
  EXPECT_EQ(back.GetRequiredAttribute("Path").AsString(), Units(u"c\U0010FEC0\U0010FEAFd"));
  EXPECT_EQ(Loaded(Commands("X\xC3\xA9\xE9" "0~")).GetName(), Units(u"\u00C3\u00A9\u00E9"));

  // Attribute names lose every unit up to U+0020 when they hold a blank; others keep them.
  const Loaded spaced(Commands("Xr0Aa b\tc01\x01" "Ad\te01\x02~"));
  EXPECT_EQ(spaced.GetAttributes().GetFirst()->GetName().GetText(), YShortString("abc"));
  EXPECT_EQ(spaced.GetAttributes().GetFirst()->GetNext()->GetName().GetText(), YShortString("d\te"));

  // Duplicate attributes are kept in order; bytes behind '~' are not read.
  const Loaded twice(Commands("Xr0Aa01\x01" "Aa01\x02~garbage"));
  EXPECT_EQ(twice.GetAttributeCount(), 2);
  EXPECT_EQ(twice.GetRequiredAttribute("a").AsInt32(), 1);

  // An empty buffer value reads back and counts as no value.
  const Loaded empty(Commands("Xr0Vb0000~"));
  EXPECT_EQ(empty.GetValue().GetType(), YVariant::Buffer);
  EXPECT_FALSE(empty.HasValue());
  EXPECT_EQ(Hex(SavedBytes(empty, false)), Hex(Commands("Xr0~")));

  // A child loaded in place keeps its place, and the root's '/' is refused even though the child
  // has a parent.
  YXMLItem root;
  YXMLItem* child = root.AddSubItem("old");
  BytesStream stream(Commands("Xnew0Xa0/~"));
  child->ReadYBX(stream);
  EXPECT_EQ(child->GetName(), YString("new"));
  EXPECT_EQ(child->GetParent(), &root);
  EXPECT_EQ(child->GetSubItemCount(), 1);
  BytesStream climbing(Commands("Xnew0/Xb0~"));
  ExpectYException([&] { child->ReadYBX(climbing); }, "Incorrect YBX ending.");
  EXPECT_EQ(root.GetSubItemCount(), 1);
}

TEST(YBXFormat, MalformedDataRaises) {
  struct Row {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const char* const range = "Data range not available.";
  const char* const noRoot = "YBX data does not start with an item.";
  const Row rows[] = {
      {"empty", "", "Not an YBX file."},
      {"three bytes", std::string("\0YB", 3), "Not an YBX file."},
      {"wrong magic", "YBX1Xr", "Not an YBX file."},
      {"nothing after the magic", kMagic, "Unexpected YBX end."},
      {"no '~'", Commands("Xroot0"), "Unexpected YBX end."},
      {"'~' inside a child", Commands("Xr0Xc0~"), "Unexpected YBX end."},
      {"'~' before any item", Commands("~"), "Unexpected YBX end."},
      {"name cut off", Commands("Xroo"), "Not a terminated string for GetStringLength."},
      {"no name at all", Commands("X"), "Invalid buffer GetStringLength call."},
      {"'/' at the root", Commands("Xr0/"), "Incorrect YBX ending."},
      {"attribute before any item", Commands("Aa01\x01"), noRoot},
      {"value before any item", Commands("V1\x01"), noRoot},
      {"'/' before any item", Commands("/"), noRoot},
      {"unknown command", Commands("Xr0Q"), "Incorrect YBX command identifier."},
      {"unknown value tag", Commands("Xr0Vq"), "Unknown variant type."},
      {"attribute without value", Commands("Xr0Aa0"), range},
      {"buffer beyond the data", Commands("Xr0Vb\x10") + std::string("\0\0\0ab", 5), range},
      {"negative buffer count", Commands("Xr0Vb\xFF\xFF\xFF\xFF"), range},
      {"64-bit count of 2^62", Commands("Xr0VB") + std::string("\0\0\0\0\0\0\0\x40", 8) + "abc~", range},
      {"text without terminator", Commands("Xr0Vsabc"), range},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YXMLItem item;
    BytesStream stream(row.bytes);
    ExpectYException([&] { item.ReadYBX(stream); }, row.message);
  }
}

TEST(YBXFormat, NestingStopsAt1024Levels) {
  const auto chain = [](int levels) {
    std::string bytes = kMagic;
    for (int i = 0; i < levels; ++i) bytes += std::string("Xa\0", 3);
    for (int i = 1; i < levels; ++i) bytes += '/';
    return bytes + '~';
  };
  const Loaded deepest(chain(kMaxTreeDepth));
  EXPECT_EQ(deepest.CountSubItems("a"), kMaxTreeDepth - 1);
  const char* const tooDeep = "Invalid file contents. Items are nested more than 1024 levels deep.";
  YXMLItem item;
  BytesStream deeper(chain(kMaxTreeDepth + 1));
  ExpectYException([&] { item.ReadYBX(deeper); }, tooDeep, kErrorStreamData);

  // A million levels, three bytes each, packed into a few kilobytes.
  std::string bomb = kMagic;
  for (int i = 0; i < 1000000; ++i) bomb += std::string("Xa\0", 3);
  YMemoryStream packed;
  {
    YZLIBStream deflating;
    deflating.Open(&packed, true, 100);
    deflating.Write(bomb.data(), static_cast<std::int64_t>(bomb.size()));
    deflating.Finish();
    deflating.Close();
  }
  packed.Seek(0, 0);
  ExpectYException([&] { item.LoadFromStreamChecked(packed); }, tooDeep, kErrorStreamData);
}

// A sample with a bit of everything, so a cut falls inside every kind of command and value.
void BuildSample(YXMLItem& root) {
  root.SetName("Kelvory");
  root.SetAttribute("Version", Int32Value(3));
  YXMLItem* band = root.AddSubItem("Band");
  band->SetAttribute("Frequency", DoubleValue(1234.5));
  band->SetAttribute("Name", TextValue(Units(u"Bass \u20AC")));
  band->GetValue().SetInt64(1LL << 40);
  YXMLItem* shape = band->AddSubItem("Shape");
  shape->SetValueBuffer("curve points", 12, false);
  shape->SetAttribute("z", TextValue("plain"));
  root.AddSubItem(Units(u"\u00C9tat"))->GetValue().SetFloat(0.25f);
}

TEST(YBXFormat, EveryTruncationRaises) {
  YXMLItem sample;
  BuildSample(sample);
  for (const bool compress : {false, true}) {
    const std::string bytes = SavedBytes(sample, compress);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      YXMLItem item;
      BytesStream stream(bytes.substr(0, cut));
      EXPECT_THROW(item.ReadYBXCompressed(stream), YException) << (compress ? "compressed, " : "plain, ") << cut;
    }
  }
}

// The compressed form of a value block of size bytes (zeros), written at a quick zlib level.
std::string InflatingTo(std::int64_t size) {
  YMemoryStream packed;
  YZLIBStream deflating;
  deflating.Open(&packed, true, 11);
  std::string head = Commands("Xr0Vb");
  const auto count = static_cast<std::uint32_t>(size);
  head.append(reinterpret_cast<const char*>(&count), 4);
  deflating.Write(head.data(), static_cast<std::int64_t>(head.size()));
  const std::string zeros(1 << 20, '\0');
  for (std::int64_t written = 0; written < size; written += static_cast<std::int64_t>(zeros.size())) {
    deflating.Write(zeros.data(), std::min<std::int64_t>(size - written, static_cast<std::int64_t>(zeros.size())));
  }
  deflating.Write("~", 1);
  deflating.Finish();
  deflating.Close();
  return std::string(reinterpret_cast<const char*>(packed.GetData()), static_cast<std::size_t>(packed.GetSize()));
}

// A source that counts the bytes read from it.
class CountedStream : public BytesStream {
 public:
  using BytesStream::BytesStream;

  std::int64_t Read(void* buffer, std::int64_t length) override {
    const std::int64_t got = BytesStream::Read(buffer, length);
    read += got;
    return got;
  }

  std::int64_t read = 0;
};

// A checked load reports the bomb and keeps the tree it had; the plain load stays silent. Bytes
// with the YBX signature are no other form: the bomb is read through once, never as XML text.
TEST(YBXFormat, InflationStopsAt256MiB) {
  const std::string bomb = InflatingTo(kMaxInflatedTreeBytes);
  YXMLItem item("current");
  item.AddSubItem("kept");
  CountedStream stream(bomb);
  ExpectYException([&] { item.LoadFromStreamChecked(stream); },
                   "Invalid file contents. The data inflates to more than 256 MiB.", kErrorStreamData);
  EXPECT_LE(stream.read, static_cast<std::int64_t>(bomb.size() + kMagic.size()));
  EXPECT_EQ(item.GetSubItemCount(), 1);
  BytesStream again(bomb);
  item.LoadFromStream(again);
  EXPECT_EQ(item.GetSubItemCount(), 0);
}

// Random trees of every value type, saved in both forms and loaded back.
class RandomTree {
 public:
  explicit RandomTree(std::uint32_t seed) : random(seed) {}

  void Fill(YXMLItem& item, int depth) {
    item.SetName(Name());
    const int attributes = static_cast<int>(random() % 5);
    for (int i = 0; i < attributes; ++i) {
      item.SetAttribute(YString::FromLatin1(("k" + std::to_string(random() % 8)).c_str()), Value());
    }
    if (random() % 2 == 0) item.GetValue() = Value();
    if (depth >= 6) return;
    const int children = static_cast<int>(random() % 4);
    for (int i = 0; i < children; ++i) Fill(*item.AddSubItem(""), depth + 1);
  }

 private:
  YString Name() {
    switch (random() % 4) {
      case 0: return "Band";
      case 1: return Units(u"\u00C9tat");
      case 2: return Units(u"\u97F3\u91CF");
      default: return YString::FromLatin1(("n" + std::to_string(random() % 100)).c_str());
    }
  }

  YVariant Value() {
    YVariant value;
    switch (random() % 10) {
      case 0: value.SetInt8(static_cast<std::int8_t>(random())); break;
      case 1: value.SetInt16(static_cast<std::int16_t>(random())); break;
      case 2: value.SetInt32(static_cast<std::int32_t>(random())); break;
      case 3: value.SetInt64(static_cast<std::int64_t>(random()) << 20); break;
      case 4: value.SetFloat(static_cast<float>(random() % 1000) / 8.0f); break;
      case 5: value.SetDouble(static_cast<double>(random()) / 7.0); break;
      case 6: value.SetString(Units(u"gain \u20AC")); break;
      case 7: value.SetString(YString::FromUnits(u"a\0b", 3)); break;
      case 8: {
        const std::string bytes = RandomBytes(1 + random() % 40, random());
        value.SetBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()), random() % 2 == 0);
        break;
      }
      default: value.SetString("plain text"); break;
    }
    return value;
  }

  std::mt19937 random;
};

TEST(YBXFormat, RandomTreesRoundTrip) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    YXMLItem original;
    RandomTree random(seed);
    random.Fill(original, 0);
    // One wide level among the deep ones.
    for (int i = 0; i < 300; ++i) random.Fill(*original.AddSubItem(""), 6);

    YString text;
    original.SaveToText(text);
    YXMLItem fromText;
    BytesStream textStream(Printable(text));
    fromText.LoadFromStreamChecked(textStream);
    EXPECT_EQ(fromText.Compare(original), 0) << "seed " << seed;
    for (const bool compress : {false, true}) {
      const std::string first = SavedBytes(original, compress);
      YXMLItem loaded;
      BytesStream stream(first);
      loaded.LoadFromStreamChecked(stream);
      EXPECT_EQ(loaded.Compare(original), 0) << "seed " << seed;
      // The second generation is byte for byte the first: nothing narrows or moves twice.
      EXPECT_EQ(SavedBytes(loaded, compress), first) << "seed " << seed;
    }
    // A save that frees each item once written writes the same bytes and leaves the root alone.
    YXMLItem freed;
    freed.Assign(original);
    YMemoryStream kept;
    YMemoryStream freeing;
    SaveTreeCompressed(original, kept, YZLIBStream::kHostStateSetting);
    SaveTreeCompressedFreeing(freed, freeing, YZLIBStream::kHostStateSetting);
    EXPECT_EQ(BytesOf(freeing), BytesOf(kept)) << "seed " << seed;
    EXPECT_EQ(freed.GetSubItemCount(), 0) << "seed " << seed;
    EXPECT_EQ(freed.GetAttributeCount(), original.GetAttributeCount()) << "seed " << seed;
  }
}

// The tree is written into a buffer of its own before zlib reads it: the stored bytes are zlib's of
// the plain form in one piece, for a tree below that buffer's size and for one well above it.
TEST(YBXFormat, ACompressedSaveIsTheDeflatedPlainForm) {
  for (const int items : {3, 6000}) {
    YXMLItem tree("state");
    for (int i = 0; i < items; ++i) {
      YXMLItem* band = tree.AddSubItem("Band");
      band->SetAttribute("gain", YVariant()).SetDouble(i * 0.25);
      band->SetAttributeString("name", YShortString("a band's name"));
    }
    const std::string plain = SavedBytes(tree, false);
    YMemoryStream deflated;
    YZLIBStream deflating;
    deflating.Open(&deflated, true, YZLIBStream::kHostStateSetting);
    deflating.Write(plain.data(), static_cast<std::int64_t>(plain.size()));
    deflating.Finish();
    deflating.Close();
    YMemoryStream saved;
    SaveTreeCompressedFreeing(tree, saved, YZLIBStream::kHostStateSetting);
    EXPECT_GT(plain.size(), items > 3 ? 1u << 16 : 0u);
    EXPECT_EQ(BytesOf(saved), BytesOf(deflated)) << items << " items";
  }
}

}  // namespace
