// The zlib stream against direct compress2/uncompress at level 9 on a settings-like megabyte, and
// the UTF-8 codec against the standard library's UTF-8/UTF-16 facet, side by side in one run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <locale>
#include <random>
#include <string>

#include "bench/Comparison.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/text/YUTF8Codec.h"
#include "storage/streams/YZLIBStream.h"

namespace {

// What a state chunk holds: the same attribute names over and over with changing numbers.
std::string SettingsLikeBytes(std::size_t size) {
  // The fixed seed gives the write and the read benchmark the same bytes to work on.
  std::mt19937 random(7);
  std::string text;
  char line[160];
  while (text.size() < size) {
    const int length = std::snprintf(line, sizeof line,
                                     "<Band Index=\"%u\" Type=\"Bell\" Frequency=\"%.6f\" Gain=\"%.6f\" Width=\"%.6f\"/>\n",
                                     static_cast<unsigned>(random() % 24), 20.0 + random() % 20000, -(random() % 2400) / 100.0,
                                     (random() % 400) / 100.0);
    text.append(line, static_cast<std::size_t>(length));
  }
  // The loop overshoots by up to one line, so the text is cut to the exact size. The last element
  // may end in the middle, which is harmless because the bytes are only compressed, not parsed.
  text.resize(size);
  return text;
}

constexpr std::size_t kMebibyte = 1 << 20;

void ZLIBWrite1MiB(benchmark::State& state) {
  const std::string data = SettingsLikeBytes(kMebibyte);
  // compressBound is the worst case for this input length, so compress2 cannot run out of room
  // even if the data did not shrink.
  std::string reference(compressBound(kMebibyte), '\0');
  state.SetLabel("YZLIBStream into YMemoryStream vs compress2, level 9");
  CompareWithReference(
      state,
      [&](int) {
        // Both streams are made anew in each call, so their set-up and the target's storage count
        // towards the time, while the reference writes into one buffer allocated beforehand.
        YMemoryStream target;
        YZLIBStream stream;
        stream.Open(&target, true, 100);
        stream.Write(data.data(), static_cast<std::int64_t>(data.size()));
        stream.Finish();
        stream.Close();
        // The size is taken after Finish and Close, when the whole compressed stream has been
        // written.
        benchmark::DoNotOptimize(target.GetSize());
      },
      [&](int) {
        // compress2 takes the capacity in size and overwrites it with the compressed length, so it
        // has to be set again for each call.
        uLongf size = static_cast<uLongf>(reference.size());
        compress2(reinterpret_cast<Bytef*>(reference.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  kMebibyte, 9);
        benchmark::DoNotOptimize(size);
      },
      1.0, 1);
}
BENCHMARK(ZLIBWrite1MiB)->Unit(benchmark::kMillisecond);

void ZLIBRead1MiB(benchmark::State& state) {
  const std::string data = SettingsLikeBytes(kMebibyte);
  std::string compressed(compressBound(kMebibyte), '\0');
  uLongf compressedSize = static_cast<uLongf>(compressed.size());
  // After this call compressedSize holds the real length instead of the capacity, and both sides
  // decode exactly that many bytes of the same zlib data.
  compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize, reinterpret_cast<const Bytef*>(data.data()),
            kMebibyte, 9);
  std::string out(kMebibyte, '\0');
  state.SetLabel("YZLIBStream over an attached YMemoryStream vs uncompress");
  CompareWithReference(
      state,
      [&](int) {
        YMemoryStream source;
        source.Attach(compressed.data(), static_cast<std::int64_t>(compressedSize));
        YZLIBStream stream;
        stream.Open(&source, false, 100);
        benchmark::DoNotOptimize(stream.Read(out.data(), kMebibyte));
        stream.Close();
      },
      [&](int) {
        // As with compress2, size goes in as the capacity of out and comes back as the decoded
        // length.
        uLongf size = kMebibyte;
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                   compressedSize);
        benchmark::DoNotOptimize(size);
      },
      1.0, 8);
}
BENCHMARK(ZLIBRead1MiB)->Unit(benchmark::kMillisecond);

