#include "presets/window/PresetTransfer.h"

#include <vector>

#include "foundation/containers/YHashTable.h"
#include "foundation/system/YException.h"
#include "foundation/system/YFileFilter.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/YStringList.h"
#include "presets/manager/PresetCollectionWalk.h"
#include "presets/manager/PresetItems.h"
#include "presets/manager/PresetMerge.h"
#include "storage/files/YFile.h"
#include "storage/files/YFileStream.h"
#include "storage/tree/YXMLItem.h"

namespace {

const YHashedName& InfoKey() {
  static const YHashedName key(YString::Literal("info"));
  return key;
}

// Every preset below the folder, at any depth, its own children left out.
template <class Visitor>
void ForEachPreset(YXMLItem& folder, Visitor&& visit) {
  WalkCollection(folder, [&visit](YXMLItem& item) {
    if (!IsPresetItem(item)) return kWalkDescend;
    visit(item);
    return kWalkSkip;
  });
}

// The text after the first "Author: " (ASCII case folded) up to the next line feed, untrimmed.
bool FindAuthor(const YString& info, YString& author) {
  const YString marker = YString::Literal("Author: ");
  const std::int32_t at = info.FindNoCase(marker);
  if (at < 0) return false;
  const std::int32_t start = at + marker.GetLength();
  std::int32_t end = info.Find(YString::Literal("\n"), start);
  if (end < 0) end = info.GetLength();
  author = info.Mid(start, end - start);
  return true;
}

// Author names counted together when they differ in ASCII letter case only, under the form met
// first; the table's names fold accents too, so the exact test runs on each match.
bool SameAuthor(const YString& a, const YString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  for (std::int32_t i = 0; i < a.GetLength(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

struct AuthorCount {
  YString name;
  std::int32_t count;
};

}  // namespace

void ReadPresetExchangeFile(const YString& file, YXMLItem& tree) {
  YXMLItem read;
  {
    YFileStream stream(file, YFileStream::kRead);
    read.LoadFromStreamChecked(stream);
  }
  CheckCollectionDepth(read);
  tree.Assign(read);
}

void PrefixPresetInformation(YXMLItem& tree, const YString& prefix) {
  if (prefix.IsEmpty()) return;
  ForEachPreset(tree, [&prefix](YXMLItem& preset) {
    YString info = prefix;
    info.Append(preset.GetAttributeString(InfoKey(), YString()));
    info.TrimLeft();
    info.TrimRight();
    preset.SetAttributeString(InfoKey(), info);
  });
}

std::int32_t ReplaceFolderContents(YXMLItem& folder, const YXMLItem& imported) {
  folder.RemoveAllSubItems();
  for (const YXMLItem* child = imported.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    YXMLItem* copy = YXMLItem::AllocateXMLItem(child->GetName());
    folder.AppendSubItem(copy);
    copy->Assign(*child);
  }
  return folder.CountSubItems(YString::Literal("preset"));
}

std::int32_t ImportAllPresetFilesInto(YXMLItem& folder, const YString& diskFolder,
                                      const std::function<void(const YException&)>& failed) {
  YFileFilterList filter;
  filter.Add(YString::Literal("Preset files"), YString::Literal("ypresets"));
  YStringList files;
  YFile::GetFileList(false, true, YString(), diskFolder, true, files, &filter, nullptr);
  std::int32_t total = 0;
  for (std::int32_t i = 0; i < files.GetCount(); ++i) {
    try {
      YXMLItem imported;
      ReadPresetExchangeFile(files[i], imported);
      total += MergePresetFolder(folder, imported, -1, PresetMergeMode::AddAll, true);
    } catch (const YException& e) {
      failed(e);
    }
  }
  return total;
}

YString PresetAuthorsReport(YXMLItem& folder) {
  std::int32_t total = 0;
  std::int32_t undefined = 0;
  std::vector<AuthorCount> authors;
  YHashTable<YString, std::int32_t> byName;
  ForEachPreset(folder, [&](YXMLItem& preset) {
    ++total;
    YString author;
    if (!FindAuthor(preset.GetAttributeString(InfoKey(), YString()), author)) {
      ++undefined;
      return;
    }
    const std::int32_t* found = byName.Find(author);
    // The table may hold an accent-folded namesake first; look through the rest directly.
    std::int32_t index = found != nullptr && SameAuthor(authors[*found].name, author) ? *found : -1;
    for (std::int32_t i = 0; index < 0 && found != nullptr && i < static_cast<std::int32_t>(authors.size()); ++i) {
      if (SameAuthor(authors[i].name, author)) index = i;
    }
    if (index < 0) {
      index = static_cast<std::int32_t>(authors.size());
      authors.push_back({author, 0});
      byName.Insert(author, index);
    }
    ++authors[index].count;
  });
  YStringList lines;
  for (const AuthorCount& author : authors) {
    YString line = author.name;
    line.Append(YString::Literal(": "));
    line.Append(FormatInteger(author.count, 10, 0, u' '));
    lines.Add(line);
  }
  lines.SortNoCase();
  YString report =
      StartFormat(YString::Literal("Total: {0}\nUndefined: {1}\n")).ArgInt(total).ArgInt(undefined).GetResult();
  report.Append(YString::Literal("\n"));
  report.Append(lines.Join(YString::Literal("\n")));
  return report;
}
