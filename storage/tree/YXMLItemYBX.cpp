// YBX, the binary form of a tree: the magic 00 'Y' 'B' 'X', then one-byte commands. 'X' name opens
// an item (the first one names the root, every later one appends a child to the current item and
// enters it), 'A' name value appends an attribute, 'V' value sets the current item's value, '/'
// closes the current item and '~' ends the tree at the root. Names end with a zero byte; values are
// the tagged forms of YVariant.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/memory/YBuffer.h"
#include "foundation/streams/StreamHelpers.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/streams/YWriteBuffer.h"
#include "foundation/system/YException.h"
#include "foundation/text/UnitWords.h"
#include "foundation/text/YASCIICodec.h"
#include "foundation/text/YUTF8Codec.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/DisableYBX.h"
#include "storage/tree/SaveTreeCompressed.h"
#include "storage/tree/TreeLimits.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr char kMagic[4] = {0, 'Y', 'B', 'X'};

// Writes a name of units and its terminating zero: plain ASCII goes straight through, other names
// take the encoder. Apart from the borrowed names' path, which most names take and which needs
// none of this one's stack.
template <int N, class Encode>
[[gnu::noinline]] void PutUnitsName(YWriteBuffer& out, const YStringT<N>& name, Encode encode) {
  const std::int32_t length = name.GetLength();
  const char16_t* units = name.GetUnits();
  if (length <= 256) {
    // ASCII checked and copied four units a word, into the buffer when it has the room; a zero
    // unit, rare, is looked for afterwards.
    std::uint8_t stackBytes[257];
    std::uint8_t* room = out.RoomFor(length + 1);
    std::uint8_t* bytes = room != nullptr ? room : stackBytes;
    std::uint64_t wide = 0;
    std::uint64_t zeros = 0;
    std::int32_t i = 0;
    for (; i + 4 <= length; i += 4) {
      const std::uint64_t word = UnitWords::Read(units + i);
      wide |= word & 0xFF80FF80FF80FF80u;
      zeros |= UnitWords::ZeroUnits(word);
      UnitWords::PutLowBytes(word, bytes + i);
    }
    for (; i < length; ++i) {
      wide |= units[i] & 0xFF80u;
      zeros |= units[i] == 0 ? 1u : 0u;
      bytes[i] = static_cast<std::uint8_t>(units[i]);
    }
    if (wide == 0) {
      const void* zero = zeros != 0 ? std::memchr(bytes, 0, static_cast<std::size_t>(length)) : nullptr;
      const std::int32_t count = zero != nullptr ? static_cast<std::int32_t>(static_cast<const std::uint8_t*>(zero) - bytes) : length;
      bytes[count] = 0;
      if (room != nullptr) {
        out.Claim(count + 1);
      } else {
        out.PutBlock(bytes, count + 1);
      }
      return;
    }
  }
  const YBuffer bytes = encode(YString(name));
  const void* zero = std::memchr(bytes.GetData(), 0, static_cast<std::size_t>(bytes.GetSize()));
  out.PutBlock(bytes.GetData(), zero != nullptr ? static_cast<const std::uint8_t*>(zero) - bytes.GetData() : bytes.GetSize());
  out.PutByte(0);
}

// Writes a name and its terminating zero. The name ends at its first zero byte, so a name holding
// U+0000 cannot spill into the commands. Borrowed names and plain ASCII go straight through; other
// names take the encoder (UTF-8 for items, one byte per unit for attributes).
template <int N, class Encode>
void PutName(YWriteBuffer& out, const YStringT<N>& name, Encode encode) {
  if (name.IsBorrowed()) {
    // With its own terminator, which ends the name.
    out.PutBlock(name.GetBorrowedText(), name.GetLength() + 1);
    return;
  }
  PutUnitsName(out, name, encode);
}

// 'X', the name, the attributes and the value of one item, its children and closing aside.
void PutItemHead(YWriteBuffer& out, const YXMLItem& item) {
  out.PutByte('X');
  PutName(out, item.GetName(), [](const YString& text) { return ConvertToUTF8(text, false, true); });
  for (const YXMLAttribute* attribute = item.GetAttributes().GetFirst(); attribute != nullptr;
       attribute = attribute->GetNext()) {
    out.PutByte('A');
    PutName(out, attribute->GetName().GetText(), [](const YString& text) { return ConvertToEightBit(text, false); });
    attribute->GetValue().WriteYBXValue(out);
  }
  // An empty text or buffer is what a new item holds anyway.
  if (item.HasValue()) {
    out.PutByte('V');
    item.GetValue().WriteYBXValue(out);
  }
}

