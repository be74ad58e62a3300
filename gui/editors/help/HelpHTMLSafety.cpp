/*
 * Makes help text fit for an HTML page by letting a short list of tags through and dropping or
 * escaping the others. MakeHelpHTMLSafe walks the UTF-16 units once, hands what stands between "<"
 * and ">" to ClassifyTag and acts on the kind that comes back. A stack of open element names,
 * shared with CloseDownTo, keeps the output balanced. EscapeHTML and SafeHelpFileName stand apart
 * from that walk: they take their input as plain text and know no tags.
 */
#include <string>
#include <string_view>
#include <vector>

#include "gui/editors/help/HelpExportNames.h"
#include "gui/editors/help/HelpMarkupHTML.h"
#include "gui/editors/help/HelpTextUnits.h"

namespace {

void AppendAscii(std::u16string& out, std::string_view text) {
  for (const char unit : text) out.push_back(static_cast<char16_t>(unit));
}

// The apostrophe stays as it is, so an attribute value built with this must stand in double
// quotes.
void AppendEscaped(std::u16string& out, char16_t unit) {
  switch (unit) {
    case u'&': AppendAscii(out, "&amp;"); break;
    case u'<': AppendAscii(out, "&lt;"); break;
    case u'>': AppendAscii(out, "&gt;"); break;
    case u'"': AppendAscii(out, "&quot;"); break;
    default: out.push_back(unit);
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Characters HTML text may not hold: controls other than tab and line ends, unpaired surrogates
// and the two non-characters of the basic plane.
bool IsAllowedAt(std::u16string_view text, std::size_t at) {
  const char16_t unit = text[at];
  if (unit < 32) return unit == u'\t' || unit == u'\n' || unit == u'\r';
  if (unit == 0x7F || unit == 0xFFFE || unit == 0xFFFF) return false;
  // A high surrogate passes only with its partner right behind it: 0xD83D 0xDE00 passes as two
  // units, 0xD83D at the end of the text does not.
  if (IsHighSurrogate(unit)) return at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
  if (IsLowSurrogate(unit)) return at > 0 && IsHighSurrogate(text[at - 1]);
  return true;
}

// The classes the conversion writes on its spans.
constexpr std::string_view kSpanClasses[] = {"name",   "shortcut", "shortcutnop", "control", "value",
                                             "range",  "reference", "symbol",     "example", "cred",
                                             "cblue",  "cgreen",   "module"};

// Tags of the help window's mark-up that mean nothing in a page: they are dropped, not shown.
constexpr std::string_view kHelpWindowTags[] = {
    "s",      "l1",   "l2",     "l3",      "l4",     "normal", "cd",     "cred",      "cgreen",
    "cblue",  "ci",   "c",      "alpha",   "left",   "center", "right",  "justify",   "p",
    "header1", "header2", "tr", "td",      "img",    "hline",  "rectangle", "indicator", "li",
    "spacer", "tagset", "name", "shortcut", "shortcutnop", "control", "value", "range", "reference",
    "symbol", "example", "module"};

// Help texts are mark-up, so a "<" in their text is written "&lt;": the entities the help window
// reads stay entities in the page ("&apos;", which HTML 4 lacks, as the quote itself). The length
// of the entity read at, 0 when none starts there.
std::size_t AppendEntityAt(std::u16string& out, std::u16string_view text, std::size_t at) {
  constexpr std::u16string_view kKept[] = {u"&lt;", u"&gt;", u"&amp;", u"&quot;"};
  for (const std::u16string_view entity : kKept) {
    // Near the end of the text substr gives fewer units, which compare unequal, so a cut-off "&lt"
    // yields 0 and the caller escapes its "&".
    if (text.substr(at, entity.size()) != entity) continue;
    out.append(entity);
    return entity.size();
  }
  constexpr std::u16string_view kApostrophe = u"&apos;";
  if (text.substr(at, kApostrophe.size()) != kApostrophe) return 0;
  out.push_back(u'\'');
  return kApostrophe.size();
}

// Open, Close and Empty are written to the page, HelpWindow is dropped, and Unknown, the fallback,
// is shown as escaped text.
enum class TagKind { Open, Close, Empty, HelpWindow, Unknown };

struct Tag {
  TagKind kind = TagKind::Unknown;
  std::string name;  // the element, lower case
  std::u16string text;  // how a live tag is written
};

// One unit outside ASCII empties the whole name, and an empty name matches no element and no help
// tag, so such a tag ends up as visible text.
std::string LowerAsciiName(std::u16string_view units) {
  std::string name;
  for (const char16_t unit : units) {
    const char16_t lower = LowerAscii(unit);
    if (lower > 127) return {};
    name.push_back(static_cast<char>(lower));
  }
  return name;
}

bool IsHTMLElement(const std::string& name) { return name == "b" || name == "i" || name == "h2" || name == "h3"; }

// `inside` is what stands between "<" and ">".
Tag ClassifyTag(std::u16string_view inside) {
  Tag tag;
  for (const std::string_view spanClass : kSpanClasses) {
    std::u16string form = u"span class=\"";
    for (const char unit : spanClass) form.push_back(static_cast<char16_t>(unit));
    form.push_back(u'"');
    // The whole form must match to the letter: a span with a second attribute or another class
    // fails here and ends as Unknown.
    if (inside == form) {
      tag.kind = TagKind::Open;
      tag.name = "span";
      tag.text = u"<" + form + u">";
      return tag;
    }
  }
  if (inside == u"br /") {
    tag.kind = TagKind::Empty;
    tag.text = u"<br />";
    return tag;
  }
  const bool closing = !inside.empty() && inside[0] == u'/';
  std::u16string_view rest = inside.substr(closing ? 1 : 0);
  // For "/b" the rest is "b" with nothing after it, so it counts as bare and stays live. For "b
  // class=x" the name ends at 1: it is not bare, and the loop over the help tags below drops it,
  // attribute included.
  const std::size_t end = rest.find_first_of(u" \t\r\n/");
  const std::string name = LowerAsciiName(rest.substr(0, end));
  const bool bare = end == std::u16string_view::npos;
  if (bare && (IsHTMLElement(name) || (closing && name == "span"))) {
    tag.kind = closing ? TagKind::Close : TagKind::Open;
    tag.name = name;
    // The tag is rebuilt from the lower-case name, so "<B>" goes out as "<b>" and a later "</b>"
    // finds it on the stack.
    tag.text = closing ? u"</" : u"<";
    for (const char unit : name) tag.text.push_back(static_cast<char16_t>(unit));
    tag.text.push_back(u'>');
    return tag;
  }
  for (const std::string_view known : kHelpWindowTags) {
    if (name == known || IsHTMLElement(name)) {
      tag.kind = TagKind::HelpWindow;
      return tag;
    }
  }
  return tag;
}

// Closes the innermost element first. With b and then i open, a depth of 0 writes "</i></b>", and
// a depth of 1 writes only "</i>".
void CloseDownTo(std::u16string& out, std::vector<std::string>& open, std::size_t depth) {
  while (open.size() > depth) {
    AppendAscii(out, "</");
    AppendAscii(out, open.back());
    out.push_back(u'>');
    open.pop_back();
  }
}

}  // namespace

// Takes no entity as already written: "&lt;" in the input comes out as "&amp;lt;".
YString EscapeHTML(const YString& text) {
  std::u16string out;
  out.reserve(static_cast<std::size_t>(text.GetLength()));
  for (std::int32_t i = 0; i < text.GetLength(); ++i) AppendEscaped(out, text[i]);
  return FromUnits(out);
}

YString MakeHelpHTMLSafe(const YString& html) {
  const std::u16string units = ToUnits(html);
  const std::u16string_view view(units);
  std::u16string out;
  out.reserve(units.size() + units.size() / 8);
  std::vector<std::string> open;
  for (std::size_t at = 0; at < view.size(); ++at) {
    if (!IsAllowedAt(view, at)) continue;
    const char16_t unit = view[at];
    if (unit == u'&') {
      if (const std::size_t length = AppendEntityAt(out, view, at); length > 0) {
        // The loop's own step adds the last unit: for "&lt;" the length is 4, so this moves by 3.
        at += length - 1;
        continue;
      }
    }
    if (unit != u'<') {
      if (unit == u'"') out.push_back(unit);
      else AppendEscaped(out, unit);
      continue;
    }
    const std::size_t close = view.find_first_of(u"<>", at + 1);
    // This "<" has no ">" of its own, as the first one in "a < b <b>". It becomes "&lt;" and the
    // scan goes on with the next unit, so the "<b>" behind it is still read as a tag.
    if (close == std::u16string_view::npos || view[close] == u'<') {
      AppendEscaped(out, unit);
      continue;
    }
    const Tag tag = ClassifyTag(view.substr(at + 1, close - at - 1));
    switch (tag.kind) {
      case TagKind::Open:
        // Headings are blocks: whatever is open ends before one starts.
        if (tag.name == "h2" || tag.name == "h3") CloseDownTo(out, open, 0);
        out.append(tag.text);
        open.push_back(tag.name);
        break;
      case TagKind::Close:
        // Searches from the innermost element outwards. In "<b><i>x</b>" the b is found at depth 0
        // and both are closed, giving "<b><i>x</i></b>"; an end tag without an open partner writes
        // nothing.
        for (std::size_t depth = open.size(); depth-- > 0;) {
          if (open[depth] == tag.name) {
            CloseDownTo(out, open, depth);
            break;
          }
        }
        break;
      case TagKind::Empty: out.append(tag.text); break;
      case TagKind::HelpWindow: break;
      case TagKind::Unknown:
        for (std::size_t i = at; i <= close; ++i) {
          // Checked again here because the outer loop has looked only at the "<" of this stretch.
          if (IsAllowedAt(view, i)) AppendEscaped(out, view[i]);
        }
        break;
    }
    at = close;
  }
  // Elements the text left open end here, so they cannot run on into the rest of the page.
  CloseDownTo(out, open, 0);
  return FromUnits(out);
}

// Works unit by unit, so the length stays the same: "Main menu/1" becomes "Main_menu_1", and a
// character stored as a surrogate pair becomes two underscores.
YString SafeHelpFileName(const YString& name) {
  std::u16string out;
  for (std::int32_t i = 0; i < name.GetLength(); ++i) {
    const char16_t unit = name[i];
    const bool kept = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                      (unit >= u'0' && unit <= u'9') || unit == u'_' || unit == u'-' || unit == u'.';
    out.push_back(kept ? unit : u'_');
  }
  return FromUnits(out);
}
