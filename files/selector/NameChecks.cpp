#include "files/selector/NameChecks.h"

#include "foundation/text/YFormatter.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "storage/files/YFile.h"
#include "storage/xml/XMLEntityTable.h"

namespace {

bool IsSeparator(char16_t unit) { return unit == u'/' || unit == u'\\'; }

// The text from index from on, cut at every separator, has no "." or ".." part and no U+0000: it
// only leads down.
bool LeadsOnlyDown(const YString& text, std::int32_t from) {
  std::int32_t start = from;
  for (std::int32_t i = from; i <= text.GetLength(); ++i) {
    if (i < text.GetLength()) {
      if (text[i] == 0) return false;
      if (!IsSeparator(text[i])) continue;
    }
    const std::int32_t length = i - start;
    if ((length == 1 && text[start] == u'.') || (length == 2 && text[start] == u'.' && text[start + 1] == u'.'))
      return false;
    start = i + 1;
  }
  return true;
}

}  // namespace

bool IsSingleName(const YString& name) {
  if (name.IsEmpty()) return false;
  for (std::int32_t i = 0; i < name.GetLength(); ++i)
    if (IsSeparator(name[i])) return false;
  return LeadsOnlyDown(name, 0);
}

bool IsNameChain(const YString& chain) {
  if (!chain.IsEmpty() && IsSeparator(chain[0])) return false;
  return LeadsOnlyDown(chain, 0);
}

bool IsSavedFolder(const YString& path) {
  if (path.IsEmpty()) return true;
  return path[0] == u'/' && LeadsOnlyDown(path, 1) && DirectoryExists(path);
}

YString WithForwardSlashes(const YString& text) {
  YString result = text;
  result.ReplaceChar(u'\\', u'/');
  return result;
}

bool AskAboutName(YControl& owner, const char* format, const YString& name) {
  YString escaped;
  EscapeXMLText(escaped, name);
  YCaptionRef question;
  question.Edit().SetMarkupText(StartFormat(YString::Literal(format)).ArgString(escaped).GetResult());
  return AskQuestion(&owner, question, false, YString());
}
