#include "product/pellary/PellaryBandView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "analyzer/engine/YAnalyzerGraph.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/graph/GraphEditorFixtures.h"
#include "gui/editors/graph/GraphGoldenStyle.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "product/pellary/ContextStorage.h"
#include "product/pellary/PellaryDynamicGainLayer.h"
#include "product/pellary/PellaryPlugin.h"
#include "product/settings/ProductFixture.h"
#include "support/PluginFixtures.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

// Records the module's band events in order: "changed 2", "pressed 0" and so on.
struct ModuleEventLog : YTrackedObject {
  explicit ModuleEventLog(PellaryBandLayer& layer) {
    layer.BandPressed.AddHandler(this, &ModuleEventLog::Pressed);
    layer.SelectionChanged.AddHandler(this, &ModuleEventLog::Selected);
    layer.BandMenuRequested.AddHandler(this, &ModuleEventLog::Menu);
    layer.BandChanged.AddHandler(this, &ModuleEventLog::Changed);
    layer.BandToggled.AddHandler(this, &ModuleEventLog::Toggled);
    layer.BandDragStarted.AddHandler(this, &ModuleEventLog::Drag);
    layer.WidthDragStarted.AddHandler(this, &ModuleEventLog::WidthDrag);
    layer.DepthDragStarted.AddHandler(this, &ModuleEventLog::DepthDrag);
  }
  ~ModuleEventLog() override { NotifyDestroyed(); }
  std::int32_t Write(const char* what, PellaryBandLayer::BandRecord& record) {
    text += (text.empty() ? "" : ", ") + std::string(what) + " " + std::to_string(record.band);
    return 0;
  }
  std::int32_t Pressed(PellaryBandLayer::BandRecord& r) { return Write("pressed", r); }
  std::int32_t Selected(PellaryBandLayer::BandRecord& r) { return Write("selected", r); }
  std::int32_t Menu(PellaryBandLayer::BandRecord& r) { return Write("menu", r); }
  std::int32_t Changed(PellaryBandLayer::BandRecord& r) { return Write("changed", r); }
  std::int32_t Toggled(PellaryBandLayer::BandRecord& r) { return Write("toggled", r); }
  std::int32_t Drag(PellaryBandLayer::BandRecord& r) { return Write("drag", r); }
  std::int32_t WidthDrag(PellaryBandLayer::BandRecord& r) { return Write("width drag", r); }
  std::int32_t DepthDrag(PellaryBandLayer::BandRecord& r) { return Write("depth drag", r); }
  std::string text;
};

// The colours of the filled circles a paint draws; style queries answer fixed values.
struct CircleRecorder : RecordingDrawer {
  YRect GetClipRect() override { return {0, 0, 399, 299}; }
  std::uint32_t GetStyleColor(std::int32_t) override { return 0xFFC0C0C0; }
  std::int32_t GetStyleMetric(std::int32_t index) override { return index == 41 ? 255 : index == 42 ? 128 : 0; }
  void FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override {
    colours.push_back(color);
    RecordingDrawer::FillCircle(centre, radius, color, mode);
  }
  std::vector<std::uint32_t> colours;
};

// A module with its band view in a 400 × 300 window, as the module's editor hosts it.
class PellaryBandViewTest : public GraphEditorTest {
 protected:
  void SetUp() override {
    GraphEditorTest::SetUp();
    module = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Quenfold);
    window = MakeWindow({400, 300});
    view = std::make_unique<PellaryBandView>(*module, *window);
    Place(view->GetGraph(), {400, 300});
  }
  void TearDown() override {
    view.reset();
    module.reset();
    windows.clear();
    GraphEditorTest::TearDown();
  }
  PellaryBand& AddBand(double x, double y) {
    auto* band = new PellaryBand;
    band->X = x, band->Y = y;
    band->RefreshProcessingValues();
    List().Bands.Append(band);
    module->bandSet.BandCount = List().Bands.GetCount();
    return *band;
  }
  PellaryBandList& List() { return module->bandSet.GetBandList(); }
  YPoint At(std::int32_t band) {
    YPoint p;
    EXPECT_TRUE(view->GetLayer().BandPixel(band, false, p));
    return p;
  }
  std::int32_t Input(std::int32_t type, YPoint at, std::int32_t slot = 0) {
    YInputEvent event = MakeInput(type, at.x, at.y, 0);
    event.touchSlot = slot;
    event.target = &view->GetGraph();
    return view->GetGraph().OnEvent(&event);
  }

  // The module's bands in a view of their own in the graphs' golden style, with the element in
  // front of nothing but the band layer, compared with the golden.
  void ExpectBandViewMatchesGolden(const char* name, YDisplayElement* element) {
    GraphGoldenStyle golden;
    ASSERT_TRUE(golden.loaded);
    desktop->SetDefaultStyle(&golden);
    {
      std::unique_ptr<YControl> shown = MakeGoldenWindow(name, {400, 300});
      ASSERT_NE(shown, nullptr);
      PellaryBandView bands(*module, *shown, 1);
      if (element != nullptr) bands.GetGraph().AddGraph(*element, false);
      ExpectFilledWindowMatchesGolden(*shown, name);
      if (element != nullptr) bands.GetGraph().RemoveElement(*element);
    }
    desktop->SetDefaultStyle(&style);
  }

  std::unique_ptr<PellaryPlugin> module;
  LogControl* window = nullptr;
  std::unique_ptr<PellaryBandView> view;
};

