/*
 * Rewrites help mark-up as HTML by plain text replacement, without parsing it.
 * ConvertHelpMarkupToHTML copies the text into UTF-16 units and runs the table of steps over them,
 * one full pass a step, with two buffers that swap roles. ReplaceHelpIconTags works alone on its
 * own copy and shares only the unit helpers and the caseless match. Neither checks that tags are
 * balanced.
 */
#include "gui/editors/help/HelpMarkupHTML.h"

#include <string>
#include <string_view>

#include "gui/editors/help/HelpTextUnits.h"

namespace {

// The tag must be lower-case ASCII, since MatchesLowerAscii lowers only the text's side. The
// replacement is widened char by char, so it must be ASCII too.
struct ConversionStep {
  std::string_view tag;
  std::string_view replacement;
};

// Later passes see what earlier ones wrote, so the order is part of the result.
constexpr ConversionStep kSteps[] = {
    {"<name>", "<span class=\"name\">"},
    {"</name>", "</span>"},
    {"<shortcut>", "<span class=\"shortcut\">"},
    {"</shortcut>", "</span>"},
    {"<shortcutnop>", "<span class=\"shortcutnop\">"},
    {"</shortcutnop>", "</span>"},
    {"<control>", "<span class=\"control\">"},
    {"</control>", "</span>"},
    {"<value>", "<span class=\"value\">"},
    {"</value>", "</span>"},
    {"<range>", "<span class=\"range\">"},
    {"</range>", "</span>"},
    {"<reference>", "<span class=\"reference\">"},
    {"</reference>", "</span>"},
    {"<symbol>", "<span class=\"symbol\">"},
    {"</symbol>", "</span>"},
    {"<example>", "<span class=\"example\">"},
    {"</example>", "</span>"},
    {"<cred>", "<span class=\"cred\">"},
    {"</cred>", "</span>"},
    {"<cblue>", "<span class=\"cblue\">"},
    {"</cblue>", "</span>"},
    {"<cgreen>", "<span class=\"cgreen\">"},
    {"</cgreen>", "</span>"},
    {"<module>", "<span class=\"module\">"},
    {"</module>", "</span>"},
    {"<p>", "<br />"},
    {"</p>", ""},
    {"<l1>", "<h3>"},
    {"</l1>", "</h3>"},
    {"<l2>", "<h2>"},
    {"</l2>", "</h2>"},
    {"<l3>", "<h2>"},
    {"</l3>", "</h2>"},
    {"<header1>", "<h3>"},
    {"</header1>", "</h3>"},
    {"<header2>", "<h2>"},
    {"</header2>", "</h2>"},
};
static_assert(std::size(kSteps) == 38);

// One replace-all pass: the search resumes after each inserted replacement. A pass that finds
// nothing copies nothing.
void ReplaceAllNoCase(std::u16string& text, std::u16string& scratch, const ConversionStep& step) {
  const std::u16string_view view(text);
  const std::size_t tagLength = step.tag.size();
  std::size_t copied = 0;
  bool changed = false;
  for (std::size_t at = view.find(u'<'); at != std::u16string_view::npos; at = view.find(u'<', at)) {
    if (!MatchesLowerAscii(view, at, step.tag)) {
      ++at;
      continue;
    }
    if (!changed) {
      scratch.clear();
      scratch.reserve(text.size() + text.size() / 4);
      changed = true;
    }
    // Copies the untouched stretch since the last match. For "a<P>b" and the "<p>" step, "a" goes
    // over, "<br />" is added, at and copied become 4, and the tail "b" follows after the loop.
    scratch.append(view.substr(copied, at - copied));
    for (const char unit : step.replacement) scratch.push_back(static_cast<char16_t>(unit));
    at += tagLength;
    copied = at;
  }
  if (!changed) return;
  scratch.append(view.substr(copied));
  // view points into text and must not be used after the swap. scratch takes over the old buffer,
  // which the next step can reuse.
  text.swap(scratch);
}

}  // namespace

YString ConvertHelpMarkupToHTML(const YString& text) {
  std::u16string units = ToUnits(text);
  std::u16string scratch;
  // An example of one pass feeding another: "</p>" is replaced by nothing, so "<l</p>1>" turns
  // into "<l1>", which the later "<l1>" step makes "<h3>".
  for (const ConversionStep& step : kSteps) ReplaceAllNoCase(units, scratch, step);
  return FromUnits(units);
}

void ReplaceHelpIconTags(YString& text) {
  static constexpr std::string_view kIconTag = "<img icon";
  std::u16string units = ToUnits(text);
  std::size_t from = 0;
  bool changed = false;
  // Each round takes out at least the nine units of "<img icon" and puts back at most four, so the
  // loop comes to an end.
  for (;;) {
    std::size_t at = std::u16string::npos;
    for (std::size_t i = units.find(u'<', from); i != std::u16string::npos; i = units.find(u'<', i + 1)) {
      if (MatchesLowerAscii(units, i, kIconTag)) {
        at = i;
        break;
      }
    }
    if (at == std::u16string::npos) break;
    changed = true;
    const std::size_t close = units.find(u'>', at);
    units.erase(at, close == std::u16string::npos ? std::u16string::npos : close - at + 1);
    std::size_t next = at;
    while (next < units.size() && units[next] <= 32) ++next;
    const bool startsSentence = next < units.size() && ((units[next] >= u'A' && units[next] <= u'Z') ||
                                                        (units[next] >= u'0' && units[next] <= u'9'));
    // The blanks behind the tag were skipped only for the test and stay in the text: "<img icon=x>
    // opens" becomes "This opens", while "<img icon=x> Opens" becomes " Opens".
    if (!startsSentence) units.insert(at, u"This");
    // Removing a tag can join the text before it with what follows into a new icon tag, which can
    // only start within the tag's length before the removal point.
    from = at >= kIconTag.size() ? at - kIconTag.size() : 0;
  }
  if (changed) text = FromUnits(units);
}
