// Sorted insertion into a string list of 100,000 random names, against std::lower_bound and
// std::vector::insert over the same names folded once into keys. Each insertion is followed by
// dropping the last entry on both sides, so the lists keep their size and stay sorted. A second
// pair times the position search alone (the list's bisection, which folds as it compares, against
// std::lower_bound over the folded keys): a linear scan or a second bisection shows there.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/text/Folding.h"
#include "foundation/text/YStringList.h"

namespace {

constexpr std::int32_t kNames = 100000;

// Mixed-case names with some accented letters, 6 to 14 units long.
std::vector<std::u16string> RandomNames(std::int32_t count, unsigned seed) {
  std::mt19937 random(seed);
  static constexpr char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\u00e9\u00c0\u00f6";
  std::vector<std::u16string> names(static_cast<std::size_t>(count));
  for (std::u16string& name : names) {
    const std::size_t length = 6 + random() % 9;
    for (std::size_t i = 0; i < length; ++i) name.push_back(kLetters[random() % (std::size(kLetters) - 1)]);
  }
  return names;
}

std::u16string Folded(const std::u16string& text) {
  std::u16string key = text;
  for (char16_t& unit : key) unit = CharFold(unit);
  return key;
}

YString ToYString(const std::u16string& text) {
  return YString::FromUnits(text.c_str(), static_cast<std::int32_t>(text.size()));
}

struct Lists {
  YStringList list;
  std::vector<std::u16string> keys;
  std::vector<YString> probes;
  std::vector<std::u16string> probeKeys;

  Lists() {
    for (const std::u16string& name : RandomNames(kNames, 17)) {
      list.Add(ToYString(name));
      keys.push_back(Folded(name));
    }
    list.SortNoCase();
    std::sort(keys.begin(), keys.end());
    for (const std::u16string& name : RandomNames(4096, 29)) {
      probes.push_back(ToYString(name));
      probeKeys.push_back(Folded(name));
    }
  }
};

void InsertSortedNames(benchmark::State& state) {
  Lists lists;
  std::vector<std::u16string> probeNames = RandomNames(4096, 29);
  CompareWithReference(
      state,
      [&](int i) {
        lists.list.InsertSorted(lists.probes[static_cast<std::size_t>(i) % lists.probes.size()]);
        lists.list.RemoveAt(lists.list.GetCount() - 1);
        benchmark::DoNotOptimize(lists.list[0]);
      },
      [&](int i) {
        // The key is folded once per insertion, as the list folds the new text as it compares.
        const std::u16string key = Folded(probeNames[static_cast<std::size_t>(i) % probeNames.size()]);
        lists.keys.insert(std::lower_bound(lists.keys.begin(), lists.keys.end(), key), key);
        lists.keys.pop_back();
        benchmark::DoNotOptimize(lists.keys.data());
      },
      1.0, 16);
}
BENCHMARK(InsertSortedNames)->Unit(benchmark::kMicrosecond);

void FindSortedPositionOfNames(benchmark::State& state) {
  Lists lists;
  const std::int32_t last = lists.list.GetCount() - 1;
  CompareWithReference(
      state,
      [&](int i) {
        benchmark::DoNotOptimize(lists.list.FindSortedPosition(
            0, last, lists.probes[static_cast<std::size_t>(i) % lists.probes.size()], true));
      },
      [&](int i) {
        const std::u16string& key = lists.probeKeys[static_cast<std::size_t>(i) % lists.probeKeys.size()];
        benchmark::DoNotOptimize(std::lower_bound(lists.keys.begin(), lists.keys.end(), key));
      });
}
BENCHMARK(FindSortedPositionOfNames)->Unit(benchmark::kMicrosecond);

}  // namespace