// The editor-open state is the host's: a view of the module, opened or closed, leaves it alone.
TEST_F(PellaryBandViewTest, HoldsTheClientSlotAndDisplaysWhileItLives) {
  PellaryResponseView& response = module->bandSet;
  EXPECT_EQ(response.Clients[0], view.get());
  EXPECT_TRUE(response.HoldsDisplays(view->GetDisplays()));
  EXPECT_TRUE(response.HasEditorDisplays());
  EXPECT_FALSE(module->IsEditorOpen());
  view.reset();
  EXPECT_EQ(response.Clients[0], nullptr);
  EXPECT_FALSE(module->IsEditorOpen());
  EXPECT_FALSE(response.HasEditorDisplays());
}

// An editor root whose native window the host's editor opened; closing it would destroy it.
struct WindowedRoot final : YPluginEditorRoot {
  void Invalidate() override {}
  void RefreshLayout() override {}
  void ComputeMinimalSizes() override {}
  bool HasNativeWindow() const override { return native; }
  void DestroyNativeWindow() override { native = false; }
  bool native = true;
};

// The view is not the host's editor: opened and closed, it leaves the editor's window and its
// open flag as the host left them.
TEST_F(PellaryBandViewTest, ClosingTheViewLeavesTheHostsEditorAlone) {
  view.reset();
  for (const bool hostOpen : {true, false}) {
    auto* root = new WindowedRoot;
    root->native = hostOpen;
    module->SetEditorRoot(std::unique_ptr<YPluginEditorRoot>(root));
    module->SetEditorOpen(hostOpen);
    {
      PellaryBandView bands(*module, *window);
      EXPECT_EQ(module->IsEditorOpen(), hostOpen);
    }
    EXPECT_EQ(root->native, hostOpen);
    EXPECT_EQ(module->IsEditorOpen(), hostOpen);
    EXPECT_FALSE(module->bandSet.HasEditorDisplays()) << hostOpen;
  }
  module->SetEditorOpen(false);
  module->SetEditorRoot(nullptr);
}

// A chain module shares its context record with the product: its view closed, or the module
// itself replaced, the product's editor stays open as the host left it, so the product's editor
// update and feeds go on.
TEST_F(PellaryBandViewTest, AChainModuleLeavesTheProductsEditorOpen) {
  const std::unique_ptr<CustomPlugin> product = ReadyProduct();
  auto& chain = dynamic_cast<YAudioPluginModular&>(*product);
  YAudioPluginModular::Processor* processor = chain.GetModuleById(YString("Pellary 1"));
  auto& pellary = dynamic_cast<PellaryPlugin&>(*processor->GetPlugin());
  ASSERT_EQ(pellary.GetSharedContexts()[1], product->GetSharedContexts()[1]) << "the record is the product's";
  product->SetEditorRoot(std::unique_ptr<YPluginEditorRoot>(new WindowedRoot));
  product->SetEditorOpen(true);
  { PellaryBandView bands(pellary, *window); }
  EXPECT_TRUE(product->IsEditorOpen()) << "view closed";
  EXPECT_TRUE(pellary.IsEditorOpen()) << "view closed";

  bool replaced = false;
  YAudioPluginModular::GridPosition cell;
  for (cell.lane = 0; cell.lane < YAudioPluginModular::kLaneCount; ++cell.lane) {
    for (cell.position = 0; cell.position < YAudioPluginModular::kPositionCount; ++cell.position) {
      if (chain.GetCell(cell) != processor) continue;
      chain.SetProcessor(cell, *chain.FindModuleInfo(YString("Pellarix")));
      replaced = true;
    }
  }
  ASSERT_TRUE(replaced);
  EXPECT_TRUE(product->IsEditorOpen()) << "module replaced";

  product->SetEditorOpen(false);
  EXPECT_FALSE(product->IsEditorOpen());
  product->SetEditorRoot(nullptr);
}

