// XML text comes from settings files, presets, pasted settings and GUI descriptions: any bytes
// must read as a tree or raise a YException, plain or inside zlib, through a stream or as one text
// in memory. A tree that was read writes in both forms (or refuses a name it cannot write) and
// reads back whole; after one round, which may drop what UTF-8 files cannot hold (unpaired
// surrogates, U+FEFF), writing and reading settle: the same bytes every round.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/memory/YBuffer.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YUTF8Codec.h"
#include "storage/tree/YXMLItem.h"
#include "storage/xml/ParseXML.h"
#include "storage/xml/YXMLHandler.h"
#include "storage/xml/YXMLTokenizer.h"

namespace {

std::string Written(const YXMLItem& item, bool compact) {
  YMemoryStream stream;
  item.WriteXML(stream, false, compact);
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

void ReadWhole(YXMLItem& item, const std::string& bytes) {
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  if (!item.ReadXML(stream)) std::abort();
}

void CheckSettles(const YXMLItem& read, bool compact) {
  std::string first;
  try {
    first = Written(read, compact);
  } catch (const YException&) {
    // A name that would not read back: nothing was written.
    return;
  }
  YXMLItem second;
  ReadWhole(second, first);
  const std::string again = Written(second, compact);
  YXMLItem third;
  ReadWhole(third, again);
  // Bytes, not Compare: Compare pairs duplicate attribute names by their first occurrence.
  if (Written(third, compact) != again) std::abort();
}

// Takes over nothing and never stops the parse: the parser alone, as the GUI code runs it.
class Listener final : public YXMLHandler {
 public:
  bool OnElement(const YString&, YXMLAttributeList&, bool) override { return false; }
  bool OnText(const YString&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    YBuffer bytes;
    bytes.Attach(data, static_cast<std::int64_t>(size));
    YXMLTokenizer input(nullptr);
    input.SetText(YUTF8Codec::Get().Decode(bytes));
    Listener listener;
    ParseXML(listener, input);
  } catch (const YException&) {
  }

  YMemoryStream source;
  source.Attach(data, static_cast<std::int64_t>(size));
  YXMLItem read;
  try {
    read.ReadXMLCompressed(source);
  } catch (const YException&) {
    return 0;
  }
  CheckSettles(read, false);
  CheckSettles(read, true);
  return 0;
}
