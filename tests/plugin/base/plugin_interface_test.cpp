/*
 * Tests the adapter that stands between a host and a plug-in, using a mock that logs what would be
 * told to the host. Settings go from the adapter to the plug-in, and the journal records the calls
 * they cause there. Latency goes the other way: it is reported at once by a configuration update,
 * or left as a mark that a later timer tick consumes under the message lock. The last tests cover
 * host detection by name and the completion of a host's channel pointers in a copy owned by the
 * adapter.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "foundation/system/YGlobalOptions.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YTimerService.h"
#include "support/PluginFixtures.h"

namespace {

class PluginInterface : public ::testing::Test {
 protected:
  // The channel limit is set before SetPlugin because initialization already uses it. The returned
  // reference is to the plug-in now bound to the fixture's adapter.
  RecordingPlugin& Bind(std::int32_t maximumChannels = 2) {
    auto* plugin = new RecordingPlugin(CreationInfoFor(module), &journal);
    plugin->GetFeatures().maximumChannelCount = maximumChannels;
    adapter.SetPlugin(plugin, YString("VST3"));
    return *plugin;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  RecordingPlugin::Journal journal;
  // Declared last, so it is destroyed first, while the journal and the module its plug-in points
  // to still exist.
  MockInterface adapter;
};

TEST_F(PluginInterface, SettersReportOnlyChanges) {
  RecordingPlugin& plugin = Bind();
  EXPECT_TRUE(adapter.SetSampleRate(44100.0));
  // A difference of 5e-11 counts as no change and 2e-10 as one. The refused rate is not stored
  // either, so the later call is still compared with exactly 44100.
  EXPECT_FALSE(adapter.SetSampleRate(44100.0 + 5e-11));
  EXPECT_EQ(plugin.GetHostSampleRate(), 44100.0);
  EXPECT_TRUE(adapter.SetSampleRate(44100.0 + 2e-10));
  EXPECT_TRUE(adapter.SetChannelCounts(1, 2));
  EXPECT_FALSE(adapter.SetChannelCounts(1, 2));
  EXPECT_TRUE(adapter.SetOffline(true));
  EXPECT_FALSE(adapter.SetOffline(true));
  EXPECT_TRUE(plugin.IsOffline());
  // Drops what the binding and the earlier setters recorded, so that the journal shows only the
  // two calls below. The first repeats the current mode and must do nothing; the second changes it
  // and must set up before it announces the latency.
  journal.calls.clear();
  adapter.SetOfflineAndUpdate(true);
  EXPECT_TRUE(journal.calls.empty());
  adapter.SetOfflineAndUpdate(false);
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"Setup", "OnLatencyChanged"}));
}

TEST_F(PluginInterface, UpdateChannelConfigurationSetsUpAndReportsTheLatency) {
  RecordingPlugin& plugin = Bind(8);
  adapter.SetSampleRate(48000.0);
  plugin.latency = 64;
  // Index 1 is 2x, so the plug-in's 64 samples at the doubled rate are 64 / 2 = 32 samples for the
  // host.
  plugin.SetOversamplingNormalValue(1);
  // The normal mode adds no delay of its own.
  plugin.SetHqOversamplingValue(false);
  adapter.SetChannelCounts(1, 2);
  adapter.UpdateChannelConfiguration(false);
  EXPECT_EQ(plugin.GetBusChannelCount(), 2);
  EXPECT_EQ(plugin.GetReportedPluginLatency(), 32);
  EXPECT_EQ(adapter.reportedLatency.load(), 32);
  EXPECT_EQ(adapter.latencyChanged.load(), 1);
  EXPECT_EQ(adapter.latencyReportMark.load(), 1);
  adapter.log.clear();
  adapter.UpdateChannelConfiguration(true);
  EXPECT_TRUE(adapter.log.empty());
  plugin.SetEnableLatencyReporting(0);
  // With reporting switched off the host is told 0, but the plug-in's own figure remains 32.
  adapter.UpdateChannelConfiguration(false);
  EXPECT_EQ(adapter.log, std::vector<std::string>{"latency 0"});
  EXPECT_EQ(plugin.GetReportedPluginLatency(), 32);
}

TEST_F(PluginInterface, ReportingZeroLeavesTheChangedMark) {
  Bind();
  // A zero as the first report does not set the mark, and a zero after 12 does not clear it: once
  // a non-zero latency was reported, the mark stays.
  adapter.ReportLatency(0);
  EXPECT_EQ(adapter.latencyChanged.load(), 0);
  adapter.ReportLatency(12);
  adapter.ReportLatency(0);
  EXPECT_EQ(adapter.reportedLatency.load(), 0);
  EXPECT_EQ(adapter.latencyChanged.load(), 1);
}

TEST_F(PluginInterface, TheTimerReportsTheLatencyByItsMark) {
  struct Row {
    std::int8_t mark;
    bool reporting;
    std::int32_t latency, compared;
    const char* reported;
    std::int32_t comparedAfter;
  };
  // Mark 0 does nothing, mark 1 reports only if the latency differs from the compared one, and
  // mark 2 reports regardless. With reporting off the latency counts as 0: against a compared 0,
  // mark 1 stays silent, but against 5 it sends "latency 0" and the compared value becomes 0.
  const Row rows[] = {{0, true, 10, 0, "", 0},          {1, true, 10, 10, "", 10},    {1, true, 10, 0, "latency 10", 10},
                      {2, true, 10, 10, "latency 10", 10}, {1, false, 10, 0, "", 0},  {2, false, 10, 0, "latency 0", 0},
                      {1, false, 10, 5, "latency 0", 0}};
  RecordingPlugin& plugin = Bind();
  for (const Row& row : rows) {
    plugin.latency = row.latency;
    plugin.SetEnableLatencyReporting(row.reporting ? 1 : 0);
    // One adapter serves all rows, so each row sets its own starting value and clears the log
    // before the tick.
    adapter.comparedLatency.store(row.compared);
    adapter.MarkLatencyForReport(row.mark);
    adapter.log.clear();
    adapter.OnTimer();
    const std::string reported = adapter.log.empty() ? "" : adapter.log.back();
    EXPECT_EQ(reported, row.reported) << int(row.mark) << " " << row.reporting << " " << row.compared;
    EXPECT_EQ(adapter.comparedLatency.load(), row.comparedAfter) << int(row.mark);
    EXPECT_EQ(adapter.latencyReportMark.load(), 0);
  }
}

TEST_F(PluginInterface, ATickWhileTheHostIsInsideThePluginLeavesItsWorkForTheNext) {
  RecordingPlugin& plugin = Bind();
  plugin.latency = 10;
  plugin.SetEnableLatencyReporting(1);
  adapter.MarkLatencyForReport(2);
  adapter.log.clear();
  // The host's thread in a load holds the message lock until told to go.
  std::promise<void> holding;
  std::promise<void> leave;
  std::thread host([&] {
    YLocker message(&MessageThreadLock());
    holding.set_value();
    leave.get_future().wait();
  });
  // Waits until the other thread really has the lock; otherwise the tick could come first and
  // report.
  holding.get_future().wait();
  // Must return without the lock. The holder is released only further down on this same thread, so
  // a tick that waited would never come back.
  adapter.OnTimer();
  EXPECT_TRUE(adapter.log.empty());
  // The mark keeps its value of 2, so the forced report is postponed and not lost.
  EXPECT_EQ(adapter.latencyReportMark.load(), 2);
  leave.set_value();
  host.join();
  adapter.OnTimer();
  ASSERT_FALSE(adapter.log.empty());
  EXPECT_EQ(adapter.log.back(), "latency 10");
}

TEST_F(PluginInterface, CheckHostNameNeedsSixMatchingUnits) {
  struct Row {
    const char16_t* name;
    bool quirk;
  };
  // Six units are compared without regard to case, and U+00EF passes for an i. "Bitwi" is one unit
  // short, "Bitwag Studio" fails at the fifth, and whatever follows the sixth is ignored.
  const Row rows[] = {{u"", false},           {u"Bit", false},          {u"Bitwi", false},
                      {u"Bitwig", true},      {u"BITWIG Studio", true}, {u"bItWiG", true},
                      {u"B\u00eftw\u00efg", true}, {u"Reaper", false},   {u"Bitwag Studio", false}};
  Bind();
  for (const Row& row : rows) {
    // The option belongs to the process, so a match in one row would otherwise carry over to the
    // next; the reset after the loop does the same for later tests.
    GetGlobalOptions().hostQuirk.store(false);
    adapter.hostInformation.hostName = YString::FromUnits(row.name, static_cast<std::int32_t>(std::char_traits<char16_t>::length(row.name)));
    adapter.CheckHostName();
    EXPECT_EQ(GetGlobalOptions().hostQuirk.load(), row.quirk) << Printable(adapter.hostInformation.hostName);
  }
  GetGlobalOptions().hostQuirk.store(false);
}

// Pointer arrays for a host: channel c of bus k at k x stride + c.
struct ChannelCase {
  const char* label;
  std::int32_t hostChannels, pluginChannels, buses;
  bool input;
  // Per slot: the host channel it must point to, -1 the fill buffer; "null" marks host nulls.
  std::vector<int> hostNull;
  // Packed by the plug-in's channel count, unlike hostNull, which uses the stride. For the mono
  // plug-in the stride is 2, but there is just one expected entry.
  std::vector<int> expected;
};

// A null channel 0 silences its whole bus, and another null channel falls back to channel 0.
// Channels beyond the host's get the fill buffer, except that a mono host feeds both channels of a
// stereo input. With three host channels into four and channel 1 null, that makes 0, 0, 2 and
// fill.
TEST_F(PluginInterface, PrepareChannelArraysCompletesItsOwnCopy) {
  const ChannelCase cases[] = {
      {"stereo host, stereo plug-in", 2, 2, 1, true, {}, {0, 1}},
      {"mono host into stereo input", 1, 2, 1, true, {}, {0, 0}},
      {"mono host, stereo output", 1, 2, 1, false, {}, {0, -1}},
      {"null channel 0 reads silence", 2, 2, 1, true, {0}, {-1, -1}},
      {"null channel 1 reads channel 0", 2, 2, 1, true, {1}, {0, 0}},
      {"mono plug-in, null channel", 1, 1, 1, true, {0}, {-1}},
      {"two buses, second bus silent", 2, 2, 2, true, {2}, {0, 1, -1, -1}},
      {"host of three into four channels", 3, 4, 1, false, {1}, {0, 0, 2, -1}},
  };
  for (const ChannelCase& test : cases) {
    auto* plugin = new RecordingPlugin(CreationInfoFor(module));
    plugin->GetFeatures().maximumChannelCount = test.pluginChannels;
    MockInterface host;
    host.SetPlugin(plugin, YString("VST"));
    plugin->SetBusChannelCount(test.pluginChannels);
    // The stride never goes below two, even for a mono plug-in, so slots have to be computed from
    // it and not from the channel count.
    plugin->SetChannelStride(std::max(test.pluginChannels, 2));
    plugin->SetInputBusCount(test.buses);
    plugin->SetOutputBusCount(test.buses);
    host.ReserveChannelArrays(8);
    const std::int32_t stride = plugin->GetChannelStride();
    // The samples are non-zero, so a host buffer cannot pass for silence in the checks below.
    std::vector<std::vector<float>> samples(static_cast<std::size_t>(test.buses * stride), std::vector<float>(16, 0.25f));
    std::vector<float*> pointers(samples.size(), nullptr);
    for (std::int32_t bus = 0; bus < test.buses; ++bus) {
      for (std::int32_t c = 0; c < test.hostChannels; ++c) pointers[bus * stride + c] = samples[bus * stride + c].data();
    }
    for (int slot : test.hostNull) pointers[slot] = nullptr;
    // Kept to show that the host's own array is not written to: missing channels are filled in
    // only in the returned copy.
    const std::vector<float*> before = pointers;
    float** own = host.PrepareChannelArrays(pointers.data(), test.hostChannels, test.buses, test.input, 16);
    EXPECT_EQ(pointers, before) << test.label;
    ASSERT_NE(own, pointers.data()) << test.label;
    float* fill = nullptr;
    for (std::size_t slot = 0; slot < test.expected.size(); ++slot) {
      const std::int32_t bus = static_cast<std::int32_t>(slot) / test.pluginChannels;
      const std::int32_t channel = static_cast<std::int32_t>(slot) % test.pluginChannels;
      float* got = own[bus * stride + channel];
      if (test.expected[slot] < 0) {
        ASSERT_NE(got, nullptr) << test.label << " slot " << slot;
        // The fill buffer must not be one of the host's, and every fill slot of a case must share
        // the same one. Its content is checked for inputs only, where it has to be silent for all
        // 16 samples.
        for (float* host : before) EXPECT_NE(got, host) << test.label << " slot " << slot;
        if (fill == nullptr) fill = got;
        EXPECT_EQ(got, fill) << test.label << " slot " << slot;
        if (test.input) {
          for (int s = 0; s < 16; ++s) EXPECT_EQ(got[s], 0.0f) << test.label << " slot " << slot;
        }
      } else {
        EXPECT_EQ(got, samples[bus * stride + test.expected[slot]].data()) << test.label << " slot " << slot;
      }
    }
  }
}

TEST_F(PluginInterface, AHostWithoutChannelsChangesNothing) {
  Bind();
  std::vector<float*> pointers(2, nullptr);
  // Zero host channels leave no channel 0 to fall back to. The check is on the host's array, whose
  // pointers must still be null.
  adapter.PrepareChannelArrays(pointers.data(), 0, 1, true, 16);
  EXPECT_EQ(pointers, std::vector<float*>(2, nullptr));
}

}  // namespace
