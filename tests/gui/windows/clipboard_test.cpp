/*
 * Exercises copying and pasting of texts and settings trees against a clipboard held in memory.
 * The fixture builds a windows module over a headless backend and keeps a pointer to that backend,
 * through which tests place content, inspect what was written or make the next access fail.
 * Settings travel in two forms, a compact one led by a dollar sign and readable XML, and both must
 * paste back to an equal tree. Failures surface as exceptions whose message begins with a fixed
 * text, and a failed paste must leave the target tree as it was.
 */
#include <string>

#include "WindowTestSupport.h"
#include "foundation/system/YException.h"
#include "gui/windows/Clipboard.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindows.h"
#include "storage/tree/DisableYBX.h"
#include "storage/tree/YXMLItem.h"
#include "foundation/text/YUTF8Codec.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"
#include "support/Trees.h"

namespace {

using platform::ClipboardStatus;

YString FromUTF8(const std::string& bytes) {
  return DecodeUTF8(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::int64_t(bytes.size()), true);
}

// Two characters outside ASCII, each two bytes in UTF-8. Encoding them a second time would turn
// the byte C3 into C3 83, so finding these exact bytes shows that the text was encoded once.
const std::string kAccented = "Caf\xC3\xA9 \xC3\x9C";

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path has to be in place before the module is built, because the module loads its
    // settings from there. The temporary folder holds no such file, so the user's own settings
    // play no part.
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
    module = std::make_unique<YWindowsModule>();
    auto headless = std::make_unique<HeadlessWindows>();
    // Taken before the system moves into the module. The module owns the backend from then on, so
    // this pointer is good only until the module is reset.
    backend = headless->backend;
    module->InitializeGUI(std::move(headless->system));
  }
  void TearDown() override {
    module.reset();
    // Path, GPU settings and the YBX switch are process-wide and would otherwise carry over into
    // later tests.
    YWindows::SetGPUSettingsPath("");
    ResetGPUSettings();
    SetDisableYBX(0);
  }
  platform::HeadlessWindowBackend::Clipboard& Board() { return backend->GetClipboard(); }
  // The message of the failure the call raises; empty when it raised none.
  template <class Call>
  static std::string FailureOf(Call call) {
    // Only YException is turned into text; anything else thrown passes through and fails the test.
    try {
      call();
    } catch (const YException& failure) {
      return Printable(failure.GetMessage());
    }
    return {};
  }
  // Uses a text, a floating point and an integer attribute over two levels, so a comparison after
  // pasting covers value types as well as nesting.
  static void BuildTree(YXMLItem& tree) {
    YXMLItem* band = tree.AddSubItem("Band");
    band->SetAttribute("Name", TextValue(FromUTF8(kAccented)));
    band->SetAttribute("Gain", DoubleValue(-3.5));
    band->AddSubItem("Shape")->SetAttribute("Type", Int32Value(7));
  }

  TemporaryFolder folder;
  std::unique_ptr<YWindowsModule> module;
  platform::HeadlessWindowBackend* backend = nullptr;
};

TEST_F(ClipboardTest, CompactSettingsTextIsDollarBase64AndPastesBackTheSameTree) {
  // The round trip has to hold with YBX switched off as well as on.
  for (std::int32_t disableYBX : {0, 1}) {
    SetDisableYBX(disableYBX);
    YXMLItem tree("Settings");
    BuildTree(tree);
    CopySettingsToClipboard(tree, true);
    ASSERT_TRUE(Board().utf8.has_value());
    const std::string& text = *Board().utf8;
    ASSERT_GT(text.size(), 1u);
    EXPECT_EQ(text[0], '$');
    // The search starts at index 1 to skip the dollar sign. This alphabet has a minus where
    // standard Base64 has a slash.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-=", 1),
              std::string::npos);
    YXMLItem pasted("Settings");
    // An item the copied tree lacks: the trees compare equal only if pasting replaces the content
    // instead of adding to it.
    pasted.AddSubItem("Old");
    PasteSettingsFromClipboard(pasted);
    EXPECT_EQ(pasted.Compare(tree), 0) << disableYBX;
  }
}

