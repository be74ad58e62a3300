/*
 * Writes a fixed table of presets to disk by driving a live plug-in. For each table entry the
 * public multiparameters go back to their defaults, the entry's moves are applied on top, and the
 * resulting plug-in state is saved under the preset folder. The plug-in is the working surface, so
 * its previous values are lost and it ends up holding the last preset.
 */
#include "product/FactoryPresets.h"

#include <algorithm>
#include <initializer_list>

#include "foundation/system/YException.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/PluginPresets.h"
#include "product/CustomPlugin.h"
#include "storage/files/YFile.h"

namespace {

// A public multiparameter by its group and name, and how far the preset moves it from its
// default, in normalised units.
struct Move {
  const char* group;
  const char* name;
  double delta;
};

struct FactoryPreset {
  const char* folder;
  const char* name;
  // The backing arrays live as long as the table because this struct is an aggregate; a
  // constructor taking the list would leave it dangling.
  std::initializer_list<Move> moves;
};

const FactoryPreset kPresets[] = {
    {"", "Gentle Polish", {{"Bands", "6.4 kHz", 0.06}, {"Bands", "12 kHz", 0.1}, {"", "Magic", 0.1}}},
    {"", "Warm Low End", {{"Bands", "100 Hz", 0.1}, {"Bands", "200 Hz", 0.06}, {"Bands", "6.4 kHz", -0.04}, {"", "Dark/Bright", -0.1}}},
    {"", "Air Lift", {{"High shelf", "Gain", 0.12}, {"Bands", "12 kHz", 0.08}, {"", "Dark/Bright", 0.1}}},
    {"", "Tight Bass", {{"Low cut", "Frequency", 0.05}, {"Bands", "100 Hz", 0.05}, {"Bands", "400 Hz", -0.05}}},
    {"Mix", "De-mud", {{"Bands", "400 Hz", -0.1}, {"Bands", "200 Hz", -0.05}}},
    {"Mix", "Vocal Presence", {{"Bands", "3.2 kHz", 0.08}, {"Bands", "1.6 kHz", 0.04}, {"Low cut", "Frequency", 0.08}}},
    {"Mix", "Drum Bus Punch", {{"Bands", "100 Hz", 0.08}, {"Bands", "800 Hz", -0.05}, {"Bands", "6.4 kHz", 0.05}}},
    {"Mix", "Guitar Bite", {{"Bands", "1.6 kHz", 0.07}, {"Bands", "3.2 kHz", 0.05}, {"Bands", "200 Hz", -0.04}}},
    {"Mastering", "Glue", {{"", "Depth", -0.3}, {"", "Magic", 0.05}}},
    {"Mastering", "Wide Top", {{"Side / Mid", "6.4 kHz", 0.1}, {"Side / Mid", "12 kHz", 0.12}}},
    {"Mastering", "Mono Bass", {{"Low cut", "Side kill", 0.15}, {"Side / Mid", "100 Hz", -0.2}}},
    {"Mastering", "Loudness Curve", {{"Bands", "100 Hz", 0.08}, {"Bands", "12 kHz", 0.08}, {"Bands", "3.2 kHz", -0.03}}},
    {"Pads", "Warm", {{"Bands", "200 Hz", 0.06}, {"Bands", "6.4 kHz", -0.05}, {"", "Dark/Bright", -0.08}}},
};

// Group and name must both match, since "6.4 kHz" exists in "Bands" and in "Side / Mid". An
// unmatched move throws with its name, which ends the run and leaves earlier presets written.
YMultiParameter& FindPublic(CustomPlugin& plugin, std::int32_t publicCount, const Move& move) {
  for (std::int32_t i = 0; i < publicCount; ++i) {
    YMultiParameter* multi = plugin.GetMultiParameter(i);
    if (multi == nullptr) continue;
    if (multi->Name == YTinyString::FromLatin1(move.name) && multi->Group == YTinyString::FromLatin1(move.group)) return *multi;
  }
  throw YException(YString::FromLatin1(move.name));
}

}  // namespace

std::int32_t WriteFactoryPresets(CustomPlugin& plugin) {
  YPluginPresets presets{plugin, *plugin.state, nullptr};
  const std::int32_t publicCount = plugin.state->GetPublicCount();
  const YString root = GetPresetFolder(plugin, &plugin.state->definition, nullptr, YString(), false);
  std::int32_t written = 0;
  for (const FactoryPreset& preset : kPresets) {
    // Without this reset, the moves of the previous preset would leak into this one.
    for (std::int32_t i = 0; i < publicCount; ++i)
      if (YMultiParameter* multi = plugin.GetMultiParameter(i)) multi->SetValue(multi->Value.GetDefaultNormalized());
    for (const Move& move : preset.moves) {
      YMultiParameter& multi = FindPublic(plugin, publicCount, move);
      // Counted from the default, not the current value, so two moves of one parameter would not
      // add up: the later wins. With a default of 0.2, a delta of -0.3 gives -0.1, held at 0.
      multi.SetValue(std::clamp(multi.Value.GetDefaultNormalized() + move.delta, 0.0, 1.0));
    }
    const YString folder = YString::FromLatin1(preset.folder);
    // An empty folder name saves directly into the root.
    if (!folder.IsEmpty()) YFile::CreatePath(YFile::CombinePath(root, folder));
    SavePresetFile(presets, folder, YString::FromLatin1(preset.name), YString());
    ++written;
  }
  return written;
}