// Two views of one module close in the order they opened or in reverse: each takes only its own
// displays, so the other's still repaint after a redesign and, once both are gone, none are left
// (nothing feeds the analyzer).
TEST_F(PellaryBandViewTest, ViewsCloseInEitherOrder) {
  view.reset();
  PellaryResponseView& response = module->bandSet;
  const auto redesign = [&] {
    response.Redesigned.store(true);
    response.RefreshDisplays();
  };
  for (const bool openingOrder : {true, false}) {
    auto first = std::make_unique<PellaryBandView>(*module, *window, 0);
    auto second = std::make_unique<PellaryBandView>(*module, *window, 1);
    std::unique_ptr<PellaryBandView>& early = openingOrder ? first : second;
    std::unique_ptr<PellaryBandView>& late = openingOrder ? second : first;
    early.reset();
    EXPECT_TRUE(response.HasEditorDisplays()) << openingOrder;
    EXPECT_TRUE(response.HoldsDisplays(late->GetDisplays())) << openingOrder;
    redesign();
    late.reset();
    EXPECT_FALSE(response.HasEditorDisplays()) << openingOrder;
    redesign();
  }
}

// A context's blocks feed the analyzer only while the host shows the editor and a view of this
// module shows its displays.
TEST_F(PellaryBandViewTest, ContextBlocksFeedTheAnalyzerWhileAViewShowsIt) {
  view.reset();
  module->sampleRate = 48000.0;
  module->SetProcessChannelCount(2);
  // An analysis that runs hidden takes every block it is given: what the context hands it decides.
  module->autoEq.AnalyzerSettings().enableWhenHidden = true;
  module->OnSetup();
  ContextStorage storage(*module);
  const std::int32_t& fill = module->autoEq.Analyzer().channels[0].levels[0].fill;
  std::vector<float> left(100, 0.25f), right(100, 0.25f);
  float* channels[2] = {left.data(), right.data()};
  struct Row {
    bool hostOpen;
    bool viewShown;
    bool fed;
  };
  for (const Row row :
       {Row{false, false, false}, Row{false, true, false}, Row{true, false, false}, Row{true, true, true}}) {
    module->MarkEditorOpen(row.hostOpen);
    std::unique_ptr<PellaryBandView> shown;
    if (row.viewShown) shown = std::make_unique<PellaryBandView>(*module, *window);
    const std::int32_t before = fill;
    module->PrepareProcessingContext(storage.context);
    EXPECT_EQ(module->ProcessWithContext(storage.context, channels, 100), YAudioPlugin::ContextProcessed);
    EXPECT_EQ(fill != before, row.fed) << row.hostOpen << row.viewShown;
  }
  module->MarkEditorOpen(false);
}

// Another graph of the analyzer: counts the repaints the update step asks for.
struct RepaintCounter final : YAnalyzerGraph {
  Rect GetPlotRect() const override { return {}; }
  Range GetVisibleRangeX() const override { return {}; }
  Range GetVisibleRangeY() const override { return {}; }
  void SetLevelRange(std::int32_t, double, double, const YGraphAxis&) override {}
  void SetColors(std::uint32_t, std::uint32_t) override {}
  void Invalidate() override { ++repaints; }
  int repaints = 0;
};

