// The everyday figure beside bench/host_cpu.sh: the audio cost of one instance of the product at
// its factory state, with 16 equalizer bands as bells off 0 dB and with the host's 8 dynamic
// bands, blocks of 1024 stereo samples of noise through the VST 2.4 entry and through the VST 3
// one as a host calls them (48 kHz, resumed), against a plain reference of what an equalizer of
// 16 bells must do at least: 16 second-order sections per channel, one sample at a time in double.
// "us_per_s" is microseconds of CPU per second of audio, the unit of the host benchmark. Built with
// -DKELVORY_MODULE_TIMER=ON, the VST 3 cases also give each module's share in that unit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/Comparison.h"
#include "bench/NoTimers.h"
#include "bench/ScalarSections.h"
#include "bench/Uncounted.h"
#include "dsp/filters/YFilterSection.h"
#include "foundation/threads/YTimerService.h"
#include "host/vst2/YVST2Dispatch.h"
#include "host/vst3/YAudioPluginVST3Adapter.h"
#include "host/vst3/YVST3Dispatch.h"
#include "platform/vst2/VST2Effect.h"
#include "platform/vst3/VST3Component.h"
#include "platform/vst3/VST3Controller.h"
#include "platform/vst3/VST3Processor.h"
#include "plugin/container/YAudioPluginWithFXProcessor.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

constexpr std::int32_t kBlock = 1024;
constexpr double kRate = 48000.0;

// A band-gain row of the product's equalizer modules ("Gain 3 (MS Mid - EQ 3)").
bool IsEqualizerBandGain(const std::string& name) {
  const bool equalizer = name.find("Equaliz") != std::string::npos || name.find("MS") != std::string::npos;
  return name.rfind("Gain", 0) == 0 && name.find("EQ") != std::string::npos && equalizer;
}

using Modules = std::vector<std::string>;
// The modules of the factory chain.
const Modules kEveryModule = {"Side", "Pellary 1", "Magic", "Equalizer 1", "MS Mid", "MS Side", "Quenfold 1", "AGC 1"};

// The switch row of one of the modules ("Enabled (Magic)").
bool IsModuleSwitch(const std::string& name, const Modules& modules) {
  const std::string prefix = "Enabled (";
  if (name.rfind(prefix, 0) != 0 || name.back() != ')') return false;
  const std::string module = name.substr(prefix.size(), name.size() - prefix.size() - 1);
  return std::find(modules.begin(), modules.end(), module) != modules.end();
}

// A band's rows lie together: "Enable 3", "Frequency 3", "Gain 3", "Q 3", "Type 3". What a bell
// takes besides its gain, from the names in row order and the gain's row: the band switched on
// (a few are off at the factory default) as a peak (the type's first choice), as row and
// normalized value; empty when the rows around the gain are not its band's. By position, since
// the VST 2.4 entry abbreviates long names each its own way ("Enable10(Equalize1-EQ10)").
std::vector<std::pair<std::int32_t, double>> BellRows(const std::vector<std::string>& names, std::int32_t gain) {
  const auto band = [](const std::string& name) { return name.substr(name.find_last_of('-') + 1); };
  const std::int32_t enable = gain - 2, type = gain + 2;
  if (enable < 0 || type >= static_cast<std::int32_t>(names.size())) return {};
  const std::string& gainName = names[static_cast<std::size_t>(gain)];
  const std::string& enableName = names[static_cast<std::size_t>(enable)];
  const std::string& typeName = names[static_cast<std::size_t>(type)];
  if (enableName.rfind("Enable", 0) != 0 || typeName.rfind("Type", 0) != 0) return {};
  if (band(enableName) != band(gainName) || band(typeName) != band(gainName)) return {};
  return {{enable, 1.0}, {type, 0.0}};
}

