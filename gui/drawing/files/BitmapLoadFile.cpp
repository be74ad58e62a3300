// Loading an image file by its extension.
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

using Reader = void (YBitmap::*)(YStream&);

bool TryReader(YBitmap& bitmap, const YString& name, Reader reader) {
  try {
    YFileStream file(name, YFileStream::kRead);
    (bitmap.*reader)(file);
    file.Close();
    return true;
  } catch (const YException&) {
    return false;
  }
}

}  // namespace

void YBitmap::LoadFile(const YString& name) {
  SetChanged();
  // The text after the last point of the part after the last backslash, or else slash.
  const YString extension = YFile::GetExtension(name);
  const auto is = [&extension](const char* text) { return extension.CompareNoCase(YString::Literal(text)) == 0; };
  if (is("png") && TryReader(*this, name, &YBitmap::LoadPNG)) return;
  if (is("yimg") && TryReader(*this, name, &YBitmap::LoadYIMG)) return;
  if ((is("jpg") || is("jpeg")) && TryReader(*this, name, &YBitmap::LoadJPEG)) return;
  if (TryReader(*this, name, &YBitmap::LoadTGA)) return;
  throw YException(YFormatter(YString("Could not load image \"{0}\".")).ArgString(name));
}