// The update step repaints an open view of the module's analyzer while its spectra move, not for
// a dynamic band (whose gains repaint the module's editor themselves), and the view's curve
// follows the fed tone; with the editor closed the blocks feed nothing and the update step
// repaints nothing.
TEST_F(PellaryBandViewTest, TheUpdateStepRepaintsAnOpenAnalyzerView) {
  module->MarkEditorOpen(true);
  module->bandsPanelCollapsed = false;
  module->sampleRate = 48000.0;
  module->SetProcessChannelCount(2);
  module->OnSetup();
  YSpectrumAnalyzer& analyzer = module->autoEq.Analyzer();
  auto* graph = new YGraphEditor(window, YString::Literal("Graph"));
  Place(*graph, {400, 300});
  RepaintCounter counter;
  std::vector<float> tone(512), outLeft(512), outRight(512);
  double phase = 0.0;
  double hertz = 1000.0;
  auto feed = [&](int blocks) {
    float* inputs[4] = {tone.data(), tone.data(), nullptr, nullptr};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (int b = 0; b < blocks; ++b) {
      for (float& x : tone) {
        x = static_cast<float>(0.5 * std::sin(phase));
        phase = std::fmod(phase + 2.0 * 3.14159265358979323846 * hertz / 48000.0, 2.0 * 3.14159265358979323846);
      }
      module->ProcessSignal(inputs, outputs, 512);
    }
  };
  {
    YAnalyzerView shown(analyzer, *graph);
    analyzer.AttachGraph(&counter);
    module->ProcessUpdate();
    feed(40);
    counter.repaints = 0;
    module->ProcessUpdate();
    EXPECT_EQ(counter.repaints, 1) << "live spectra";
    // What the repaint shows: the tone's peak in the first curve.
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    const float* display = shown.GetCurve(0).GetDisplay();
    const auto at = [&](double hz) { return display[std::lround(std::log(hz / 20.0) / std::log(1000.0) * 1023)]; };
    EXPECT_GT(at(1000.0), 0.5f);
    EXPECT_GT(at(1000.0), at(200.0) + 0.3f);

    struct Row {
      const char* what;
      bool analysis;
      bool dynamicBand;
      int repaints;
    };
    PellaryBand& band = AddBand(3.0, 0.0);
    for (const Row row : {Row{"analysis off", false, false, 0}, Row{"a dynamic band", false, true, 0},
                          Row{"both", true, true, 1}}) {
      analyzer.enabled = row.analysis;
      analyzer.ApplySettings(true);
      band.Dynamics.Enabled = row.dynamicBand;
      band.Dynamics.Depth = -6.0;
      band.RefreshProcessingValues();
      module->bandSet.Changed.store(true);
      feed(1);
      counter.repaints = 0;
      module->ProcessUpdate();
      EXPECT_EQ(counter.repaints, row.repaints) << row.what;
    }

    // The band view collapsed: the blocks still feed the analysis, the ticks read and repaint
    // nothing; shown again, its first tick and paint show the tone it now gets, not the old one.
    module->bandsPanelCollapsed = true;
    hertz = 3000.0;
    counter.repaints = 0;
    for (int tick = 0; tick < 8; ++tick) {
      feed(5);
      module->ProcessUpdate();
    }
    EXPECT_EQ(counter.repaints, 0) << "collapsed";
    EXPECT_FALSE(analyzer.layersReadAtTick) << "collapsed";
    module->bandsPanelCollapsed = false;
    module->ProcessUpdate();
    EXPECT_EQ(counter.repaints, 1) << "shown again";
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    EXPECT_GT(at(3000.0), 0.5f) << "shown again";
    EXPECT_GT(at(3000.0), at(200.0) + 0.3f) << "shown again";
    analyzer.DetachGraph(&counter);
  }
  EXPECT_EQ(analyzer.GetGraphCount(), 0);
  // Closed: the counter stands for a graph left attached; the blocks leave the analysis alone.
  module->MarkEditorOpen(false);
  analyzer.enabled = true;
  analyzer.AttachGraph(&counter);
  const std::int32_t& fill = analyzer.channels[0].levels[0].fill;
  const std::int32_t before = fill;
  feed(4);
  counter.repaints = 0;
  module->ProcessUpdate();
  EXPECT_EQ(fill, before) << "nothing fed";
  EXPECT_EQ(counter.repaints, 0);
  analyzer.DetachGraph(&counter);
}