// Item names were written as UTF-8 when they held more than 8-bit text, so bytes that form valid
// UTF-8 are read as such; anything else is one character per byte, as older files hold them.
YString ReadItemName(const std::uint8_t* bytes, std::int64_t length) {
  const bool ascii = std::all_of(bytes, bytes + length, [](std::uint8_t byte) { return byte < 0x80; });
  if (!ascii && IsValidUTF8(bytes, length)) return DecodeUTF8(bytes, length, true);
  return YString::FromLatin1(reinterpret_cast<const char*>(bytes));
}

// Attribute names are one character per byte and lose every unit up to U+0020.
YShortString ReadAttributeName(const std::uint8_t* bytes, std::int64_t length) {
  YShortString name = YShortString::FromLatin1(reinterpret_cast<const char*>(bytes));
  if (std::memchr(bytes, ' ', static_cast<std::size_t>(length)) != nullptr) name.RemoveWhitespace();
  return name;
}

// Reads until count bytes arrived or the source has no more: some streams deliver in pieces.
std::int64_t ReadUpTo(YStream& source, void* buffer, std::int64_t count) {
  std::int64_t total = 0;
  while (total < count) {
    const std::int64_t got = source.Read(static_cast<std::uint8_t*>(buffer) + total, count - total);
    if (got <= 0) break;
    total += got;
  }
  return total;
}

[[noreturn]] void ThrowNoRootItem() { throw YException("YBX data does not start with an item."); }

}  // namespace

namespace {

// The commands of every item below top, pre-order through the links: an item is closed once its
// last child is, so every '/' is written while climbing. Freeing, each item goes as soon as it is
// closed, while its nodes are still in cache: a state save's tree is larger than a core's cache,
// and a walk of its own to free it would read the whole tree from memory again.
template <bool kFreeing>
void PutSubItems(YWriteBuffer& out, std::conditional_t<kFreeing, YXMLItem, const YXMLItem>& top) {
  YXMLItem* node = top.GetFirstSubItem();
  while (node != nullptr) {
    PutItemHead(out, *node);
    if (node->GetFirstSubItem() != nullptr) {
      node = node->GetFirstSubItem();
      continue;
    }
    out.PutByte('/');
    for (;;) {
      YXMLItem* parent = node->GetParent();
      YXMLItem* after = node->GetNext();
      if constexpr (kFreeing) parent->RemoveSubItem(node, false);
      if (after != nullptr || parent == &top) {
        node = after;
        break;
      }
      out.PutByte('/');
      node = parent;
    }
  }
}

}  // namespace

void YXMLItem::WriteYBXItem(YWriteBuffer& out, std::int32_t depth) const {
  PutItemHead(out, *this);
  PutSubItems<false>(out, *this);
  out.PutByte(depth > 0 ? '/' : '~');
}

void YXMLItem::SaveToStream(YStream& target, bool compress) const {
  if (compress) {
    SaveTreeCompressed(*this, target, YZLIBStream::kStoredFormSetting);
    return;
  }
  if (GetDisableYBX() != 0) {
    WriteXML(target, false, false);
    return;
  }
  YWriteBuffer out(target);
  out.PutBlock(kMagic, sizeof kMagic);
  WriteYBXItem(out, 0);
  out.Flush();
}

namespace {

constexpr std::int32_t kTreeBufferBytes = 1 << 16;

// Opens the zlib stream when the first bytes arrive: its tables are made and cleared right before
// they are used, not before the tree's walk, which would push them out of the cache again.
class DeflateOnFirstWrite final : public YStream {
 public:
  DeflateOnFirstWrite(YZLIBStream& deflating, YStream& target, std::int32_t zlibSetting)
      : deflating(deflating), target(target), zlibSetting(zlibSetting) {}

  void Write(const void* data, std::int64_t length) override {
    if (!opened) deflating.Open(&target, true, zlibSetting);
    opened = true;
    deflating.Write(data, length);
  }

 private:
  YZLIBStream& deflating;
  YStream& target;
  std::int32_t zlibSetting;
  bool opened = false;
};

// The compressed form of tree; freeing, each item goes as soon as it is written (PutSubItems).
template <bool kFreeing>
void SaveTreeDeflated(std::conditional_t<kFreeing, YXMLItem, const YXMLItem>& tree, YStream& target,
                      std::int32_t zlibSetting) {
  if (GetDisableYBX() != 0) {
    // The indented form, which the XML writer turns compact inside zlib.
    tree.WriteXML(target, true, false);
    return;
  }
  YZLIBStream deflating;
  DeflateOnFirstWrite deflateLater(deflating, target, zlibSetting);
  // Room for a state's whole tree: it is written apart from the deflating, which then reads it in
  // one pass, so the tree's nodes and zlib's tables do not take turns in the cache.
  YWriteBuffer out(deflateLater, kTreeBufferBytes);
  out.PutBlock(kMagic, sizeof kMagic);
  PutItemHead(out, tree);
  PutSubItems<kFreeing>(out, tree);
  out.PutByte('~');
  out.Flush();
  deflating.Finish();
  deflating.Close();
}

}  // namespace