using Facet = std::codecvt<char16_t, char8_t, std::mbstate_t>;
// The classic locale is required to hold this facet and lives until the program ends, so use_facet
// finds it and the returned reference stays valid.
const Facet& UTF8Facet() { return std::use_facet<Facet>(std::locale::classic()); }

// 32768 units of text in one script family: ASCII, Latin-1-heavy (accented words) or CJK.
std::u16string SampleText(int kind) {
  // One repeat is 16, 21 or 7 units long and takes 16, 26 or 19 bytes in UTF-8, so the three kinds
  // exercise sequences of one, two and three bytes.
  const std::u16string words[3] = {u"level band gain ", u"caf\u00E9 d\u00E9j\u00E0 \u00FCber na\u00EFve ",
                                   u"\u97F3\u91CF\u5E26\u57DF\u5897\u5E45 "};
  // Whole repeats are appended, so the length may pass 32768 slightly: 32768 units of ASCII, 32781
  // of Latin-1 and 32774 of CJK.
  std::u16string text;
  while (text.size() < 32768) text += words[kind];
  return text;
}

const char* const kKindNames[3] = {"ASCII", "Latin-1", "CJK"};

void UTF8Decode(benchmark::State& state) {
  const std::u16string units = SampleText(static_cast<int>(state.range(0)));
  const YBuffer bytes = ConvertToUTF8(YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size())), false);
  const auto* first = reinterpret_cast<const char8_t*>(bytes.GetData());
  // The bytes were encoded from these units, so decoding needs no more than units.size() places.
  std::u16string reference(units.size() + 1, u'\0');
  state.SetLabel(std::string(kKindNames[state.range(0)]) + ": YUTF8Codec::Decode vs std::codecvt::in");
  CompareWithReference(
      state,
      [&](int) { benchmark::DoNotOptimize(YUTF8Codec::Get().Decode(bytes)); },
      [&](int) {
        // A zeroed state starts each conversion afresh, so nothing carries over from the previous
        // call.
        std::mbstate_t mode{};
        const char8_t* next;
        char16_t* out;
        UTF8Facet().in(mode, first, first + bytes.GetSize(), next, reference.data(),
                       reference.data() + reference.size(), out);
        benchmark::DoNotOptimize(out);
      },
      1.0, 16);
  // Read only after the comparison has filled in ours_ns. One byte per nanosecond is 1000 MB/s, so
  // 32768 bytes in 4096 ns give 8000.
  state.counters["ours_MB_per_s"] = static_cast<double>(bytes.GetSize()) / state.counters["ours_ns"] * 1e3;
}
BENCHMARK(UTF8Decode)->DenseRange(0, 2);

void UTF8Encode(benchmark::State& state) {
  const std::u16string units = SampleText(static_cast<int>(state.range(0)));
  const YString text = YString::FromUnits(units.data(), static_cast<std::int32_t>(units.size()));
  const std::int64_t encodedSize = ConvertToUTF8(text, false).GetSize();
  // A UTF-16 unit needs at most three UTF-8 bytes, since a surrogate pair takes four for its two
  // units; the buffer therefore holds any input of this length.
  std::u8string reference(3 * units.size() + 1, u8'\0');
  state.SetLabel(std::string(kKindNames[state.range(0)]) + ": ConvertToUTF8 vs std::codecvt::out");
  CompareWithReference(
      state,
      [&](int) { benchmark::DoNotOptimize(ConvertToUTF8(text, false)); },
      [&](int) {
        std::mbstate_t mode{};
        const char16_t* next;
        char8_t* out;
        UTF8Facet().out(mode, units.data(), units.data() + units.size(), next, reference.data(),
                        reference.data() + reference.size(), out);
        benchmark::DoNotOptimize(out);
      },
      1.0, 16);
  // Counts the UTF-8 bytes produced, not the UTF-16 units read, so the figure compares directly
  // with the one for decoding.
  state.counters["ours_MB_per_s"] = static_cast<double>(encodedSize) / state.counters["ours_ns"] * 1e3;
}
BENCHMARK(UTF8Encode)->DenseRange(0, 2);

}  // namespace
