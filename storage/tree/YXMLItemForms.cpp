// Loading a tree from whatever form it was stored in, and the one-line text form. Callers never
// say which form a stream holds: settings files, presets, host chunks and the clipboard all come
// through here.
#include <memory>
#include <optional>

#include "foundation/streams/StreamHelpers.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/BinaryText.h"

void YXMLItem::LoadAnyForm(YStream& source, bool checked) {
  // A "$" line holds another form as base64; each one read replaces the stream read from.
  std::unique_ptr<YMemoryStream> decoded;
  YStream* current = &source;
  for (;;) {
    // The first error of a form whose signature matched: what a checked load reports.
    std::optional<YException> rejection;
    if (ReadEitherYBX(*current, rejection)) return;
    // The YBX reader rejects only bytes that bore its signature or a zlib stream broken before
    // it: no XML read of them could succeed, and trying would inflate them all over again.
    if (rejection) {
      Clear();
      if (checked) throw *rejection;
      return;
    }
    if (ReadEitherXML(*current, !checked, rejection)) return;
    std::uint8_t first;
    if (current->Read(&first, 1) != 1) ThrowReadError();
    if (first != '$') {
      if (!checked) return;
      if (rejection) throw *rejection;
      throw YException("Invalid file contents. The data is in no known tree form.", kErrorStreamData);
    }
    const YString line = ReadTextLineRequired(*current);
    auto next = std::make_unique<YMemoryStream>();
    DecodeBinaryText(*next, line, false);
    next->Seek(0, 0);
    decoded = std::move(next);
    current = decoded.get();
  }
}

void YXMLItem::LoadFromStream(YStream& source) { LoadAnyForm(source, false); }

void YXMLItem::LoadFromStreamChecked(YStream& source) {
  YXMLItem loaded(name);
  loaded.LoadAnyForm(source, true);
  TakeContentsOf(loaded);
  flags &= ~kUserFlagBits;
}

YString& YXMLItem::SaveToText(YString& text) const {
  YMemoryStream packed;
  SaveToStream(packed, true);
  text = EncodeBinaryText(packed, true, true);
  return text;
}
