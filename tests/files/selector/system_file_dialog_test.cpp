/*
 * Tests the system file dialog and the audio loading built on it, from the filter text to the path
 * returned. A request goes either to an installed runner or, without one, to the framework's own
 * file window. That window runs modally inside the call, so each test queues the user's answer
 * beforehand, and a missing answer would leave the window without a user. The fixture installs the
 * window's body for every test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/selector/FileSelectionBody.h"
#include "files/selector/SystemFileDialog.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "foundation/system/YFileFilter.h"
#include "tests/files/selector/FileWindowAnswers.h"
#include "tests/files/selector/SelectorFixtures.h"

namespace system_file_dialog_test {

using selector_test::Dialogs;
using selector_test::FileWindowAnswers;
using selector_test::SelectorTest;

// Makes the zero units visible as "|", since they separate the parts of a filter text. Other units
// are cut to one byte, which is enough for the ASCII texts used here.
std::string Units(const std::u16string& text) {
  std::string shown;
  for (char16_t unit : text) shown += unit == 0 ? std::string("|") : std::string(1, char(unit));
  return shown;
}

struct SystemFileDialogTest : SelectorTest {
  void SetUp() override {
    SelectorTest::SetUp();
    InstallFileSelectionBody();
    Folders({"fs/Audio"});
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the body goes before the base fixture takes down the desktop side.
    RemoveFileSelectionBody();
    SelectorTest::TearDown();
  }
  // Opens the folder and selects the file (or types the name when saving), then presses Ok.
  FileWindowAnswers::Answer Choose(const std::string& folder, const std::string& file) {
    // The answer runs later, inside the dialog call, when the arguments are gone, so both strings
    // are captured by value.
    return [this, folder, file](YFileSelectionWindow&, YFileSelectionForm& form) {
      form.GoToPath(Path(folder));
      // The name edit exists when saving; when loading it is null and the file is picked from the
      // list, where it must already exist.
      if (YEdit* name = form.GetFileNameEdit()) {
        name->SetText(YString::FromLatin1(file.c_str()));
      } else {
        YFileList& list = form.GetSelector().GetFileList();
        list.SetSelectedRow(list.FindItemByText(YString::FromLatin1(file.c_str())), false);
      }
      form.OnOk();
    };
  }
  // A 16-bit mono WAV of a few frames.
  void WriteWave(const std::string& name) const {
    const unsigned char header[] = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                    1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                                    'd', 'a', 't', 'a', 8, 0, 0, 0, 0, 0, 0, 0x40, 0, 0xC0, 0xFF, 0x7F};
    // The length is passed because the data contains zero bytes, and a string built from the
    // pointer alone would end at the first one.
    disk.Write(name, std::string(reinterpret_cast<const char*>(header), sizeof header));
  }
};

TEST(FileDialogFilterText, NamesZeroPatternsZeroAndOneMoreZero) {
  YFileFilterList two;
  two.Add(YString("PNG files"), YString("png"));
  two.Add(YString("Tables"), YString("txt;csv"));
  YFileFilterList many;
  std::string patterns;
  for (int i = 0; i < 300; ++i) patterns += (i == 0 ? "" : ";") + std::string("p") + std::to_string(i);
  many.Add(YString("Many"), YString::FromLatin1(patterns.c_str()));
  EXPECT_EQ(Units(BuildFileDialogFilterText(&AudioFileFilters())),
            "Audio files|*.aif;*.aiff;*.flac;*.mp3;*.rf64;*.wav;*.yaf||");
  // The patterns come out sorted: "txt;csv" turns into "*.csv;*.txt".
  EXPECT_EQ(Units(BuildFileDialogFilterText(&two)), "PNG files|*.png|Tables|*.csv;*.txt||");
  EXPECT_EQ(Units(BuildFileDialogFilterText(nullptr)), "All files|*.*||");
  const std::u16string text = BuildFileDialogFilterText(&many);
  // Worked out: 4 for the name, 1 zero, 1389 for p0 to p299 with their 299 semicolons, 600 for a
  // "*." before each pattern and 2 closing zeros make 1996 units.
  EXPECT_EQ(text.size(), std::u16string(u"Many").size() + 1 + patterns.size() + 300 * 2 + 2) << "sized to its text";
  EXPECT_EQ(text.substr(text.size() - 2), std::u16string(2, u'\0'));
}

TEST_F(SystemFileDialogTest, AnInstalledRunnerGetsTheRequestAndCancelGivesNothing) {
  std::vector<std::string> requests;
  // The installed runner answers by itself, so no window opens. The earlier one is kept and put
  // back before the vector captured by reference goes out of scope.
  SystemFileDialogRunner previous = SetSystemFileDialogRunner([&](const YSystemFileDialogRequest& request) {
    requests.push_back(Printable(request.title) + " " + std::to_string(request.flags) + " " + Units(request.filterText));
    return request.save ? YString("/tmp/shot.png") : YString();
  });
  YFileFilterList png;
  png.Add(YString("PNG files"), YString("png"));
  EXPECT_EQ(Printable(ShowSystemFileDialog(window, true, YString("Save screenshot"), &png)), "/tmp/shot.png");
  EXPECT_EQ(Printable(ShowSystemFileDialog(window, false, YString("Open"), nullptr)), "");
  SetSystemFileDialogRunner(std::move(previous));
  EXPECT_EQ(requests, (std::vector<std::string>{"Save screenshot 10242 PNG files|*.png||", "Open 6144 All files|*.*||"}));
}

TEST_F(SystemFileDialogTest, OnLinuxTheFrameworksWindowAnswersWithASlashPath) {
  YFileFilterList png;
  png.Add(YString("PNG files"), YString("png"));
  FileWindowAnswers user;
  // The name is typed without an extension; the filter's png is added to the path that comes back.
  user.answers.push_back(Choose("fs/Audio", "shot"));
  EXPECT_EQ(Printable(ShowSystemFileDialog(window, true, YString("Save screenshot"), &png)),
            Printable(Path("fs/Audio/shot.png")));
  // Ending the window with 2 counts as Cancel, which the caller sees as an empty path.
  user.answers.push_back([](YFileSelectionWindow& shown, YFileSelectionForm&) { shown.EndModal(2); });
  EXPECT_EQ(Printable(ShowSystemFileDialog(window, true, YString("Save screenshot"), &png)), "");
  EXPECT_EQ(user.seen, (std::vector<std::string>{"File_SystemDialog Save screenshot", "File_SystemDialog Save screenshot"}));
}

// Windows opened and closed in turn, with Ok and Cancel, leave nothing behind (the sanitizers watch).
TEST_F(SystemFileDialogTest, TwentyRoundsOfTheWindow) {
  FileWindowAnswers user;
  for (int round = 0; round < 20; ++round) {
    if (round % 2 == 0) {
      user.answers.push_back(Choose("fs/Audio", "shot" + std::to_string(round)));
    } else {
      user.answers.push_back([](YFileSelectionWindow& shown, YFileSelectionForm&) { shown.EndModal(2); });
    }
    // Without filters there is no extension to add, so the path ends in the typed name, such as
    // shot0. Odd rounds cancel and give an empty path.
    const std::string path = Printable(ShowSystemFileDialog(window, true, YString("Save screenshot"), nullptr));
    EXPECT_EQ(path, round % 2 == 0 ? Printable(Path("fs/Audio/shot" + std::to_string(round))) : "") << round;
  }
  EXPECT_EQ(user.seen.size(), 20u);
}

TEST_F(SystemFileDialogTest, LoadingAudioNamesTheBufferOrShowsOneErrorWithThePath) {
  // The extension passes the audio filter, so the file can be chosen, and the failure comes from
  // its content.
  disk.Write("fs/Audio/notes.wav", "this is text, not audio");
  WriteWave("fs/Audio/tone.wav");
  FileWindowAnswers user;
  Dialogs dialogs;
  YSampleBuffer buffer;
  YString chosen;
  user.answers.push_back(Choose("fs/Audio", "notes.wav"));
  // Queued before the call because the error message is modal and appears inside it.
  dialogs.Then(Dialogs::Press(1));
  EXPECT_FALSE(LoadAudioFileDialog(window, buffer, YString(), YString(), &chosen, YString()));
  const std::string notes = Printable(Path("fs/Audio/notes.wav"));
  EXPECT_EQ(dialogs.Seen(), "Error: Error loading file \"" + notes + "\".");
  EXPECT_EQ(Printable(chosen), notes) << "set before loading";

  user.answers.push_back(Choose("fs/Audio", "tone.wav"));
  // The fourth argument becomes part of the window's name and the third its title; the first run
  // left both empty and got "File_LoadAudio" and "Load audio file". The pointer for the chosen
  // path may be null.
  EXPECT_TRUE(LoadAudioFileDialog(window, buffer, YString("Analyse audio file"), YString("AudioFileAnalysis"), nullptr,
                                  YString()));
  EXPECT_EQ(Printable(buffer.GetName()), Printable(Path("fs/Audio/tone.wav")));
  EXPECT_EQ(buffer.GetChannelCount(), 1);
  // The first read emptied the log, so this shows that a successful load opens no message.
  EXPECT_EQ(dialogs.Seen(), "");

  // This answer never calls GoToPath, so the folder it finds selected is the one the window opened
  // with.
  user.answers.push_back([this](YFileSelectionWindow& shown, YFileSelectionForm& form) {
    EXPECT_EQ(Printable(form.GetSelector().GetTree().GetNodePath(form.GetSelector().GetTree().GetSelectedNode())),
              Printable(Path("fs/Audio")))
        << "the second run opens where the first loaded";
    shown.EndModal(2);
  });
  EXPECT_FALSE(LoadAudioFileDialog(window, buffer, YString(), YString("AudioFileAnalysis"), &chosen, YString()));
  EXPECT_EQ(user.seen, (std::vector<std::string>{"File_LoadAudio Load audio file", "File_AudioFileAnalysis Analyse audio file",
                                                 "File_AudioFileAnalysis Load audio file"}));
}

}  // namespace system_file_dialog_test
