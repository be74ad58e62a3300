#include "presets/manager/RandomPresetNames.h"

#include <cstring>

#include "foundation/math/SharedRandomState.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "storage/files/YDataPaths.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

constexpr std::int32_t kMaxWordLineBytes = 65536;

[[noreturn]] void ThrowNoLine() { throw YException("Could not load a line from stream.", kErrorStreamData); }

// One line, its bytes as the characters of the same codes, kept up to the cap; false when the
// data had ended before it.
bool ReadCappedLine(YStream& stream, YString& line) {
  line = YString();
  char piece[256];
  bool first = true;
  std::int32_t result = 0;
  do {
    result = stream.ReadLine(piece, sizeof piece);
    const std::size_t length = std::strlen(piece);
    if (first && result == 2 && length == 0) return false;
    first = false;
    for (std::size_t i = 0; i < length && line.GetLength() < kMaxWordLineBytes; ++i) {
      const auto unit = static_cast<char16_t>(static_cast<unsigned char>(piece[i]));
      if (unit != u'\r') line.Append(unit);
    }
  } while (result == 1);
  return true;
}

}  // namespace

YString GetWordListPath(std::int32_t list) {
  const YString name = StartFormat("WORDLIST{0}.txt").ArgInt(list).GetResult();
  const YString user = YDataPaths::GetDataPath_File_User(name);
  if (YFile::Exists(user)) return user;
  return YFile::CombinePath(YFile::GetSystemPath(kSystemPathCommonData), name);
}

YString DrawRandomWord(std::int32_t list) {
  YFileStream stream(GetWordListPath(list), YFileStream::kRead);
  const std::int64_t size = stream.GetSize();
  // No position lies inside an empty list.
  if (size <= 0) ThrowNoLine();
  std::uint32_t position = NextSharedRandom();
  if (position >= size) position = static_cast<std::uint32_t>(position % static_cast<std::uint64_t>(size));
  stream.Seek(position, 0);
  YString word;
  // The rest of the line the position fell in; from the last line the draw goes on at the first,
  // so every draw gives a word (a list of one line gives that line).
  ReadCappedLine(stream, word);
  if (!ReadCappedLine(stream, word)) {
    stream.Seek(0, 0);
    if (!ReadCappedLine(stream, word)) ThrowNoLine();
  }
  word.TrimLeft();
  word.TrimRight();
  return word;
}

YString MakeRandomPresetName() {
  const YString second = DrawRandomWord(2);
  YString name = DrawRandomWord(1);
  name.Append(u' ');
  name.Append(second);
  // Only A to Z change case: accented letters stay as the list has them.
  YString shaped;
  for (std::int32_t i = 0; i < name.GetLength(); ++i) {
    char16_t unit = name[i];
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    if (i == 0 && unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    shaped.Append(unit);
  }
  return shaped;
}
