/*
 * Checks what `YFile` hands to the system when it opens addresses, sends mail or executes files.
 * The `YFileShell` tests install a recorder in place of the process's opener, call `YFile`, and
 * compare the recorded calls as text, so nothing is really started there. Setting the recorder's
 * two results steers `YFile` into its fallback and error paths. The `YFileShellSystem` tests
 * install nothing and reach the system's own opener, so they run real `sh` processes in a
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/text/YStringList.h"
#include "storage/files/YFile.h"
#include "storage/files/YShellOpener.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

// Records what would have been started; starts nothing.
class RecordingOpener final : public YShellOpener {
 public:
  // A null list and an empty list record the same text. Brackets around the arguments show where
  // one ends and the next begins.
  std::int64_t StartProgram(const YString& program, const YStringList* arguments, const YString& workingFolder,
                            bool wait) override {
    std::string call = "program " + Printable(program);
    for (std::int32_t i = 0; arguments != nullptr && i < arguments->GetCount(); ++i) {
      call += " [" + Printable((*arguments)[i]) + "]";
    }
    // The call is recorded before the result is returned, so an attempt that reports failure still
    // shows in `calls`.
    calls.push_back(call + Extra(workingFolder, wait));
    return programResult;
  }
  std::int64_t OpenAssociated(const YString& target, const YString& workingFolder, bool wait) override {
    calls.push_back("open [" + Printable(target) + "]" + Extra(workingFolder, wait));
    return openResult;
  }

  std::vector<std::string> calls;
  // `Execute` passes this value through to its caller; a negative one makes it turn to
  // `OpenAssociated`.
  std::int64_t programResult = 1234;
  std::int64_t openResult = 0;

 private:
  static std::string Extra(const YString& workingFolder, bool wait) {
    // The parentheses are needed because `+` binds tighter than `?:`. Folder `/tmp/work` with
    // waiting gives " in /tmp/work waiting"; an empty folder without waiting adds nothing.
    return (workingFolder.IsEmpty() ? "" : " in " + Printable(workingFolder)) + (wait ? " waiting" : "");
  }
};

class YFileShell : public ::testing::Test {
 protected:
  // `Install` hands back the opener that was in place. It must be put back in `TearDown`, because
  // the installed pointer refers to a member that dies with the fixture.
  void SetUp() override { previous = YShellOpener::Install(&opener); }
  void TearDown() override { YShellOpener::Install(previous); }

  RecordingOpener opener;
  YShellOpener* previous = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(YFileShell, OnlyWebAndMailAddressesAreOpenedAndNeverStartedAsPrograms) {
  // The scheme is matched without regard to case, and a bare "http" is not enough. A space in the
  // address is accepted, a line feed or carriage return is not. An accepted address reaches the
  // opener unchanged.
  const struct {
    const char16_t* address;
    bool opened;
  } rows[] = {
      {u"", false},
      {u"calc", false},
      {u"/usr/bin/xterm", false},
      {u"rm -rf ~", false},
      {u"file:///etc/passwd", false},
      {u"javascript:alert(1)", false},
      {u"--help", false},
      {u"http", false},
      {u"http://example.com/a b", true},
      {u"https://example.com/help?page=2&x=1", true},
      {u"HTTPS://EXAMPLE.COM", true},
      {u"mailto:support@example.com", true},
      {u"https://example.com/\nsecond", false},
      {u"https://example.com/\r", false},
  };
  for (const auto& row : rows) {
    opener.calls.clear();
    YFile::ExecuteWWW(Units(row.address));
    const Calls expected = row.opened ? Calls{"open [" + Printable(Units(row.address)) + "]"} : Calls{};
    EXPECT_EQ(opener.calls, expected) << Printable(Units(row.address));
  }
}

TEST_F(YFileShell, MailAddressesAndEncodedSubjects) {
  YFile::ExecuteMail(YString("support@example.com"), YString());
  // The subject is encoded byte by byte from UTF-8, so U+00E9 becomes %C3%A9. Since '&', '?' and
  // line breaks are encoded too, "body=x" and "cc:all" remain subject text and do not become
  // fields of their own.
  YFile::ExecuteMail(YString("support@example.com"), Units(u"Hi & bye?body=x\r\ncc:all \u00E9"));
  YFile::ExecuteMail(YString("a@b.c"), YString("Plain-text_1.0~"));
  EXPECT_EQ(opener.calls, (Calls{"open [mailto:support@example.com]",
                                 "open [mailto:support@example.com?subject=Hi%20%26%20bye%3Fbody%3Dx%0D%0Acc%3Aall%20%C3%A9]",
                                 "open [mailto:a@b.c?subject=Plain-text_1.0~]"}));
  opener.calls.clear();
  // The address itself is not encoded, so one holding '?', '&' or a line break is refused as a
  // whole and the opener is not called.
  for (const char* address : {"a@b.c?body=x", "a@b.c&cc=d@e.f", "a@b.c\r\nBcc: d@e.f", "a@b.c\n"}) {
    YFile::ExecuteMail(YString::Literal(address), YString("subject"));
  }
  EXPECT_EQ(opener.calls, Calls{});
}

TEST_F(YFileShell, FailuresToOpenAreDropped) {
  // Both functions must return normally here, as an exception would fail the test. The count of
  // two shows that the opener was asked both times.
  opener.openResult = -1;
  YFile::ExecuteWWW(YString("https://example.com"));
  YFile::ExecuteMail(YString("a@b.c"), YString("s"));
  EXPECT_EQ(opener.calls.size(), 2u);
}

TEST_F(YFileShell, ExecuteStartsAProgramFirstWithSeparateArguments) {
  YStringList arguments;
  arguments.Add(YString("one two"));
  arguments.Add(YString("; rm -rf ~"));
  EXPECT_EQ(YFile::Execute(YString("/usr/bin/tool"), &arguments, YString("/tmp/work"), true, false), 1234);
  EXPECT_EQ(opener.calls, (Calls{"program /usr/bin/tool [one two] [; rm -rf ~] in /tmp/work waiting"}));
}

TEST_F(YFileShell, ExecuteOpensWhatIsNoProgram) {
  // A negative program result sends the same target on to `OpenAssociated`. Its 7 comes back when
  // waiting; without waiting `Execute` gives 0. The last argument, used further down, skips the
  // program attempt altogether.
  opener.programResult = -1;
  opener.openResult = 7;
  EXPECT_EQ(YFile::Execute(YString("/home/u/song.wav"), nullptr, YString(), true, false), 7);
  EXPECT_EQ(YFile::Execute(YString("/home/u/song.wav"), nullptr, YString(), false, false), 0);
  EXPECT_EQ(opener.calls, (Calls{"program /home/u/song.wav waiting", "open [/home/u/song.wav] waiting",
                                 "program /home/u/song.wav", "open [/home/u/song.wav]"}));
  opener.calls.clear();
  YFile::Execute(YString("/home/u"), nullptr, YString(), false, true);
  EXPECT_EQ(opener.calls, (Calls{"open [/home/u]"}));
}

TEST_F(YFileShell, ExecuteRaisesWhenNothingCanOpenTheTarget) {
  opener.programResult = -1;
  opener.openResult = -1;
  // The message ends with the text for `errno`. The recorder does not set it, so the value has to
  // be planted before the call.
  errno = ENOENT;
  ExpectYException([] { YFile::Execute(YString("/x/y.doc"), nullptr, YString(), false, false); },
                   "Could not execute file \"/x/y.doc\". No such file or directory");
}

// The system's opener, with real programs: arguments arrive one by one, and the working folder
// is the child's alone.
TEST(YFileShellSystem, ProgramsGetTheirArgumentsAndFolder) {
  TemporaryFolder folder;
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  YStringList arguments;
  arguments.Add(YString("-c"));
  // `sh -c` takes the first word after the script as `$0`, so "$@" holds just the last two
  // arguments. `printf` repeats its format for both, giving "a b|" and "$HOME;`x`|" unexpanded.
  // The exit status 3 becomes the result of `Execute`.
  arguments.Add(YString("printf '%s|' \"$@\" > out.txt; pwd >> out.txt; exit 3"));
  arguments.Add(YString("sh"));
  arguments.Add(YString("a b"));
  arguments.Add(YString("$HOME;`x`"));
  EXPECT_EQ(YFile::Execute(YString("sh"), &arguments, folder.Path(), true, false), 3);
  EXPECT_EQ(folder.Read("out.txt"), "a b|$HOME;`x`|" + folder.Native() + "\n");
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_EQ(std::string(after), std::string(before));
}

TEST(YFileShellSystem, ProgramsStartedWithoutWaiting) {
  TemporaryFolder folder;
  YStringList arguments;
  arguments.Add(YString("-c"));
  arguments.Add(YString("echo done > marker"));
  const std::int64_t child = YShellOpener::Get().StartProgram(YString("sh"), &arguments, folder.Path(), false);
  // Nothing waits for this child, so `marker` may not exist yet and is not looked at.
  EXPECT_GT(child, 0);
  EXPECT_LT(YShellOpener::Get().StartProgram(YString("/no/such/program"), nullptr, YString(), true), 0);
}

// The desktop's opener would read a target starting with '-' as one of its options.
TEST(YFileShellSystem, TheDesktopOpenerTakesNoOptionsForTargets) {
  EXPECT_LT(YShellOpener::Get().OpenAssociated(YString("--manual"), YString(), true), 0);
  EXPECT_LT(YShellOpener::Get().OpenAssociated(YString(), YString(), true), 0);
}

}  // namespace
