// The XML form of a settings tree against the YBX form of the same tree, in one run: writing and
// parsing about a megabyte of XML, with each form's throughput in MB/s of its own bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "bench/Comparison.h"
#include "foundation/streams/YMemoryStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int64_t kMebibyte = 1 << 20;

// Shaped like a plug-in's state: modules with many attributes of mixed types and bands below them,
// grown until the indented XML holds a mebibyte.
void BuildSettings(YXMLItem& root) {
  // The fixed seed yields the same tree in every run, which keeps byte counts and times
  // comparable.
  std::mt19937 random(11);
  root.SetName("KvLy");
  YVariant value;
  // Has no end condition of its own: the size test at the bottom is the way out. Each module
  // carries 61 attributes and 24 bands of 20 values, 541 attributes in all.
  for (int module = 0;; ++module) {
    YXMLItem* item = root.AddSubItem("Module");
    value.SetString(YString::FromLatin1(("Module " + std::to_string(module)).c_str()));
    item->SetAttribute("Name", value);
    for (int i = 0; i < 60; ++i) {
      YHashedName key;
      key.Assign(YString::FromLatin1(("Parameter" + std::to_string(i)).c_str()));
      switch (i % 4) {
        case 0: value.SetDouble((random() % 100000) / 997.0); break;
        case 1: value.SetInt32(static_cast<std::int32_t>(random() % 5000)); break;
        case 2: value.SetInt8(static_cast<std::int8_t>(random() % 2)); break;
        default: value.SetString("Bell"); break;
      }
      item->SetAttribute(key, value);
    }
    for (int band = 0; band < 24; ++band) {
      YXMLItem* child = item->AddSubItem("Band");
      for (int i = 0; i < 20; ++i) {
        YHashedName key;
        key.Assign(YString::FromLatin1(("Value" + std::to_string(i)).c_str()));
        // Sevenths rarely have a short decimal form (10 / 7 = 1.428571...), so the XML has to
        // carry long numbers.
        value.SetFloat(static_cast<float>(random() % 20000) / 7.0f);
        child->SetAttribute(key, value);
      }
    }
    // Writes the whole tree again after each module to learn its size. The tree therefore ends on
    // a complete module and may exceed the limit by part of one.
    YMemoryStream probe;
    root.WriteXML(probe, false, false);
    if (probe.GetSize() >= kMebibyte) return;
  }
}

// Copies with an explicit length, because YBX bytes may include zeros that would end a C string.
// The copy outlives the stream.
std::string Bytes(YMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

struct Forms {
  // The tree must be complete before either form is written, since both strings have to describe
  // the same content.
  Forms() {
    BuildSettings(tree);
    YMemoryStream xmlStream;
    tree.WriteXML(xmlStream, false, false);
    xml = Bytes(xmlStream);
    YMemoryStream ybxStream;
    tree.SaveToStream(ybxStream, false);
    ybx = Bytes(ybxStream);
  }
  YXMLItem tree;
  std::string xml;
  std::string ybx;
};

const Forms& GetForms() {
  // Built on the first call and then shared by both benchmarks. They call this before comparing,
  // so building is not timed, and the strings stay valid for streams attached to them.
  static const Forms forms;
  return forms;
}

// MB/s of each form's own bytes, from the per-operation times of the comparison.
void ReportThroughput(benchmark::State& state, double oursBytes, double referenceBytes) {
  // Call after CompareWithReference, whose ours_ns and reference_ns counters are read here. Bytes
  // per nanosecond times 1000 gives millions of bytes per second: 1,000,000 bytes in 2,000,000 ns
  // are 500 MB/s.
  state.counters["xml_MBps"] = oursBytes / state.counters["ours_ns"] * 1e3;
  state.counters["ybx_MBps"] = referenceBytes / state.counters["reference_ns"] * 1e3;
  state.counters["xml_bytes"] = oursBytes;
  state.counters["ybx_bytes"] = referenceBytes;
}

void XMLWrite(benchmark::State& state) {
  const Forms& forms = GetForms();
  const bool compact = state.range(0) != 0;
  // One untimed write finds the size for the chosen layout; forms.xml holds the indented layout
  // and would give the wrong throughput for the compact one.
  YMemoryStream sizing;
  forms.tree.WriteXML(sizing, false, compact);
  state.SetLabel(compact ? "compact XML vs YBX into a memory stream" : "indented XML vs YBX into a memory stream");
  CompareWithReference(
      state,
      [&](int) {
        // A new stream each time, so both sides pay equally for growing their target from empty.
        YMemoryStream target;
        forms.tree.WriteXML(target, false, compact);
        benchmark::DoNotOptimize(target.GetSize());
      },
      [&](int) {
        YMemoryStream target;
        forms.tree.SaveToStream(target, false);
        benchmark::DoNotOptimize(target.GetSize());
      },
      1.0, 1);
  ReportThroughput(state, static_cast<double>(sizing.GetSize()), static_cast<double>(forms.ybx.size()));
}
BENCHMARK(XMLWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void XMLParse(benchmark::State& state) {
  const Forms& forms = GetForms();
  state.SetLabel("ReadXML vs ReadYBX of the same tree from attached memory");
  CompareWithReference(
      state,
      [&](int) {
        YMemoryStream source;
        source.Attach(forms.xml.data(), static_cast<std::int64_t>(forms.xml.size()));
        // Created inside the closure, so destroying the parsed tree counts in the time, as it does
        // for the reference.
        YXMLItem item;
        benchmark::DoNotOptimize(item.ReadXML(source));
      },
      [&](int) {
        YMemoryStream source;
        source.Attach(forms.ybx.data(), static_cast<std::int64_t>(forms.ybx.size()));
        YXMLItem item;
        item.ReadYBX(source);
        benchmark::DoNotOptimize(item.GetSubItemCount());
      },
      1.0, 1);
  ReportThroughput(state, static_cast<double>(forms.xml.size()), static_cast<double>(forms.ybx.size()));
}
BENCHMARK(XMLParse)->Unit(benchmark::kMillisecond);

}  // namespace