// The rows that make the first bells equalizer bands bells: each band's switches, and the gains
// last, off 0 dB, as a host's automation would meet bands already shaped; empty when there are
// fewer such bands.
std::vector<std::pair<std::int32_t, double>> BellMoves(const std::vector<std::string>& names, int bells) {
  std::vector<std::pair<std::int32_t, double>> switches, gains;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(names.size()) && static_cast<int>(gains.size()) < bells; ++i) {
    if (!IsEqualizerBandGain(names[static_cast<std::size_t>(i)])) continue;
    const auto rows = BellRows(names, i);
    if (rows.empty()) return {};
    switches.insert(switches.end(), rows.begin(), rows.end());
    gains.emplace_back(i, 0.5625);
  }
  if (static_cast<int>(gains.size()) < bells) return {};
  switches.insert(switches.end(), gains.begin(), gains.end());
  return switches;
}

// The product as a host holds it: made, set up for 48 kHz and blocks of kBlock, resumed.
class Instance {
 public:
  virtual ~Instance() = default;
  // Makes the first bells equalizer bands peaks, switched on, with a gain off 0 dB; false when
  // there are fewer.
  virtual bool MoveBandGains(int bells) = 0;
  // Switches the modules off by their "Enabled (<module>)" rows; false when none was found.
  virtual bool SwitchModulesOff(const Modules& modules) = 0;
  // Sets rows by their full names to normalized values; false when a name was not found or the
  // entry abbreviates its names.
  virtual bool SetRows(const std::vector<std::pair<std::string, double>>&) { return false; }
  virtual void Process(float** inputs, float** outputs) = 0;
  // The product's own plug-in object, where the entry gives it out.
  virtual YAudioPlugin* Plugin() { return nullptr; }
};

std::intptr_t BenchHost(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  return opcode == vst2::kHostVersion ? 2400 : 0;
}

