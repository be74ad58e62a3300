// The style-metric name table against a plain scan of the 50 names without regard to case and
// accents, over the names as length attributes of help mark-up spell them, with a few misses.
#include <vector>

#include "bench/Comparison.h"
#include "gui/styles/StyleKeywords.h"

namespace {

const char* const kKeys[] = {"MaxStdIconSizeX", "defLayoutSpace",  "TABSETRIGHTSIZE", "LabelSpace",
                             "UnitColorizeTracker", "WindowBorderSizeY", "MaxStdIconSize", "width",
                             "XSpaceInYContent", "GraphGridSmallAlpha", "SelectorAlpha", "Nothing"};

void StyleMetricLookup(benchmark::State& state) {
  std::vector<YString> keys;
  for (const char* key : kKeys) keys.push_back(YString::Literal(key));
  std::vector<YString> names;
  for (std::int32_t i = 0; i < StyleMetricKeywords.kCount; ++i)
    names.push_back(YString::Literal(StyleMetricKeywords.GetKeyword(i)));
  StyleMetricKeywords.Lookup(keys[0]);
  const std::size_t count = keys.size();
  CompareWithReference(
      state, [&](int i) { benchmark::DoNotOptimize(StyleMetricKeywords.Lookup(keys[std::size_t(i) % count])); },
      [&](int i) {
        const YString& key = keys[std::size_t(i) % count];
        std::int32_t found = -1;
        for (std::size_t n = 0; n < names.size(); ++n) {
          if (names[n].GetLength() == key.GetLength() && names[n].CompareNoCase(key) == 0) {
            found = std::int32_t(n);
            break;
          }
        }
        benchmark::DoNotOptimize(found);
      });
}
BENCHMARK(StyleMetricLookup);

}  // namespace