void SaveTreeCompressed(const YXMLItem& tree, YStream& target, std::int32_t zlibSetting) {
  SaveTreeDeflated<false>(tree, target, zlibSetting);
}

void SaveTreeCompressedFreeing(YXMLItem& tree, YStream& target, std::int32_t zlibSetting) {
  SaveTreeDeflated<true>(tree, target, zlibSetting);
}

bool YXMLItem::ReadCopiedYBX(YStream& source, std::int64_t maxBytes) {
  Clear();
  char magic[sizeof kMagic];
  if (ReadUpTo(source, magic, sizeof magic) != sizeof magic || std::memcmp(magic, kMagic, sizeof magic) != 0) {
    return false;
  }
  // Parsed in place from one copy: no stream call per command.
  YMemoryStream copy;
  const std::int64_t room = maxBytes - static_cast<std::int64_t>(sizeof magic);
  if (CopyStream(source, copy, room) == room) {
    std::uint8_t extra;
    if (source.Read(&extra, 1) > 0) ThrowInflatedTooLarge();
  }
  YBuffer data;
  data.Attach(copy.GetData(), copy.GetSize());
  ParseYBX(data, 0);
  return true;
}

bool YXMLItem::ReadCompressedYBX(YStream& source) {
  YZLIBStream inflating;
  inflating.Open(&source, false, YZLIBStream::kStoredFormSetting);
  try {
    return ReadCopiedYBX(inflating, kMaxInflatedTreeBytes);
  } catch (const YException&) {
    // Nothing inflated: the source is no zlib stream. Otherwise it was one, and broken.
    if (inflating.GetPosition() == 0) return false;
    throw;
  }
}

void YXMLItem::ReadYBX(YStream& source) {
  if (!ReadCopiedYBX(source, std::numeric_limits<std::int64_t>::max())) throw YException("Not an YBX file.");
}

bool YXMLItem::ReadEitherYBX(YStream& source, std::optional<YException>& rejection) {
  std::int64_t start = 0;
  try {
    start = source.GetPosition();
  } catch (const YException&) {
    // Streams that cannot tell their position are read from where they stand.
  }
  try {
    if (ReadCompressedYBX(source)) return true;
  } catch (const YException& error) {
    rejection = error;
  }
  source.Seek(start, 0);
  try {
    if (ReadCopiedYBX(source, std::numeric_limits<std::int64_t>::max())) return true;
  } catch (const YException& error) {
    if (!rejection) rejection = error;
  }
  source.Seek(start, 0);
  return false;
}

void YXMLItem::ReadYBXCompressed(YStream& source) {
  std::optional<YException> rejection;
  if (ReadEitherYBX(source, rejection)) return;
  throw rejection ? *rejection : YException("Not an YBX file.");
}

void YXMLItem::ParseYBX(const YBuffer& data, std::int64_t offset) {
  const std::uint8_t* bytes = data.GetData();
  const std::int64_t size = data.GetSize();
  YXMLItem* current = nullptr;
  std::int32_t depth = 0;
  // A name's length comes from the buffer's own check, which raises outside the data or when no
  // zero byte follows.
  const auto nameAt = [&](std::int64_t& at) {
    const std::int64_t length = data.GetStringLength(at);
    const std::uint8_t* start = bytes + at;
    at += length + 1;
    return std::pair(start, length);
  };
  for (;;) {
    if (offset < 0 || offset >= size) throw YException("Unexpected YBX end.");
    const std::uint8_t command = bytes[offset++];
    if (current == nullptr && (command == 'A' || command == 'V' || command == '/')) ThrowNoRootItem();
    switch (command) {
      case 'X': {
        const auto [start, length] = nameAt(offset);
        YString itemName = ReadItemName(start, length);
        if (current == nullptr) {
          name = std::move(itemName);
          current = this;
          depth = 1;
        } else {
          if (depth == kMaxTreeDepth) ThrowTreeTooDeep();
          current = NewSubItemOf(current, itemName);
          ++depth;
        }
        break;
      }
      case 'A': {
        const auto [start, length] = nameAt(offset);
        YHashedName key;
        key.AssignShort(ReadAttributeName(start, length));
        YVariant attributeValue;
        offset = attributeValue.ReadYBXValue(data, offset);
        current->attributes.Append(std::move(key), std::move(attributeValue));
        break;
      }
      case 'V': offset = current->value.ReadYBXValue(data, offset); break;
      case '/':
        // The item being loaded may be a child of a larger tree: its own parent is out of reach.
        if (current == this) throw YException("Incorrect YBX ending.");
        current = current->parent;
        --depth;
        break;
      case '~':
        if (current != this) throw YException("Unexpected YBX end.");
        return;
      default: throw YException("Incorrect YBX command identifier.");
    }
  }
}
