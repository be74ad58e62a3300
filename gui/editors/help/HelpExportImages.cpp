/*
 * Turns controls and attached objects into PNG files in the images folder and returns the
 * attributes that callers place inside an img tag. SaveControlImage cuts a control's box out of
 * the window capture in help.ScreenShot, while SaveObjectImage paints a caption that has no button
 * of its own. Both build a base name, make it fit for a file and pass the picture to
 * SaveHelpImage, which picks a free name and writes it. Without a usable capture both return empty
 * text and write no file.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/UTF8Conversion.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControl.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/help/HelpExportNames.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"

namespace {

// Inclusive window pixels; right < left or bottom < top is empty.
struct Box {
  std::int32_t left = 0, top = 0, right = -1, bottom = -1;
  bool IsEmpty() const { return right < left || bottom < top; }
};

Box OwnBox(const YControl& control) {
  const YPoint at = control.GetWindowPosition();
  const YSize size = control.GetSize();
  // Right and bottom are inclusive: x 10 with width 100 gives 10 to 109. Width 0 gives right 9,
  // which IsEmpty recognizes.
  return {at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
}

Box Union(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Box Intersection(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The part of the window that stands for a control. With a linked control it is the box around
// both, an empty one being left out. A control of look kind 0 with children shrinks to the area
// its children cover, clipped to its own box; others use their own box.
Box ImageBox(const YControl& control) {
  const Box own = OwnBox(control);
  if (const YControl* linked = control.GetLinkedControl()) {
    const Box other = OwnBox(*linked);
    if (own.IsEmpty()) return other;
    if (other.IsEmpty()) return own;
    return Union(own, other);
  }
  if (control.GetLookKind() == 0 && !control.GetChildren().empty()) {
    Box children;
    bool first = true;
    for (const YControl* child : control.GetChildren()) {
      const Box box = OwnBox(*child);
      // An empty box is replaced by the next child's rather than joined, since Union would stretch
      // the result to the empty box's position. If every child is empty, the intersection is empty
      // too and no picture is made.
      if (first || children.IsEmpty()) children = box;
      else if (!box.IsEmpty()) children = Union(children, box);
      first = false;
    }
    return Intersection(children, own);
  }
  return own;
}

std::string Native(const YString& path) {
  const YBuffer bytes = ConvertToUTF8(path, false);
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

bool EntryExists(const std::string& path) {
  struct stat status;
  // lstat looks at the entry itself, so a link whose target is missing still counts as taken.
  return lstat(path.c_str(), &status) == 0;
}

[[noreturn]] void CannotWrite(const std::string& path) {
  throw YException(StartFormat(YString("Could not write file \"{0}\".")).ArgString(DecodeUTF8(
      reinterpret_cast<const std::uint8_t*>(path.data()), static_cast<std::int64_t>(path.size()), false)));
}

// The bytes go to a fresh temporary file in the folder, which then takes the name: a symbolic link
// planted under the name is replaced, never followed.
void WriteInto(const std::string& folder, const std::string& name, const std::uint8_t* data, std::int64_t size) {
  const std::string target = folder + "/" + name;
  // The temporary file lies in the target folder so that the rename stays within one file system
  // and replaces the name in a single step.
  std::string temporary = folder + "/.help-XXXXXX";
  const int file = mkstemp(temporary.data());
  if (file < 0) CannotWrite(target);
  std::int64_t written = 0;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped; an error or
  // a zero step ends it and leaves written short of size.
  while (written < size) {
    const ssize_t step = write(file, data + written, static_cast<std::size_t>(size - written));
    if (step <= 0) break;
    written += step;
  }
  // mkstemp creates the file readable by its owner only; 0644 lets other users read the exported
  // picture.
  const bool complete = written == size && fchmod(file, 0644) == 0 && close(file) == 0;
  if (!complete || rename(temporary.c_str(), target.c_str()) != 0) {
    if (!complete && written != size) close(file);
    unlink(temporary.c_str());
    CannotWrite(target);
  }
}

std::int32_t ShownWidth(std::int32_t width) {
  // 0.75 of the width, halves to even, at most 800.
  const std::int64_t three = std::int64_t{width} * 3;
  std::int64_t shown = three / 4;
  const std::int64_t rest = three % 4;
  // Examples: width 2 is 1.5 and becomes 2, width 6 is 4.5 and becomes 4, width 5 is 3.75 and
  // becomes 4.
  if (rest > 2 || (rest == 2 && (shown & 1) != 0)) ++shown;
  return static_cast<std::int32_t>(std::min<std::int64_t>(shown, 800));
}

}  // namespace

YString ChooseHelpImageName(const YHelpExport& help, const YString& base) {
  const std::string folder = Native(help.ImagesPath);
  YString name = base;
  name.Append(YString(".png"));
  if (!EntryExists(folder + "/" + Native(name))) return name;
  for (std::int32_t suffix = 0; suffix <= 999; ++suffix) {
    name = base;
    name.Append(YString::FromLatin1(std::to_string(suffix).c_str()));
    name.Append(YString(".png"));
    if (!EntryExists(folder + "/" + Native(name))) return name;
  }
  // With every name taken this is the one ending in 999, and the rename in WriteInto then replaces
  // that picture.
  return name;
}

YString SaveHelpImage(const YBitmap& picture, YHelpExport& help, const YString& base) {
  const YString name = ChooseHelpImageName(help, base);
  // realpath allocates the result when given a null buffer, hence the free after the copy. It
  // fails when the images folder does not exist, so the folder must be made before the first
  // picture.
  char* resolved = realpath(Native(help.ImagesPath).c_str(), nullptr);
  if (resolved == nullptr) CannotWrite(Native(help.ImagesPath));
  const std::string folder(resolved);
  free(resolved);
  YMemoryStream encoded;
  picture.SavePNG(encoded);
  WriteInto(folder, Native(name), encoded.GetData(), encoded.GetSize());
  return name;
}

namespace {

YString BaseName(const YControl& control, const YString& prefix) {
  YString base = prefix;
  base.Append(control.GetPathName(56));
  // Slashes are dropped here, before SafeHelpFileName could turn them into underscores.
  base.ReplaceAll(u'/', YString());
  return base;
}

// The name cut so that folder and name stay within 250 characters.
YString CutBaseName(const YString& base, const YHelpExport& help) {
  // A folder path of 200 characters leaves 50 for the base name. From 250 on nothing is left, and
  // the pictures are told apart by their number alone.
  const std::int32_t room = std::max<std::int32_t>(250 - help.ImagesPath.GetLength(), 0);
  return base.GetLength() > room ? base.Mid(0, room) : base;
}

YString SourceAttribute(const YString& name) {
  // The spaces at both ends let callers join the result directly to "<img" and to further
  // attributes. The path is relative to the page, which lies beside the images folder.
  YString attributes(" src=\"images/");
  attributes.Append(EscapeHTML(name));
  attributes.Append(YString("\" "));
  return attributes;
}

bool HasCapture(const YHelpExport& help) {
  return help.ScreenShot != nullptr && help.ScreenShot->GetWidth() > 0 && help.ScreenShot->GetHeight() > 0;
}

}  // namespace

YString SaveControlImage(const YControl& control, YHelpExport& help, const YString& prefix) {
  if (!HasCapture(help)) return {};
  const YBitmap* shot = help.ScreenShot;
  const Box box = ImageBox(control);
  if (box.IsEmpty()) return {};
  YBitmap picture(YSize{box.right - box.left + 1, box.bottom - box.top + 1});
  // The picture keeps the full size of the box even where the capture does not reach; those parts
  // stay white.
  picture.Fill(0xFFFFFFFFu);
  const std::int32_t left = std::max(box.left, 0), top = std::max(box.top, 0);
  const std::int32_t right = std::min(box.right, shot->GetWidth() - 1), bottom = std::min(box.bottom, shot->GetHeight() - 1);
  if (left <= right) {
    YBitmapWriter writer(picture);
    const std::uint32_t* from = shot->GetPixels();
    for (std::int32_t y = top; y <= bottom; ++y) {
      // Rows are copied at their offset in the box: with box.left -5, copying starts at capture
      // column 0 and lands in picture column 5.
      std::copy_n(from + std::int64_t{y} * shot->GetWidth() + left, right - left + 1,
                  writer.Pixels() + std::int64_t{y - box.top} * picture.GetWidth() + (left - box.left));
    }
  }
  const YString name = SaveHelpImage(picture, help, CutBaseName(SafeHelpFileName(BaseName(control, prefix)), help));
  YString attributes = SourceAttribute(name);
  attributes.Append(YString("width=\""));
  attributes.Append(YString::FromLatin1(std::to_string(ShownWidth(picture.GetWidth())).c_str()));
  attributes.Append(YString("\" "));
  return attributes;
}

YString SaveObjectImage(const YControl& control, const YButtonInfo& object, YHelpExport& help, const YString& prefix) {
  if (!HasCapture(help)) return {};
  // An object with a button is shown as that control, cut from the capture, and the prefix is not
  // used.
  if (object.button != nullptr) return SaveControlImage(*object.button, help, YString());
  YStyle* style = control.GetStyle();
  if (style == nullptr) return {};
  // Measuring the caption needs a drawer before the picture's size is known, so a 1 by 1 bitmap
  // serves for it.
  YBitmap scratch(YSize{1, 1});
  YDrawerToYBitmap measuring(style, nullptr, &scratch);
  const YSize size = YCaption::GetSize(object.GetCaption(), measuring);
  if (size.width <= 0 || size.height <= 0) return {};
  YBitmap picture(size);
  picture.Fill(0xFFFFFFFFu);
  YDrawerToYBitmap painter(style, nullptr, &picture);
  YCaption::Paint(object.GetCaption(), painter, YRect{0, 0, size.width - 1, size.height - 1}, -1, 255);
  YString base = BaseName(control, prefix);
  base.Append(YString("_"));
  base.Append(object.name);
  return SourceAttribute(SaveHelpImage(picture, help, CutBaseName(SafeHelpFileName(base), help)));
}

YString HelpControlTypeName(const YControl& control) {
  const std::int32_t kind = control.GetLookKind();
  // Guards the table lookup: a kind outside the table gives an empty name, which is no container
  // type.
  if (kind < 0 || kind >= style::kLookKindCount) return {};
  return YString::FromLatin1(style::kLookKindNames[kind]);
}
