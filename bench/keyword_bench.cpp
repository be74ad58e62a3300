// Keyword-table lookups timed side by side in the same run: the channel-mode words against the
// usual alternative, a hash map of lower-cased std::string keys; the band types and the 25 control
// types against a linear scan of their names.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Comparison.h"
#include "plugin/base/YAudioPlugin.h"
#include "product/pellary/PellaryBandType.h"
#include "values/EnumerationLists.h"

namespace {

// The whole-text comparison a keyword table makes, against each name in turn.
void ScanLinearly(const std::vector<YString>& keys, const std::vector<YString>& names) {
  for (const YString& key : keys) {
    std::int32_t found = -1;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(names.size()); ++i) {
      if (key.CompareNoCase(names[i]) == 0) {
        found = i;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}

// The words as they come back from stored settings: mostly as written, some in another case,
// a few that match nothing.
const char* const kKeys[] = {
    "Left + Right",      "Left",     "RIGHT",      "Mono",        "Stereo",       "mono + stereo",     "Left + Right (neg)",
    "Left & zero Right", "Surround", "Ambisonics", "Mono+Stereo", "Quadraphonic", "Stereo & zero Mono"};

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

void ChannelModeLookup(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (std::int32_t i = 0; i < YAudioPlugin::ChannelModeKeywords.kCount; ++i) {
    map.emplace(Lowered(YAudioPlugin::ChannelModeKeywords.GetKeyword(i)), i);
  }
  std::vector<YString> keys;
  std::vector<std::string> plainKeys;
  for (const char* key : kKeys) {
    keys.push_back(YString::FromLatin1(key));
    plainKeys.emplace_back(key);
  }
  YAudioPlugin::ChannelModeKeywords.Lookup(keys[0]);

  CompareWithReference(
      state,
      [&](int) {
        for (const YString& key : keys) benchmark::DoNotOptimize(YAudioPlugin::ChannelModeKeywords.Lookup(key));
      },
      [&](int) {
        for (const std::string& key : plainKeys) {
          const auto found = map.find(Lowered(key));
          benchmark::DoNotOptimize(found == map.end() ? -1 : found->second);
        }
      },
      static_cast<double>(keys.size()));
}
BENCHMARK(ChannelModeLookup);

}  // namespace

namespace {

// Band types as stored bands bring them back: mostly their own spelling, some in another case,
// some unknown (older or damaged settings).
const char* const kBandTypeKeys[] = {"Peak",     "HighShelf", "LowShelfHO", "notch",      "BandShelfOrderHO",
                                     "LowPass",  "HIGHPASS",  "Bell",       "AllPass",    "PeakAnalog",
                                     "LowSlope", "Shelf",     "BandPass",   "HighSlopes", "HighShelfHO"};

void BandTypeLookup(benchmark::State& state) {
  std::vector<YString> keys;
  for (const char* key : kBandTypeKeys) keys.push_back(YString::FromLatin1(key));
  std::vector<YString> names;
  for (std::int32_t i = 0; i < PellaryBandTypeKeywords.kCount; ++i) {
    names.push_back(YString::Literal(PellaryBandTypeKeywords.GetKeyword(i)));
  }
  PellaryBandTypeKeywords.Lookup(keys[0]);

  CompareWithReference(
      state,
      [&](int) {
        for (const YString& key : keys) benchmark::DoNotOptimize(PellaryBandTypeKeywords.Lookup(key));
      },
      [&](int) { ScanLinearly(keys, names); },
      static_cast<double>(keys.size()));
}
BENCHMARK(BandTypeLookup);

}  // namespace

namespace {

// Control types as GUI descriptions name them: hits in three spellings and misses (a plural, a
// typing error, an empty text, a word of another list).
const char* const kControlTypeKeys[] = {"knob",     "KNOB",    "Knob",     "window",   "CheckBox", "menubar",
                                        "empty",    "VTracker", "tabset",  "knobs",    "buton",    "",
                                        "slider",   "Progressbar", "static", "panell",  "EDIT",     "menu"};

// The 25-name table against a linear scan of the same names with the same whole-text comparison.
void ControlTypeLookup(benchmark::State& state) {
  std::vector<YString> keys;
  for (const char* key : kControlTypeKeys) keys.push_back(YString::FromLatin1(key));
  std::vector<YString> names;
  for (std::int32_t i = 0; i < EnumerationLists::ControlTypeNames.kCount; ++i) {
    names.push_back(YString::Literal(EnumerationLists::ControlTypeNames.GetKeyword(i)));
  }
  EnumerationLists::ControlTypeNames.Lookup(keys[0]);

  CompareWithReference(
      state,
      [&](int) {
        for (const YString& key : keys) benchmark::DoNotOptimize(EnumerationLists::ControlTypeNames.Lookup(key));
      },
      [&](int) { ScanLinearly(keys, names); },
      static_cast<double>(keys.size()));
}
BENCHMARK(ControlTypeLookup);

}  // namespace
