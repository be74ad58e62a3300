// A voice modulation on the audio thread: one evaluation of a full matrix (four rows of four
// slots, with and without slot and output curves) against the idle path of a modulation with no
// rows and no drift, which is what every voice start pays when nothing is set. And its store:
// saving a full matrix and loading it back against a bare loop that writes and reads the same
// items and attributes with SetAttribute and HasAttribute.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Comparison.h"
#include "modulation/parameters/YParameterModulation.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/FakeModulationSources.h"

namespace {

void Evaluate(benchmark::State& state, bool curves) {
  ModulatedParameter full;
  full.FillMatrix();
  full.modulation->Domain = YParameterModulation::Off;
  if (!curves) {
    full.modulation->TransformationEnabled = false;
    for (auto& row : full.modulation->GetMatrix().Slots) {
      for (YParameterModulation::Slot& slot : row) slot.TransformationEnabled = false;
    }
  }
  ModulatedParameter idle;
  YModulationVoice voice{nullptr, 0, 5};
  double sink = 0.0;
  CompareWithReference(
      state,
      [&](int i) {
        sink += full.modulation->Apply(0.001 * i, voice, 0);
        benchmark::DoNotOptimize(sink);
      },
      [&](int i) {
        sink += idle.modulation->Apply(0.001 * i, voice, 0);
        benchmark::DoNotOptimize(sink);
      });
}

void BM_FullMatrixAgainstIdle(benchmark::State& state) { Evaluate(state, false); }
BENCHMARK(BM_FullMatrixAgainstIdle);

void BM_FullMatrixWithCurvesAgainstIdle(benchmark::State& state) { Evaluate(state, true); }
BENCHMARK(BM_FullMatrixWithCurvesAgainstIdle);

// One item of a saved tree: where it hangs, its name and its attributes.
struct StoredItem {
  std::int32_t parent;
  YString name;
  std::vector<std::pair<YString, YVariant>> attributes;
};

void Flatten(const YXMLItem& item, std::int32_t parent, std::vector<StoredItem>& out) {
  StoredItem stored{parent, item.GetName(), {}};
  for (const YXMLAttribute* a = item.GetAttributes().GetFirst(); a != nullptr; a = a->GetNext()) {
    stored.attributes.emplace_back(a->GetName().GetText(), a->GetValue());
  }
  const auto index = static_cast<std::int32_t>(out.size());
  out.push_back(std::move(stored));
  for (const YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    Flatten(*child, index, out);
  }
}

void BM_StoreAgainstRawAttributes(benchmark::State& state) {
  ModulatedParameter saved;
  saved.FillMatrix();
  ModulatedParameter loaded;
  std::vector<StoredItem> layout;
  {
    YXMLItem tree;
    saved.modulation->Store(YStoreContext{YStoreContext::kSaving, &tree});
    Flatten(tree, -1, layout);
  }
  std::vector<YXMLItem*> items(layout.size());
  double sink = 0.0;
  CompareWithReference(
      state,
      [&](int) {
        YXMLItem tree;
        saved.modulation->Store(YStoreContext{YStoreContext::kSaving, &tree});
        loaded.modulation->Store(YStoreContext{0, &tree});
        sink += loaded.modulation->GetMatrix().Depth.GetApplied();
        benchmark::DoNotOptimize(sink);
      },
      [&](int) {
        YXMLItem tree;
        for (std::size_t i = 0; i < layout.size(); ++i) {
          const StoredItem& stored = layout[i];
          items[i] = stored.parent < 0 ? &tree : items[static_cast<std::size_t>(stored.parent)]->AddSubItem(stored.name);
          for (const auto& [key, value] : stored.attributes) items[i]->SetAttribute(key, value);
        }
        for (std::size_t i = 0; i < layout.size(); ++i) {
          for (const auto& [key, value] : layout[i].attributes) {
            if (!items[i]->HasAttribute(key)) continue;
            const YVariant& read = items[i]->GetAttribute();
            sink += read.GetType() == YVariant::String ? read.AsString().GetLength() : read.AsDouble();
          }
        }
        benchmark::DoNotOptimize(sink);
      },
      1.0, 16);
}
BENCHMARK(BM_StoreAgainstRawAttributes);

}  // namespace