class VST2Instance final : public Instance {
 public:
  VST2Instance() : effect(YVSTPluginMain(&BenchHost)) {
    effect->dispatcher(effect, vst2::kOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
    effect->dispatcher(effect, vst2::kSetBlockSize, 0, kBlock, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
  }
  ~VST2Instance() override {
    effect->dispatcher(effect, vst2::kMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
  }
  bool MoveBandGains(int bells) override {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < effect->numParams; ++i) {
      char name[64] = {};
      effect->dispatcher(effect, vst2::kGetParamName, i, 0, name, 0.0f);
      names.emplace_back(name);
    }
    const auto moves = BellMoves(names, bells);
    for (const auto& [row, value] : moves) effect->setParameter(effect, row, static_cast<float>(value));
    return !moves.empty();
  }
  bool SwitchModulesOff(const Modules& modules) override {
    bool found = false;
    for (std::int32_t i = 0; i < effect->numParams; ++i) {
      char name[64] = {};
      effect->dispatcher(effect, vst2::kGetParamName, i, 0, name, 0.0f);
      if (!IsModuleSwitch(name, modules)) continue;
      effect->setParameter(effect, i, 0.0f);
      found = true;
    }
    return found;
  }
  void Process(float** inputs, float** outputs) override { effect->processReplacing(effect, inputs, outputs, kBlock); }
  void Resume() {
    effect->dispatcher(effect, vst2::kMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
  }

 private:
  vst2::Effect* effect;
};

// One point at the start of the block for each parameter moved.
class StartPoints final : public Uncounted<vst3::IParamValueQueue> {
 public:
  StartPoints(vst3::ParamID id, double value) : id(id), value(value) {}
  vst3::ParamID getParameterId() override { return id; }
  std::int32_t getPointCount() override { return 1; }
  vst3::tresult getPoint(std::int32_t, std::int32_t* offset, vst3::ParamValue* point) override {
    *offset = 0;
    *point = value;
    return vst3::kResultOk;
  }
  vst3::tresult addPoint(std::int32_t, vst3::ParamValue, std::int32_t*) override { return vst3::kResultFalse; }

 private:
  vst3::ParamID id;
  double value;
};

class Changes final : public Uncounted<vst3::IParameterChanges> {
 public:
  std::int32_t getParameterCount() override { return static_cast<std::int32_t>(queues.size()); }
  vst3::IParamValueQueue* getParameterData(std::int32_t index) override { return &queues[static_cast<std::size_t>(index)]; }
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID*, std::int32_t*) override { return nullptr; }

  std::vector<StartPoints> queues;
};

const char* IID(const vst3::InterfaceID& id) { return reinterpret_cast<const char*>(id.bytes); }

// The library's own instance, as its factory makes it for a host.
class VST3Instance final : public Instance {
 public:
  VST3Instance() : unknown(YVST3DispatchCreateInstance(nullptr, "Kelvory", "")) {
    void* object = nullptr;
    unknown->queryInterface(IID(vst3::kIComponentID), &object);
    component = static_cast<vst3::IComponent*>(object);
    component->queryInterface(IID(vst3::kIAudioProcessorID), &object);
    processor = static_cast<vst3::IAudioProcessor*>(object);
    component->queryInterface(IID(vst3::kIEditControllerID), &object);
    controller = static_cast<vst3::IEditController*>(object);
    component->initialize(&host);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kBlock, kRate};
    processor->setupProcessing(&setup);
    vst3::SpeakerArrangement stereo = vst3::kArrangementStereo;
    processor->setBusArrangements(&stereo, 1, &stereo, 1);
    component->setActive(1);
    processor->setProcessing(1);
  }
  ~VST3Instance() override {
    processor->setProcessing(0);
    component->setActive(0);
    component->terminate();
    controller->release();
    processor->release();
    component->release();
    unknown->release();
  }
  bool MoveBandGains(int bells) override {
    const auto moves = BellMoves(RowNames(), bells);
    Send(moves);
    return !moves.empty();
  }
  bool SetRows(const std::vector<std::pair<std::string, double>>& rows) override {
    const std::vector<std::string> names = RowNames();
    std::vector<std::pair<std::int32_t, double>> moves;
    for (const auto& [name, value] : rows) {
      const auto found = std::find(names.begin(), names.end(), name);
      if (found == names.end()) return false;
      moves.emplace_back(static_cast<std::int32_t>(found - names.begin()), value);
    }
    Send(moves);
    return true;
  }
  bool SwitchModulesOff(const Modules& modules) override {
    const std::vector<std::string> names = RowNames();
    std::vector<std::pair<std::int32_t, double>> moves;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(names.size()); ++i) {
      if (IsModuleSwitch(names[static_cast<std::size_t>(i)], modules)) moves.emplace_back(i, 0.0);
    }
    Send(moves);
    return !moves.empty();
  }
  void Process(float** inputs, float** outputs) override {
    vst3::AudioBusBuffers in{2, 0, {inputs}};
    vst3::AudioBusBuffers out{2, 0, {outputs}};
    vst3::ProcessData data{vst3::kRealtime, vst3::kSample32, kBlock, 1, 1, &in, &out, nullptr, nullptr, nullptr, nullptr, nullptr};
    processor->process(&data);
  }
  YAudioPlugin* Plugin() override { return static_cast<YAudioPluginVST3Adapter*>(component)->GetPlugin(); }

 private:
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    ids.clear();
    for (std::int32_t i = 0; i < controller->getParameterCount(); ++i) {
      vst3::ParameterInfo info{};
      controller->getParameterInfo(i, &info);
      std::string title;
      for (const vst3::char16* c = info.title; *c != 0; ++c) title += static_cast<char>(*c);
      names.push_back(title);
      ids.push_back(info.id);
    }
    return names;
  }
  // Rows of RowNames' order with their normalized values, to the processor.
  void Send(const std::vector<std::pair<std::int32_t, double>>& moves) {
    Changes changes;
    for (const auto& [row, value] : moves) changes.queues.emplace_back(ids[static_cast<std::size_t>(row)], value);
    // The host hands the moves to the processor with a block of no samples.
    vst3::AudioBusBuffers in{2, 0, {nullptr}};
    vst3::AudioBusBuffers out{2, 0, {nullptr}};
    float* none[2] = {nullptr, nullptr};
    in.channelBuffers32 = none;
    out.channelBuffers32 = none;
    vst3::ProcessData data{vst3::kRealtime, vst3::kSample32, 0, 1, 1, &in, &out, &changes, nullptr, nullptr, nullptr, nullptr};
    processor->process(&data);
  }

  std::vector<vst3::ParamID> ids;
  Uncounted<vst3::FUnknown> host;
  vst3::FUnknown* unknown;
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
};