// A band dragged in the view reaches the host as its host parameters' values, as a knob's edit
// would: the frequency and gain rows the drag moved are sent, with what the rows now read.
TEST_F(PellaryBandViewTest, ADraggedBandSendsItsHostParameters) {
  view.reset();
  module.reset();
  const ManualTimers timers;
  const DialogSink dialogs;
  MockInterface host;
  auto* owned = new PellaryPlugin(YPluginCreationInfo(), PellaryPlugin::Variant::Quenfold);
  host.SetPlugin(owned, YString("VST3"));
  PellaryBand& band = *owned->bandSet.GetBandList().Bands[0];
  band.Enabled = true;
  band.X = 3.0, band.Y = 0.0;
  band.RefreshProcessingValues();
  auto bands = std::make_unique<PellaryBandView>(*owned, *window);
  Place(bands->GetGraph(), {400, 300});
  const std::int32_t frequencyRow = owned->FindParameter(YString("EQ 1 - Frequency 1"));
  const std::int32_t gainRow = owned->FindParameter(YString("EQ 1 - Gain 1"));
  const std::int32_t qRow = owned->FindParameter(YString("EQ 1 - Q 1"));
  ASSERT_GE(frequencyRow, 0);
  ASSERT_GE(gainRow, 0);
  ASSERT_GE(qRow, 0);
  YPoint from;
  ASSERT_TRUE(bands->GetLayer().BandPixel(0, false, from));
  host.log.clear();
  const auto input = [&](std::int32_t type, YPoint at) {
    YInputEvent event = MakeInput(type, at.x, at.y, 0);
    event.target = &bands->GetGraph();
    bands->GetGraph().OnEvent(&event);
  };
  input(YInputEvent::kLeftDown, from);
  input(YInputEvent::kMouseMove, {from.x + 40, from.y - 30});
  input(YInputEvent::kLeftUp, {from.x + 40, from.y - 30});
  ASSERT_GT(band.X, 3.05);
  ASSERT_GT(band.Y, 1.0);
  const auto last = [&](std::int32_t row) {
    const std::string prefix = "send " + std::to_string(row) + " ";
    std::string found;
    for (const std::string& line : host.log) {
      if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
    }
    return found;
  };
  EXPECT_EQ(last(frequencyRow), std::to_string(owned->GetRow(frequencyRow)->parameter->GetNormalized()));
  EXPECT_EQ(last(gainRow), std::to_string(owned->GetRow(gainRow)->parameter->GetNormalized()));
  EXPECT_EQ(last(qRow), "") << "the width did not move";
  bands.reset();
}

// A drag through the graph editor edits the module's band and refreshes what the design reads;
// the module's layer announces every step (its default behaviour) and the press; the edited band
// is published to the design while pressed.
TEST_F(PellaryBandViewTest, ADragEditsTheModulesBandAndAnnouncesEveryStep) {
  PellaryBand& band = AddBand(3.0, 0.0);
  ModuleEventLog log(module->bandSet.Layer);
  const YPoint from = At(0);
  module->bandSet.Changed.store(false);
  Input(YInputEvent::kLeftDown, from);
  EXPECT_EQ(module->bandSet.EditedBand, 0);
  Input(YInputEvent::kMouseMove, {from.x + 40, from.y - 30});
  EXPECT_EQ(log.text, "changed 0, drag 0, selected 0, changed 0");
  Input(YInputEvent::kLeftUp, {from.x + 40, from.y - 30});
  GlobalEventQueue().ExecuteAll();
  EXPECT_GT(band.X, 3.0);
  EXPECT_GT(band.Y, 0.0);
  EXPECT_DOUBLE_EQ(band.ProcessingGain, band.Y);
  EXPECT_TRUE(module->bandSet.Changed.load());
  EXPECT_EQ(module->bandSet.EditedBand, -1);
  EXPECT_EQ(log.text, "changed 0, drag 0, selected 0, changed 0, changed 0, pressed 0");
}

// Pointer numbers the layer keeps no state for are ignored. With changes kept for the release, a
// band beyond the 256 the layer tracks is still announced at every step of its drag.
TEST_F(PellaryBandViewTest, PointerNumbersFromSixteenAndBandsFrom256On) {
  for (int i = 0; i < 300; ++i) AddBand(i == 100 ? 2.0 : i == 299 ? 3.5 : 4.2, i == 299 ? 10.0 : -20.0);
  view->GetLayer().BehaviourFlags &= static_cast<std::uint8_t>(~YEqBandLayer::kReportAtOnce);
  ModuleEventLog log(module->bandSet.Layer);
  const YPoint far = At(299);
  EXPECT_EQ(Input(YInputEvent::kLeftDown, far, 16), 0);
  EXPECT_EQ(module->bandSet.EditedBand, -1);
  EXPECT_EQ(log.text, "");
  struct Case {
    std::int32_t band;
    const char* atStep;
  };
  for (const Case& c : {Case{100, ""}, Case{299, "changed 299"}}) {
    const YPoint point = At(c.band);
    Input(YInputEvent::kLeftDown, point, 15);
    log.text.clear();
    Input(YInputEvent::kMouseMove, {point.x, point.y + 10}, 15);
    EXPECT_EQ(log.text, c.atStep) << c.band;
    Input(YInputEvent::kLeftUp, {point.x, point.y + 10}, 15);
    EXPECT_NE(log.text.find("changed " + std::to_string(c.band)), std::string::npos) << c.band;
  }
}

