/*
 * Drives the built library as a host does: through its entry points and factory to instances that
 * process, save and restore. The tests share the library behind KelvoryLibrary::Get(), so those
 * that fetch the factory release it again; a reference left behind would upset the counts a later
 * test expects in the same process. The fake host context records its references and timers, which
 * shows whether an instance let go of the host when it ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KelvoryLibrary.h"

namespace {

// A full field may lack a terminator, as the 16 characters of a class id do, so the length is
// bounded by the field's size.
std::string Text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// The sine of the tests: a left and a right tone, well below full scale.
float Tone(std::int32_t c, std::int32_t i) { return 0.25f * std::sin(0.01f * static_cast<float>(i) * (c + 1)); }

TEST(VST3Library, EntryPointsAnswerTrueAndTheFactoryIsOneObject) {
  KelvoryLibrary& library = KelvoryLibrary::Get();
  // The entry points are called twice here and the exits twice at the end, so the calls balance.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(library.moduleEntry(library.handle));
    EXPECT_TRUE(library.initDll());
  }
  vst3::IPluginFactory* first = library.getPluginFactory();
  vst3::IPluginFactory* second = library.getPluginFactory();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->release(), 1u) << "two references, one each";
  void* object = nullptr;
  for (const vst3::InterfaceID* id : {&vst3::kIPluginFactory2ID, &vst3::kIPluginFactory3ID, &vst3::kFUnknownID}) {
    ASSERT_EQ(first->queryInterface(IID(*id), &object), vst3::kResultOk);
    EXPECT_EQ(object, static_cast<void*>(first));
    // Each successful query adds a reference; without this release the count could not reach zero
    // below.
    static_cast<vst3::FUnknown*>(object)->release();
  }
  EXPECT_EQ(first->queryInterface(IID(vst3::kIComponentID), &object), vst3::kNoInterface);
  // The pointer still held the factory from the loop above, so null shows that a refused query
  // clears it.
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(first->release(), 0u);
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(library.exitDll());
    EXPECT_TRUE(library.moduleExit());
  }
}

TEST(VST3Library, TheFactoryDescribesOneClass) {
  vst3::IPluginFactory* factory = KelvoryLibrary::Get().getPluginFactory();
  vst3::PFactoryInfo info;
  ASSERT_EQ(factory->getFactoryInfo(&info), vst3::kResultOk);
  vst3::PClassInfo classInfo;
  ASSERT_EQ(factory->getClassInfo(0, &classInfo), vst3::kResultOk);
  void* object = nullptr;
  factory->queryInterface(IID(vst3::kIPluginFactory3ID), &object);
  auto* factory3 = static_cast<vst3::IPluginFactory3*>(object);
  vst3::PClassInfo2 info2;
  ASSERT_EQ(factory3->getClassInfo2(0, &info2), vst3::kResultOk);
  vst3::PClassInfoW infoW;
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), vst3::kResultOk);
  // Index 1 is past the single class. The same record is read in the rows below, so the refused
  // call must also leave the values of class 0 in it.
  EXPECT_EQ(factory3->getClassInfo2(1, &info2), vst3::kInvalidArgument);
  EXPECT_EQ(factory->countClasses(), 1);

  // Numbers, narrow fields and wide fields all become strings, so one loop can compare them and
  // name the field that differs. The strings are copies and do not depend on the factory staying
  // alive.
  const struct {
    const char* field;
    std::string value;
    std::string expected;
  } rows[] = {
      {"vendor", Text(info.vendor, 64), "Tessvane"},
      {"url", Text(info.url, 256), "https://www.tessvane.com"},
      {"email", Text(info.email, 128), "support@tessvane.com"},
      {"flags", std::to_string(info.flags), "16"},
      {"cid", Text(classInfo.cid, 16), "nvsTpaorKvLyKvLy"},
      {"cardinality", std::to_string(classInfo.cardinality), "2147483647"},
      {"category", Text(classInfo.category, 32), "Audio Module Class"},
      {"name", Text(classInfo.name, 64), "Kelvory"},
      {"cid 2", Text(info2.cid, 16), "nvsTpaorKvLyKvLy"},
      {"name 2", Text(info2.name, 64), "Kelvory"},
      {"class flags 2", std::to_string(info2.classFlags), "0"},
      {"sub-categories 2", Text(info2.subCategories, 128), "Fx"},
      {"vendor 2", Text(info2.vendor, 64), ""},
      {"version 2", Text(info2.version, 64), "1.0"},
      {"sdk version 2", Text(info2.sdkVersion, 64), "VST 3.6.5"},
      {"category W", Text(infoW.category, 32), "Audio Module Class"},
      {"name W", Narrow(infoW.name), "Kelvory"},
      {"sub-categories W", Text(infoW.subCategories, 128), "Fx"},
      {"version W", Narrow(infoW.version), "1.0"},
      {"sdk version W", Narrow(infoW.sdkVersion), "VST 3.6.5"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.field;
  // The query for the newer interface took a reference of its own, so two releases are due.
  factory3->release();
  factory->release();
}

TEST(VST3Library, AnUnknownClassOrInterfaceMakesNothing) {
  FakeHostContext host;
  vst3::IPluginFactory* factory = KelvoryLibrary::Get().getPluginFactory();
  // A non-null marker that is never dereferenced: finding null afterwards proves the call wrote
  // the pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->createInstance("KelvoryKelvoryKe", IID(vst3::kIComponentID), &object), vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
  // Here the class is known but the interface is not offered, which gives the same result code as
  // an unknown class.
  EXPECT_EQ(factory->createInstance(kKelvoryClassID, IID(vst3::kIPlugViewID), &object), vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
  // Zero shows that the two failed creations kept no reference to the factory.
  EXPECT_EQ(factory->release(), 0u);
}

// The host's first session with the plug-in, step by step.
TEST(VST3Library, AHostLoadsInitialisesProcessesSavesAndRestores) {
  // The host, the handler and the saved bytes live outside the inner scope, so their state can be
  // checked once the first instance is gone.
  FakeHostContext host;
  FakeComponentHandler handler;
  std::vector<std::uint8_t> saved;
  {
    KelvoryInstance kelvory(host);
    ASSERT_NE(kelvory.component, nullptr);
    ASSERT_NE(kelvory.processor, nullptr);
    ASSERT_NE(kelvory.controller, nullptr);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(kelvory.component->queryInterface(IID(vst3::kIConnectionPointID), &object), vst3::kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(kelvory.controller->setComponentHandler(&handler), vst3::kResultOk);

    EXPECT_EQ(kelvory.component->getBusCount(vst3::kAudio, vst3::kInput), 1);
    EXPECT_EQ(kelvory.component->getBusCount(vst3::kAudio, vst3::kOutput), 1);
    EXPECT_EQ(kelvory.component->getBusCount(vst3::kEvent, vst3::kInput), 0);
    EXPECT_EQ(kelvory.component->getBusCount(vst3::kEvent, vst3::kOutput), 0);
    for (std::int32_t direction : {vst3::kInput, vst3::kOutput}) {
      vst3::BusInfo bus{};
      ASSERT_EQ(kelvory.component->getBusInfo(vst3::kAudio, direction, 0, &bus), vst3::kResultOk);
      EXPECT_EQ(Narrow(bus.name), direction == vst3::kInput ? "In" : "Out");
      EXPECT_EQ(bus.channelCount, 2);
      EXPECT_EQ(bus.busType, vst3::kMain);
      EXPECT_EQ(bus.flags, vst3::kDefaultActive);
      EXPECT_EQ(kelvory.component->activateBus(vst3::kAudio, direction, 0, 1), vst3::kResultOk);
    }

    // The gain, the bypass and 130 controllers of one MIDI channel.
    ASSERT_EQ(kelvory.controller->getParameterCount(), 132);
    // The rows take the gain, the bypass and both ends of the controllers: index 2 has id 10000
    // and index 131 has id 10129, a constant distance of 9998. Flag 1 means automatable, and
    // 0x10001 adds the bypass bit.
    const struct {
      std::int32_t index;
      vst3::ParamID id;
      std::string title;
      std::int32_t stepCount;
      double defaultValue;
      std::int32_t flags;
    } parameters[] = {
        {0, 0, "Output gain", 0, 0.5, 1},
        {1, 32767, "Bypass", 1, 0.0, 0x10001},
        {2, 10000, "MIDI CC 0", 0, 0.0, 0},
        {131, 10129, "MIDI CC 129", 0, 0.0, 0},
    };
    for (const auto& row : parameters) {
      vst3::ParameterInfo info{};
      ASSERT_EQ(kelvory.controller->getParameterInfo(row.index, &info), vst3::kResultOk) << row.index;
      EXPECT_EQ(info.id, row.id) << row.index;
      EXPECT_EQ(Narrow(info.title), row.title) << row.index;
      EXPECT_EQ(Narrow(info.shortTitle), "") << row.index;
      EXPECT_EQ(Narrow(info.units), "") << row.index;
      EXPECT_EQ(info.stepCount, row.stepCount) << row.index;
      EXPECT_EQ(info.defaultNormalizedValue, row.defaultValue) << row.index;
      EXPECT_EQ(info.unitId, 0) << row.index;
      EXPECT_EQ(info.flags, row.flags) << row.index;
    }
    vst3::ParameterInfo beyond{};
    // Valid indexes run from 0 to 131, so 132 is the first one refused.
    EXPECT_EQ(kelvory.controller->getParameterInfo(132, &beyond), vst3::kResultFalse);
    vst3::String128 text = {};
    // The default 0.5 stands for 0 dB, so an eighth of the range below it makes 6 dB.
    ASSERT_EQ(kelvory.controller->getParamStringByValue(0, 0.375, text), vst3::kResultOk);
    EXPECT_EQ(Narrow(text), "-6.00 dB");

    kelvory.Start(48000.0, 512);
    StereoBlock block(512);
    block.FillInput(Tone);
    kelvory.Process(block);
    // The samples are compared exactly, not within a tolerance, so even a rounding difference at
    // the default gain would fail.
    for (std::int32_t c = 0; c < 2; ++c) EXPECT_EQ(block.out[c], block.in[c]) << "0 dB passes the signal as it is";

    // -6 dB from the first sample of the next block; the ramp has ended a block later.
    FakeParameterChanges changes;
    changes.Add(0, {{0, 0.375}});
    block.data.inputParameterChanges = &changes;
    kelvory.Process(block);
    // The first block with the change may still be ramping, so its output is not compared. The
    // list is detached to keep the second block from sending the change again.
    block.data.inputParameterChanges = nullptr;
    kelvory.Process(block);
    // About 0.501, so an input sample of 0.25 should come out near 0.125.
    const double factor = std::pow(10.0, -6.0 / 20.0);
    for (std::int32_t c = 0; c < 2; ++c)
      for (std::size_t i = 0; i < block.in[c].size(); ++i) ASSERT_NEAR(block.out[c][i], block.in[c][i] * factor, 1e-6);
    EXPECT_DOUBLE_EQ(kelvory.controller->getParamNormalized(0), 0.375);

    MemoryBStream state;
    ASSERT_EQ(kelvory.component->getState(&state), vst3::kResultOk);
    // The stream ends with this scope, so the bytes are copied out for the second instance.
    saved = state.bytes;
    EXPECT_FALSE(saved.empty());
    // The handler is taken away while the instance is alive; its count is read after the scope.
    EXPECT_EQ(kelvory.controller->setComponentHandler(nullptr), vst3::kResultOk);
  }
  EXPECT_EQ(handler.references, 1) << "the plug-in gave its reference back";
  EXPECT_EQ(host.references, 1);
  EXPECT_TRUE(host.timers.empty()) << "every timer unregistered";

  KelvoryInstance restored(host);
  // Seeing the default first proves that the 0.375 below comes from the loaded bytes and not from
  // something the library kept from the first instance.
  EXPECT_DOUBLE_EQ(restored.controller->getParamNormalized(0), 0.5);
  MemoryBStream state(saved);
  ASSERT_EQ(restored.component->setState(&state), vst3::kResultOk);
  EXPECT_DOUBLE_EQ(restored.controller->getParamNormalized(0), 0.375);
  restored.Start(48000.0, 512);
  StereoBlock block(256);
  block.FillInput(Tone);
  restored.Process(block);
  // The output of the second block is the one measured, so a gain still moving in the first does
  // not matter.
  restored.Process(block);
  EXPECT_NEAR(block.out[1][100], block.in[1][100] * std::pow(10.0, -6.0 / 20.0), 1e-6);
}

TEST(VST3Library, TheExportedDispatchMakesAnInstanceOfTheModule) {
  KelvoryLibrary& library = KelvoryLibrary::Get();
  vst3::FUnknown* instance = library.dispatchCreateInstance(nullptr, "Kelvory", "");
  ASSERT_NE(instance, nullptr);
  void* object = nullptr;
  ASSERT_EQ(instance->queryInterface(IID(vst3::kIEditControllerID), &object), vst3::kResultOk);
  auto* controller = static_cast<vst3::IEditController*>(object);
  FakeHostContext host;
  // This host has no run loop to offer, and initialisation must succeed all the same.
  host.offersRunLoop = false;
  EXPECT_EQ(controller->initialize(host.AsUnknown()), vst3::kResultOk);
  EXPECT_EQ(controller->initialize(host.AsUnknown()), vst3::kResultOk) << "a second initialisation builds nothing";
  // Still 132 after two initialisations; building the list twice would give 264.
  EXPECT_EQ(controller->getParameterCount(), 132);
  EXPECT_EQ(controller->terminate(), vst3::kResultOk);
  // The controller pointer came from a query with its own reference, so one remains for the
  // instance pointer, whose release then ends the object.
  EXPECT_EQ(controller->release(), 1u);
  EXPECT_EQ(instance->release(), 0u);
  EXPECT_EQ(host.references, 1);
}

// An instance made before the factory hears of the host's run loop first ticks on the library's
// own thread; once the loop arrives its timer ticks there, on the host's UI thread.
TEST(VST3Library, AnInstanceMadeBeforeTheHostsContextMovesItsTimerOntoTheHostsRunLoop) {
  KelvoryLibrary& library = KelvoryLibrary::Get();
  library.moduleEntry(library.handle);
  vst3::IPluginFactory* factory = library.getPluginFactory();
  void* object = nullptr;
  // The instance is created before setHostContext, which is the order this test is about.
  ASSERT_EQ(factory->createInstance(kKelvoryClassID, IID(vst3::kIComponentID), &object), vst3::kResultOk);
  auto* component = static_cast<vst3::IComponent*>(object);
  // setHostContext belongs to the third factory interface, so that one has to be queried first.
  ASSERT_EQ(factory->queryInterface(IID(vst3::kIPluginFactory3ID), &object), vst3::kResultOk);
  auto* factory3 = static_cast<vst3::IPluginFactory3*>(object);
  FakeHostContext host;
  EXPECT_EQ(factory3->setHostContext(host.AsUnknown()), vst3::kResultOk);
  EXPECT_EQ(host.timers.size(), 1u) << "the instance's timer is on the host's loop";
  // Ticks while the instance is alive, so its timer runs on the calling thread.
  host.Tick();
  EXPECT_EQ(component->release(), 0u);
  EXPECT_TRUE(host.timers.empty()) << "the instance's end stops its timer on the host's loop";
  factory3->release();
  // Both factory references go before the host, a local object, does. The final count of 1 shows
  // that the library no longer holds the context.
  factory->release();
  library.moduleExit();
  EXPECT_EQ(host.references, 1);
}

}  // namespace
