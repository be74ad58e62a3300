#include "files/selector/FileIcons.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

enum class BuiltIn { kProfile, kDocuments, kDownloads, kDesktop, kFolder, kAudio, kImage, kText, kFile, kCount };

constexpr std::int32_t kSize = 32;
constexpr std::uint8_t kHalved = 2;
// A picture this wide or narrower keeps its own size.
constexpr std::int32_t kNarrowPicture = 19;

void Box(YBitmap& bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t color) {
  for (std::int32_t y = y0; y < y1; ++y)
    for (std::int32_t x = x0; x < x1; ++x) bitmap.SetPixel(x, y, color);
}

// A folder: tab and body, with the user folders' mark on the body.
void DrawFolder(YBitmap& bitmap, BuiltIn kind) {
  constexpr std::uint32_t kBody = 0xffe0b040;
  constexpr std::uint32_t kTab = 0xffc89020;
  Box(bitmap, 2, 6, 14, 10, kTab);
  Box(bitmap, 2, 9, 30, 27, kBody);
  constexpr std::uint32_t kMark = 0xff604010;
  switch (kind) {
    case BuiltIn::kProfile:  // a head over shoulders
      Box(bitmap, 13, 12, 19, 17, kMark);
      Box(bitmap, 10, 19, 22, 24, kMark);
      break;
    case BuiltIn::kDocuments:  // lines of text
      for (std::int32_t y = 12; y < 24; y += 3) Box(bitmap, 8, y, 24, y + 1, kMark);
      break;
    case BuiltIn::kDownloads:  // an arrow down
      Box(bitmap, 14, 11, 18, 19, kMark);
      for (std::int32_t i = 0; i < 5; ++i) Box(bitmap, 11 + i, 19 + i, 21 - i, 20 + i, kMark);
      break;
    case BuiltIn::kDesktop:  // a screen on a foot
      Box(bitmap, 9, 12, 23, 21, kMark);
      Box(bitmap, 14, 21, 18, 24, kMark);
      break;
    default: break;
  }
}

// A page with a folded corner and the kind's mark.
void DrawFile(YBitmap& bitmap, BuiltIn kind) {
  constexpr std::uint32_t kPage = 0xfff4f4f4;
  constexpr std::uint32_t kEdge = 0xff808080;
  Box(bitmap, 6, 2, 26, 30, kEdge);
  Box(bitmap, 7, 3, 25, 29, kPage);
  Box(bitmap, 19, 2, 26, 9, 0);
  for (std::int32_t i = 0; i < 7; ++i) Box(bitmap, 19, 2 + i, 20 + i, 3 + i, kEdge);
  switch (kind) {
    case BuiltIn::kAudio:  // a waveform
      for (std::int32_t x = 9; x < 23; ++x) {
        const std::int32_t h = 2 + (x * 7) % 6;
        Box(bitmap, x, 18 - h, x + 1, 18 + h, 0xff2060c0);
      }
      break;
    case BuiltIn::kImage:  // a hill under a sun
      Box(bitmap, 9, 12, 23, 26, 0xff70a0e0);
      Box(bitmap, 18, 14, 21, 17, 0xfff0d020);
      for (std::int32_t i = 0; i < 6; ++i) Box(bitmap, 10 + i, 25 - i, 22 - i, 26 - i, 0xff309030);
      break;
    case BuiltIn::kText:  // lines
      for (std::int32_t y = 11; y < 27; y += 3) Box(bitmap, 9, y, 23, y + 1, 0xff404040);
      break;
    default: break;
  }
}

const YBitmap* Builtin(BuiltIn kind) {
  static std::array<std::unique_ptr<YBitmap>, static_cast<std::size_t>(BuiltIn::kCount)> icons;
  std::unique_ptr<YBitmap>& slot = icons[static_cast<std::size_t>(kind)];
  if (slot) return slot.get();
  slot = std::make_unique<YBitmap>(YSize{kSize, kSize});
  slot->Fill(0);
  if (kind <= BuiltIn::kFolder) {
    DrawFolder(*slot, kind);
  } else {
    DrawFile(*slot, kind);
  }
  slot->SetPixelDensity(kHalved);
  slot->SetChanged();
  return slot.get();
}