enum Entry { VST2, VST3 };

// A build with KELVORY_MODULE_TIMER: each module's share of the product's time, as a counter
// "us_per_s <module>" in the unit of the block's figure.
void ReportModuleTimes(benchmark::State& state, YAudioPlugin* plugin, std::int64_t blocks) {
  const auto* chain = dynamic_cast<YAudioPluginModular*>(plugin);
  if (chain == nullptr || blocks <= 0) return;
  for (std::int32_t i = 0; i < chain->GetStepCount(); ++i) {
    const YAudioPluginModular::ChainStep* step = chain->GetStep(i);
    if (step == nullptr || step->processBlocks == 0 || step->processor == nullptr) continue;
    std::string name;
    const YString& full = step->processor->fullName;
    for (std::int32_t c = 0; c < full.GetLength(); ++c) name += full[c] < 128 ? static_cast<char>(full[c]) : '?';
    const double nanosecondsPerBlock = static_cast<double>(step->processNanoseconds) / static_cast<double>(blocks);
    state.counters["us_per_s " + name] = nanosecondsPerBlock / kBlock * kRate / 1000.0;
  }
}

// The host benchmark's eight dynamic bells: the first bands of the dynamic equalizer modules in
// chain order (the seven of "Side", then the first of "Pellary 1"), each a peak whose dynamics take
// up to -6 dB above -50 dB, so that on the noise below they act part of the time.
std::vector<std::pair<std::string, double>> DynamicBandRows() {
  std::vector<std::pair<std::string, double>> rows;
  const std::pair<const char*, int> bands[] = {{"Side", 1}, {"Side", 2}, {"Side", 3},      {"Side", 4},
                                               {"Side", 5}, {"Side", 6}, {"Side", 7}, {"Pellary 1", 1}};
  for (const auto& [module, k] : bands) {
    const std::string band = std::to_string(k) + " (" + module + " - EQ " + std::to_string(k) + ")";
    rows.insert(rows.end(), {{"Enable " + band, 1.0}, {"Type " + band, 0.0}, {"Dynamics " + band, 0.375},
                             {"Threshold " + band, 0.056}});
  }
  return rows;
}

// A few seconds of noise at about -18 dBFS, walked block by block, so that detectors and meters
// see a moving signal and nothing goes to sleep.
constexpr std::size_t kBlocks = 200;
struct StereoNoise {
  StereoNoise() : left(kBlocks * kBlock), right(kBlocks * kBlock) {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.125f);
    for (std::size_t i = 0; i < left.size(); ++i) {
      left[i] = noise(random);
      right[i] = noise(random);
    }
  }
  std::vector<float> left, right;
};

// The reference's 16 bells: +3 dB peaks from 30 Hz, 0.6 octaves apart.
void DesignReferenceBells(YFilterSection (&sections)[16]) {
  for (int k = 0; k < 16; ++k) sections[k].Design(YFilterSection::Peak, 3.0, 30.0 * std::pow(2.0, 0.6 * k), kRate, 1.0);
}

