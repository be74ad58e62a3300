// Generators come from host chunks and presets: whatever tree, custom-sample payload or harmonic
// list a load meets, it either loads or raises a YException that leaves the generator as it was,
// and the table stays finite with every count inside its list.
#include <cmath>
#include <cstdint>

#include "files/audio/FlacSampleCodec.h"
#include "foundation/system/YException.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

void CheckGenerator(const YSignalGenerator& g) {
  FuzzCheck(g.Count >= 0 && g.Count <= YSignalGenerator::kMaxHarmonics);
  FuzzCheck(g.Custom.StepItemCount >= 1 && g.Custom.StepItemCount <= YSignalGenerator::kMaxSteps);
  for (std::int32_t i = -1; i <= YSignalGenerator::kLength + 1; ++i) FuzzCheck(std::isfinite(g.GetTable()[i]));
  for (const float v : g.Custom.Sample) FuzzCheck(v >= -1.0f && v <= 1.0f);
}

// Loads, and after a rejected load checks that the generator saves as it did before.
void LoadInto(YSignalGenerator& g, YXMLItem& item) {
  YXMLItem before("Signal");
  g.Store(YStoreContext{YStoreContext::kSaving, &before});
  try {
    g.Store(YStoreContext{0, &item});
  } catch (const YException&) {
    YXMLItem after("Signal");
    g.Store(YStoreContext{YStoreContext::kSaving, &after});
    FuzzCheck(before.Compare(after) == 0);
  }
  CheckGenerator(g);
  // What loaded saves and loads again.
  YXMLItem saved("Signal");
  g.Store(YStoreContext{YStoreContext::kSaving, &saved});
  YSignalGenerator again;
  again.Store(YStoreContext{0, &saved});
  CheckGenerator(again);
}

// The bytes as the value of one sub-item the generator reads as a buffer.
void LoadPayload(YSignalGenerator& g, const std::uint8_t* data, std::size_t size, std::uint8_t form) {
  YXMLItem tree("Signal");
  YXMLItem* holder = &tree;
  const char* key = "CustomSample";
  if (form & 1) {
    YVariant mode;
    mode.SetString(YString("Harmonics"));
    tree.SetAttribute(YString("Mode"), mode);
    holder = tree.AddSubItem(YString("Harmonics"));
    YVariant available;
    available.SetBool(true);
    holder->SetAttribute(YString("SampleAvailable"), available);
    YVariant count;
    count.SetInt32(form >> 2);
    holder->SetAttribute(YString("Count"), count);
    key = (form & 2) ? "Magnitudes" : "SampleMagnitudes";
  }
  YXMLItem* target = holder->AddSubItem(YString::Literal(key));
  target->SetValueBuffer(data, static_cast<std::int64_t>(size), (form & 2) != 0);
  if (!(form & 1) && (form & 2)) {
    YVariant flac;
    flac.SetBool(true);
    target->SetAttribute(YString("flac"), flac);
  }
  LoadInto(g, tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallFlacSampleCodec();
  if (size == 0) return 0;
  YSignalGenerator generator;
  // A first byte below 8 starts no stored tree: the rest is a payload.
  if (data[0] < 8 && size > 1) {
    LoadPayload(generator, data + 2, size - 2, data[1]);
    return 0;
  }
  return CheckFuzzTreeItems(data, size, [&](YXMLItem& item) { LoadInto(generator, item); });
}
