/*
 * Checks that a plug-in's state survives being saved as a zlib-packed chunk and loaded back, that
 * damaged chunks leave an instance as it was, and that repeated saves and loads are skipped while
 * nothing has changed. The fixture's tests build instances with the same features, change one,
 * save it through its adapter and load the bytes into another, then compare the two as trees or as
 * saved bytes. Error messages gather in a shared dialog sink, so tests compare its count before
 * and after a load. The tests at the end use YStateChanges alone and count how often it runs the
 * callback it is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YStandInInterface.h"
#include "plugin/base/YStateChanges.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/DisableYBX.h"
#include "storage/tree/TreeLimits.h"
#include "support/Bytes.h"
#include "support/StatePlugins.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

using Flags = YAudioPlugin::FeatureSettings;

// The loop ends at a zero and at a negative result alike, so a stream that breaks off gives the
// bytes up to there and it is the caller's comparison that fails.
std::string Inflated(const std::string& chunk) {
  YMemoryStream source;
  source.Attach(chunk.data(), static_cast<std::int64_t>(chunk.size()));
  YZLIBStream inflating;
  inflating.Open(&source, false, 100);
  std::string out;
  char buffer[4096];
  for (std::int64_t got; (got = inflating.Read(buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
  inflating.Close();
  return out;
}

// A zlib stream of the YBX magic and more zeros than a tree may inflate to.
std::string InflationBomb() {
  YMemoryStream packed;
  YZLIBStream deflating;
  deflating.Open(&packed, true, 11);
  // The length is passed because the magic begins with a zero byte, at which a C string would
  // already end.
  deflating.Write("\0YBX", 4);
  const std::string zeros(1 << 20, '\0');
  // The count covers the zeros alone and the test is "<=", so the last pass starts at or below the
  // limit and ends above it: a limit of 4 MiB would get five blocks of 1 MiB.
  for (std::int64_t written = 0; written <= kMaxInflatedTreeBytes; written += static_cast<std::int64_t>(zeros.size())) {
    deflating.Write(zeros.data(), static_cast<std::int64_t>(zeros.size()));
  }
  // A deflater holds output back until it is finished, so the packed bytes are read only after
  // this.
  deflating.Finish();
  deflating.Close();
  return std::string(reinterpret_cast<const char*>(packed.GetData()), static_cast<std::size_t>(packed.GetSize()));
}

class HostStateChunk : public ::testing::Test {
 protected:
  // plugin points to the object that was handed to adapter and is kept to reach the StatePlugin
  // members; this struct does not delete it.
  struct Instance {
    MockInterface adapter;
    StatePlugin* plugin = nullptr;
  };

  // Two results of this differ in nothing a test has not changed, so a chunk from one fits the
  // other. Change relies on the features set here: it uses the first LFO, the first MIDI
  // controller and the arpeggiator.
  std::unique_ptr<Instance> Make() {
    auto instance = std::make_unique<Instance>();
    auto* plugin = new StatePlugin(CreationInfoFor(module));
    plugin->SetPluginName(YString("Kelvory Test"), YString("kt"));
    plugin->GetFeatures().maximumChannelCount = 8;
    plugin->GetFeatures().lfoCount = 1;
    plugin->GetFeatures().controllerCount = 1;
    plugin->GetFeatures().modulationFeatureFlags |= Flags::HasArpeggiator;
    plugin->GetFeatures().globalSettingFlags |= Flags::KeepsBypass | Flags::HasLimiter;
    plugin->GetFeatures().featureSetFlags |= Flags::StoresSinc;
    instance->adapter.SetPlugin(plugin, YString("VST3"));
    instance->plugin = plugin;
    return instance;
  }
  static std::string Save(Instance& instance) {
    YMemoryStream stream;
    EXPECT_TRUE(instance.adapter.SaveSettings(stream));
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  }
  // Gives the result back instead of expecting success, since the tests of damaged chunks need the
  // false.
  static bool Load(Instance& instance, const std::string& chunk) {
    return instance.adapter.LoadSettings(chunk.data(), static_cast<std::int64_t>(chunk.size()));
  }
  // The plug-in's state as a tree, for comparing.
  static std::string StateOf(Instance& instance) {
    // The fixed root name keeps the plug-in's name, from which a chunk's root is made, out of the
    // comparison.
    YXMLItem tree("State");
    YAudioPlugin::StoreLock(*instance.plugin, Saving(tree));
    return SavedBytes(tree, false);
  }
  // Non-default values in every family of keys.
  static void Change(StatePlugin& plugin) {
    // EveryKeyFamilyRoundTripsThroughTheChunk checks these values in the same order, so a setting
    // added here needs its own check there. Comparing the two trees would not notice a setting
    // that is missing from both.
    plugin.driveValue = 7;
    plugin.SetChannelModeSetting(YAudioPlugin::kSurroundChannelMode);
    plugin.GetSurroundSettings().channelEnabled[2] = 0;
    plugin.GetSurroundSettings().values[1] = 0.5;
    plugin.GetSurroundSettings().ambisonicsCustomChannels = 12;
    plugin.SetBypassValue(true);
    plugin.SetLimiter(1);
    plugin.SetSleepOnSilence(0);
    plugin.SetOversamplingNormalValue(8);
    plugin.SetHqOversamplingValue(false);
    plugin.GetGlobalControllers()[4] = 20;
    plugin.GetMultiParameter(2)->Name = "Tone";
    plugin.GetMultiParameter(2)->Mode = YMultiParameter::Banks;
    // The three fakes get different rates (3, 4 and 5), so state loaded into the wrong one shows.
    Fake(plugin.GetLfos()[0]).rate = 3;
    Fake(plugin.GetMidiControllers()[0]).rate = 4;
    Fake(plugin.GetArpeggiator()).rate = 5;
    plugin.GetParameterLock()->enabled = 1;
    plugin.GetContextRecord().maxLFOBlockSize = 64;
    plugin.GetContextRecord().sincInterpolation = 1;
    plugin.SetSampleAccurateEvents(0);
  }

  // Tests hold their instances in local variables, which are destroyed before these members, so
  // the module and the sinks outlive the plug-ins that use them.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeFeatureFactory factory;
};

TEST_F(HostStateChunk, TheRootIsNamedAfterThePlugin) {
  auto instance = Make();
  EXPECT_EQ(Printable(instance->adapter.GetSettingsRootName()), "KelvoryTestsettings");
  // The hyphen, the blanks and the Latin-1 letter E9 drop out while the digit stays, giving
  // KelvoryTst2 before the suffix. The second call also shows that the name is taken anew and not
  // remembered from the first.
  instance->plugin->SetPluginName(YString::FromLatin1("Kel-vory T\xE9st 2"), YString("kt"));
  EXPECT_EQ(Printable(instance->adapter.GetSettingsRootName()), "KelvoryTst2settings");
}

TEST_F(HostStateChunk, EveryKeyFamilyRoundTripsThroughTheChunk) {
  auto saved = Make();
  Change(*saved->plugin);
  const std::string chunk = Save(*saved);
  ASSERT_GE(chunk.size(), 2u);
  // zlib at the host state's level (3: the header's level field says "fast").
  EXPECT_EQ(Hex(chunk.substr(0, 2)), "78 5E");
  // The inflated data starts with the YBX magic: a zero byte, then the letters Y, B and X as 59 42
  // 58.
  EXPECT_EQ(Hex(Inflated(chunk).substr(0, 4)), "00 59 42 58");

  // The target starts from defaults, so a changed value found in it below can only have come from
  // the chunk.
  auto loaded = Make();
  ASSERT_TRUE(Load(*loaded, chunk));
  StatePlugin& plugin = *loaded->plugin;
  EXPECT_EQ(plugin.driveValue, 7);
  EXPECT_EQ(plugin.GetChannelModeSetting(), YAudioPlugin::kSurroundChannelMode);
  EXPECT_EQ(plugin.GetSurroundSettings().channelEnabled[2], 0);
  EXPECT_EQ(plugin.GetSurroundSettings().values[1], 0.5);
  EXPECT_EQ(plugin.GetSurroundSettings().ambisonicsCustomChannels, 12);
  EXPECT_TRUE(plugin.IsBypassed());
  EXPECT_EQ(plugin.GetLimiter(), 1);
  EXPECT_EQ(plugin.GetSleepOnSilence(), 0);
  EXPECT_EQ(plugin.GetOversamplingNormalValue(), 8);
  EXPECT_FALSE(plugin.GetHqOversamplingValue());
  EXPECT_EQ(plugin.GetGlobalControllers()[4], 20);
  EXPECT_EQ(Printable(plugin.GetMultiParameter(2)->Name), "Tone");
  EXPECT_EQ(plugin.GetMultiParameter(2)->Mode, YMultiParameter::Banks);
  EXPECT_EQ(Fake(plugin.GetLfos()[0]).rate, 3);
  EXPECT_EQ(Fake(plugin.GetMidiControllers()[0]).rate, 4);
  EXPECT_EQ(Fake(plugin.GetArpeggiator()).rate, 5);
  EXPECT_EQ(plugin.GetParameterLock()->enabled, 1);
  EXPECT_EQ(plugin.GetContextRecord().maxLFOBlockSize, 64);
  EXPECT_EQ(plugin.GetContextRecord().sincInterpolation, 1);
  EXPECT_EQ(plugin.GetSampleAccurateEvents(), 0);
  EXPECT_EQ(StateOf(*loaded), StateOf(*saved));
  // Saving the loaded instance must give the same bytes again, which also requires keys to be
  // written in a fixed order.
  EXPECT_EQ(Save(*loaded), chunk);
  EXPECT_EQ(loaded->adapter.latencyReportMark.load(), 2);
  EXPECT_TRUE(dialogs.Get().empty());
}

TEST_F(HostStateChunk, ADefaultPluginWritesOnlyTheMarkTheVersionItsControllerSwitchAndItsBlockSize) {
  auto instance = Make();
  const std::string chunk = Save(*instance);
  YXMLItem tree;
  BytesStream stream(chunk);
  tree.LoadFromStream(stream);
  EXPECT_EQ(Printable(tree.GetName()), "KelvoryTestsettings");
  // YBX keeps each integer in the smallest form that holds it.
  // A fresh plug-in's controllers are switched off, which is not the stored default.
  EXPECT_EQ(StoredAttributes(tree),
            (std::vector<std::string>{"#=3:1", "Version=1:65536", "ControllersEnabled=3:0", "MaxLFOBlockSize=3:32"}));
  EXPECT_EQ(tree.GetSubItemCount(), 0);
}

TEST_F(HostStateChunk, EveryStoredFormLoads) {
  auto saved = Make();
  Change(*saved->plugin);
  // Its stored key holds a blank, which XML names cannot.
  saved->plugin->SetHqOversamplingValue(true);
  // The root deliberately differs from the KelvoryTestsettings this plug-in would write, so the
  // forms made from this tree also show that a load accepts another root name.
  YXMLItem tree(YString("OlderProductsettings"));
  YAudioPlugin::StoreLock(*saved->plugin, Saving(tree));
  YMemoryStream xml;
  tree.WriteXML(xml, false, false);
  YString line;
  tree.SaveToText(line);
  // The switch belongs to no instance, so it is on for this one save only; left on, it would turn
  // later saves into text as well.
  SetDisableYBX(1);
  const std::string textChunk = Save(*saved);
  SetDisableYBX(0);
  EXPECT_EQ(Inflated(textChunk).substr(0, 5), "<?xml");
  const std::string forms[] = {
      SavedBytes(tree, false),
      std::string(reinterpret_cast<const char*>(xml.GetData()), static_cast<std::size_t>(xml.GetSize())),
      Printable(line) + "\n",
      textChunk,
  };
  for (const std::string& form : forms) {
    // A new instance for each form, or values left by an earlier form could hide a key that this
    // one failed to bring.
    auto loaded = Make();
    ASSERT_TRUE(Load(*loaded, form)) << Hex(form.substr(0, 8));
    EXPECT_EQ(StateOf(*loaded), StateOf(*saved)) << Hex(form.substr(0, 8));
  }
}

TEST_F(HostStateChunk, ABadChunkChangesNothingAndSaysWhy) {
  auto reference = Make();
  Change(*reference->plugin);
  const std::string chunk = Save(*reference);
  // The YBX entry gives its length, 13, because it holds two zero bytes and a plain C string would
  // be empty. Its count is the four FF bytes at the end.
  std::vector<std::pair<std::string, std::string>> bad = {
      {"one byte", "x"},
      {"cut XML", "<?xml version=\"1.0\"?><Settings Drive=\"1\"><Multi"},
      {"absurd YBX count", std::string("\0YBXXr\0Vb\xFF\xFF\xFF\xFF", 13)},
      {"inflation bomb", InflationBomb()},
  };
  // The fixed seed makes the noise the same in each run, so a failure can be repeated.
  std::mt19937 random(28);
  for (std::int32_t n : {3, 64, 1000}) {
    std::string noise(static_cast<std::size_t>(n), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    bad.push_back({"random bytes", noise});
  }
  // Cuts start at one byte because an empty chunk is a successful load, as the end of this test
  // shows. They stop one byte short of the whole, where just the end of the zlib checksum is lost
  // and the load must still fail.
  for (std::size_t keep = 1; keep < chunk.size(); ++keep) bad.push_back({"cut", chunk.substr(0, keep)});
  for (std::size_t at = 0; at < chunk.size(); ++at) {
    std::string flipped = chunk;
    // Turns all eight bits of one byte. A change that still inflates is caught by the Adler-32
    // checksum at the end of a zlib stream; a change within the checksum itself leaves the tree
    // data intact and must fail too.
    flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
    bad.push_back({"flipped", flipped});
  }

  auto instance = Make();
  // With non-default values in place, a load that reset the plug-in before it found the error
  // would show in the comparison with before.
  Change(*instance->plugin);
  const std::string before = Save(*instance);
  for (const auto& [what, bytes] : bad) {
    const std::size_t shown = dialogs.Get().size();
    EXPECT_FALSE(Load(*instance, bytes)) << what << " " << bytes.size();
    // Fatal, because the next check reads the last message; each failed load has to add exactly
    // one.
    ASSERT_EQ(dialogs.Get().size(), shown + 1) << what;
    EXPECT_EQ(dialogs.Get().back().rfind("Error loading plugin settings for Kelvory Test.\\u000A\\u000A", 0), 0u)
        << what << ": " << dialogs.Get().back();
    EXPECT_EQ(Save(*instance), before) << what << " " << bytes.size();
  }
  // The first message belongs to the one-byte case, the first entry in bad.
  EXPECT_EQ(dialogs.Get()[0],
            "Error loading plugin settings for Kelvory Test.\\u000A\\u000AInvalid file contents. The data is in no known tree "
            "form.");
  EXPECT_TRUE(Load(*instance, std::string()));
  EXPECT_EQ(Save(*instance), before);
}

// A load before any block has run makes no stand-in: no block waits for it, and a host that opens
// a project loads every instance within a second of its creation.
TEST_F(HostStateChunk, ALoadBeforeAnyBlockMakesNoStandIn) {
  const auto source = Make();
  Change(*source->plugin);
  const std::string chunk = Save(*source);
  const auto target = Make();
  std::int32_t made = 0;
  target->adapter.SetPluginMaker([&made]() -> YAudioPlugin* {
    ++made;
    return nullptr;
  });
  EXPECT_TRUE(Load(*target, chunk));
  EXPECT_EQ(made, 0);
  EXPECT_EQ(StateOf(*target), StateOf(*source));
}

// An instance standing in for another while that one loads shows the user nothing: the other
// one's own load says what went wrong.
TEST_F(HostStateChunk, AStandInsBadChunkShowsNothing) {
  YStandInInterface standIn;
  auto* plugin = new StatePlugin(CreationInfoFor(module));
  plugin->SetPluginName(YString("Kelvory Test"), YString("kt"));
  standIn.SetPlugin(plugin, YString("VST3"));
  const std::size_t shown = dialogs.Get().size();
  // The same byte adds a message in ABadChunkChangesNothingAndSaysWhy; here the failure comes back
  // as the result alone.
  EXPECT_FALSE(standIn.LoadSettings("x", 1));
  EXPECT_EQ(dialogs.Get().size(), shown);
}

// Nor does its setup queue a refresh for the GUI thread, which would run on it while its loading
// thread loads it or after that thread has freed it; the bound instance's setup queues one.
TEST_F(HostStateChunk, AStandInsSetupQueuesNoRefresh) {
  YStandInInterface standIn;
  auto* plugin = new StatePlugin(CreationInfoFor(module));
  standIn.SetPlugin(plugin, YString("VST3"));
  standIn.SetSampleRate(48000.0);
  plugin->Setup();
  EXPECT_EQ(plugin->GetRefreshEvent().GetPendingCount(), 0);
  const auto bound = Make();
  bound->adapter.SetSampleRate(44100.0);
  // This half is the control: if Setup queued nothing for a bound instance either, the zero above
  // would prove nothing.
  bound->plugin->Setup();
  EXPECT_EQ(bound->plugin->GetRefreshEvent().GetPendingCount(), 1) << "the bound one's setup does";
}

}  // namespace

TEST(StateChanges, TheSameBytesLoadOnceWhileNoChangeIsNoted) {
  YStateChanges changes;
  const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
  // Same length as bytes and different in the last byte only, so a match on size or on the
  // beginning would be caught.
  const std::vector<std::uint8_t> other{1, 2, 3, 5};
  std::int32_t loads = 0;
  const auto load = [&](const std::vector<std::uint8_t>& what, bool succeeds = true) {
    return changes.Load(what.data(), static_cast<std::int64_t>(what.size()), [&] {
      ++loads;
      // What the load itself changes is its own.
      changes.Note();
      return succeeds;
    });
  };
  EXPECT_TRUE(load(bytes));
  EXPECT_TRUE(load(bytes));
  EXPECT_EQ(loads, 1) << "the same bytes, nothing changed";
  // One set of bytes is remembered, not a history: other makes the second load, and bytes, though
  // loaded before, the third.
  EXPECT_TRUE(load(other));
  EXPECT_TRUE(load(bytes));
  EXPECT_EQ(loads, 3) << "other bytes came between";
  changes.Note();
  EXPECT_TRUE(load(bytes));
  EXPECT_EQ(loads, 4) << "a change since";
  // Without this note the bytes would match the load before, so the failing callback would not run
  // and the result would be true.
  changes.Note();
  EXPECT_FALSE(load(bytes, false));
  EXPECT_TRUE(load(bytes));
  EXPECT_EQ(loads, 6) << "a failed load leaves nothing to match";

  // Another thread's change during the load: the state is not the bytes' alone.
  changes.Note();
  EXPECT_TRUE(changes.Load(bytes.data(), 4, [&] {
    ++loads;
    // Joining inside the callback places the other thread's note within the load. That makes load
    // 7, and since the note ends the memo, the next call is load 8.
    std::thread([&] { changes.Note(); }).join();
    return true;
  }));
  EXPECT_TRUE(load(bytes));
  EXPECT_EQ(loads, 8);
}

TEST(StateChanges, ASaveIsReusedUntilAChangeAndEndsTheMemoOfALoad) {
  YStateChanges changes;
  std::int32_t saves = 0;
  std::uint8_t next = 1;
  // next is the byte the callback writes, so the result tells whether it ran or old bytes were
  // reused. A failed save gives an empty vector, which matches no expected value.
  const auto save = [&] {
    std::vector<std::uint8_t> out;
    const bool saved = changes.Save(out, [&](std::vector<std::uint8_t>& bytes) {
      ++saves;
      changes.Note();
      bytes.assign(3, next);
      return true;
    });
    return saved ? out : std::vector<std::uint8_t>();
  };
  ASSERT_EQ(save(), std::vector<std::uint8_t>(3, 1));
  EXPECT_EQ(save(), std::vector<std::uint8_t>(3, 1));
  EXPECT_EQ(saves, 1);
  next = 2;
  std::thread([&] { changes.Note(); }).join();
  EXPECT_EQ(save(), std::vector<std::uint8_t>(3, 2));
  EXPECT_EQ(saves, 2);

  std::int32_t loads = 0;
  const std::vector<std::uint8_t> bytes{9, 9};
  const auto load = [&] {
    changes.Load(bytes.data(), 2, [&] {
      ++loads;
      return true;
    });
  };
  load();
  EXPECT_EQ(saves, 2);
  save();
  EXPECT_EQ(saves, 3) << "a load came between";
  load();
  EXPECT_EQ(loads, 2) << "a save came between";
  std::vector<std::uint8_t> none;
  // The load just before has ended the memo of the last save, so the callback runs and its false
  // comes through.
  EXPECT_FALSE(changes.Save(none, [](std::vector<std::uint8_t>&) { return false; }));
}

// A host's own thread may save while its UI thread saves: each gets whole bytes of one save.
TEST(StateChanges, SavesFromTwoThreadsAtOnceEachGetOneSavesBytes) {
  YStateChanges changes;
  std::atomic<bool> whole{true};
  const auto saving = [&](std::uint8_t mark) {
    // mark is captured by value because the parameter is gone once saving returns, while the
    // thread still runs. The rest is captured by reference and lives until both threads are
    // joined.
    return std::thread([&, mark] {
      for (int i = 0; i < 300; ++i) {
        std::vector<std::uint8_t> out;
        const bool saved = changes.Save(out, [&](std::vector<std::uint8_t>& bytes) {
          bytes.assign(64, mark);
          return true;
        });
        changes.Note();
        // A thread may receive the bytes the other one saved, so the check is for 64 equal bytes
        // and not for its own mark. The size is tested first, which keeps front() from being
        // called on an empty vector.
        if (!saved || out.size() != 64 || std::count(out.begin(), out.end(), out.front()) != 64) whole = false;
      }
    });
  };
  std::thread first = saving(1);
  std::thread second = saving(2);
  first.join();
  second.join();
  EXPECT_TRUE(whole.load());
}
