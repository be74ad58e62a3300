#include "product/pellary/PellaryResponseView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/events/YEventQueue.h"

namespace {

// Keeps the rates in call order, so comparing the vector checks both how often the view attached
// this client and with which rate.
struct CountingClient final : PellaryResponseClient {
  void AttachResponse(PellaryResponseView& view, double sampleRate) override {
    attachedTo = &view;
    rates.push_back(sampleRate);
  }
  void RefreshResponse() override { ++refreshes; }

  PellaryResponseView* attachedTo = nullptr;
  std::vector<double> rates;
  int refreshes = 0;
};

struct CountingListener final : PellaryResponseListener {
  void OnFiltersRedesigned(PellaryResponseView&) override { ++calls; }
  int calls = 0;
};

// Call it before SetFormat, which sizes the link grids of the bands already in the list.
void AddBands(PellaryResponseView& view, int count) {
  for (int i = 0; i < count; ++i) view.GetBandList().Bands.Append(new PellaryBand);
}

TEST(PellaryResponseView, ConstructionLinksTheLayerAndSetsTheGraphRanges) {
  PellaryResponseView view;
  EXPECT_EQ(view.Layer.DisplayFlags, 127);
  EXPECT_EQ(view.Layer.BehaviourFlags, 0x7B);
  // The layer holds the addresses of the view's own fields, so a later change to EditedBand or
  // WidthDragged shows there without a call.
  EXPECT_EQ(view.Layer.ListenedBand, &view.EditedBand);
  EXPECT_EQ(view.Layer.WidthDragged, &view.WidthDragged);
  const PellaryBandList& bands = view.GetBandList();
  // The X range is in log10 of hertz: log10(20) is about 1.301 and log10(20000) about 4.301.
  EXPECT_EQ(bands.MinX, 1.3010299956639813);
  EXPECT_EQ(bands.MaxX, 4.301029995663981);
  EXPECT_EQ(bands.MinY, -24.0);
  EXPECT_EQ(bands.MaxY, 24.0);
  EXPECT_DOUBLE_EQ(std::pow(10.0, bands.MinX), PellaryResponseView::MinFrequency);
  // Needs a wider tolerance than the lower end: a rounding error of about 4e-16 in the exponent
  // grows to about 2e-11 at 20000, more than EXPECT_DOUBLE_EQ accepts there.
  EXPECT_NEAR(std::pow(10.0, bands.MaxX), PellaryResponseView::MaxFrequency, 1e-9);
  EXPECT_TRUE(view.Changed.load()) << "the first block designs";
  EXPECT_EQ(view.HighPass.Count, 10);
  EXPECT_EQ(view.LowPass.Count, 10);
  EXPECT_EQ(view.EditedBand, -1);
  EXPECT_EQ(view.Amount, 1.0f);
}

struct GridRow {
  int channels;
  int grid;
};

// The grid is square with max(2, channels) cells a side, so 0 and 1 channels still get 2 by 2
// while 6 get 6 by 6.
TEST(PellaryResponseView, SetFormatSizesEveryLinkGridByTheChannels) {
  for (const GridRow row : {GridRow{1, 2}, GridRow{2, 2}, GridRow{3, 3}, GridRow{6, 6}, GridRow{0, 2}}) {
    PellaryResponseView view;
    AddBands(view, 3);
    view.GetBandList().Bands[1]->X = 3.0;
    // Construction leaves the flag set; without clearing it, the check at the end would pass even
    // if SetFormat never raised it.
    view.Changed.store(false);
    view.SetFormat(row.channels, 48000.0);
    for (const PellaryBand* band : view.GetBandList().Bands) {
      ASSERT_EQ(band->Dynamics.LinkGrid.GetCount(), row.grid) << row.channels << " channels";
      for (const auto& cells : band->Dynamics.LinkGrid) EXPECT_EQ(cells.GetCount(), row.grid);
    }
    EXPECT_EQ(view.GetBandList().Bands[1]->ProcessingFrequency, 3.0) << "processing copies refreshed";
    EXPECT_EQ(view.ChannelCount, row.channels);
    EXPECT_EQ(view.SampleRate, 48000.0);
    EXPECT_TRUE(view.Changed.load());
  }
}

TEST(PellaryResponseView, ARateChangeRepointsTheClientsOnce) {
  PellaryResponseView view;
  CountingClient first;
  CountingClient second;
  view.Clients[0] = &first;
  view.SetFormat(2, 48000.0);
  view.Clients[1] = &second;
  // Doubles near 48000 lie about 7e-12 apart, so this is a different value, and an exact
  // comparison would attach the clients again.
  view.SetFormat(2, 48000.0 + 1e-11);
  // A new channel count alone must not attach either, so the second client, set after the first
  // format, hears nothing until 44100.
  view.SetFormat(1, 48000.0);
  EXPECT_EQ(first.rates, std::vector<double>{48000.0});
  EXPECT_TRUE(second.rates.empty());
  view.SetFormat(2, 44100.0);
  EXPECT_EQ(first.rates, (std::vector<double>{48000.0, 44100.0}));
  EXPECT_EQ(second.rates, std::vector<double>{44100.0});
  EXPECT_EQ(second.attachedTo, &view);
}

TEST(PellaryResponseView, PassFiltersFollowTheirValuesAndAnAbsentOneIsOff) {
  PellaryResponseView view;
  view.SetFormat(2, 48000.0);
  // Frequencies reach the view as pointers to log10 values, here 2.0 for 100 Hz, and are read when
  // UpdateFilters runs.
  double highPass = std::log10(100.0);
  double lowPass = std::log10(5000.0);
  std::int32_t highType = 3;
  std::int32_t lowType = 11;
  view.HighPassFrequency = &highPass;
  view.HighPassType = &highType;
  view.LowPassFrequency = &lowPass;
  view.UpdateFilters();
  EXPECT_TRUE(view.HighPass.On);
  EXPECT_EQ(view.HighPass.Count, 2);
  EXPECT_FALSE(view.LowPass.On) << "no type parameter";
  view.LowPassType = &lowType;
  view.UpdateFilters();
  EXPECT_TRUE(view.LowPass.On);
  EXPECT_EQ(view.LowPass.Count, 10);
  EXPECT_EQ(view.LowPass.Sections[0].type, YFilterSection::LowPass);
}

// Auto listen silences the pass filters while a band is edited (index 0 counts, -1 does not); the
// listen filter does so even with no edited band.
TEST(PellaryResponseView, ListeningSwitchesBothPassFiltersOff) {
  double highPass = std::log10(100.0);
  double lowPass = std::log10(5000.0);
  std::int32_t type = 2;
  struct Row {
    const char* name;
    bool autoListen, widthDragged, listenFilter;
    int editedBand;
    bool passFiltersOn;
  };
  for (const Row& row : {Row{"none", false, false, false, 0, true}, Row{"auto listen", true, false, false, 0, false},
                         Row{"width drag", false, true, false, 2, false},
                         Row{"auto listen without a band", true, false, false, -1, true},
                         Row{"listen filter", false, false, true, -1, false}}) {
    PellaryResponseView view;
    view.SetFormat(2, 48000.0);
    view.HighPassFrequency = &highPass;
    view.LowPassFrequency = &lowPass;
    view.HighPassType = view.LowPassType = &type;
    view.AutoListen = row.autoListen;
    view.WidthDragged = row.widthDragged;
    view.ListenFilterOn = row.listenFilter;
    view.EditedBand = row.editedBand;
    view.UpdateFilters();
    EXPECT_EQ(view.HighPass.On, row.passFiltersOn) << row.name;
    EXPECT_EQ(view.LowPass.On, row.passFiltersOn) << row.name;
  }
}

// The first refresh finds no redesign, the second consumes the flag and the third finds it
// cleared: one listener call, but three client refreshes. Clients[0] stays null and is skipped.
TEST(PellaryResponseView, RefreshDisplaysTellsTheListenerOncePerRedesignAndPostsTheChangedEvent) {
  struct Target : YTrackedObject {
    void OnChanged(PellaryResponseView::ViewRecord& record) { views.push_back(record.view); }
    std::vector<PellaryResponseView*> views;
  } target;
  PellaryResponseView view;
  CountingListener listener;
  CountingClient client;
  view.Listener = &listener;
  view.Clients[1] = &client;
  view.ChangedEvent.AddHandler(&target, &Target::OnChanged);
  view.RefreshDisplays();
  EXPECT_EQ(listener.calls, 0);
  view.Redesigned.store(true);
  view.RefreshDisplays();
  view.RefreshDisplays();
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(client.refreshes, 3);
  // Handlers are checked after the queue has run; the three refreshes together leave a single
  // delivery.
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(target.views, std::vector<PellaryResponseView*>{&view});
}

}  // namespace
