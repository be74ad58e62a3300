#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "plugin/parameters/YFormattedParameter.h"
#include "support/TablePlugin.h"

// A plug-in of continuous test parameters ("P0", "P1", ..., host rows 0, 1, ...) that records each
// sub-block its frame runs: its length and offset in the block, the values its parameters hold
// and the MIDI events (their second byte) dispatched before it. The records are reserved up front
// (Clear keeps them), so recording allocates nothing within kReserved sub-blocks and events.
class SubBlockPlugin : public TablePlugin {
 public:
  static constexpr std::size_t kReserved = 8192;

  struct SubBlock {
    std::int32_t length = 0;
    std::int32_t offset = 0;
    // Indexes into values and events.
    std::size_t firstValue = 0;
    std::size_t firstEvent = 0;
    std::size_t eventCount = 0;
    std::int32_t pendingNodes = 0;
  };

  explicit SubBlockPlugin(const YPluginCreationInfo& info, std::int32_t parameterCount = 2) : TablePlugin(info) {
    for (std::int32_t i = 0; i < parameterCount; ++i) {
      const std::string name = "P" + std::to_string(i);
      continuous.emplace_back();
      continuous.back().SetupContinuousParameter(this, YString::FromLatin1(name.c_str()), YString(), YString());
    }
    UpdateParameterOrder(true);
    sampleRate = 48000.0;
    asleep = 0;
    subBlocks.reserve(kReserved);
    values.reserve(kReserved * continuous.size());
    events.reserve(kReserved);
    pendingEvents.reserve(kReserved);
    dispatchTimes.reserve(kReserved);
  }

  YFormattedParameter& Parameter(std::int32_t i) { return continuous[static_cast<std::size_t>(i)]; }
  double Value(std::int32_t i) { return Parameter(i).GetAppliedNormalized(); }
  std::int32_t ParameterCount() const { return static_cast<std::int32_t>(continuous.size()); }

  void OnSetupApplied() override { ++setupsApplied; }
  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override {
    lastInputs = inputs;
    lastOutputs = outputs;
    if (setupsApplied == 1 && subBlocks.empty()) setupAppliedBeforeFirst = true;
    if (subBlocks.size() >= kReserved) return;
    SubBlock& block = subBlocks.emplace_back();
    block.length = samples;
    block.offset = subBlockOffset;
    block.pendingNodes = automationNodes.GetCount();
    block.firstValue = values.size();
    for (std::int32_t i = 0; i < ParameterCount(); ++i) values.push_back(Value(i));
    block.firstEvent = events.size();
    block.eventCount = pendingEvents.size();
    events.insert(events.end(), pendingEvents.begin(), pendingEvents.end());
    pendingEvents.clear();
  }
  void ProcessMIDIEvent(std::int32_t time, const std::uint8_t* message) override {
    dispatchTimes.push_back(time);
    if (pendingEvents.size() < pendingEvents.capacity()) pendingEvents.push_back(message[1]);
    if (onEvent) onEvent(message);
  }

  std::vector<std::int32_t> Lengths() const {
    std::vector<std::int32_t> lengths;
    for (const SubBlock& block : subBlocks) lengths.push_back(block.length);
    return lengths;
  }
  // The value of parameter i in each sub-block.
  std::vector<double> Values(std::int32_t i) const {
    std::vector<double> seen;
    for (const SubBlock& block : subBlocks) seen.push_back(values[block.firstValue + static_cast<std::size_t>(i)]);
    return seen;
  }
  // The events dispatched before each sub-block.
  std::vector<std::vector<int>> Events() const {
    std::vector<std::vector<int>> seen;
    for (const SubBlock& block : subBlocks) {
      const auto first = events.begin() + static_cast<std::ptrdiff_t>(block.firstEvent);
      seen.emplace_back(first, first + static_cast<std::ptrdiff_t>(block.eventCount));
    }
    return seen;
  }
  // Forgets the records, keeping their storage.
  void Clear() {
    subBlocks.clear();
    values.clear();
    events.clear();
    pendingEvents.clear();
    dispatchTimes.clear();
  }

  std::deque<YFormattedParameter> continuous;
  std::vector<SubBlock> subBlocks;
  std::vector<double> values;
  std::vector<int> events;
  std::vector<int> pendingEvents;
  std::vector<std::int32_t> dispatchTimes;
  // Run for every dispatched event, after it is recorded.
  std::function<void(const std::uint8_t*)> onEvent;
  int setupsApplied = 0;
  bool setupAppliedBeforeFirst = false;
  float** lastInputs = nullptr;
  float** lastOutputs = nullptr;
};
