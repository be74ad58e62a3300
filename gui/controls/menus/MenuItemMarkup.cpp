/*
 * Builds the rich-text table rows of menus and icon lists: the icon's cell and the escaped text
 * are made first, then put into the numbered places of a fixed template. Both public functions
 * share the two helpers, so they treat text and icon ids alike.
 */
#include "gui/controls/menus/MenuItemMarkup.h"

#include "foundation/text/Vocabularies.h"
#include "foundation/text/YFormatter.h"
#include "storage/xml/XMLEntityTable.h"

namespace {

YString Escaped(const YString& text) {
  YString escaped;
  EscapeXMLText(escaped, text);
  return escaped;
}

YString IconCell(std::int32_t icon) {
  // The bounds test must come before GetKeyword. An id such as -1 gives an empty string, so the
  // row still has its first cell, just without an icon.
  if (icon < 0 || icon >= Vocabularies::Icon.kCount) return YString();
  return StartFormat(YString("<img icon={0} align=center valign=center>"))
      .ArgString(YString::Literal(Vocabularies::Icon.GetKeyword(icon)))
      .GetResult();
}

}  // namespace

YString BuildMenuItemMarkup(const YString& text, const YString& help, std::int32_t icon, bool bold) {
  YString escaped = Escaped(text);
  // Escaping came first; done after this, it would turn the bold tag into visible text.
  if (bold) escaped = StartFormat(YString("<b>{0}</b>")).ArgString(escaped).GetResult();
  return StartFormat(YString("<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
                             "fillalpha=50 padding=3><center>{0}</center></td><td valign=center autosize=1><left>"
                             "<b>{1}</b><p><alpha value=128>{2}</td></tr>"))
      .ArgString(IconCell(icon))
      .ArgString(escaped)
      .ArgString(help)
      .GetResult();
}

YString FormatIconRow(const YString& text, std::int32_t icon, bool bold) {
  YString shown = Escaped(text);
  if (bold) shown = StartFormat(YString("<b>{0}")).ArgString(shown).GetResult();
  return StartFormat(YString("<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
                             "fillalpha=50 padding=3><center>{0}</center></td><td valign=center><left>{1}</td></tr>"))
      .ArgString(IconCell(icon))
      .ArgString(shown)
      .GetResult();
}
