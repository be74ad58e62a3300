/*
 * Drives the adapter's touch handling with fake host objects and checks when a press on a
 * parameter opens the host's context menu, what it holds and what choosing an item does. A touch
 * goes into TouchAutomation, the adapter asks the handler for a menu, fills it with the plug-in's
 * items through one shared target and pops it up at the touch position. The fakes record these
 * calls and count references, and they stay alive after release so that a test can still look at
 * them. The fixture destructor checks the counts once the adapter is gone, so a leaked reference
 * fails the test that caused it.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../vst2/VSTTestHost.h"
#include "RecordingVST3Adapter.h"
#include "VST3TestHost.h"
#include "foundation/system/YException.h"
#include "foundation/system/YGlobalOptions.h"
#include "host/vst3/VST3Text.h"
#include "plugin/base/YParameterMenu.h"

namespace {

// A plug-in whose parameter menu is the test's: fixed items, and the commands it was asked to run.
class MenuPlugin final : public VSTTestPlugin {
 public:
  using VSTTestPlugin::VSTTestPlugin;
  void GetParameterMenuItems(std::int32_t row, std::vector<YParameterMenuItem>& out) override {
    askedRows.push_back(row);
    // The row is recorded before the throw, so a failing request still shows in askedRows, while
    // out keeps what the caller put in it.
    if (failing) throw YException(YString("No menu today."));
    out = items;
  }
  void ExecuteParameterMenuItem(std::int32_t row, std::int32_t tag, std::int32_t reserved) override {
    executed.emplace_back(row, tag);
    EXPECT_EQ(reserved, 0);
  }

  std::vector<YParameterMenuItem> items;
  bool failing = false;
  std::vector<std::int32_t> askedRows;
  std::vector<std::pair<std::int32_t, std::int32_t>> executed;
};

// The host's context menu: records its items, holds their targets as a host does, and where it pops up.
class FakeContextMenu final : public vst3::IContextMenu {
 public:
  // Gives back the reference that addItem took for each entry. A target added for three items is
  // released three times.
  ~FakeContextMenu() {
    for (vst3::IContextMenuTarget* target : targets) target->release();
  }
  vst3::tresult queryInterface(const char*, void** object) override {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  std::uint32_t addRef() override { return ++references; }
  // Only counts and never deletes, because MenuHandler owns the menu through a unique_ptr. The
  // count starts at 1 for the reference createContextMenu hands out, so 0 means the adapter has
  // returned it.
  std::uint32_t release() override { return --references; }
  std::int32_t getItemCount() override { return static_cast<std::int32_t>(items.size()); }
  vst3::tresult getItem(std::int32_t, vst3::ContextMenuItem*, vst3::IContextMenuTarget**) override {
    return vst3::kResultFalse;
  }
  vst3::tresult addItem(const vst3::ContextMenuItem* item, vst3::IContextMenuTarget* target) override {
    // The item is copied, so the record stays valid after the caller's struct goes away.
    items.push_back(*item);
    // The extra reference keeps the target alive after the adapter has let go of the menu, which
    // is what lets a test choose an item later.
    target->addRef();
    targets.push_back(target);
    return vst3::kResultOk;
  }
  vst3::tresult removeItem(const vst3::ContextMenuItem*, vst3::IContextMenuTarget*) override {
    return vst3::kResultFalse;
  }
  // Returns at once without choosing anything. Tests play the user's choice themselves by calling
  // executeMenuItem on a recorded target.
  vst3::tresult popup(std::int32_t x, std::int32_t y) override {
    popups.emplace_back(x, y);
    return vst3::kResultOk;
  }

  std::vector<vst3::ContextMenuItem> items;
  std::vector<vst3::IContextMenuTarget*> targets;
  std::vector<std::pair<std::int32_t, std::int32_t>> popups;
  std::int32_t references = 1;
};

// A handler that may offer the context menu interface; each menu it makes is one the test sees.
class MenuHandler final : public vst3::IComponentHandler, public vst3::IComponentHandler3 {
 public:
  // Each interface needs its own cast: the class has two interface bases, and their pointers into
  // the same object differ. Only a successful query adds a reference, and a refused one leaves the
  // result null.
  vst3::tresult queryInterface(const char* iid, void** object) override {
    *object = nullptr;
    if (vst3::kIComponentHandler3ID.Matches(iid)) {
      if (!offersMenus) return vst3::kNoInterface;
      *object = static_cast<vst3::IComponentHandler3*>(this);
    } else if (vst3::kIComponentHandlerID.Matches(iid) || vst3::kFUnknownID.Matches(iid)) {
      *object = static_cast<vst3::IComponentHandler*>(this);
    } else {
      return vst3::kNoInterface;
    }
    ++references;
    return vst3::kResultOk;
  }
  std::uint32_t addRef() override { return ++references; }
  std::uint32_t release() override { return --references; }
  vst3::tresult beginEdit(vst3::ParamID) override { return vst3::kResultOk; }
  vst3::tresult performEdit(vst3::ParamID, vst3::ParamValue) override { return vst3::kResultOk; }
  vst3::tresult endEdit(vst3::ParamID) override { return vst3::kResultOk; }
  vst3::tresult restartComponent(std::int32_t) override { return vst3::kResultOk; }
  vst3::IContextMenu* createContextMenu(vst3::IPlugView* forView, const vst3::ParamID* id) override {
    // The request is recorded before makesMenus is looked at, so ids also counts requests that got
    // no menu. A null id is stored as 0xFFFFFFFF to tell it from row 0.
    views.push_back(forView);
    ids.push_back(id != nullptr ? *id : 0xFFFFFFFFu);
    if (!makesMenus) return nullptr;
    // Held by unique_ptr so that the address given to the adapter stays the same when the vector
    // grows.
    menus.emplace_back(std::make_unique<FakeContextMenu>());
    return menus.back().get();
  }

  bool offersMenus = true;
  bool makesMenus = true;
  std::vector<vst3::IPlugView*> views;
  std::vector<vst3::ParamID> ids;
  std::vector<std::unique_ptr<FakeContextMenu>> menus;
  std::int32_t references = 1;
};

YParameterTouch Touch(std::int32_t type, std::uint8_t modifiers = 0) {
  YParameterTouch touch;
  touch.type = type;
  touch.modifiers = modifiers;
  touch.x = 40;
  touch.y = 25;
  return touch;
}

class VST3ContextMenu : public ::testing::Test {
 protected:
  ~VST3ContextMenu() override {
    // The option is global to the process, so it is put back here to keep one test's setting from
    // reaching the next.
    GetGlobalOptions().modifiedRightClick.store(false);
    // View and adapter go first, while the host, module and handler members still exist, since
    // members are destroyed only after this body has run. The null checks cover tests that opened
    // no view or have already cleaned up.
    if (view != nullptr) view->release();
    if (adapter != nullptr) {
      adapter->terminate();
      adapter->release();
    }
    // Every reference the adapter took on the host's objects is given back.
    for (const auto& menu : handler.menus) EXPECT_EQ(menu->references, 0);
    // The one reference left is the count the handler started with.
    EXPECT_EQ(handler.references, 1);
  }
  // The adapter in a host of that name, with the editor open when asked.
  void Make(const char16_t* hostName = u"TestHost", bool openEditor = true) {
    host.name = hostName;
    plugin = new MenuPlugin(CreationInfoFor(module));
    plugin->offersEditor = true;
    plugin->Add("Gain");
    plugin->Add("Mix");
    // Three kinds of entry: a command with tag 1, a separator with no caption and tag -1, and a
    // command with tag 4. The first test checks how each arrives in the host menu.
    plugin->items = {{YString("Default value"), YString(), YParameterMenu::kDefaultValueTag},
                     {YString(), YString(), -1},
                     {YString("Help"), YString(), YParameterMenu::kHelpTag}};
    adapter = MakeRecordingVST3Adapter(plugin);
    adapter->initialize(host.AsUnknown());
    adapter->setComponentHandler(&handler);
    if (openEditor) {
      view = adapter->createView("editor");
      vst3::ViewRect size{};
      // Called for its effect, not for the size: asking the view for its size is what opens the
      // editor here, and without it no menu appears.
      view->getSize(&size);
    }
  }
  // Whether the touch opened a host menu; the touch is consumed exactly then.
  bool Opens(std::int32_t row, YParameterTouch touch) {
    // Menus from earlier calls stay in the list, so a new one is recognised by growth, not by the
    // list being non-empty.
    const std::size_t before = handler.menus.size();
    // TouchAutomation changes the touch in place, so the type it came with is kept for the
    // comparison below.
    const std::int32_t type = touch.type;
    adapter->TouchAutomation(row, touch);
    // A menu that was created but never popped up does not count as opened. The size check comes
    // first, which also keeps back() off an empty list.
    const bool opened = handler.menus.size() > before && !handler.menus.back()->popups.empty();
    EXPECT_EQ(touch.type, opened ? YParameterTouch::Consumed : type);
    return opened;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHostContext host;
  MenuHandler handler;
  MenuPlugin* plugin = nullptr;
  RecordingVST3Adapter* adapter = nullptr;
  vst3::IPlugView* view = nullptr;
};

TEST_F(VST3ContextMenu, AMiddlePressOpensTheHostMenuWithThePluginItemsAtTheEvent) {
  Make();
  ASSERT_TRUE(Opens(1, Touch(YParameterTouch::MiddleDown)));
  // The id passed to the host equals the touched row, 1.
  ASSERT_EQ(handler.ids, std::vector<vst3::ParamID>{1});
  EXPECT_EQ(handler.views.front(), view);
  EXPECT_EQ(plugin->askedRows, std::vector<std::int32_t>{1});
  const FakeContextMenu& menu = *handler.menus.front();
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(ReadVST3Text(menu.items[0].name, 128), YString("Default value"));
  EXPECT_EQ(menu.items[0].tag, 1);
  EXPECT_EQ(menu.items[0].flags, 0);
  // A separator: flags only, no name and tag 0.
  EXPECT_EQ(menu.items[1].name[0], u'\0');
  // The plug-in's tag of -1 does not reach the host; the separator is told by its flag alone.
  EXPECT_EQ(menu.items[1].tag, 0);
  EXPECT_EQ(menu.items[1].flags, vst3::ContextMenuItem::kIsSeparator);
  EXPECT_EQ(ReadVST3Text(menu.items[2].name, 128), YString("Help"));
  EXPECT_EQ(menu.items[2].tag, 4);
  EXPECT_EQ(menu.popups, (std::vector<std::pair<std::int32_t, std::int32_t>>{{40, 25}}));
  // One target serves every item, and the host's references are all it has left.
  ASSERT_EQ(menu.targets.size(), 3u);
  EXPECT_EQ(menu.targets[0], menu.targets[2]);
}

TEST_F(VST3ContextMenu, ChoosingAnItemRunsThePluginCommandForTheParameter) {
  Make();
  ASSERT_TRUE(Opens(1, Touch(YParameterTouch::MiddleDown)));
  vst3::IContextMenuTarget* target = handler.menus.front()->targets.front();
  EXPECT_EQ(target->executeMenuItem(4), vst3::kResultOk);
  // No item has tag 77, yet it is passed on too: the target checks no tag against the list. It
  // supplies the row itself, remembered from the touch.
  EXPECT_EQ(target->executeMenuItem(77), vst3::kResultOk);
  EXPECT_EQ(plugin->executed, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 4}, {1, 77}}));
  void* object = nullptr;
  ASSERT_EQ(target->queryInterface(IID(vst3::kIContextMenuTargetID), &object), vst3::kResultOk);
  EXPECT_EQ(object, target);
  // Balances the reference that the successful query just added.
  target->release();
  EXPECT_EQ(target->queryInterface(IID(vst3::kIPlugViewID), &object), vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
}

TEST_F(VST3ContextMenu, ALongCaptionIsCutToTheField) {
  Make();
  // The replacement takes effect although the adapter is already set up, because the items are
  // asked for at each touch.
  plugin->items = {{YString::FromLatin1(std::string(200, 'a').c_str()), YString(), 1}};
  ASSERT_TRUE(Opens(0, Touch(YParameterTouch::MiddleDown)));
  const vst3::ContextMenuItem& item = handler.menus.front()->items.front();
  // The name field has 128 units, so of the 200 letters 127 remain and the last unit holds the
  // terminator.
  EXPECT_EQ(ReadVST3Text(item.name, 128).GetLength(), 127);
  EXPECT_EQ(item.name[127], u'\0');
}

TEST_F(VST3ContextMenu, TheRightClickOptionDecidesWhichRightPressOpensTheMenu) {
  Make();
  struct Case {
    bool option;
    std::uint8_t modifiers;
    bool opens;
  };
  // With the option off, only the press without modifiers opens the menu; with it on, the plain
  // press does not, but one with Shift or Alt does. For example, Shift gives false in the second
  // case and true in the fifth.
  for (const Case& c : {Case{false, 0, true}, Case{false, YParameterTouch::Shift, false},
                        Case{false, YParameterTouch::Ctrl, false}, Case{true, 0, false},
                        Case{true, YParameterTouch::Shift, true}, Case{true, YParameterTouch::Alt, true}}) {
    GetGlobalOptions().modifiedRightClick.store(c.option);
    EXPECT_EQ(Opens(0, Touch(YParameterTouch::RightDown, c.modifiers)), c.opens)
        << c.option << " " << int(c.modifiers);
  }
}

TEST_F(VST3ContextMenu, OtherEventsAndRowsBeyondTheTableOpenNothing) {
  Make();
  for (std::int32_t type : std::initializer_list<std::int32_t>{YParameterTouch::LeftDown, YParameterTouch::LeftUp,
                                                              YParameterTouch::RightUp,
                            YParameterTouch::Consumed, 9}) {
    EXPECT_FALSE(Opens(0, Touch(type))) << type;
  }
  // The table has rows 0 and 1, so 2 is the first one past its end.
  for (std::int32_t row : {-1, 2, 1000}) EXPECT_FALSE(Opens(row, Touch(YParameterTouch::MiddleDown))) << row;
  // No id was recorded, so the host was not even asked for a menu.
  EXPECT_TRUE(handler.ids.empty());
}

TEST_F(VST3ContextMenu, ABitwigHostInAnyCaseIsOfferedNoMenu) {
  for (const char16_t* name : {u"Bitwig Studio", u"bitwig", u"The BITWIG host"}) {
    Make(name);
    EXPECT_FALSE(Opens(0, Touch(YParameterTouch::MiddleDown)));
    view->release();
    // Make runs three times in this test, so each round cleans up after itself. Clearing the
    // pointers keeps the fixture destructor from releasing the last pair twice.
    view = nullptr;
    adapter->terminate();
    adapter->release();
    adapter = nullptr;
  }
  EXPECT_TRUE(handler.ids.empty());
}

TEST_F(VST3ContextMenu, WithoutEditorViewHandlerOrHostMenuNothingOpens) {
  // The conditions are taken away one at a time and restored before the next, so each refusal has
  // a single cause. The first has no view at all.
  Make(u"TestHost", false);
  EXPECT_FALSE(Opens(0, Touch(YParameterTouch::MiddleDown)));
  // A view whose editor was never opened is no editor window either.
  view = adapter->createView("editor");
  EXPECT_FALSE(Opens(0, Touch(YParameterTouch::MiddleDown)));
  vst3::ViewRect size{};
  view->getSize(&size);
  handler.offersMenus = false;
  EXPECT_FALSE(Opens(0, Touch(YParameterTouch::MiddleDown)));
  handler.offersMenus = true;
  handler.makesMenus = false;
  EXPECT_FALSE(Opens(0, Touch(YParameterTouch::MiddleDown)));
  // One request in total, from the makesMenus step. The steps before it stopped earlier, which
  // also shows that the handler is asked for its menu interface at the touch and not just when it
  // is set.
  EXPECT_EQ(handler.ids.size(), 1u);
  handler.makesMenus = true;
  adapter->setComponentHandler(nullptr);
  EXPECT_FALSE(Opens(0, Touch(YParameterTouch::MiddleDown)));
  EXPECT_EQ(handler.ids.size(), 1u);
}

TEST_F(VST3ContextMenu, TheHostMenuConsumesTheEventBeforeThePluginHandlesIt) {
  Make();
  YParameterTouch touch = Touch(YParameterTouch::RightDown);
  // Enters through the parameter's own touch function with the plug-in, not through the adapter
  // directly as the other tests do, so the path from one to the other is covered.
  YAudioPluginBase::Parameter::TouchAutomation(*plugin, 0, touch);
  EXPECT_EQ(touch.type, YParameterTouch::Consumed);
  EXPECT_EQ(handler.menus.size(), 1u);
}

TEST_F(VST3ContextMenu, AFailingMenuEndsTheTouchConsumedAndReleasesWhatItTook) {
  Make();
  plugin->failing = true;
  YParameterTouch touch = Touch(YParameterTouch::MiddleDown);
  // Opens is not used here: it expects a touch without a popup to keep its type, while this one
  // ends consumed with nothing shown. The exception must also stay inside this call, or the test
  // would fail.
  adapter->TouchAutomation(0, touch);
  EXPECT_EQ(touch.type, YParameterTouch::Consumed);
  // The menu exists because it is created before the plug-in is asked for its items, where the
  // exception arises.
  ASSERT_EQ(handler.menus.size(), 1u);
  EXPECT_TRUE(handler.menus.front()->items.empty());
  EXPECT_TRUE(handler.menus.front()->popups.empty());
  EXPECT_EQ(handler.menus.front()->references, 0);
  // Two is the starting count plus the reference from setComponentHandler. The one taken to reach
  // the menu interface has been returned despite the exception.
  EXPECT_EQ(handler.references, 2) << "the adapter's own reference only";
}

}  // namespace
