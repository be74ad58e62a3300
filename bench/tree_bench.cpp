// The host's state chunk round trip: a settings-sized tree (modules of parameters, bands, a few
// buffers; about 2500 items and 5300 attributes) saved as YBX inside zlib at level 9 and loaded
// back, against zlib alone (compress2 / uncompress) on the same bytes in the same run. The ratio
// shows what the tree walk, the YBX commands and the item pools cost on top of compression.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/Comparison.h"
#include "bench/ZlibReference.h"
#include "foundation/streams/YMemoryStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The fixed seed gives the same tree on every run and in both benchmarks. It holds 40 * 61 + 24 *
// 2 = 2488 items below the root, and 40 + 4800 + 480 = 5320 attributes.
void BuildSettings(YXMLItem& root) {
  std::mt19937 random(11);
  root.SetName("KvLy");
  YVariant number;
  for (int module = 0; module < 40; ++module) {
    YXMLItem* item = root.AddSubItem("Module");
    number.SetInt32(module);
    item->SetAttribute("Index", number);
    for (int parameter = 0; parameter < 60; ++parameter) {
      YXMLItem* setting = item->AddSubItem("Parameter");
      number.SetInt32(parameter);
      setting->SetAttribute("Id", number);
      // Dividing by 997 gives values up to about 100.3 whose mantissas are rarely short, so they
      // compress less easily than whole numbers would.
      number.SetDouble(static_cast<double>(random() % 100000) / 997.0);
      setting->SetAttribute("Value", number);
    }
  }
  for (int band = 0; band < 24; ++band) {
    YXMLItem* item = root.AddSubItem("Band");
    for (const char* key : {"Frequency", "Gain", "Width", "Order", "Threshold", "Ratio", "Attack", "Release",
                            "Knee", "Range", "Mix", "Drive", "Mode", "Type", "Enabled", "Solo", "Side",
                            "Dynamic", "Slope", "Phase"}) {
      number.SetDouble(static_cast<double>(random() % 20000) / 7.0);
      item->SetAttribute(YString::Literal(key), number);
    }
    std::string curve(256, '\0');
    // Bytes from 0 to 15 carry four random bits each, so the compressor can gain about half on a
    // curve but not more.
    for (char& byte : curve) byte = static_cast<char>(random() % 16);
    // The size is passed explicitly because the curve may contain zero bytes.
    item->AddSubItem("Curve")->SetValueBuffer(curve.data(), static_cast<std::int64_t>(curve.size()), false);
  }
}

// Copies by length, so zero bytes survive and the result no longer depends on the stream.
std::string Bytes(YMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

void TreeSave(benchmark::State& state) {
  YXMLItem root;
  BuildSettings(root);
  YMemoryStream plainStream;
  // Saved uncompressed outside the timing, so that the reference compresses the bytes of this very
  // tree.
  root.SaveToStream(plainStream, false);
  const std::string plain = Bytes(plainStream);
  state.SetLabel("SaveToStream(compress) vs compress2 level 9 of the same YBX bytes");
  CompareWithReference(
      state,
      [&](int) {
        // A fresh stream for each call makes the growth of its buffer part of the measured time.
        YMemoryStream target;
        root.SaveToStream(target, true);
        benchmark::DoNotOptimize(target.GetSize());
      },
      ZlibDeflate(plain), 1.0, 4);
  // One more save, after the timing, just to report the compressed size beside the plain one.
  YMemoryStream packed;
  root.SaveToStream(packed, true);
  state.counters["ybx_bytes"] = static_cast<double>(plain.size());
  state.counters["chunk_bytes"] = static_cast<double>(packed.GetSize());
}
BENCHMARK(TreeSave)->Unit(benchmark::kMillisecond);

void TreeLoad(benchmark::State& state) {
  YXMLItem root;
  BuildSettings(root);
  YMemoryStream packedStream, plainStream;
  root.SaveToStream(packedStream, true);
  // This plain save only supplies the unpacked size, which uncompress has to be told in advance.
  root.SaveToStream(plainStream, false);
  const std::string packed = Bytes(packedStream);
  state.SetLabel("LoadFromStreamChecked of the chunk vs uncompress of the same chunk");
  CompareWithReference(
      state,
      [&](int) {
        YMemoryStream source;
        source.Attach(packed.data(), static_cast<std::int64_t>(packed.size()));
        // Built and destroyed inside the call, so the time covers freeing the tree as well as
        // loading it.
        YXMLItem loaded;
        loaded.LoadFromStreamChecked(source);
        benchmark::DoNotOptimize(loaded.GetSubItemCount());
      },
      ZlibInflate(packed, static_cast<std::size_t>(plainStream.GetSize())), 1.0, 16);
}
BENCHMARK(TreeLoad)->Unit(benchmark::kMillisecond);

}  // namespace
