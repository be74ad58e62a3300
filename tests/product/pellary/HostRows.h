#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "product/pellary/PellaryBand.h"
#include "product/pellary/PellaryPlugin.h"
#include "support/StringPrinting.h"

// A module after its host parameters and its table were made, as a host sees it.
inline std::unique_ptr<PellaryPlugin> MakeHostModule(PellaryPlugin::Variant variant) {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), variant);
  plugin->InitializePlugin();
  // A module kind leaves its table to the chain; here it is made as the chain would.
  plugin->YAudioPluginBase::UpdateParameterOrder(true);
  return plugin;
}

// A module with its host parameters; their set-up resets the bands, at the parameters' default
// frequencies, and binds the parameters to them.
inline std::unique_ptr<PellaryPlugin> MakeBoundModule(PellaryPlugin::Variant variant = PellaryPlugin::Variant::Plain) {
  auto plugin = MakeHostModule(variant);
  PellaryPlugin::BandSet& set = plugin->bandSet;
  EXPECT_EQ(set.GetBandList().Bands.GetCount(), set.BandCount);
  for (std::int32_t i = 0; i < set.BandCount; ++i) {
    EXPECT_EQ(set.GetBandList().Bands[i]->X, set.bandParameters.Sets[i]->frequency.Value.Default) << i;
  }
  return plugin;
}

// The parameters of the module's own rows: its globals, pass filters, actions and bands.
inline std::set<const YParameterBase*> ModuleParameters(PellaryPlugin& plugin) {
  PellaryPlugin::BandSet& set = plugin.bandSet;
  std::set<const YParameterBase*> own = {&set.dryWet,           &set.shift,          &set.inputGain,
                                         &set.outputGain,       &set.softSaturation, &set.analog,
                                         &plugin.autoEq.smoothness, &set.nonlinearGain, set.highPass.get(),
                                         set.highPassType.get(), set.lowPass.get(),   set.lowPassType.get(),
                                         &plugin.performAnalyseSource, &plugin.performAnalyseSourceFromSidechain,
                                         &plugin.performAnalyseTarget, &plugin.performEqualize};
  for (PellaryBandParameterSet* bandSet : set.bandParameters.Sets) {
    for (std::int32_t k = 0; k < PellaryBandParameterSet::Count; ++k) own.insert(&bandSet->GetParameter(k));
  }
  return own;
}

// One line per row of the module's own: its name, version stamp, how host changes arrive
// (scheduled and ramped, or at once) and whether hosts see it.
inline std::vector<std::string> ModuleHostRows(PellaryPlugin& plugin) {
  const std::set<const YParameterBase*> own = ModuleParameters(plugin);
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i) {
    const YAudioPluginBase::Parameter& row = *plugin.GetRow(i);
    if (own.count(row.parameter) == 0) continue;
    const YParameter& p = *row.parameter;
    std::string line = row.name;
    line += " | " + std::to_string(p.Version);
    line += p.HasFlags(YParameterBase::Stepped) ? " | at once" : " | scheduled";
    if (p.HasFlags(YParameterBase::ShortSubBlocks)) line += " fine";
    line += p.HasFlags(YParameterBase::Counted) ? " | visible" : " | hidden";
    lines.push_back(line);
  }
  return lines;
}
