#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plugin/container/YAudioPluginModuleHost.h"
#include "plugin/container/YAudioPluginWithFXProcessor.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"

namespace {

std::unique_ptr<YModuleDescriptor> Kind(const char* shortName, const char* fullName, const char* identifier = "") {
  return std::make_unique<YModuleDescriptor>(YString::FromLatin1(shortName), YString::FromLatin1(fullName), YString::FromLatin1(identifier),
                                             YString("Equalizers"), nullptr, YString(), 1, 2, 3);
}

class ModuleHost : public ::testing::Test {
 protected:
  ModuleHost() {
    host.RegisterModule(Kind("EQ", "Pellarix"));
    host.RegisterModule(Kind("Pellarix", "Pellary", "PellaryId"));
    host.RegisterModule(Kind("AGC", "Quenfold", ""));
  }
  std::string Found(const YModuleDescriptor* descriptor) const {
    return descriptor == nullptr ? "null" : Printable(descriptor->fullName);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  YAudioPluginModuleHost host{CreationInfoFor(module)};
};

TEST_F(ModuleHost, DescriptorsDefaultTheirFullNameAndIdentifier) {
  const YModuleDescriptor plain(YString("AGC"), YString(), YString(), YString("Dynamics"), nullptr, YString("x"), 4, 5, 6);
  EXPECT_EQ(Printable(plain.fullName), "AGC");
  EXPECT_EQ(Printable(plain.identifier), "AGC");
  EXPECT_EQ(plain.flag, 1);
  EXPECT_EQ(plain.midiInputDefault, 6);
  const YModuleDescriptor named(YString("EQ"), YString("Pellarix"), YString(), YString(), nullptr, YString(), 0, 0, 0);
  EXPECT_EQ(Printable(named.identifier), "Pellarix");
}

TEST_F(ModuleHost, FindModulePrefersAFullNameAndFoldsCaseAndAccents) {
  struct Row {
    YString name;
    const char* found;
  };
  const Row rows[] = {
      {"Pellarix", "Pellarix"},  // the first kind's full name beats the second kind's short name
      {"pellarix", "Pellarix"},
      {Units(u"P\u00E9llary"), "Pellary"},
      {"PELLARYID", "Pellary"},
      {"eq", "Pellarix"},
      {"agc", "Quenfold"},
      {"Quenfold", "Quenfold"},
      {"nothing", "null"},
      {"", "null"},
  };
  for (const Row& row : rows) EXPECT_EQ(Found(host.FindModule(row.name)), row.found) << Printable(row.name);
}

TEST_F(ModuleHost, AliasWalksAreBoundedAndNeverComeBack) {
  host.aliases.Set(YString("Old EQ"), YString("pellary"));
  host.aliases.Set(YString("Older EQ"), YString("Old EQ"));
  host.aliases.Set(YString("Self"), YString("SELF"));
  host.aliases.Set(YString("Ping"), YString("Pong"));
  host.aliases.Set(YString("Pong"), YString("Ping"));
  // A chain of four aliases: longer than the three kinds, so it ends before it finds one.
  host.aliases.Set(YString("A1"), YString("A2"));
  host.aliases.Set(YString("A2"), YString("A3"));
  host.aliases.Set(YString("A3"), YString("A4"));
  host.aliases.Set(YString("A4"), YString("Quenfold"));
  host.aliases.Set(YString("B1"), YString("B2"));
  host.aliases.Set(YString("B2"), YString("B3"));
  host.aliases.Set(YString("B3"), YString("Quenfold"));
  struct Row {
    const char* name;
    const char* found;
  };
  const Row rows[] = {
      {"Pellarix", "Pellarix"}, {"old eq", "Pellary"}, {"Older EQ", "Pellary"}, {"Self", "null"},
      {"Ping", "null"},         {"A1", "null"},        {"B1", "Quenfold"},      {"unknown", "null"},
  };
  for (const Row& row : rows) EXPECT_EQ(Found(host.FindModuleOrAlias(YString::FromLatin1(row.name))), row.found) << row.name;
  // A newer alias of the same name is the one followed.
  host.aliases.Set(YString("old eq"), YString("AGC"));
  EXPECT_EQ(Found(host.FindModuleOrAlias(YString("Old EQ"))), "Quenfold");
}

TEST_F(ModuleHost, LoadMessagesTakeTheFirstTitleAndAnEmptyLineBetween) {
  host.AppendLoadMessage(YString("Module {0} not found."), YString("Loading"));
  host.AppendLoadMessage(YString("Second"), YString("Ignored"));
  EXPECT_EQ(Printable(host.GetSharedContexts()[1]->loadMessages), "Module {0} not found.\\u000A\\u000ASecond");
  EXPECT_EQ(Printable(host.GetSharedContexts()[1]->loadMessageTitle), "Loading");
}

// A processor that records the context operations it is given.
class ContextProcessor final : public RecordingPlugin {
 public:
  ContextProcessor(const YPluginCreationInfo& info, std::vector<std::string>& journal, std::string name)
      : RecordingPlugin(info), journal(journal), name(std::move(name)) {}
  bool AttachProcessingContext(void*, void* part) override {
    journal.push_back(name + " attach");
    return part != nullptr;
  }
  void ProcessContextOperation(std::int32_t operation, std::uint32_t value, void*) override {
    journal.push_back(name + " op" + std::to_string(operation) + " " + std::to_string(value));
  }
  std::uint8_t PrepareProcessingContext(void* context) override {
    journal.push_back(name + " prepare");
    return RecordingPlugin::PrepareProcessingContext(context);
  }
  std::vector<std::string>& journal;
  std::string name;
};

// Refuses the note for processor 1.
class NoteHost final : public YAudioPluginModuleHost {
 public:
  using YAudioPluginModuleHost::YAudioPluginModuleHost;
  bool AcceptsNote(std::int32_t index, const YProcessingContext&) const override { return index != refused; }
  std::int32_t refused = -1;
};

class ProcessingContexts : public ::testing::Test {
 protected:
  ProcessingContexts() {
    for (int i = 0; i < 3; ++i) {
      const std::string name = "p" + std::to_string(i);
      ContextProcessor* made = nullptr;
      const YModuleDescriptor::Factory factory = [&, name](const YPluginCreationInfo& info) -> YAudioPlugin* {
        made = new ContextProcessor(info, journal, name);
        return made;
      };
      new YAudioPluginWithFX::Processor(host, YString("Slot"), YString::FromLatin1(name.c_str()), YString("Slot"),
                                        factory, true);
      processors.push_back(made);
      parts[i].data = &data[i];
    }
    context.parts = parts;
    context.partCount = 3;
    host.generation = 5;
    context.generation = 5;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  std::vector<std::string> journal;
  NoteHost host{CreationInfoFor(module)};
  std::vector<ContextProcessor*> processors;
  YProcessingContext::Part parts[3];
  int data[3] = {0, 0, 0};
  YProcessingContext context;
};

TEST_F(ProcessingContexts, AttachSetsTheActiveFlagsOfProcessorsThatTakeTheNote) {
  host.refused = 1;
  EXPECT_TRUE(host.AttachProcessingContext(&context, nullptr));
  EXPECT_EQ(journal, (std::vector<std::string>{"p0 attach", "p2 attach"}));
  EXPECT_EQ(parts[0].active.load(), 1);
  EXPECT_EQ(parts[1].active.load(), 0);
  EXPECT_EQ(parts[2].active.load(), 1);
  journal.clear();
  host.ProcessContextOperation(2, 77, &context);
  EXPECT_EQ(journal, (std::vector<std::string>{"p0 op2 77", "p2 op2 77"}));
}

TEST_F(ProcessingContexts, AStaleOrShortContextAndABusyProcessorFailWithoutWaiting) {
  context.generation = 4;
  EXPECT_FALSE(host.AttachProcessingContext(&context, nullptr));
  host.ProcessContextOperation(1, 0, &context);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(host.AttachProcessingContext(nullptr, nullptr));

  context.generation = 5;
  context.partCount = 2;
  EXPECT_FALSE(host.AttachProcessingContext(&context, nullptr));
  context.partCount = 3;

  // Processor 1's settings lock is held elsewhere: the attach stops there, processor 2 untouched.
  journal.clear();
  parts[2].active = 7;
  ASSERT_TRUE(processors[1]->GetSettingsLock()->Lock(true, true));
  bool attached = true;
  std::thread other([&] { attached = host.AttachProcessingContext(&context, nullptr); });
  other.join();
  EXPECT_FALSE(attached);
  EXPECT_EQ(journal, std::vector<std::string>{"p0 attach"});
  EXPECT_EQ(parts[2].active.load(), 7);
  // The further operations skip the busy one.
  parts[1].active = 1;
  parts[2].active = 1;
  journal.clear();
  std::thread forward([&] { host.ProcessContextOperation(3, 1, &context); });
  forward.join();
  processors[1]->GetSettingsLock()->Unlock(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"p0 op3 1", "p2 op3 1"}));
}

TEST_F(ProcessingContexts, AHostWithoutProcessorsAttachesAndPreparesReachEveryProcessor) {
  YAudioPluginModuleHost empty(CreationInfoFor(module));
  YProcessingContext none;
  EXPECT_TRUE(empty.AttachProcessingContext(&none, nullptr));
  host.SetSetupFlag(YAudioPluginCore::SetupPending, true);
  host.PrepareProcessingContext(&context);
  EXPECT_EQ(host.GetSetupFlags() & YAudioPluginCore::SetupPending, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"p0 prepare", "p1 prepare", "p2 prepare"}));
}

}  // namespace