// Bands from 32 on have no marker image and are drawn as filled circles, like all module bands;
// colours repeat every ten bands.
TEST_F(PellaryBandViewTest, BandsPaintAsCirclesInTheirRepeatingColour) {
  for (int i = 0; i < 40; ++i) AddBand(1.5 + 0.07 * i, 0.0);
  for (std::int32_t band : {0, 31, 32, 39}) {
    EXPECT_EQ(view->GetLayer().GetBandAccess().GetBandFields(band).Image, nullptr);
  }
  EXPECT_EQ(PellaryBandLayer::GetMarkerImageIndex(31), 31);
  EXPECT_EQ(PellaryBandLayer::GetMarkerImageIndex(32), -1);
  EXPECT_EQ(PellaryBandLayer::GetBandColor(12), PellaryBandLayer::GetBandColor(2));
  CircleRecorder drawer;
  view->GetLayer().UpdateMapping(view->GetGraph());
  view->GetLayer().Paint(view->GetGraph(), drawer);
  const std::vector<std::uint32_t>& colours = drawer.colours;
  ASSERT_GE(colours.size(), 40u);
  EXPECT_EQ(colours[12], colours[2]);
  EXPECT_NE(colours[3], colours[2]);
}

TEST_F(PellaryBandViewTest, TheBandTypesMapToTheHandlesOfTheirShape) {
  struct Case {
    PellaryBandType type;
    std::int32_t section;
  };
  const Case cases[] = {
      {PellaryBandType::Peak, YFilterSectionDesign::Peak},
      {PellaryBandType::BandShelfHO, YFilterSectionDesign::Peak},
      {PellaryBandType::LowSlope, YFilterSectionDesign::LowShelf},
      {PellaryBandType::HighShelfHO, YFilterSectionDesign::HighShelf},
      {PellaryBandType::Notch, YFilterSectionDesign::Notch},
      {PellaryBandType::AllPass, YFilterSectionDesign::AllPass},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PellaryBandAccess::GetSectionType(static_cast<std::int32_t>(c.type)), c.section);
  }
  EXPECT_EQ(PellaryBandAccess::GetSectionType(99), YFilterSectionDesign::Peak);
  EXPECT_EQ(PellaryBandAccess::GetSectionType(-1), YFilterSectionDesign::Peak);
}

TEST_F(PellaryBandViewTest, TheBandMenuSetsTheTypeTogglesAndResets) {
  PellaryBand& band = AddBand(3.0, 6.0);
  band.Width = 0.9;
  YEqBandMenu& menu = view->GetMenu();
  EXPECT_TRUE(menu.Apply(0, static_cast<std::int32_t>(PellaryBandType::Notch)));
  EXPECT_EQ(band.Type, PellaryBandType::Notch);
  EXPECT_TRUE(menu.Apply(0, YEqBandMenu::EnableCommand));
  EXPECT_FALSE(band.Enabled);
  EXPECT_TRUE(menu.Apply(0, YEqBandMenu::ResetCommand));
  EXPECT_EQ(band.Type, PellaryBandType::Peak);
  EXPECT_EQ(band.Width, DefaultBandWidth);
  EXPECT_EQ(band.X, 3.0) << "the point stays";
  for (const auto& [index, command] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, BandTypeCount}, {0, -1}}) {
    EXPECT_FALSE(menu.Apply(index, command)) << index << " " << command;
  }
  EXPECT_EQ(band.Type, PellaryBandType::Peak);
}

TEST_F(PellaryBandViewTest, ARightClickOnABandOpensItsMenu) {
  AddBand(3.0, 0.0);
  List().Bands[0]->Type = PellaryBandType::LowShelf;
  ModuleEventLog log(module->bandSet.Layer);
  Input(YInputEvent::kRightDown, At(0));
  Input(YInputEvent::kRightUp, At(0));
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(log.text, "menu 0");
  YPopupMenu* menu = view->GetMenu().GetContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuItem(static_cast<std::int32_t>(PellaryBandType::LowShelf))->GetCheck(), 1);
  EXPECT_EQ(menu->GetMenuItem(0)->GetCheck(), 0);
}

// The graph's values read in the band units, not as the log10 Hz the band list keeps.
TEST_F(PellaryBandViewTest, ValuesReadAsHertzAndDecibels) {
  const YGraphEditor& graph = view->GetGraph();
  struct Row {
    double value;
    const char* frequency;
    const char* gain;
  };
  for (const Row row : {Row{2.0, "100.0 Hz", "+2.00 dB"}, Row{3.0, "1000 Hz", "+3.00 dB"},
                        Row{4.301029995663981, "20.0 kHz", "+4.30 dB"}, Row{-12.0, "0 Hz", "-12.00 dB"}}) {
    EXPECT_EQ(Printable(graph.X.Format(graph, row.value)), row.frequency) << row.value;
    EXPECT_EQ(Printable(graph.Y.Format(graph, row.value)), row.gain) << row.value;
  }
}