TEST_F(ClipboardTest, ReadableSettingsTextIsTheXMLWithAccentsIntact) {
  YXMLItem tree("Settings");
  BuildTree(tree);
  CopySettingsToClipboard(tree, false);
  ASSERT_TRUE(Board().utf8.has_value());
  EXPECT_NE(Board().utf8->find("<Settings"), std::string::npos);
  // Once encoded, as other programs read it.
  EXPECT_NE(Board().utf8->find(kAccented), std::string::npos);
  YXMLItem pasted("Settings");
  PasteSettingsFromClipboard(pasted);
  EXPECT_EQ(pasted.Compare(tree), 0);
  EXPECT_EQ(pasted.FindSubItem("Band")->GetAttributeString("Name", YString()), FromUTF8(kAccented));
}

TEST_F(ClipboardTest, PastedTextHasLineEndsMadeLFAndEndsAtAZero) {
  struct Case {
    std::string clipboard;
    std::u16string text;
  };
  // A CR LF pair counts as one line end, so "\n\r\n" gives two. The second case passes its length
  // because a plain literal would stop at the zero. Control characters are dropped except tab and
  // line feed, and the character beyond 16 bits must arrive as a surrogate pair.
  const Case cases[] = {
      {"a\r\nb\rc\n\r\n", u"a\nb\nc\n\n"},
      {std::string("ab\0cd", 5), u"ab"},
      {"a\x01\x1F" "b\tc", u"ab\tc"},
      {"\xE2\x82\xAC \xF0\x9F\x8E\xB5", u"\u20AC \U0001F3B5"},
      {"", u""},
  };
  for (const Case& c : cases) {
    Board().utf8 = c.clipboard;
    YString text = GetClipboardText();
    // An empty string may have no units at all, and building a u16string from a null pointer is
    // not allowed.
    EXPECT_EQ(std::u16string(text.GetUnits() != nullptr ? text.GetUnits() : u"", std::size_t(text.GetLength())),
              c.text);
  }
  YString lone("x\ry");
  NormalizeLineEnds(lone);
  EXPECT_EQ(lone, YString("x\ny"));
}

TEST_F(ClipboardTest, EightBitTextIsTheFallbackEachByteOneCharacter) {
  Board() = {};
  // Six bytes are given, but the zero ends the text after four. Byte 80 has to become U+0080 and
  // not the euro sign it stands for in Windows-1252.
  Board().latin1 = std::string("A\xE9\x80\xFF\0B", 6);
  YString text = GetClipboardText();
  ASSERT_EQ(text.GetLength(), 4);
  EXPECT_EQ(text[0], u'A');
  EXPECT_EQ(text[1], u'\u00E9');
  EXPECT_EQ(text[2], u'\u0080');
  EXPECT_EQ(text[3], u'\u00FF');
  // Also when the Unicode read fails on its own.
  Board().utf8 = "unicode";
  // Only the first read fails, so the second one, for the eight-bit form, succeeds. Length 4 tells
  // it from "unicode", which has 7.
  backend->FailNextClipboardRead(ClipboardStatus::kMemory);
  EXPECT_EQ(GetClipboardText().GetLength(), 4);
}

TEST_F(ClipboardTest, EmptyTextsAndBuffers) {
  Board().utf8 = "kept";
  // An empty buffer leaves the clipboard alone, whereas copying an empty text replaces what was
  // there.
  SetClipboardBuffer(kClipboardUnicodeText, YBuffer());
  EXPECT_EQ(Board().utf8, "kept");
  CopyTextToClipboard(YString());
  EXPECT_EQ(Board().utf8, "");
  YBuffer units;
  GetClipboardBuffer(kClipboardUnicodeText, units);
  EXPECT_EQ(units.GetSize(), 0);
  // An empty text clears the tree instead of failing.
  YXMLItem tree("Settings");
  BuildTree(tree);
  PasteSettingsFromClipboard(tree);
  EXPECT_EQ(tree.GetSubItemCount(), 0);
  EXPECT_EQ(tree.GetName(), YString("Settings"));
}

