#pragma once

#include <cstdint>
#include <memory>

#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "plugin/container/YAudioPluginWithFX.h"
#include "plugin/container/YModuleDescriptor.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YFormattedParameter.h"

// One contained plug-in of an effect host: the processor owns the module plug-in it made through a
// module kind's factory, its names, its Enabled switch and six meters, and answers what the host
// asks of it (set-up, host rows, whether it runs).
class YAudioPluginWithFX::Processor : public YTrackedObject {
 public:
  // The meters, in the order of their parameters.
  enum Meter : std::int32_t { In, Out, LevelDetector, InDecibels, OutDecibels, GainReduction, kMeterCount };
  // Role bits of a module plug-in: it computes a gain reduction, it has a level detector.
  static constexpr std::uint8_t kGainReductionModule = 1 << 5;
  static constexpr std::uint8_t kLevelDetectorModule = 1 << 6;
  // The nested role bit: the plug-in runs inside another plug-in of the framework and takes
  // the outermost plug-in's locks. A contained plug-in inherits it from its host when attached.
  static bool IsNested(const YAudioPlugin& plugin) {
    return (plugin.GetFeatures().roleFlags & YAudioPlugin::FeatureSettings::NoOversamplingGroups) != 0;
  }

  // Makes the module plug-in with the owner's creation record and attaches it to the owner (with
  // its events when the owner's processor flags say so); with append the processor joins the
  // owner's processors. A factory that fails (or makes nothing) raises, and nothing is appended.
  Processor(YAudioPluginWithFX& owner, const YString& shortName, const YString& fullName, const YString& name,
            const YModuleDescriptor::Factory& factory, bool append);
  ~Processor() override;

  YAudioPlugin* GetPlugin() const { return module.get(); }
  YAudioPluginWithFX& GetOwner() const { return owner; }
  YFormattedParameter& GetMeter(Meter meter) { return meters[meter]; }
  // The meters as a new processor starts them, for a load that keeps the processor: what a host
  // or a block left in them shows no more.
  void ResetMeters();

  // The module plug-in takes the owner's processing set-up and is set up.
  virtual void SyncWithOwner();
  // The processor's rows in the plug-in's table, named prefix + " - " + the parameter's name: the
  // in and out meters, and the gain-reduction and level-detector meters of modules that have
  // them, when the plug-in is not nested and shows meters.
  virtual void RegisterHostParameters(YAudioPluginWithFX& plugin, const YString& prefix);
  // Runs unless the module plug-in carries the nested flag.
  virtual bool IsActive() const;
  // The module plug-in was renamed: the flag is set and the owner refreshes.
  virtual void OnRenamed();

  // The meters of a step's input and output around the module's block, on the audio thread: the
  // peak of the k channels over n samples, as its square root and in dB. Nothing while the owner
  // shows no meters or without a first channel.
  void UpdateInputMeters(const float* const* channels, std::int32_t n, std::int32_t k);
  void UpdateOutputMeters(const float* const* channels, std::int32_t n, std::int32_t k);
  // Whether something reads the meters in this block (the owner's FindMeterReaders); the meter
  // steps skip their passes over the block while nothing does.
  bool metersRead = true;

  YString shortName;
  // Unique within the owner: the processor's identity.
  YString fullName;
  // The module kind's name.
  YString name;
  bool renamed = false;
  bool enabledValue = true;
  YBoolParameter enabled{enabledValue};

 protected:
  YAudioPluginWithFX& owner;
  std::unique_ptr<YAudioPlugin> module;

 private:
  void UpdateMeters(Meter linear, Meter decibels, const float* const* channels, std::int32_t n, std::int32_t k);

  static constexpr double kMetersAtRest[kMeterCount] = {1.0, 1.0, 1.0, -80.0, -80.0, 0.0};
  double meterValues[kMeterCount] = {kMetersAtRest[In],          kMetersAtRest[Out],
                                     kMetersAtRest[LevelDetector], kMetersAtRest[InDecibels],
                                     kMetersAtRest[OutDecibels],   kMetersAtRest[GainReduction]};
  YFormattedParameter meters[kMeterCount] = {
      YFormattedParameter(meterValues[In], 0.0, 1.0),          YFormattedParameter(meterValues[Out], 0.0, 1.0),
      YFormattedParameter(meterValues[LevelDetector], 0.0, 1.0), YFormattedParameter(meterValues[InDecibels], -80.0, 0.0),
      YFormattedParameter(meterValues[OutDecibels], -80.0, 0.0), YFormattedParameter(meterValues[GainReduction], -40.0, 0.0)};
};