// The pictures by the full path of their file; one that failed is not kept.
std::unordered_map<std::u16string, std::unique_ptr<YBitmap>>& Pictures() {
  static auto* pictures = new std::unordered_map<std::u16string, std::unique_ptr<YBitmap>>;
  return *pictures;
}

std::u16string Key(const YString& text) {
  std::u16string key;
  key.reserve(static_cast<std::size_t>(text.GetLength()));
  for (std::int32_t i = 0; i < text.GetLength(); ++i) key.push_back(text[i]);
  return key;
}

// The picture that decides for the folder, or kNone when no level has one.
const YBitmap* const kNone = reinterpret_cast<const YBitmap*>(&kNone);

constexpr std::int64_t kMaxPictureBytes = 1 << 20;

// While a listing runs: what the search found from each level it looked at (kNone for nothing),
// so the children of one folder look at the levels above them once.
std::unordered_map<std::u16string, const YBitmap*>* listingLevels = nullptr;

// The picture of the file at one level; null when it cannot be used.
const YBitmap* LoadPicture(const YString& file) {
  auto& pictures = Pictures();
  const auto found = pictures.find(Key(file));
  if (found != pictures.end()) return found->second.get();
  // A picture from any folder the user walks into is decoded only when it is small.
  const std::int64_t bytes = GetFileSize(file);
  if (bytes < 0 || bytes > kMaxPictureBytes) return nullptr;
  auto picture = std::make_unique<YBitmap>();
  try {
    picture->LoadPNGFile(file);
  } catch (const YException&) {
    return nullptr;
  }
  if (picture->GetWidth() > kNarrowPicture) picture->SetPixelDensity(kHalved);
  return pictures.emplace(Key(file), std::move(picture)).first->second.get();
}

const YBitmap* FolderPicture(const YString& folder) {
  static const YString name(".directoryicon");
  std::vector<std::u16string> visited;
  const YBitmap* result = kNone;
  for (YString level = folder; !level.IsEmpty();) {
    if (listingLevels != nullptr) {
      std::u16string key = Key(level);
      if (const auto known = listingLevels->find(key); known != listingLevels->end()) {
        result = known->second;
        break;
      }
      visited.push_back(std::move(key));
    }
    const YString file = YFile::CombinePath(level, name);
    // Only a plain file: a pipe would wait for a writer.
    if (IsPlainFile(file)) {
      result = LoadPicture(file);
      break;
    }
    const YString up = ExtractFilePath(level);
    if (up.GetLength() >= level.GetLength()) break;
    level = up;
  }
  if (listingLevels != nullptr)
    for (std::u16string& key : visited) listingLevels->emplace(std::move(key), result);
  return result;
}

}  // namespace

const YBitmap* GetFolderIcon(const YString& folder) {
  if (const YBitmap* picture = FolderPicture(folder); picture != kNone) return picture;
  const struct {
    std::int32_t kind;
    BuiltIn icon;
  } places[] = {{kSystemPathProfile, BuiltIn::kProfile},
                {kSystemPathDocuments, BuiltIn::kDocuments},
                {kSystemPathDownloads, BuiltIn::kDownloads},
                {kSystemPathDesktop, BuiltIn::kDesktop}};
  for (const auto& place : places) {
    const YString placePath = YFile::GetSystemPath(place.kind);
    if (!placePath.IsEmpty() && folder.CompareNoCase(placePath) == 0) return Builtin(place.icon);
  }
  return Builtin(BuiltIn::kFolder);
}

const YBitmap* GetFileIcon(const YString& path) {
  // DirectoryExists asks the system; of the empty path and bare drives neither is a folder here.
  if (!path.IsEmpty() && DirectoryExists(path)) return GetFolderIcon(path);
  if (AudioFileFilters().Matches(path)) return Builtin(BuiltIn::kAudio);
  if (ImageFileFilters().Matches(path)) return Builtin(BuiltIn::kImage);
  if (TextFileFilters().Matches(path)) return Builtin(BuiltIn::kText);
  return Builtin(BuiltIn::kFile);
}

YFolderPictureScope::YFolderPictureScope() {
  if (listingLevels == nullptr) {
    listingLevels = &levels;
    owner = true;
  }
}

YFolderPictureScope::~YFolderPictureScope() {
  if (owner) listingLevels = nullptr;
}