TEST_F(ClipboardTest, EachFailureHasItsTextAndLeavesTheClipboardAsTheTableSays) {
  struct Case {
    ClipboardStatus status;
    std::string message;
    bool emptied;
  };
  // The last column tells whether the old content is lost: only a failure after opening, while
  // accessing the clipboard, leaves it emptied.
  const Case writes[] = {
      {ClipboardStatus::kMemory, "System memory error occurred. ", false},
      {ClipboardStatus::kOpenFailed, "Error opening system clipboard. ", false},
      {ClipboardStatus::kAccessFailed, "Error accessing system clipboard. ", true},
  };
  for (const Case& c : writes) {
    Board() = {};
    Board().utf8 = "before";
    backend->FailNextClipboardWrite(c.status);
    std::string message = FailureOf([] { CopyTextToClipboard("new"); });
    EXPECT_EQ(message.substr(0, c.message.size()), c.message);
    // A description follows the fixed text; its wording is left open, only its presence is
    // checked.
    EXPECT_GT(message.size(), c.message.size());
    EXPECT_EQ(Board().utf8.has_value(), !c.emptied) << c.message;
    if (!c.emptied) {
      EXPECT_EQ(*Board().utf8, "before");
    }
  }
  // Reading words a failed open differently from writing: it speaks of accessing, not opening.
  const Case reads[] = {
      {ClipboardStatus::kOpenFailed, "Error accessing system clipboard. ", false},
      {ClipboardStatus::kNoData, "No data present in clipboard. ", false},
      {ClipboardStatus::kMemory, "System memory error occurred. ", false},
  };
  for (const Case& c : reads) {
    Board() = {};
    Board().utf8 = "there";
    backend->FailNextClipboardRead(c.status);
    YBuffer out;
    EXPECT_EQ(FailureOf([&] { GetClipboardBuffer(kClipboardUnicodeText, out); }).substr(0, c.message.size()), c.message);
    EXPECT_EQ(Board().utf8, "there");
  }
  EXPECT_EQ(FailureOf([] {
              YBuffer out;
              GetClipboardBuffer(77, out);
            }),
            "No data present in clipboard. No error description available.");
}

TEST_F(ClipboardTest, BadClipboardContentFailsAndKeepsTheTree) {
  YXMLItem tree("Settings");
  BuildTree(tree);
  YXMLItem original("Settings");
  // A copy from before the first paste. The same tree goes through all the cases, so a change made
  // by one of them would show from there on.
  original.Assign(tree);
  struct Case {
    const char* name;
    platform::HeadlessWindowBackend::Clipboard content;
    std::string message;
  };
  // An empty expected message means that any failure will do. The 64 MiB case fills both text
  // forms, since otherwise the eight-bit fallback could still deliver a text.
  const Case cases[] = {
      {"empty clipboard, or one holding no text", {}, "No data present in clipboard. "},
      {"64 MiB", {std::string(std::size_t{64} << 20, 'a'), std::string(std::size_t{64} << 20, 'a')},
       "Error accessing system clipboard. "},
      {"hostile dollar text", {"$eJzLSM3JyVcozy/KSQEAGgQEXQ", std::nullopt}, ""},
      {"dollar text of a cut-off tree", {"$WUJY", std::nullopt}, ""},
      {"plain words", {"hello, world", std::nullopt}, ""},
      {"cut-off XML", {"<Settings><Band Name=\"x\"", std::nullopt}, ""},
  };
  for (const Case& c : cases) {
    Board() = c.content;
    std::string message = FailureOf([&] { PasteSettingsFromClipboard(tree); });
    EXPECT_FALSE(message.empty()) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.name;
    }
    EXPECT_EQ(tree.Compare(original), 0) << c.name;
  }
}

// Uses no fixture, so no module and no window system exist here.
TEST(Clipboard, WithoutAWindowSystemNothingIsReachable) {
  EXPECT_THROW(CopyTextToClipboard("x"), YException);
  EXPECT_THROW(GetClipboardText(), YException);
}

}  // namespace
