/*
 * Drives the AAX editor object against a fake view container, a fake editor root and a real
 * adapter. A test binds a plug-in to an adapter, creates the GUI, joins the two with Initialize
 * and then attaches or detaches the view, reading the calls that reach the fakes from their logs.
 * GUI and adapter point at each other, so the tests destroy them in both orders and check that the
 * survivor's pointer is cleared. The GUI also holds a module reference of its own, which the
 * fixture expects to be returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AAXTestHost.h"
#include "host/aax/YAAXDispatch.h"
#include "host/aax/YAAXGUI.h"
#include "host/module/CountingModuleFactory.h"
#include "host/module/YModule.h"
#include "host/module/YModuleRegistry.h"

namespace {

class AAXGUI : public ::testing::Test {
 protected:
  AAXGUI() { CountingModuleFactory::Reset(); }
  ~AAXGUI() override { EXPECT_EQ(YModuleRegistry::GetCount(), 0) << "every module reference was given back"; }

  // The single parameter "Level" gives the plug-in one row, number 0, which the touch tests rely
  // on. The returned pointer is for use while instance lives.
  VSTTestPlugin* Bind(bool offersEditor = true) {
    auto* plugin = new VSTTestPlugin(CreationInfoFor(module));
    plugin->GetFeatures().maximumChannelCount = 2;
    plugin->offersEditor = offersEditor;
    plugin->AddText("Level", "", "");
    instance = std::make_unique<AAXInstance>(plugin);
    return plugin;
  }
  static AAX_Result Size(const YAAXGUI& gui, AAX_Point& point) { return gui.GetViewSize(&point); }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeViewContainer view;
  // Declared last and so destroyed first, while the module, view, dialogs and timers it may use
  // still exist.
  std::unique_ptr<AAXInstance> instance;
};

TEST_F(AAXGUI, TheGUIHoldsItsModuleUntilItGoes) {
  YAAXGUI* gui = YAAXGUI::Create("Kelvory");
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(YModuleRegistry::FindModule(YString("Kelvory")), nullptr);
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory"))->GetReferenceCount(), 1);
  AAX_Point point;
  // Without Initialize there is no adapter to ask, so the size query fails instead of giving a
  // default.
  EXPECT_EQ(Size(*gui, point), AAX_ERROR_NULL_OBJECT) << "not bound yet";
  delete gui;  // never bound: touches no adapter
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory")), nullptr);
  EXPECT_EQ(CountingModuleFactory::destructions.load(), 1);
  CountingModuleFactory::failing = true;
  EXPECT_EQ(YAAXGUI::Create("Other"), nullptr);
  CountingModuleFactory::failing = false;
}

TEST_F(AAXGUI, OpeningEmbedsTheEditorOnceAndReportsItsSize) {
  VSTTestPlugin* plugin = Bind();
  YAAXGUI* gui = YAAXGUI::Create("Kelvory");
  ASSERT_EQ(gui->Initialize(instance->adapter), AAX_SUCCESS);
  EXPECT_EQ(gui->adapter, instance->adapter);
  EXPECT_EQ(instance->adapter->gui, gui);
  ASSERT_NE(plugin->root, nullptr);
  FakeEditorRoot* root = plugin->root;
  gui->SetViewContainer(&view);
  // Attaching the same container again repeats the three embedding steps on the existing root and
  // creates no second one.
  gui->SetViewContainer(&view);
  EXPECT_EQ(plugin->root, root) << "one editor";
  EXPECT_EQ(root->log, (std::vector<std::string>{"window child", "embed", "show", "window child", "embed", "show"}));
  EXPECT_TRUE(plugin->GetSharedContexts()[1]->editorOpen);
  AAX_Point point;
  EXPECT_EQ(Size(*gui, point), AAX_SUCCESS);
  // The point carries the height in vert and the width in horz, so an editor of 800 by 600 reads
  // as 600, then 800.
  EXPECT_EQ(point.vert, 600.0f);
  EXPECT_EQ(point.horz, 800.0f);
  // With the alternate view on, the height is the alternate's 40, while the width stays at the
  // root's 300 and does not shrink to the alternate's 200.
  root->alternate = true;
  root->width = 300;
  root->alternateWidth = 200;
  root->alternateHeight = 40;
  EXPECT_EQ(Size(*gui, point), AAX_SUCCESS);
  EXPECT_EQ(point.vert, 40.0f);
  EXPECT_EQ(point.horz, 300.0f);

  // The adapter resizes the view and forwards gestures through the GUI's container.
  EXPECT_FALSE(instance->adapter->ChangeEditorSize(320, 240));
  EXPECT_EQ(view.log, (std::vector<std::string>{"size 240 320"}));
  view.modifiers = 0x4;
  struct Touch {
    std::int32_t type;
    const char* call;
    bool gesture;
  };
  // The view holds modifier 4. Types 1 and 4 add 16 to it, which gives 20, while types 0 and 3
  // pass 4 on unchanged. Type 0 also leaves a gesture open, which the following type 3 closes, so
  // the order of the rows matters.
  const Touch touches[] = {{1, "down 0 20", false}, {4, "up 0 20", false}, {0, "down 0 4", true}, {3, "up 0 4", false}};
  for (const Touch& t : touches) {
    view.log.clear();
    YParameterTouch touch;
    touch.type = t.type;
    instance->adapter->TouchAutomation(0, touch);
    EXPECT_EQ(view.log, (std::vector<std::string>{t.call})) << t.type;
    EXPECT_EQ(instance->adapter->openGestures.GetCount(), t.gesture ? 1 : 0) << t.type;
  }
  view.log.clear();
  YParameterTouch beyond;
  // The plug-in has row 0 only, so row 1 is the first one out of range.
  instance->adapter->TouchAutomation(1, beyond);
  EXPECT_TRUE(view.log.empty()) << "no such row";

  // A null container means that the view is going: the editor is marked closed and its window
  // destroyed, before the GUI itself is deleted.
  gui->SetViewContainer(nullptr);
  EXPECT_FALSE(plugin->GetSharedContexts()[1]->editorOpen);
  EXPECT_EQ(root->log.back(), "destroy");
  delete gui;
  EXPECT_EQ(instance->adapter->gui, nullptr);
  EXPECT_EQ(plugin->GetEditorRoot(), nullptr);
  instance.reset();
}

TEST_F(AAXGUI, AnotherKindOfViewLeavesTheEditorUnattached) {
  VSTTestPlugin* plugin = Bind();
  YAAXGUI* gui = YAAXGUI::Create("Kelvory");
  gui->Initialize(instance->adapter);
  view.type = 7;
  gui->SetViewContainer(&view);
  // Initialize has already made the root, so the empty log shows that the embedding was skipped
  // and not the editor.
  ASSERT_NE(plugin->root, nullptr);
  EXPECT_TRUE(plugin->root->log.empty());
  view.type = AAX_eViewContainer_Type_HWND;
  // Now the kind is right but the window is missing, which tests the second condition alone.
  view.window = nullptr;
  gui->SetViewContainer(&view);
  EXPECT_TRUE(plugin->root->log.empty());
  EXPECT_FALSE(plugin->GetSharedContexts()[1]->editorOpen);
  delete gui;
  instance.reset();
}

TEST_F(AAXGUI, APluginWithoutAnEditorGetsNoView) {
  VSTTestPlugin* plugin = Bind(false);
  YAAXGUI* gui = YAAXGUI::Create("Kelvory");
  gui->Initialize(instance->adapter);
  gui->SetViewContainer(&view);
  EXPECT_EQ(plugin->GetEditorRoot(), nullptr);
  AAX_Point point;
  EXPECT_EQ(Size(*gui, point), AAX_ERROR_NULL_OBJECT);
  // The GUI is bound here, but without an editor neither the size query nor a resize may reach the
  // container.
  EXPECT_FALSE(instance->adapter->ChangeEditorSize(10, 10));
  EXPECT_TRUE(view.log.empty());
  delete gui;
  instance.reset();
}

TEST_F(AAXGUI, EitherMayGoFirst) {
  for (bool guiFirst : {true, false}) {
    Bind();
    YAAXGUI* gui = YAAXGUI::Create("Kelvory");
    gui->Initialize(instance->adapter);
    gui->SetViewContainer(&view);
    if (guiFirst) {
      delete gui;
      instance.reset();
      continue;
    }
    instance.reset();
    // The adapter clears the GUI's pointer as it goes. The calls below would otherwise work on a
    // destroyed adapter.
    EXPECT_EQ(gui->adapter, nullptr);
    AAX_Point point;
    EXPECT_EQ(Size(*gui, point), AAX_ERROR_NULL_OBJECT);
    gui->SetViewContainer(nullptr);
    delete gui;
  }
}

TEST_F(AAXGUI, TheCreationCallbacksMakeAGUIAndAnInstance) {
  AAX_CEffectGUI* gui = YAAXCreateEffectGUI();
  ASSERT_NE(gui, nullptr);
  AAX_CEffectParameters* parameters = YAAXCreateEffectParameters();
  ASSERT_NE(parameters, nullptr);
  // GUI and instance each hold a reference to the same module, so it is destroyed once, after both
  // deletions.
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory"))->GetReferenceCount(), 2);
  delete gui;
  delete parameters;
  EXPECT_EQ(CountingModuleFactory::destructions.load(), 1);
}

}  // namespace