// Twelve module bands in the golden style: circles in the band colours (band 10 takes band 0's),
// a disabled band dimmed, a selected one ringed, width and depth handles on the dynamic ones.
TEST_F(PellaryBandViewTest, TwelveBandsMatchTheirGolden) {
  for (int i = 0; i < 12; ++i) {
    PellaryBand& band = AddBand(1.5 + 0.23 * i, -18.0 + 3.2 * i);
    band.Dynamics.Enabled = i % 3 == 0;
    band.Dynamics.Depth = i % 2 == 0 ? -6.0 : 4.0;
  }
  List().Bands[4]->Enabled = false;
  List().Bands[7]->Selected = true;
  ExpectBandViewMatchesGolden("pellary_band_view_twelve_bands", nullptr);
}

// What a dynamic band does shows on the graph: after blocks of a loud tone at its frequency, a
// bar in the band's colour runs from its point to a faint copy of it at the gain it applies now
// (its gain plus the dynamic gain the blocks reached), and nothing else of the picture changes; a static band shows
// none. An unchanged gain asks for no repaint, a new one does.
TEST_F(PellaryBandViewTest, ADynamicBandsAppliedGainShowsAsABarAndMatchesItsGolden) {
  module->sampleRate = 48000.0;
  module->SetProcessChannelCount(2);
  module->OnSetup();
  PellaryBand& dynamic = AddBand(3.0, 6.0);
  dynamic.Dynamics.Enabled = true;
  dynamic.Dynamics.Depth = -12.0;
  dynamic.RefreshProcessingValues();
  const std::int32_t index = List().Bands.GetCount() - 1;
  AddBand(std::log10(8000.0), -6.0);
  module->bandSet.Changed.store(true);
  // The update step makes the storage the new bands need; the next block designs them.
  module->ProcessUpdate();
  PellaryDynamicGainLayer gains(module->bandSet, view->GetLayer());
  view->GetGraph().AddGraph(gains, false);
  std::vector<float> tone(512), outLeft(512), outRight(512);
  double phase = 0.0;
  const auto feed = [&](int blocks, double level) {
    float* inputs[4] = {tone.data(), tone.data(), nullptr, nullptr};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (int b = 0; b < blocks; ++b) {
      for (float& x : tone) {
        x = static_cast<float>(level * std::sin(phase));
        phase = std::fmod(phase + 2.0 * 3.14159265358979323846 * 1000.0 / 48000.0, 2.0 * 3.14159265358979323846);
      }
      module->ProcessSignal(inputs, outputs, 512);
    }
  };
  feed(40, 0.5);
  EXPECT_TRUE(gains.ReadGains());
  const float applied = gains.GetShownGain(index);
  const YEqBandFilter* filter = nullptr;
  for (std::int32_t f = 0; f < module->bandSet.Processors.FilterCount; ++f)
    if (module->bandSet.Processors.Filters[f].Band == &dynamic && filter == nullptr) filter = &module->bandSet.Processors.Filters[f];
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(applied, filter->BlockDynamicGain.load());
  EXPECT_LT(applied, -1.0f);
  EXPECT_GE(applied, -12.0f);
  for (std::int32_t b = 0; b < List().Bands.GetCount(); ++b) {
    if (b != index) {
      EXPECT_EQ(gains.GetShownGain(b), 0.0f) << b;
    }
  }
  EXPECT_FALSE(gains.ReadGains()) << "nothing new";

  YBitmap with, without;
  ASSERT_TRUE(system->TakeScreenshot(*window, with));
  gains.Flags &= static_cast<std::uint8_t>(~YDisplayElement::kVisible);
  ASSERT_TRUE(system->TakeScreenshot(*window, without));
  gains.Flags |= YDisplayElement::kVisible;
  const YEqBandLayer& layer = view->GetLayer();
  const YPoint at = At(index);
  const auto to = static_cast<std::int32_t>(
      std::lround((dynamic.Y + applied - layer.MappingY.start) * layer.MappingY.pixelsPerUnit + layer.MappingY.origin));
  EXPECT_GT(to, at.y + 2 * layer.ScaledPointRadius) << "the bar runs down the gain axis";
  std::int32_t changed = 0;
  for (std::int32_t y = 0; y < with.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < with.GetWidth(); ++x) {
      if (with.GetPixel(x, y) == without.GetPixel(x, y)) continue;
      ++changed;
      EXPECT_LE(std::abs(x - at.x), layer.ScaledPointRadius + 1) << x << "," << y;
      EXPECT_TRUE(y >= at.y - 2 && y <= to + layer.ScaledPointRadius + 1) << x << "," << y;
    }
  }
  EXPECT_GT(changed, to - at.y);
  // Between the point and its faint copy the bar has the band's colour over what lies behind.
  const std::uint32_t band = PellaryBandLayer::GetBandColor(index).ToARGB();
  const std::uint32_t bar = with.GetPixel(at.x, (at.y + layer.ScaledPointRadius + to) / 2);
  for (const int shift : {16, 8, 0}) {
    const auto channel = [&](std::uint32_t c) { return static_cast<int>((c >> shift) & 0xFF); };
    EXPECT_NEAR(channel(bar), channel(band), 64) << shift;
  }

  view->GetGraph().RemoveElement(gains);
  // The picture a user sees, in the graphs' golden style: the bar below the dynamic band's point.
  ExpectBandViewMatchesGolden("pellary_dynamic_gain_bar", &gains);

  // Silence: the gain goes back to 0 and the bar with it.
  feed(200, 0.0);
  EXPECT_TRUE(gains.ReadGains());
  EXPECT_GT(gains.GetShownGain(index), applied);
  gains.Owner = nullptr;
}

