/*
 * Runs the editor view of the VST3 adapter against a fake host and a fake editor root, checking
 * both its answers and what reaches either side. The fixture wires a test plug-in into a recording
 * adapter; a test gets the view through View() and the fake root through Root(). Calls go down
 * from the view to the root, while size requests go up through ChangeEditorSize to the frame,
 * which may call back into the adapter before it returns. Order matters within a test, since
 * setting a frame or opening the editor changes later answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../vst2/VSTTestHost.h"
#include "RecordingVST3Adapter.h"
#include "VST3TestHost.h"
#include "host/vst3/YVST3Editor.h"

namespace {

// A host frame that records the sizes it is asked for and may run something inside the call.
class FakePlugFrame final : public vst3::IPlugFrame {
 public:
  vst3::tresult queryInterface(const char*, void** object) override {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  // The frame is a plain member of the fixture, so the counts are constants and a release never
  // deletes it.
  std::uint32_t addRef() override { return 2; }
  std::uint32_t release() override { return 1; }
  // Records the request before running the callback, so a nested request would show up as a second
  // entry in sizes.
  vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* size) override {
    views.push_back(view);
    sizes.push_back(*size);
    if (inside) inside();
    return vst3::kResultOk;
  }

  std::vector<vst3::IPlugView*> views;
  std::vector<vst3::ViewRect> sizes;
  std::function<void()> inside;
};

class VST3View : public ::testing::Test {
 protected:
  VST3View() {
    plugin = new VSTTestPlugin(CreationInfoFor(module));
    plugin->offersEditor = true;
    gain = &plugin->Add("Gain");
    adapter = MakeRecordingVST3Adapter(plugin);
    adapter->initialize(host.AsUnknown());
  }
  // The view goes before the adapter. A test that has released the adapter itself sets the pointer
  // to null, and then only the view is released here.
  ~VST3View() override {
    if (view != nullptr) view->release();
    if (adapter != nullptr) {
      adapter->terminate();
      adapter->release();
    }
  }
  // Creates the view on first use and keeps its one reference for the destructor; later calls
  // return the same view.
  vst3::IPlugView& View() {
    if (view == nullptr) view = adapter->createView("editor");
    return *view;
  }
  // Asks for the size first and drops the result, so that plugin->root can be used without
  // attaching the view.
  FakeEditorRoot& Root() {
    vst3::ViewRect size{};
    View().getSize(&size);
    return *plugin->root;
  }

  // These members are destroyed after the destructor body has run, so the frame and host context
  // outlive the view and adapter released there.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeHostContext host;
  FakePlugFrame frame;
  VSTTestPlugin* plugin = nullptr;
  YBoolParameter* gain = nullptr;
  RecordingVST3Adapter* adapter = nullptr;
  vst3::IPlugView* view = nullptr;
};

TEST_F(VST3View, OnlyAnEditorNameOfAPluginWithAnEditorMakesAView) {
  EXPECT_EQ(adapter->createView(nullptr), nullptr);
  // The name must match exactly: a capital letter or one character more gives no view.
  EXPECT_EQ(adapter->createView("Editor"), nullptr);
  EXPECT_EQ(adapter->createView("editor2"), nullptr);
  plugin->offersEditor = false;
  EXPECT_EQ(adapter->createView("editor"), nullptr);
  plugin->offersEditor = true;
  vst3::IPlugView& made = View();
  for (const vst3::InterfaceID* id : {&vst3::kIPlugViewID, &vst3::kIParameterFinderID,
                                      &vst3::kIPlugViewContentScaleSupportID, &vst3::kFUnknownID}) {
    void* object = nullptr;
    ASSERT_EQ(made.queryInterface(IID(*id), &object), vst3::kResultOk);
    // Each successful query hands out a reference, given back at once so that the fixture's own
    // stays the last.
    static_cast<vst3::FUnknown*>(object)->release();
  }
  // Starts as a non-null value to show that a refused query clears the pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(made.queryInterface(IID(vst3::kIComponentID), &object), vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
}

TEST_F(VST3View, OnlyTheX11EmbeddingIsOfferedAndAttachingOpensTheEditor) {
  for (const char* type : {"HWND", "NSView", "x11embedwindowid", "X11EmbedWindowID "}) {
    EXPECT_EQ(View().isPlatformTypeSupported(type), vst3::kResultFalse) << type;
  }
  EXPECT_EQ(View().isPlatformTypeSupported(nullptr), vst3::kResultFalse);
  EXPECT_EQ(View().isPlatformTypeSupported("X11EmbedWindowID"), vst3::kResultTrue);
  // The address of a local stands in for the parent window; the view refuses a null one.
  int parent = 0;
  EXPECT_EQ(View().attached(&parent, "HWND"), vst3::kResultFalse);
  EXPECT_EQ(View().attached(nullptr, "X11EmbedWindowID"), vst3::kResultFalse);
  EXPECT_EQ(View().removed(), vst3::kResultFalse) << "nothing attached";
  ASSERT_EQ(View().attached(&parent, "X11EmbedWindowID"), vst3::kResultOk);
  EXPECT_TRUE(plugin->IsEditorOpen());
  EXPECT_EQ(View().attached(&parent, "X11EmbedWindowID"), vst3::kResultFalse) << "attached already";
  // A single run of the three steps shows that the refused second attach did not touch the root.
  EXPECT_EQ(plugin->root->log, (std::vector<std::string>{"window child", "embed", "show"}));
  EXPECT_EQ(View().removed(), vst3::kResultOk);
  EXPECT_FALSE(plugin->IsEditorOpen());
  EXPECT_EQ(plugin->root->log.back(), "destroy");
  EXPECT_EQ(View().removed(), vst3::kResultFalse);
  EXPECT_EQ(View().canResize(), vst3::kResultTrue);
  EXPECT_EQ(View().onWheel(1.0f), vst3::kResultFalse);
  EXPECT_EQ(View().onFocus(1), vst3::kResultFalse);
}

TEST_F(VST3View, SizesFollowTheRuleAndTheHostsRectangle) {
  // Filled with other values so that getSize has to write all four sides.
  vst3::ViewRect size{1, 2, 3, 4};
  ASSERT_EQ(View().getSize(&size), vst3::kResultOk);
  EXPECT_EQ((std::vector<std::int32_t>{size.left, size.top, size.right, size.bottom}),
            (std::vector<std::int32_t>{0, 0, 800, 600}));
  Root().width = 4;
  ASSERT_EQ(View().getSize(&size), vst3::kResultOk);
  EXPECT_EQ(size.right, 0) << "a side of 4 or less is none";

  // The host's size is applied only while the editor is open, and never sent back.
  frame.inside = [] { ADD_FAILURE() << "no resize request from onSize"; };
  View().setFrame(&frame);
  // The editor's notice of the new size is answered, but not sent on.
  Root().onSetSize = [&] { EXPECT_TRUE(adapter->ChangeEditorSize(Root().width, Root().height)); };
  // The rectangle is 810 - 10 = 800 wide and 620 - 20 = 600 high; its position plays no part in
  // the editor's size.
  vst3::ViewRect host{10, 20, 810, 620};
  EXPECT_EQ(View().onSize(&host), vst3::kResultFalse);
  EXPECT_TRUE(Root().log.empty());
  plugin->SetEditorOpen(true);
  // The answer is kResultFalse whether or not the size is applied, so only the root's size and log
  // tell the two cases apart.
  EXPECT_EQ(View().onSize(&host), vst3::kResultFalse);
  EXPECT_EQ(Root().width, 800);
  EXPECT_EQ(Root().height, 600);
  EXPECT_EQ(Root().log, (std::vector<std::string>{"size 800x600", "invalidate"}));
  EXPECT_TRUE(frame.sizes.empty());
  EXPECT_EQ(View().onSize(nullptr), vst3::kResultFalse);
}

TEST_F(VST3View, TheConstraintGrowsToTheMinimumAndKeepsTheCorner) {
  Root().minimumWidth = 300;
  Root().minimumHeight = 200;
  struct Row {
    vst3::ViewRect asked;
    vst3::ViewRect given;
  };
  // The corner stays and the sides are adjusted: 505 by 407 goes down to 500 by 400, so the second
  // row ends at 510 and 420. In the third, 105 by 1005 becomes 300 by 1000, which from -5 ends at
  // 295 and 995.
  const Row rows[] = {
      {{10, 20, 110, 70}, {10, 20, 310, 220}},    // below the minimum in both directions
      {{10, 20, 515, 427}, {10, 20, 510, 420}},   // the editor's own steps of ten
      {{-5, -5, 100, 1000}, {-5, -5, 295, 995}},  // wide enough only downwards
  };
  for (const Row& row : rows) {
    vst3::ViewRect rect = row.asked;
    ASSERT_EQ(View().checkSizeConstraint(&rect), vst3::kResultOk);
    EXPECT_EQ((std::vector<std::int32_t>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<std::int32_t>{row.given.left, row.given.top, row.given.right, row.given.bottom}));
  }
  EXPECT_EQ(View().checkSizeConstraint(nullptr), vst3::kInvalidArgument);
}

TEST_F(VST3View, EditorSizeRequestsReachTheFrameOnce) {
  Root();
  EXPECT_FALSE(adapter->ChangeEditorSize(640, 480)) << "no frame yet";
  View().setFrame(&frame);
  // The host answers a request by resizing the view, which makes the editor ask again.
  frame.inside = [&] { EXPECT_TRUE(adapter->ChangeEditorSize(640, 480)); };
  EXPECT_TRUE(adapter->ChangeEditorSize(640, 480));
  ASSERT_EQ(frame.sizes.size(), 1u);
  EXPECT_EQ(frame.sizes[0].right, 640);
  EXPECT_EQ(frame.sizes[0].bottom, 480);
  EXPECT_EQ(frame.views[0], view);
  // A busy editor asks nothing.
  adapter->editorResizeGuard.store(1);
  EXPECT_FALSE(adapter->ChangeEditorSize(640, 480));
  adapter->editorResizeGuard.store(0);

  // A scale change resizes the view to the editor's size, whatever scale the host gives.
  frame.inside = nullptr;
  EXPECT_EQ(static_cast<YAudioPluginVST3Adapter::YEditor&>(View()).setContentScaleFactor(2.0f), vst3::kResultOk);
  ASSERT_EQ(frame.sizes.size(), 2u);
  // The width is the root's own 800: the requests for 640 went to the frame and did not resize the
  // root.
  EXPECT_EQ(frame.sizes[1].right, 800);
  EXPECT_EQ(Root().log.back(), "rescale");
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
    EXPECT_EQ(static_cast<YAudioPluginVST3Adapter::YEditor&>(View()).setContentScaleFactor(bad), vst3::kResultFalse);
  }
}

TEST_F(VST3View, FindParameterAnswersBoundHostRowsOnly) {
  Root().bound = gain;
  void* object = nullptr;
  ASSERT_EQ(View().queryInterface(IID(vst3::kIParameterFinderID), &object), vst3::kResultOk);
  auto* finder = static_cast<vst3::IParameterFinder*>(object);
  // Any value but 0 will do, so that the 0 expected below must have been written by the call.
  vst3::ParamID id = 12345;
  EXPECT_EQ(finder->findParameter(50, 10, &id), vst3::kResultOk);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(finder->findParameter(150, 10, &id), vst3::kResultFalse) << "no bound control there";
  bool looseValue = false;
  // This parameter is not added to the plug-in, so the control is bound but has no row to report.
  YBoolParameter loose(looseValue);
  Root().bound = &loose;
  EXPECT_EQ(finder->findParameter(50, 10, &id), vst3::kResultFalse) << "bound, but to no host row";
  EXPECT_EQ(finder->findParameter(50, 10, nullptr), vst3::kInvalidArgument);
  finder->release();
}

TEST_F(VST3View, KeysReachTheEditorRoot) {
  Root().handlesCharacters = true;
  EXPECT_EQ(View().onKeyDown(u'é', 0, 0), vst3::kResultOk);
  ASSERT_FALSE(Root().events.empty());
  Root().handlesCharacters = false;
  Root().handlesKeys = false;
  EXPECT_EQ(View().onKeyUp(u'a', 0, 0), vst3::kResultFalse);
}

// The modifiers of the host's key call are the keys held while the editor handles the key,
// whatever the desktop holds.
TEST_F(VST3View, KeysHoldTheModifiersTheHostGave) {
  // Bits 1, 2 and 4 give Shift, Alt and Ctrl, and 8 gives nothing. So 15 holds the same three keys
  // as -1, which has all bits set.
  struct Row {
    std::int16_t modifiers;
    std::uint8_t held;
  };
  const std::uint8_t shift = YEditorInputEvent::Shift, alt = YEditorInputEvent::Alt, ctrl = YEditorInputEvent::Ctrl;
  const Row rows[] = {
      {0, 0}, {1, shift}, {2, alt}, {4, ctrl}, {8, 0}, {15, std::uint8_t(shift | alt | ctrl)},
      {-1, std::uint8_t(shift | alt | ctrl)},
  };
  for (const Row& row : rows) {
    FakeEditorRoot& root = Root();
    root.events.clear();
    root.heldWhenInjected.clear();
    // The desktop is made to hold Ctrl, so the row with modifiers 0 passes only if the host's
    // value replaces it.
    root.modifiers = ctrl;
    EXPECT_EQ(View().onKeyDown(u'a', 0, row.modifiers), vst3::kResultOk) << row.modifiers;
    ASSERT_EQ(root.events.size(), 2u) << row.modifiers;
    EXPECT_EQ(root.events[0].character, (row.held & shift) != 0 ? u'A' : u'a') << row.modifiers;
    for (std::size_t index = 0; index < 2; ++index) {
      EXPECT_EQ(root.events[index].modifiers, row.held) << row.modifiers;
      EXPECT_EQ(root.heldWhenInjected[index], row.held) << row.modifiers;
    }
  }
  // The held keys last only as long as the call; afterwards no state is left in force.
  EXPECT_EQ(YInputStateScope::Current(), YInputStateScope::kNone);
}

TEST_F(VST3View, AdapterAndViewEndInEitherOrder) {
  // A newer view takes the place; the older one, released later, leaves it alone.
  vst3::IPlugView* older = adapter->createView("editor");
  vst3::IPlugView& newer = View();
  EXPECT_EQ(adapter->GetView(), &newer);
  older->setFrame(&frame);
  EXPECT_EQ(older->release(), 0u);
  EXPECT_EQ(adapter->GetView(), &newer);
  // The host keeps its view past the adapter: the view is detached, not deleted.
  adapter->terminate();
  // A count of 0 shows that the surviving view holds no reference to the adapter.
  EXPECT_EQ(adapter->release(), 0u);
  adapter = nullptr;
  vst3::ViewRect size{1, 2, 3, 4};
  EXPECT_EQ(newer.getSize(&size), vst3::kResultOk);
  // The call reports success but leaves the rectangle alone, so right is still 3.
  EXPECT_EQ(size.right, 3) << "nothing written without an adapter";
  EXPECT_EQ(newer.checkSizeConstraint(&size), vst3::kResultFalse);
  EXPECT_EQ(newer.onKeyDown(u'a', 0, 0), vst3::kResultFalse);
  EXPECT_EQ(newer.setFrame(&frame), vst3::kResultOk);
  EXPECT_EQ(newer.removed(), vst3::kResultFalse);
}

}  // namespace
