#pragma once

#include <memory>
#include <vector>

#include "modulation/meters/YMeterContainer.h"
#include "modulation/meters/YMeterFactory.h"
#include "modulation/meters/YMeterFeed.h"
#include "modulation/meters/YMeterSource.h"

// What a source received: one entry per block or multi-channel call.
struct RecordedBlock {
  int channel;
  int count;
  int channels;
  float first;
};

struct RecordingInput : YMeterInput {
  std::vector<RecordedBlock>& log;
  explicit RecordingInput(std::vector<RecordedBlock>& log) : log(log) {}
  void AddBlock(std::int32_t channel, const float* samples, std::int32_t count) override {
    log.push_back({channel, count, 1, samples[0]});
  }
  void AddChannels(const float* const* channels, std::int32_t count, std::int32_t channelCount) override {
    log.push_back({-1, count, channelCount, channels[0][0]});
  }
};

// A feed over a recording source, with a channel meter and a meter unless told otherwise.
struct RecordingFeed : YMeterFeed {
  std::vector<RecordedBlock> log;
  bool withViews = true;
  void Create(const YString& name, const YString& meterName) override {
    Adopt(std::make_unique<RecordingInput>(log), withViews ? std::make_unique<YMeterView>(name) : nullptr,
          withViews ? std::make_unique<YMeterView>(meterName) : nullptr);
  }
};

// A meters display that only keeps what it is given.
struct KeepingContainer : YMeterContainer {
  std::vector<std::unique_ptr<YMeterInput>> sources;
  std::vector<std::unique_ptr<YMeterView>> views;
  void AddSource(std::unique_ptr<YMeterInput> source) override { sources.push_back(std::move(source)); }
  void AddViews(std::unique_ptr<YMeterView> channelMeter, std::unique_ptr<YMeterView> meter) override {
    views.push_back(std::move(channelMeter));
    views.push_back(std::move(meter));
  }
};

// Plain views, and the source each meter was made for.
struct PlainFactory : YMeterFactory {
  std::vector<YMeterSource*> sources;
  std::unique_ptr<YMeterView> CreateChannelMeter(const YString& name) override {
    return std::make_unique<YMeterView>(name);
  }
  std::unique_ptr<YMeterView> CreateMeter(const YString& name, YMeterSource& source) override {
    sources.push_back(&source);
    return std::make_unique<YMeterView>(name);
  }
};

// Installs a factory for one scope.
struct InstalledFactory {
  PlainFactory factory;
  InstalledFactory() { YMeterFactory::Install(&factory); }
  ~InstalledFactory() { YMeterFactory::Install(nullptr); }
};
