#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YStringList.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YTexturedStyle.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"

namespace {

// The first file of the folder with the extension, in natural name order; empty when none.
YString FirstFileWithExtension(const YString& folder, const char* extension) {
  YFileFilterList filter;
  filter.Add(YString(), YString::Literal(extension));
  YStringList files;
  YFile::GetFileList(false, true, folder, folder, false, files, &filter, nullptr);
  return files.GetCount() > 0 ? files[0] : YString();
}

YString StyleFileName(const YString& name) {
  YString file = name;
  file.Append(YString(".ystyle"));
  return file;
}

}  // namespace

void YTexturedStyle::LoadResourcesFrom(const YString& path) {
  YFileStream stream(path, YFileStream::kRead);
  LoadResources(stream);
}

void YTexturedStyle::LoadStyle(YXMLItem& settings) {
  // Given resources are the style itself: no file replaces them, but the user's colours, size
  // and switches still apply to their definition, or the next definition reading undoes them.
  if (AreResourcesGiven()) {
    settingsTree.Assign(settings);
    YStyle::LoadStyle(settings);
    return;
  }
  ClearResources();
  styleFileRead = false;
  settingsTree.Assign(settings);
  const YString folder = GetStylesFolder();

  // A name that could lead out of the folder counts as no name.
  const YString name = style::ReadText(settings, "Style");
  if (!name.IsEmpty() && IsSafeRelativeName(name) && name.Find(YString("..")) < 0) {
    const YString path = YFile::CombinePath(folder, StyleFileName(name));
    if (YFile::Exists(path)) {
      try {
        LoadResourcesFrom(path);
        YStyle::LoadStyle(settings);
        styleName = name;
        styleFileRead = true;
        return;
      } catch (const YException&) {
      } catch (...) {
        ReportSystemException("Load style");
      }
    }
  }

  styleName = "Neon";
  try {
    LoadResourcesFrom(YFile::CombinePath(folder, StyleFileName(styleName)));
  } catch (const YException&) {
    YString first = FirstFileWithExtension(folder, "ystyle");
    if (first.IsEmpty()) first = FirstFileWithExtension(folder, "yrf");
    if (first.IsEmpty()) throw YException("No styles are available. Please reinstall the software.");
    styleName = YFile::GetFileNameWithoutExtension(first);
    LoadResourcesFrom(YFile::CombinePath(folder, first));
  }
  YStyle::LoadStyle(settings);
  styleFileRead = true;
}