// Threads: the view's edits and published listening state against blocks on the audio thread.
class PellaryBandViewThreads : public PellaryBandViewTest {};

TEST_F(PellaryBandViewThreads, DragsWhileBlocksRun) {
  // The host shows the editor: the blocks feed the analyzer the update step reads.
  module->MarkEditorOpen(true);
  for (int i = 0; i < 4; ++i) AddBand(2.2 + 0.5 * i, 0.0);
  module->sampleRate = 48000.0;
  module->SetProcessChannelCount(2);
  module->OnSetup();
  std::atomic<bool> done{false}, finite{true};
  std::thread audio([&] {
    std::vector<float> in(128), outLeft(128), outRight(128);
    for (int i = 0; i < 128; ++i) in[i] = 0.2f * std::sin(0.05f * i);
    float* inputs[4] = {in.data(), in.data(), nullptr, nullptr};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    while (!done.load()) {
      YLocker processing(module->GetProcessingLock());
      module->ProcessSignal(inputs, outputs, 128);
      for (float x : outLeft) {
        if (!std::isfinite(x)) finite.store(false);
      }
    }
  });
  for (int round = 0; round < 60; ++round) {
    const YPoint from = At(round % 4);
    Input(YInputEvent::kLeftDown, from);
    Input(YInputEvent::kMouseMove, {from.x + 3, from.y - 2 + (round % 5)});
    Input(YInputEvent::kLeftUp, {from.x + 3, from.y - 2 + (round % 5)});
    module->ProcessUpdate();
  }
  done.store(true);
  audio.join();
  EXPECT_TRUE(finite.load());
}

// Views open and close on the GUI thread while a context's blocks run: the blocks ask whether a
// view shows the analyzer without waiting for the band lock the view takes.
TEST_F(PellaryBandViewThreads, ViewsOpenAndCloseWhileContextBlocksRun) {
  view.reset();
  // The host shows the editor: whether a view shows the module decides each block's feed.
  module->MarkEditorOpen(true);
  for (int i = 0; i < 3; ++i) AddBand(2.4 + 0.5 * i, 3.0);
  module->sampleRate = 48000.0;
  module->SetProcessChannelCount(2);
  module->OnSetup();
  module->ProcessUpdate();
  ContextStorage storage(*module);
  std::atomic<bool> done{false}, finite{true};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> left(64), right(64);
    float* channels[2] = {left.data(), right.data()};
    while (!done.load()) {
      for (int i = 0; i < 64; ++i) left[i] = right[i] = 0.2f * std::sin(0.07f * i);
      YLocker processing(module->GetProcessingLock());
      module->PrepareProcessingContext(storage.context);
      module->ProcessWithContext(storage.context, channels, 64);
      for (float x : left) {
        if (!std::isfinite(x)) finite.store(false);
      }
      blocks.fetch_add(1);
    }
  });
  for (int round = 0; round < 40; ++round) {
    PellaryBandView shown(*module, *window, round % 2);
    module->ProcessUpdate();
    // Let a few blocks see each state.
    const int seen = blocks.load();
    while (blocks.load() < seen + 2) std::this_thread::yield();
  }
  done.store(true);
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_FALSE(module->bandSet.HasEditorDisplays());
}

}  // namespace
