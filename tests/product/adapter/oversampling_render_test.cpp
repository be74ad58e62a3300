#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ProductVST3Instance.h"
#include "foundation/streams/YMemoryStream.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "platform/vst2/VST2Effect.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace oversampling_render_test {

// States that oversample, rendered as hosts render them: through the VST 3 and the VST 2.4 entry,
// under automation, with loads in the middle of the render, in realtime and offline. The
// sanitizer build stops on any stray write of the oversampled paths; the latency each entry
// reports must be the delay a host hears.
namespace {

constexpr double kRate = 48000.0;
constexpr std::int32_t kBlock = 512;

// A host state chunk with the tree changed.
std::vector<std::uint8_t> Changed(const std::vector<std::uint8_t>& chunk,
                                  const std::function<void(YXMLItem&)>& change) {
  YMemoryStream source;
  source.Attach(chunk.data(), static_cast<std::int64_t>(chunk.size()));
  YXMLItem root;
  root.LoadFromStreamChecked(source);
  change(root);
  YMemoryStream target;
  root.SaveToStream(target, true);
  return std::vector<std::uint8_t>(target.GetData(), target.GetData() + target.GetSize());
}

void SetUpsampling(YXMLItem& item, std::int32_t factor, const char* key = "Upsampling") {
  YVariant value;
  value.SetInt32(factor);
  item.SetAttribute(YString::Literal(key), value);
}

// Where a state sets the oversampling: the processing settings of every processor of the chain
// (for all rendering, or for offline rendering only), the product's own processing settings, or
// the product's oversampling exponent (which its definition limits to 0, so neither of the last
// two may change the product's factor).
enum class Where { EveryProcessor, EveryProcessorOffline, Product, ProductExponent };

std::vector<std::uint8_t> WithOversampling(const std::vector<std::uint8_t>& chunk, std::int32_t factor, Where where) {
  return Changed(chunk, [&](YXMLItem& root) {
    if (where == Where::Product) return SetUpsampling(root, factor);
    if (where == Where::ProductExponent) {
      YVariant exponent;
      exponent.SetInt32(factor == 4 ? 2 : factor == 2 ? 1 : 0);
      root.SetAttribute("Oversampling", exponent);
      return;
    }
    YXMLItem* plugins = root.FindSubItem(YString("Plugins"));
    ASSERT_NE(plugins, nullptr);
    for (YXMLItem* p = plugins->GetFirstSubItem(); p != nullptr; p = p->GetNext())
      if (YXMLItem* settings = p->FindSubItem(YString("PluginSettings")))
        SetUpsampling(*settings, factor, where == Where::EveryProcessor ? "Upsampling" : "UpsamplingOffline");
  });
}

// A fresh instance's host state.
std::vector<std::uint8_t> FreshState(TestHostApplication& host, FakeComponentHandler& handler) {
  const ManualTimers timers;
  ProductVST3Instance kelvory(host, handler);
  return kelvory.GetState();
}

// The input of block b: quiet noise with a tone, so that the dynamics and the filters of the whole
// chain work, with room below full scale.
void FillSignal(StereoBlock& block, int b) {
  std::uint32_t seed = 0x9e3779b9u * static_cast<std::uint32_t>(b + 1);
  block.FillInput([&](std::int32_t c, std::int32_t i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.1;
    const double t = (b * kBlock + i) / kRate;
    return static_cast<float>(noise + 0.2 * std::sin(2.0 * 3.14159265358979 * (220.0 + 110.0 * c) * t));
  });
}

// The automation of the 27 sound-shaping rows: each swept across its range at its own pace.
constexpr vst3::ParamID kAutomatedRows = 27;
double Automation(vst3::ParamID row, int step) { return 0.5 + 0.5 * std::sin(0.031 * step * (row + 1) + row); }

// Two automation points per block on every automated row.
void FillAutomation(FakeParameterChanges& changes, int b) {
  changes.queues.clear();
  for (vst3::ParamID row = 0; row < kAutomatedRows; ++row)
    changes.Add(row, {{0, Automation(row, 2 * b)}, {kBlock / 2, Automation(row, 2 * b + 1)}});
}

// What a render gave: finite samples, and how loud the loudest was.
struct OutputRecord {
  void Take(const StereoBlock& block) {
    for (const std::vector<float>& channel : block.out)
      for (float x : channel) {
        finite = finite && std::isfinite(x);
        largest = std::max(largest, std::fabs(x));
      }
  }
  void Check() const {
    EXPECT_TRUE(finite);
    // The louder settings of 27 rows at once stay well below this.
    EXPECT_LT(largest, 64.0f);
  }
  float largest = 0.0f;
  bool finite = true;
};

struct OversampledCase {
  std::int32_t factor;
  Where where;
  // An export: the host renders offline.
  bool offline;
};

std::string CaseName(const OversampledCase& c) {
  const char* where[] = {"EveryProcessor", "EveryProcessorOffline", "Product", "ProductExponent"};
  return std::string(where[static_cast<int>(c.where)]) + std::to_string(c.factor) +
         (c.offline ? "Offline" : "Realtime");
}

// setupProcessing in the host's mode, a stereo layout, setActive and setProcessing.
void StartVST3(ProductVST3Instance& kelvory, StereoBlock& block, bool offline) {
  const std::int32_t mode = offline ? vst3::kOffline : vst3::kRealtime;
  vst3::ProcessSetup setup{mode, vst3::kSample32, kBlock, kRate};
  kelvory.processor->setupProcessing(&setup);
  vst3::SpeakerArrangement stereo = vst3::kArrangementStereo;
  kelvory.processor->setBusArrangements(&stereo, 1, &stereo, 1);
  kelvory.component->setActive(1);
  kelvory.processor->setProcessing(1);
  block.data.processMode = mode;
}

class ProductOversamplingRender : public ::testing::TestWithParam<OversampledCase> {};

// A host renders with automation on every block and loads an oversampled state in the middle of
// the render, a second one later, then the fresh state again. Under the sanitizers a stray write
// of the oversampled path stops the test; the output stays finite and bounded throughout.
TEST_P(ProductOversamplingRender, VST3BlocksWithAutomationAndStateLoadsStayClean) {
  const OversampledCase c = GetParam();
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  const std::vector<std::uint8_t> fresh = FreshState(host, handler);
  const std::vector<std::uint8_t> oversampled = WithOversampling(fresh, c.factor, c.where);
  const std::vector<std::uint8_t> other = WithOversampling(fresh, c.factor == 2 ? 4 : 2, c.where);

  const ManualTimers timers;
  ProductVST3Instance kelvory(host, handler);
  StereoBlock block(kBlock);
  StartVST3(kelvory, block, c.offline);
  FakeParameterChanges changes;
  OutputRecord record;
  for (int b = 0; b < 240; ++b) {
    const std::vector<std::uint8_t>* load = b == 40 ? &oversampled : b == 120 ? &other : b == 200 ? &fresh : nullptr;
    if (load != nullptr) {
      EXPECT_EQ(kelvory.SetState(*load), vst3::kResultOk);
    }
    FillSignal(block, b);
    FillAutomation(changes, b);
    block.data.inputParameterChanges = &changes;
    ASSERT_EQ(kelvory.processor->process(&block.data), vst3::kResultOk);
    record.Take(block);
    if (b % 4 == 3) TickTimers(timers);
  }
  record.Check();
}

std::vector<OversampledCase> OversampledCases() {
  std::vector<OversampledCase> cases;
  for (Where where : {Where::EveryProcessor, Where::EveryProcessorOffline, Where::Product, Where::ProductExponent})
    for (std::int32_t factor : {2, 4})
      for (bool offline : {false, true}) cases.push_back({factor, where, offline});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(FactorsTwoAndFour, ProductOversamplingRender, ::testing::ValuesIn(OversampledCases()),
                         [](const ::testing::TestParamInfo<OversampledCase>& info) { return CaseName(info.param); });

// The delay of the product's answer to an impulse: the position of its largest sample after the
// impulse. The chain's filters are minimum phase, so without latency that is the impulse's own
// position; an oversampler's linear-phase filters move it by their delay.
template <class Process>
std::int64_t MeasuredDelay(Process process, std::int32_t latency) {
  const std::int32_t before = 16 * kBlock;
  const std::int32_t total = before + std::max(latency, 0) + 16 * kBlock;
  std::vector<float> out;
  StereoBlock block(kBlock);
  for (std::int32_t start = 0; start < total; start += kBlock) {
    block.FillInput([&](std::int32_t, std::int32_t i) { return start + i == before ? 0.5f : 0.0f; });
    process(block);
    out.insert(out.end(), block.out[0].begin(), block.out[0].end());
  }
  std::size_t peak = 0;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (std::fabs(out[i]) > std::fabs(out[peak])) peak = i;
  return static_cast<std::int64_t>(peak) - before;
}

// The settings whose latency is checked, and the factor each puts in force.
const OversampledCase kLatencyCases[] = {
    {1, Where::EveryProcessor, false},       {2, Where::EveryProcessor, false},
    {4, Where::EveryProcessor, false},       {2, Where::EveryProcessorOffline, false},
    {2, Where::EveryProcessorOffline, true}, {4, Where::Product, false},
    {4, Where::ProductExponent, false}};

std::int32_t FactorInForce(const OversampledCase& c) {
  const bool oversampled = c.where == Where::EveryProcessor || (c.where == Where::EveryProcessorOffline && c.offline);
  return oversampled ? c.factor : 1;
}

// A host that loads the state before it activates the plug-in, and one that loads it in the
// middle of a render.
enum class Load { BeforeActivation, MidRender };

// What the host is told and what it hears, per oversampling factor of every processor: the latency
// reported equals the delay measured, and a host that loads a state mid-render is told of the
// change.
TEST(ProductOversamplingLatency, VST3ReportsTheDelayItMeasures) {
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  const std::vector<std::uint8_t> fresh = FreshState(host, handler);
  for (Load load : {Load::BeforeActivation, Load::MidRender}) {
    for (const OversampledCase& c : kLatencyCases) {
      SCOPED_TRACE(std::string(load == Load::MidRender ? "mid-render, " : "before activation, ") + CaseName(c));
      const std::int32_t factor = FactorInForce(c);
      const std::vector<std::uint8_t> state = WithOversampling(fresh, c.factor, c.where);
      const ManualTimers timers;
      ProductVST3Instance kelvory(host, handler);
      if (load == Load::BeforeActivation) {
        ASSERT_EQ(kelvory.SetState(state), vst3::kResultOk);
      }
      StereoBlock block(kBlock);
      StartVST3(kelvory, block, c.offline);
      handler.calls.clear();
      if (load == Load::MidRender) {
        for (int b = 0; b < 20; ++b) {
          FillSignal(block, b);
          kelvory.processor->process(&block.data);
        }
        ASSERT_EQ(kelvory.SetState(state), vst3::kResultOk);
        // The host is told from the plug-in's timer, on the host's GUI thread.
        for (int b = 20; b < 28; ++b) {
          FillSignal(block, b);
          kelvory.processor->process(&block.data);
          if (b % 4 == 3) TickTimers(timers);
        }
      }
      const auto reported = static_cast<std::int32_t>(kelvory.processor->getLatencySamples());
      if (factor > 1) {
        EXPECT_GT(reported, 0);
      }
      const auto process = [&](StereoBlock& b) {
        b.data.processMode = block.data.processMode;
        kelvory.processor->process(&b.data);
      };
      EXPECT_EQ(MeasuredDelay(process, reported), reported);
      if (load == Load::MidRender && reported != 0) {
        bool told = false;
        for (const std::string& call : handler.calls)
          told = told || (call.rfind("restart ", 0) == 0 && (std::stoi(call.substr(8)) & vst3::kLatencyChanged) != 0);
        EXPECT_TRUE(told) << "no restartComponent with the latency flag";
      }
    }
  }
}

// The VST 2.4 host of these tests: answers as a realtime or an offline host and counts the I/O
// changes the plug-in announces (its latency is part of them).
int gIOChanges = 0;
// initialDelay as the last I/O change announced it.
std::int32_t gAnnouncedDelay = 0;
bool gOffline = false;
std::intptr_t VST2Host(vst2::Effect* effect, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  if (opcode == vst2::kHostVersion) return 2400;
  if (opcode == vst2::kHostGetCurrentProcessLevel) return gOffline ? vst2::kLevelOffline : vst2::kLevelRealtime;
  if (opcode == vst2::kHostIOChanged) {
    ++gIOChanges;
    if (effect != nullptr) gAnnouncedDelay = effect->initialDelay;
    return 1;
  }
  return 0;
}

// The product through its VST 2.4 entry, started as a host starts an effect.
class VST2Product {
 public:
  VST2Product() {
    adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, &VST2Host);
    if (adapter == nullptr) return;
    effect = adapter->getAeffect();
  }
  ~VST2Product() {
    if (effect == nullptr) return;
    Dispatch(vst2::kStopProcess, 0, 0, nullptr);
    Dispatch(vst2::kMainsChanged, 0, 0, nullptr);
    Dispatch(vst2::kClose, 0, 0, nullptr);
  }
  VST2Product(const VST2Product&) = delete;
  VST2Product& operator=(const VST2Product&) = delete;

  std::intptr_t Dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  void Start() {
    Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
    Dispatch(vst2::kSetBlockSize, 0, kBlock, nullptr);
    Dispatch(vst2::kMainsChanged, 0, 1, nullptr);
    Dispatch(vst2::kStartProcess, 0, 0, nullptr);
  }
  std::vector<std::uint8_t> GetChunk() {
    void* data = nullptr;
    const auto size = Dispatch(vst2::kGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
  }
  void SetChunk(std::vector<std::uint8_t> chunk) {
    Dispatch(vst2::kSetChunk, 0, static_cast<std::intptr_t>(chunk.size()), chunk.data());
  }
  void Process(StereoBlock& block) { effect->processReplacing(effect, block.inPointers, block.outPointers, kBlock); }

  YAudioPluginVSTAdapter* adapter = nullptr;
  vst2::Effect* effect = nullptr;
};

// A fresh instance's chunk.
std::vector<std::uint8_t> FreshVST2Chunk() {
  const ManualTimers timers;
  VST2Product kelvory;
  return kelvory.effect != nullptr ? kelvory.GetChunk() : std::vector<std::uint8_t>{};
}

TEST_P(ProductOversamplingRender, VST2BlocksWithAutomationAndChunkLoadsStayClean) {
  const OversampledCase c = GetParam();
  const ManualTimers timers;
  const DialogSink dialogs;
  gOffline = c.offline;
  VST2Product kelvory;
  ASSERT_NE(kelvory.effect, nullptr);
  const std::vector<std::uint8_t> fresh = kelvory.GetChunk();
  ASSERT_FALSE(fresh.empty());
  const std::vector<std::uint8_t> oversampled = WithOversampling(fresh, c.factor, c.where);
  const std::vector<std::uint8_t> other = WithOversampling(fresh, c.factor == 2 ? 4 : 2, c.where);
  kelvory.Start();
  StereoBlock block(kBlock);
  OutputRecord record;
  for (int b = 0; b < 240; ++b) {
    if (b == 40) kelvory.SetChunk(oversampled);
    if (b == 120) kelvory.SetChunk(other);
    if (b == 200) kelvory.SetChunk(fresh);
    FillSignal(block, b);
    kelvory.Process(block);
    // VST 2.4 automation arrives between blocks.
    for (vst3::ParamID row = 0; row < kAutomatedRows; ++row)
      kelvory.effect->setParameter(kelvory.effect, static_cast<std::int32_t>(row),
                                   static_cast<float>(Automation(row, 2 * b)));
    record.Take(block);
    if (b % 4 == 3) TickTimers(timers);
  }
  record.Check();
  gOffline = false;
}

TEST(ProductOversamplingLatency, VST2ReportsTheDelayItMeasures) {
  const DialogSink dialogs;
  const std::vector<std::uint8_t> fresh = FreshVST2Chunk();
  ASSERT_FALSE(fresh.empty());
  for (Load load : {Load::BeforeActivation, Load::MidRender}) {
    for (const OversampledCase& c : kLatencyCases) {
      SCOPED_TRACE(std::string(load == Load::MidRender ? "mid-render, " : "before activation, ") + CaseName(c));
      const std::int32_t factor = FactorInForce(c);
      gOffline = c.offline;
      const std::vector<std::uint8_t> state = WithOversampling(fresh, c.factor, c.where);
      const ManualTimers timers;
      VST2Product kelvory;
      ASSERT_NE(kelvory.effect, nullptr);
      if (load == Load::BeforeActivation) kelvory.SetChunk(state);
      kelvory.Start();
      StereoBlock block(kBlock);
      gIOChanges = 0;
      if (load == Load::MidRender) {
        for (int b = 0; b < 20; ++b) {
          FillSignal(block, b);
          kelvory.Process(block);
        }
        kelvory.SetChunk(state);
      }
      // A VST 2.4 host says it renders offline only in the process call; the new latency reaches
      // the host from the plug-in's timer, on the host's GUI thread.
      for (int b = 20; b < 28; ++b) {
        FillSignal(block, b);
        kelvory.Process(block);
        if (b % 4 == 3) TickTimers(timers);
      }
      const std::int32_t reported = kelvory.effect->initialDelay;
      if (factor > 1) {
        EXPECT_GT(reported, 0);
      }
      EXPECT_EQ(MeasuredDelay([&](StereoBlock& b) { kelvory.Process(b); }, reported), reported);
      // The latency changed after the host activated the plug-in: the host must hear of it.
      if (reported != 0 && (load == Load::MidRender || c.offline)) {
        EXPECT_GT(gIOChanges, 0) << "no ioChanged for the new latency";
      }
    }
  }
  gOffline = false;
}

}  // namespace

namespace {

// A host that renders right after it loads an oversampled state, with no editor open and no
// timer of the plug-in running: it hears of the new latency within the load, or at the latest by
// the next process call, with initialDelay already the delay it hears.
TEST(ProductOversamplingLatency, VST2HearsOfTheNewLatencyWithoutATimer) {
  const DialogSink dialogs;
  const std::vector<std::uint8_t> fresh = FreshVST2Chunk();
  ASSERT_FALSE(fresh.empty());
  for (const std::int32_t factor : {2, 4}) {
    SCOPED_TRACE(factor);
    gOffline = false;
    const ManualTimers timers;
    VST2Product kelvory;
    ASSERT_NE(kelvory.effect, nullptr);
    kelvory.Start();
    StereoBlock block(kBlock);
    for (int b = 0; b < 8; ++b) {
      FillSignal(block, b);
      kelvory.Process(block);
    }
    ASSERT_EQ(kelvory.effect->initialDelay, 0);
    gIOChanges = 0;
    kelvory.SetChunk(WithOversampling(fresh, factor, Where::EveryProcessor));
    const int withinLoad = gIOChanges;
    FillSignal(block, 8);
    kelvory.Process(block);
    EXPECT_GT(gIOChanges, 0) << "no ioChanged by the first block after the load";
    EXPECT_GT(withinLoad, 0) << "the load itself did not announce it";
    const std::int32_t reported = kelvory.effect->initialDelay;
    EXPECT_GT(reported, 0);
    EXPECT_EQ(gAnnouncedDelay, reported) << "the I/O change came before the delay it announces";
    EXPECT_EQ(MeasuredDelay([&](StereoBlock& b) { kelvory.Process(b); }, reported), reported);
  }
}

}  // namespace

}  // namespace oversampling_render_test
