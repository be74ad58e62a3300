// Reading the XML form of a tree, plain or inside a zlib stream.
#include <cstdint>
#include <optional>

#include "foundation/system/YException.h"
#include "foundation/text/YTextCodec.h"
#include "foundation/text/YTextReader.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/TreeLimits.h"
#include "storage/tree/YXMLItem.h"
#include "storage/xml/ParseXML.h"
#include "storage/xml/YXMLTokenizer.h"
#include "storage/xml/YXMLTreeBuilder.h"

namespace {


// The bytes of an inflating stream for the text reader, at most kMaxInflatedTreeBytes of them. The
// reader takes a failing read for the end of the text, so the failure is kept here: a broken or
// oversized stream must not pass for a document that was cut off.
class InflatedSource final : public YStream {
 public:
  explicit InflatedSource(YStream& source) : source(source) {}

  std::int64_t Read(void* buffer, std::int64_t length) override {
    try {
      const std::int64_t got = source.Read(buffer, length);
      if (got > kMaxInflatedTreeBytes - total) ThrowInflatedTooLarge();
      total += got;
      return got;
    } catch (const YException& error) {
      if (!failure) failure = error;
      throw;
    }
  }

  const std::optional<YException>& GetFailure() const { return failure; }

 private:
  YStream& source;
  std::int64_t total = 0;
  std::optional<YException> failure;
};

std::int64_t PositionOf(YStream& source) {
  try {
    return source.GetPosition();
  } catch (const YException&) {
    // Streams that cannot tell their position are read from where they stand.
    return 0;
  }
}

enum class Document { kNoMarkup, kCutOff, kWhole };

// The document at the stream's position into item. `recognised` tells, also when this raises,
// whether the root element had opened: until then the data may be anything but XML.
Document ReadDocument(YXMLItem& item, YStream& source, bool& recognised) {
  item.Clear();
  YTextReader reader(source, FindTextCodec("utf-8"));
  YXMLTokenizer input(&reader);
  YXMLTreeBuilder builder(item);
  try {
    if (!ParseXML(builder, input)) return Document::kNoMarkup;
  } catch (const YException&) {
    recognised = builder.HasRootElement();
    throw;
  }
  recognised = builder.HasRootElement();
  if (!recognised) throw YException("The XML does not contain any elements.");
  return builder.IsComplete() ? Document::kWhole : Document::kCutOff;
}

Document ReadDocumentCompressed(YXMLItem& item, YStream& source, bool& recognised) {
  const std::int64_t start = PositionOf(source);
  {
    YZLIBStream inflating;
    inflating.Open(&source, false, YZLIBStream::kStoredFormSetting);
    InflatedSource inflated(inflating);
    std::optional<YException> rejection;
    Document document = Document::kNoMarkup;
    try {
      document = ReadDocument(item, inflated, recognised);
    } catch (const YException& error) {
      rejection = error;
    }
    // Nothing inflated: the source is no zlib stream. Otherwise it was one, and its own failure
    // explains any error of the text.
    if (inflating.GetPosition() > 0) {
      if (inflated.GetFailure()) throw *inflated.GetFailure();
      if (rejection) throw *rejection;
      inflating.Close();
      return document;
    }
  }
  source.Seek(start, 0);
  recognised = false;
  return ReadDocument(item, source, recognised);
}

bool Whole(Document document) {
  if (document == Document::kNoMarkup) throw YException("Error parsing a XML file.");
  return document == Document::kWhole;
}

}  // namespace

bool YXMLItem::ReadXML(YStream& source) {
  bool recognised = false;
  return Whole(ReadDocument(*this, source, recognised));
}

bool YXMLItem::ReadXMLCompressed(YStream& source) {
  bool recognised = false;
  return Whole(ReadDocumentCompressed(*this, source, recognised));
}

bool YXMLItem::ReadEitherXML(YStream& source, bool acceptCutOff, std::optional<YException>& rejection) {
  const std::int64_t start = PositionOf(source);
  bool recognised = false;
  try {
    const Document document = ReadDocumentCompressed(*this, source, recognised);
    if (document == Document::kWhole || (document == Document::kCutOff && acceptCutOff)) return true;
    if (document == Document::kCutOff && !rejection) {
      rejection = YException("Invalid file contents. The XML data ends before its root element is closed.",
                             kErrorStreamData);
    }
  } catch (const YException& error) {
    if (recognised && !rejection) rejection = error;
  }
  source.Seek(start, 0);
  return false;
}