// bells = 0 runs the factory default; otherwise that many equalizer bands are switched on as
// peaks with a gain off 0 dB, so their sections run as static bells. The modules `off` are
// switched off; with dynamic, the eight dynamic bells are set (through VST 3, which names rows in
// full).
void ProductBlock(benchmark::State& state, Entry entry, int bells, const Modules& off = {}, bool dynamic = false) {
  // A module's switch, and the first storage of a band's dynamics, take effect on the update step,
  // which the library's own timer runs.
  const bool updates = !off.empty() || dynamic;
  NoTimers timers;
  if (!updates) SetTimerService(&timers);
  {
    std::unique_ptr<Instance> instance;
    if (entry == VST2) {
      instance = std::make_unique<VST2Instance>();
    } else {
      instance = std::make_unique<VST3Instance>();
    }
    if (bells > 0 && !instance->MoveBandGains(bells)) state.SkipWithError("fewer equalizer bands than bells");
    if (dynamic && !instance->SetRows(DynamicBandRows())) state.SkipWithError("no rows of the dynamic bands");
    if (!off.empty() && !instance->SwitchModulesOff(off)) state.SkipWithError("no module switches");
    if (updates) std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    StereoNoise noise;
    std::vector<float>& left = noise.left;
    std::vector<float>& right = noise.right;
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    float* outputs[2] = {outLeft.data(), outRight.data()};

    YFilterSection sections[16];
    DesignReferenceBells(sections);
    YFilterSectionState memory[2][16] = {};
    std::size_t oursBlock = 0, referenceBlock = 0;
    std::int64_t blocks = 0;
    CompareWithReference(
        state,
        [&](int) {
          float* inputs[2] = {left.data() + oursBlock * kBlock, right.data() + oursBlock * kBlock};
          instance->Process(inputs, outputs);
          ++blocks;
          oursBlock = (oursBlock + 1) % kBlocks;
          benchmark::DoNotOptimize(outLeft[0]);
        },
        [&](int) {
          const float* in[2] = {left.data() + referenceBlock * kBlock, right.data() + referenceBlock * kBlock};
          for (int c = 0; c < 2; ++c)
            for (std::int32_t i = 0; i < kBlock; ++i) outputs[c][i] = ScalarSectionChain(sections, memory[c], 16, in[c][i]);
          referenceBlock = (referenceBlock + 1) % kBlocks;
          benchmark::DoNotOptimize(outLeft[0]);
        },
        kBlock, 16);
    state.counters["us_per_s"] = state.counters["ours_ns"].value * kRate / 1000.0;
    state.counters["reference_us_per_s"] = state.counters["reference_ns"].value * kRate / 1000.0;
    ReportModuleTimes(state, instance->Plugin(), blocks);
    std::string shape;
    if (off == kEveryModule) {
      shape = ", every module off";
    } else if (off.size() + 1 == kEveryModule.size()) {
      for (const std::string& module : kEveryModule) {
        if (std::find(off.begin(), off.end(), module) == off.end()) shape = ", " + module + " alone";
      }
    } else {
      for (const std::string& module : off) shape += ", " + module + " off";
    }
    const char* setting = dynamic      ? "8 dynamic bands"
                          : bells == 0 ? "factory default"
                                       : "16 equalizer bands made bells";
    state.SetLabel(std::string(setting) + shape +
                   (entry == VST2 ? " through VST 2.4" : " through VST 3") + " vs 16 plain stereo bells in double");
  }
  SetTimerService(nullptr);
}
BENCHMARK_CAPTURE(ProductBlock, FactoryDefault, VST2, 0)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(ProductBlock, SixteenStaticBells, VST2, 16)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(ProductBlock, FactoryDefaultVST3, VST3, 0)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(ProductBlock, SixteenStaticBellsVST3, VST3, 16)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(ProductBlock, EightDynamicBandsVST3, VST3, 0, Modules{}, true)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(ProductBlock, EveryModuleOff, VST2, 0, kEveryModule)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(ProductBlock, MagicOff, VST2, 0, Modules{"Magic"})->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A host's tracks on one core: 16 instances with 16 bells each, one block of each in turn, so that
// every instance meets the caches as the other 15 left them, against 16 reference chains each
// with its own sections and memories in turn. The in-process rows above run one instance warm.
void ProductBlockInstances(benchmark::State& state) {
  constexpr int kInstances = 16;
  NoTimers timers;
  SetTimerService(&timers);
  {
    std::vector<std::unique_ptr<Instance>> instances;
    for (int n = 0; n < kInstances; ++n) {
      instances.push_back(std::make_unique<VST2Instance>());
      if (!instances.back()->MoveBandGains(16)) state.SkipWithError("fewer equalizer bands than bells");
    }
    StereoNoise noise;
    std::vector<float>& left = noise.left;
    std::vector<float>& right = noise.right;
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    float* outputs[2] = {outLeft.data(), outRight.data()};
    struct Chain {
      YFilterSection sections[16];
      YFilterSectionState memory[2][16] = {};
    };
    std::vector<Chain> chains(kInstances);
    for (Chain& chain : chains) DesignReferenceBells(chain.sections);
    std::size_t oursBlock = 0, referenceBlock = 0;
    CompareWithReference(
        state,
        [&](int i) {
          float* inputs[2] = {left.data() + oursBlock * kBlock, right.data() + oursBlock * kBlock};
          instances[static_cast<std::size_t>(i % kInstances)]->Process(inputs, outputs);
          if (i % kInstances == kInstances - 1) oursBlock = (oursBlock + 1) % kBlocks;
          benchmark::DoNotOptimize(outLeft[0]);
        },
        [&](int i) {
          Chain& chain = chains[static_cast<std::size_t>(i % kInstances)];
          const float* in[2] = {left.data() + referenceBlock * kBlock, right.data() + referenceBlock * kBlock};
          for (int c = 0; c < 2; ++c)
            for (std::int32_t j = 0; j < kBlock; ++j) {
              outputs[c][j] = ScalarSectionChain(chain.sections, chain.memory[c], 16, in[c][j]);
            }
          if (i % kInstances == kInstances - 1) referenceBlock = (referenceBlock + 1) % kBlocks;
          benchmark::DoNotOptimize(outLeft[0]);
        },
        kBlock, 16 * kInstances);
    state.counters["us_per_s"] = state.counters["ours_ns"].value * kRate / 1000.0;
    state.counters["reference_us_per_s"] = state.counters["reference_ns"].value * kRate / 1000.0;
    state.SetLabel("16 instances in turn, 16 equalizer bands made bells through VST 2.4 vs 16 plain stereo bells in "
                   "double each");
  }
  SetTimerService(nullptr);
}
BENCHMARK(ProductBlockInstances)->Name("ProductBlock/SixteenStaticBellsSixteenInstances")
    ->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What a host's switch off and on again costs (an export starts with one on every instance): the
