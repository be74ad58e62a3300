/*
 * Checks the adapter from the host's side: parameters, names, value texts, notifications, gestures
 * and field data. Most tests build a plug-in with three rows, give it to an AAXInstance that
 * initialises the adapter, call the adapter as a host would and then look at the plug-in, the
 * adapter's parameter list or the fakes. Rows must be added before the instance is made, because
 * initialising registers one parameter per row. The host names a row by its decimal index, "0" to
 * "2", and the bypass by "MasterBypassID".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AAXTestHost.h"

namespace {

class AAXAdapter : public ::testing::Test {
 protected:
  // The result is a bare pointer that must go to an AAXInstance, which passes on its ownership.
  VSTTestPlugin* NewPlugin() {
    auto* plugin = new VSTTestPlugin(CreationInfoFor(module));
    plugin->GetFeatures().maximumChannelCount = 2;
    return plugin;
  }
  // Three rows: a continuous level, a stepped switch and one with a 40-character name.
  VSTTestPlugin* ThreeRows() {
    VSTTestPlugin* plugin = NewPlugin();
    // Kept so tests can set the row's value and read the list of values the adapter set. It refers
    // to a part of the plug-in and is valid only while the instance lives.
    level = &plugin->AddText("Level", "3 dB", "dB");
    plugin->Add("Switch");
    plugin->AddText("A parameter name of forty characters ...", "", "");
    return plugin;
  }
  // Checks for success as well, so even an empty name has to come with AAX_SUCCESS.
  std::string Name(AAX_CParamID identifier) {
    AAX_IString text;
    EXPECT_EQ(instance->adapter->GetParameterName(identifier, &text), AAX_SUCCESS);
    return text.Get();
  }
  std::string NameOfLength(AAX_CParamID identifier, std::int32_t n) {
    AAX_IString text;
    EXPECT_EQ(instance->adapter->GetParameterNameOfLength(identifier, &text, n), AAX_SUCCESS);
    return text.Get();
  }
  std::string Text(AAX_CParamID identifier, double value, std::int32_t maximum) {
    AAX_IString text;
    EXPECT_EQ(instance->adapter->GetParameterStringFromValue(identifier, value, &text, maximum), AAX_SUCCESS);
    return text.Get();
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  TextParameter* level = nullptr;
  // Declared last and so destroyed first, while the module the plug-in was created with and the
  // timers still exist.
  std::unique_ptr<AAXInstance> instance;
};

// Without Initialize the controller has not been asked, so the rate is 44100 rather than the
// fake's 48000, and no parameter is registered yet.
TEST_F(AAXAdapter, ConstructionBindsThePluginAsProToolsAt44100) {
  instance = std::make_unique<AAXInstance>(ThreeRows(), false);
  YAudioPluginAAXAdapter& adapter = *instance->adapter;
  EXPECT_TRUE(adapter.IsConstructed());
  EXPECT_EQ(adapter.GetPlugin(), instance->plugin);
  EXPECT_EQ(Printable(adapter.hostInformation.formatName), "AAX");
  EXPECT_EQ(Printable(adapter.hostInformation.hostName), "ProTools");
  EXPECT_EQ(instance->plugin->GetHostSampleRate(), 44100.0);
  EXPECT_EQ(adapter.GetParameterManager().NumParameters(), 0);
}

TEST_F(AAXAdapter, EffectInitRegistersTheBypassAndOneParameterPerRow) {
  VSTTestPlugin* plugin = ThreeRows();
  // Set before the instance is made: the value a row has at initialisation becomes its default,
  // 0.75 in the table below.
  level->value = 0.75;
  instance = std::make_unique<AAXInstance>(plugin);
  const AAX_CParameterManager& parameters = instance->adapter->GetParameterManager();
  ASSERT_EQ(plugin->GetHostParameterCount(), 3);
  ASSERT_EQ(parameters.NumParameters(), 4);
  // The bypass takes index 0, which moves row i to index i + 1; three rows make four parameters.
  const AAX_CParameter& bypass = *parameters.GetParameter(0);
  EXPECT_STREQ(bypass.Identifier(), "MasterBypassID");
  EXPECT_STREQ(bypass.Name(), "Master Bypass");
  EXPECT_EQ(bypass.GetNumberOfSteps(), 2u);
  EXPECT_EQ(bypass.GetType(), AAX_eParameterType_Discrete);
  EXPECT_EQ(bypass.GetNormalizedDefaultValue(), 0.0);
  struct Row {
    const char* identifier;
    const char* name;
    double defaultValue;
    std::uint32_t steps;
    AAX_EParameterType type;
  };
  // The third name is cut from 40 to 32 characters. Two steps go with a discrete type, 0 steps
  // with a continuous one.
  const Row rows[] = {
      {"0", "Level", 0.75, 0, AAX_eParameterType_Continuous},
      {"1", "Switch", 0.0, 2, AAX_eParameterType_Discrete},
      {"2", "A parameter name of forty charac", 0.25, 0, AAX_eParameterType_Continuous},
  };
  for (std::int32_t i = 0; i < 3; ++i) {
    const AAX_CParameter& p = *parameters.GetParameter(i + 1);
    EXPECT_STREQ(p.Identifier(), rows[i].identifier);
    EXPECT_STREQ(p.Name(), rows[i].name);
    // Compared as floats, so rounding beyond float precision does not count.
    EXPECT_FLOAT_EQ(static_cast<float>(p.GetNormalizedDefaultValue()), static_cast<float>(rows[i].defaultValue)) << i;
    EXPECT_EQ(p.GetNumberOfSteps(), rows[i].steps) << i;
    EXPECT_EQ(p.GetType(), rows[i].type) << i;
    EXPECT_TRUE(p.Automatable());
  }
  // Only the bypass has a packet; the rows reach the plug-in without one.
  ASSERT_EQ(instance->adapter->GetPacketDispatcher().GetPackets().size(), 1u);
  EXPECT_EQ(instance->adapter->GetPacketDispatcher().GetPackets()[0].identifier, "MasterBypassID");
  EXPECT_EQ(instance->adapter->GetPacketDispatcher().GetPackets()[0].field, 4);
  // Initialising has replaced the 44100 of construction by the controller's rate.
  EXPECT_EQ(plugin->GetHostSampleRate(), 48000.0);
  EXPECT_EQ(instance->adapter->GetInputChannelCount(), 2);
  // Every report once constructed, the one of the preparation last.
  ASSERT_FALSE(instance->controller.latencies.empty());
  // Only the last report is fixed; how many come before it is left open.
  EXPECT_EQ(instance->controller.latencies.back(), 0);
}

TEST_F(AAXAdapter, NamesOfEveryLength) {
  instance = std::make_unique<AAXInstance>(ThreeRows());
  // The longest form that fits wins: 4 characters up to a limit of 5, 6 characters for 6 and 7, 8
  // for 8 to 12, and the full 13 from 13 on. Limits below 4, even negative ones, still get the
  // shortest form, so the answer can be longer than asked.
  const std::pair<std::int32_t, const char*> bypass[] = {
      {-1, "MByp"}, {0, "MByp"}, {3, "MByp"}, {5, "MByp"}, {6, "MstByp"}, {7, "MstByp"},
      {8, "Mast Byp"}, {12, "Mast Byp"}, {13, "Master Bypass"}, {40, "Master Bypass"},
  };
  for (const auto& [n, expected] : bypass) EXPECT_EQ(NameOfLength("MasterBypassID", n), expected) << n;
  EXPECT_EQ(Name("MasterBypassID"), "Master Bypass");
  EXPECT_EQ(Name("0"), "Level");
  EXPECT_EQ(NameOfLength("0", 5), "Level");
  // The most drastic shortening: the first character of each of the seven words, where the word
  // "..." gives the final point.
  EXPECT_EQ(NameOfLength("2", 12), "APNOFC.");
  // A name without a given length is shortened too, here to 31 characters: removing the six spaces
  // leaves 34, and the other three come off the ends of "Parameter" and "Characters".
  EXPECT_EQ(Name("2"), "AParameteNameOfFortyCharacte...");
}

TEST_F(AAXAdapter, IdentifiersThatNameNoRowGetNeutralAnswers) {
  VSTTestPlugin* plugin = ThreeRows();
  instance = std::make_unique<AAXInstance>(plugin);
  // An identifier has to be a plain row number in full: trailing letters, signs and leading spaces
  // disqualify it, as do the first index past the end, a number too big for 32 bits and the bypass
  // name in the wrong case.
  for (const char* identifier : {"abc", "12x", "-1", "3", "+1", " 1", "", "99999999999", "masterbypassid"}) {
    EXPECT_EQ(Name(identifier), "") << identifier;
    EXPECT_EQ(Text(identifier, 0.5, 20), "") << identifier;
    // Starts at 7.0 so that the 0.0 expected below proves the adapter wrote an answer.
    double value = 7.0;
    EXPECT_EQ(instance->adapter->GetParameterNormalizedValue(identifier, &value), AAX_SUCCESS);
    EXPECT_EQ(value, 0.0) << identifier;
    value = 7.0;
    EXPECT_EQ(instance->adapter->GetParameterDefaultNormalizedValue(identifier, &value), AAX_SUCCESS);
    EXPECT_EQ(value, 0.0) << identifier;
    EXPECT_EQ(instance->adapter->SetParameterNormalizedValue(identifier, 1.0), AAX_SUCCESS);
    EXPECT_EQ(instance->adapter->SetParameterNormalizedRelative(identifier, 0.5), AAX_SUCCESS);
  }
  // A lenient number parser would read "abc" as 0 and change the first row; the empty list shows
  // that this did not happen.
  EXPECT_TRUE(level->set.empty()) << "row 0 stays untouched";
}

TEST_F(AAXAdapter, HostValuesReachThePluginLimited) {
  instance = std::make_unique<AAXInstance>(ThreeRows());
  YAudioPluginAAXAdapter& adapter = *instance->adapter;
  const AAX_CParameter& aaxLevel = *adapter.GetParameterManager().GetParameterByID("0");
  // 1.7 is limited to 1.0, while the NaN on the next line is dropped: the plug-in sees a single
  // set, and the host's parameter stays at 1.0.
  EXPECT_EQ(adapter.SetParameterNormalizedValue("0", 1.7), AAX_SUCCESS);
  EXPECT_EQ(adapter.SetParameterNormalizedValue("0", std::nan("")), AAX_SUCCESS);
  EXPECT_EQ(level->set, (std::vector<double>{1.0}));
  EXPECT_EQ(aaxLevel.GetNormalizedValue(), 1.0);
  // Relative moves start from the plug-in's value.
  level->set.clear();
  // Written straight to the row, while the host's parameter still says 1.0; starting from that
  // one, the first move would end at 1.0 and not at 0.75.
  level->value = 0.5;
  EXPECT_EQ(adapter.SetParameterNormalizedRelative("0", 0.25), AAX_SUCCESS);
  // A move of -2.0 goes below the range and ends at 0.0.
  EXPECT_EQ(adapter.SetParameterNormalizedRelative("0", -2.0), AAX_SUCCESS);
  EXPECT_EQ(level->set, (std::vector<double>{0.75, 0.0}));
  // The bypass: set directly, relative moves do nothing.
  EXPECT_EQ(adapter.SetParameterNormalizedValue("MasterBypassID", 0.7), AAX_SUCCESS);
  // 0.7 counts as on.
  EXPECT_TRUE(instance->plugin->IsBypassed());
  EXPECT_EQ(adapter.SetParameterNormalizedRelative("MasterBypassID", -1.0), AAX_SUCCESS);
  EXPECT_TRUE(instance->plugin->IsBypassed());
  double value = 0.0;
  // Again changed without telling the adapter, so reading 0.5 back shows that the getter asks the
  // plug-in and not the stored parameter.
  level->value = 0.5;
  EXPECT_EQ(adapter.GetParameterNormalizedValue("0", &value), AAX_SUCCESS);
  EXPECT_EQ(value, 0.5);
}

TEST_F(AAXAdapter, UpdatesLeaveThePluginAloneWhileItSendsAutomation) {
  instance = std::make_unique<AAXInstance>(ThreeRows());
  YAudioPluginAAXAdapter& adapter = *instance->adapter;
  const AAX_CParameter& aaxLevel = *adapter.GetParameterManager().GetParameterByID("0");
  // Puts the plug-in in the state it has while it sends a value to the host. An update arriving
  // then is its own value coming back and must not be set again.
  instance->plugin->RaiseHostSendDepth();
  EXPECT_EQ(adapter.UpdateParameterNormalizedValue("0", 0.6, AAX_eUpdateSource_Unspecified), AAX_SUCCESS);
  EXPECT_EQ(adapter.UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Unspecified), AAX_SUCCESS);
  // Both updates succeeded, yet neither reached the plug-in.
  EXPECT_TRUE(level->set.empty());
  EXPECT_FALSE(instance->plugin->IsBypassed());
  EXPECT_FLOAT_EQ(static_cast<float>(aaxLevel.GetNormalizedValue()), 0.6f) << "the base still took the update";
  // With the depth back at zero the same calls go through, and 1.4 is limited to 1.0.
  instance->plugin->LowerHostSendDepth();
  EXPECT_EQ(adapter.UpdateParameterNormalizedValue("0", 1.4, AAX_eUpdateSource_Unspecified), AAX_SUCCESS);
  EXPECT_EQ(adapter.UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Unspecified), AAX_SUCCESS);
  EXPECT_EQ(level->set, (std::vector<double>{1.0}));
  EXPECT_TRUE(instance->plugin->IsBypassed());
  // Unlike the setters, which accept unknown identifiers with success, an update hands on the
  // error of the base.
  EXPECT_EQ(adapter.UpdateParameterNormalizedValue("nope", 1.0, AAX_eUpdateSource_Unspecified), AAX_ERROR_NULL_OBJECT)
      << "the base's answer for an identifier it does not know";
}

TEST_F(AAXAdapter, ValueTextsAndDefaults) {
  instance = std::make_unique<AAXInstance>(ThreeRows());
  // The text is chosen to fit: "Bypassed" needs 8 characters, so a limit of 7 gives "Byp". A value
  // of 0.3 already reads as bypassed.
  const struct {
    double value;
    std::int32_t maximum;
    const char* expected;
  } bypass[] = {{0.0, 3, "Off"}, {0.3, 7, "Byp"}, {0.3, 8, "Bypassed"}, {1.0, 20, "Bypassed"}};
  for (const auto& row : bypass) EXPECT_EQ(Text("MasterBypassID", row.value, row.maximum), row.expected) << row.maximum;
  EXPECT_EQ(Text("0", 0.5, 20), "3 dB");
  // Row texts are simply cut, here in the middle of "3 dB" after the space; the limit of -1 below
  // means no limit.
  EXPECT_EQ(Text("0", 0.5, 2), "3 ");
  EXPECT_EQ(Text("0", 0.5, -1), "3 dB");
  double value = 1.0;
  EXPECT_EQ(instance->adapter->GetParameterDefaultNormalizedValue("MasterBypassID", &value), AAX_SUCCESS);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(instance->adapter->GetParameterDefaultNormalizedValue("0", &value), AAX_SUCCESS);
  EXPECT_EQ(value, 0.5);
  // A busy table answers as for an absent row.
  LockHolder busy(instance->plugin->GetParameterTableLock());
  // The lock is held to the end of the test, so these checks have to come last. The adapter must
  // not wait for it: the holder is this same thread, and waiting would hang the test.
  EXPECT_EQ(Text("0", 0.5, 20), "");
  EXPECT_EQ(Name("0"), "");
}

TEST_F(AAXAdapter, NotificationsSwitchOfflineAndKeepHostTexts) {
  instance = std::make_unique<AAXInstance>(ThreeRows());
  RecordingAAXAdapter& adapter = *instance->adapter;
  adapter.NotificationReceived(AAX_eNotificationEvent_EnteringOfflineMode, nullptr, 0);
  EXPECT_TRUE(instance->plugin->IsOffline());
  adapter.NotificationReceived(AAX_eNotificationEvent_ExitingOfflineMode, nullptr, 0);
  EXPECT_FALSE(instance->plugin->IsOffline());
  AAX_IString name;
  name.Set("Vocals");
  adapter.NotificationReceived(AAX_eNotificationEvent_TrackNameChanged, &name, 0);
  // Differs from the stored name only in case, which counts as no change: the first spelling
  // stays.
  name.Set("VOCALS");
  adapter.NotificationReceived(AAX_eNotificationEvent_TrackNameChanged, &name, 0);
  EXPECT_EQ(Printable(adapter.hostInformation.trackName), "Vocals");
  name.Set("/sessions/one");
  adapter.NotificationReceived(AAX_eNotificationEvent_SessionPathChanged, &name, 0);
  EXPECT_EQ(Printable(adapter.GetSessionPath()), "/sessions/one");
  // One for the first track name and one for the session path; neither the repeated name nor the
  // offline switches add to it.
  EXPECT_EQ(adapter.hostInfoChanges, 2);
  // An event the adapter does not know is still answered with success.
  EXPECT_EQ(adapter.NotificationReceived(AAXFourCharacters('z', 'z', 'z', 'z'), nullptr, 0), AAX_SUCCESS);
}

TEST_F(AAXAdapter, GesturesAndValuesGoToTheHostByRowIdentifier) {
  instance = std::make_unique<AAXInstance>(ThreeRows());
  YAudioPluginAAXAdapter& adapter = *instance->adapter;
  // The plug-in side speaks of rows by index; index 2 has to arrive at the host as the identifier
  // "2".
  adapter.BeginParameterEdit(2);
  adapter.SendParameterValue(2, 0.9);
  adapter.EndParameterEdit(2);
  // The value itself leaves no line here, since the fake records only touch and release; it shows
  // in the parameter checked next.
  EXPECT_EQ(instance->automation.log, (std::vector<std::string>{"touch 2", "release 2"}));
  EXPECT_FLOAT_EQ(static_cast<float>(adapter.GetParameterManager().GetParameterByID("2")->GetNormalizedValue()), 0.9f);
  // level is row 0, so this makes sure the edit of row 2 did not end up there.
  EXPECT_TRUE(level->set.empty());
}

TEST_F(AAXAdapter, ResetFieldDataPutsTheAdapterIntoThePrivateData) {
  instance = std::make_unique<AAXInstance>(ThreeRows());
  YAudioPluginAAXAdapter* found = nullptr;
  // Copied out byte by byte because a byte array need not be aligned for a pointer.
  std::memcpy(&found, instance->privateData, sizeof found);
  EXPECT_EQ(found, instance->adapter);
  std::uint8_t other[4] = {1, 2, 3, 4};
  EXPECT_EQ(instance->adapter->ResetFieldData(YAudioPluginAAXAdapter::kBufferLength, other, sizeof other), AAX_SUCCESS);
  EXPECT_EQ(other[0], 1) << "other fields are left alone";
  // Four bytes cannot hold a 64-bit address. The call still succeeds but clears the field, so no
  // part of an address is left in it.
  std::uint8_t small[4] = {1, 2, 3, 4};
  EXPECT_EQ(instance->adapter->ResetFieldData(YAudioPluginAAXAdapter::kPrivateData, small, sizeof small), AAX_SUCCESS);
  EXPECT_EQ(small[3], 0) << "too small for an address: only zeroed";
}

}  // namespace
