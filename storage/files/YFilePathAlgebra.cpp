// The pure string side of YFile: nothing here asks the file system, except NormalizePath for the
// current folder.
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YStringList.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

std::int32_t FindLast(const YString& text, char16_t unit) {
  for (std::int32_t i = text.GetLength() - 1; i >= 0; --i) {
    if (text[i] == unit) return i;
  }
  return -1;
}

// The last "\", or when there is none the last "/": stored Windows paths may mix both.
std::int32_t FindLastSeparator(const YString& path) {
  const std::int32_t backslash = FindLast(path, u'\\');
  return backslash >= 0 ? backslash : FindLast(path, u'/');
}

bool IsSeparatorAlone(const YString& text) { return text.GetLength() == 1 && (text[0] == u'/' || text[0] == u'\\'); }

bool StartsWithParent(const YString& name) {
  return name.GetLength() >= 2 && name[0] == u'.' && name[1] == u'.' && (name.GetLength() == 2 || name[2] == u'/');
}

// folder ends with "/"; whether its last component is "..", which a further ".." cannot remove.
bool EndsWithParent(const YString& folder) {
  const std::int32_t length = folder.GetLength();
  if (length < 3 || folder[length - 2] != u'.' || folder[length - 3] != u'.') return false;
  return length == 3 || folder[length - 4] == u'/';
}

YString CurrentFolder() {
  char folder[4096];
  if (!platform::GetCurrentFolder(folder, sizeof folder)) return YString();
  return YFile::NormalizePath(DecodeSystemName(folder));
}

}  // namespace

YString YFile::NormalizePath(const YString& path) {
  if (path.IsEmpty()) return path;
  YString result = path;
  result.ReplaceChar(u'\\', u'/');
  // Absolute: from the root (which also covers "//server"), or from a drive of a stored Windows path.
  const bool absolute = result[0] == u'/' || (result.GetLength() >= 2 && result[1] == u':');
  // Without a current folder (it was deleted) the path stays relative: "/" in front of it would
  // name a place below the root instead.
  YString folder;
  if (!absolute) folder = CurrentFolder();
  if (!folder.IsEmpty()) {
    if (!(folder.GetLength() == 1 && folder[0] == u'/')) folder.Append(YString("/"));
    folder.Append(result);
    result = folder;
  }
  // The root keeps its one separator: the empty path means something else.
  if (result.GetLength() > 1 && result[result.GetLength() - 1] == u'/') result = result.Mid(0, result.GetLength() - 1);
  return result;
}

YString YFile::CombinePath(const YString& folder, const YString& name) {
  if (folder.IsEmpty()) return name;
  if (name.IsEmpty() || IsSeparatorAlone(name)) return folder;
  YString base = folder;
  if (IsSeparatorAlone(folder)) {
    // The root is a folder of its own here, not "no folder".
    base = YString("/");
  } else if (base[base.GetLength() - 1] != u'/') {
    base.Append(u'/');
  }
  YString rest = name;
  if (rest[0] == u'/') rest.Delete(0, 1);
  while (base.GetLength() >= 2 && StartsWithParent(rest)) {
    if (EndsWithParent(base)) break;
    rest.Delete(0, 3);
    // Cut base after the "/" that comes before its final one.
    std::int32_t cut = base.GetLength() - 2;
    while (cut >= 0 && base[cut] != u'/') --cut;
    if (cut < 0) {
      base = YString();
      break;
    }
    base = base.Mid(0, cut + 1);
  }
  base.Append(rest);
  return base;
}

YString YFile::GetFileName(const YString& path) {
  const std::int32_t separator = FindLastSeparator(path);
  return separator < 0 ? path : path.Mid(separator + 1, path.GetLength());
}

YString ExtractFilePath(const YString& path) {
  const std::int32_t separator = FindLastSeparator(path);
  if (separator < 0) return YString();
  // A name directly under the root has the root as its folder; the root itself has none.
  if (separator == 0 && path[0] == u'/' && path.GetLength() > 1) return YString("/");
  return path.Mid(0, separator);
}

// The file filters match by the same rule, so it lives beside them.
YString YFile::GetExtension(const YString& path) { return FileNameExtension(path); }

YString YFile::GetFileNameWithoutExtension(const YString& path) {
  const YString name = GetFileName(path);
  const std::int32_t point = FindLast(name, u'.');
  return point < 0 ? name : name.Mid(0, point);
}

YString YFile::ChangeExtension(const YString& path, const YString& extension) {
  const std::int32_t separator = FindLastSeparator(path);
  const std::int32_t point = FindLast(path, u'.');
  // A point inside a folder name is no extension.
  const bool hasExtension = point >= 0 && point >= separator;
  YString result = hasExtension ? path.Mid(0, point + 1) : path;
  if (!hasExtension) result.Append(u'.');
  result.Append(extension);
  return result;
}

YString YFile::GetRelativePath(const YString& path, const YString& base) {
  if (path.CompareNoCase(base) == 0) return YString();
  if (base.IsEmpty()) return path;
  YStringList pathParts;
  YStringList baseParts;
  path.Split(u'/', pathParts);
  base.Split(u'/', baseParts);
  std::int32_t common = 0;
  while (common < pathParts.GetCount() && common < baseParts.GetCount() &&
         pathParts[common].CompareNoCase(baseParts[common]) == 0) {
    ++common;
  }
  if (common == 0) return path;
  YString result;
  for (std::int32_t i = common; i < baseParts.GetCount(); ++i) result = CombinePath(result, YString(".."));
  for (std::int32_t i = common; i < pathParts.GetCount(); ++i) result = CombinePath(result, pathParts[i]);
  return result;
}

YString YFile::GetSiblingPath(const YString& path, const YString& name) { return CombinePath(ExtractFilePath(path), name); }

bool IsSafeRelativePath(const YString& path) {
  if (path.IsEmpty() || path[0] == u'/' || path[0] == u'\\') return false;
  std::int32_t start = 0;
  for (std::int32_t i = 0; i <= path.GetLength(); ++i) {
    const char16_t unit = path[i];
    if (i < path.GetLength()) {
      if (unit == 0 || unit == u':') return false;
      if (unit != u'/' && unit != u'\\') continue;
    }
    if (i - start == 2 && path[start] == u'.' && path[start + 1] == u'.') return false;
    start = i + 1;
  }
  return true;
}

bool IsSafeRelativeName(const YString& name) {
  for (std::int32_t i = 0; i < name.GetLength(); ++i) {
    if (name[i] == u'/' || name[i] == u'\\') return false;
  }
  return IsSafeRelativePath(name) && !(name.GetLength() == 1 && name[0] == u'.');
}