// set-up it runs, against the reference's work on one block of 1024 stereo samples.
void ProductResume(benchmark::State& state) {
  NoTimers timers;
  SetTimerService(&timers);
  {
    VST2Instance instance;
    YFilterSection sections[16];
    DesignReferenceBells(sections);
    YFilterSectionState memory[2][16] = {};
    std::vector<float> in(kBlock, 0.125f), out(kBlock);
    CompareWithReference(
        state, [&](int) { instance.Resume(); },
        [&](int) {
          for (int c = 0; c < 2; ++c)
            for (std::int32_t i = 0; i < kBlock; ++i) out[i] = ScalarSectionChain(sections, memory[c], 16, in[i]);
          benchmark::DoNotOptimize(out[0]);
        },
        1.0, 4);
    state.counters["us_per_resume"] = state.counters["ours_ns"].value / 1000.0;
    state.SetLabel("suspend and resume through VST 2.4 vs a block of 16 plain stereo bells in double");
  }
  SetTimerService(nullptr);
}
BENCHMARK(ProductResume)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Each module alone at its factory setting, as bench/host_cpu.sh runs them.
Modules AllBut(const std::string& kept) {
  Modules others;
  for (const std::string& module : kEveryModule) {
    if (module != kept) others.push_back(module);
  }
  return others;
}
BENCHMARK_CAPTURE(ProductBlock, SideAlone, VST2, 0, AllBut("Side"))->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(ProductBlock, Pellary1Alone, VST2, 0, AllBut("Pellary 1"))->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(ProductBlock, MagicAlone, VST2, 0, AllBut("Magic"))->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(ProductBlock, Equalizer1Alone, VST2, 0, AllBut("Equalizer 1"))->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(ProductBlock, MSMidAlone, VST2, 0, AllBut("MS Mid"))->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(ProductBlock, MSSideAlone, VST2, 0, AllBut("MS Side"))->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(ProductBlock, Quenfold1Alone, VST2, 0, AllBut("Quenfold 1"))->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(ProductBlock, AGC1Alone, VST2, 0, AllBut("AGC 1"))->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
