/*
 * Shows a parameter's menu and help text for plug-in editors with the program's own controls. Both
 * the menu and the help box run modally, so the calls return only after the user is done. Where
 * rich text cannot be shown, MarkupAsPlainText reduces the help to characters and line breaks.
 */
#include "gui/controls/menus/YParameterMenuPopup.h"

#include <memory>

#include "foundation/text/YCaptionContentMaker.h"
#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "values/editing/YDialogService.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

bool TagIs(const YString& tag, const char* name) { return tag.CompareNoCase(YString::FromLatin1(name)) == 0; }

}  // namespace

std::int32_t YParameterMenuPopup::ChooseParameterMenuItem(void* control, const std::vector<YParameterMenuItem>& items) {
  auto menu = std::make_unique<YPopupMenu>(*static_cast<YControl*>(control), YString("ParameterMenu"));
  for (const YParameterMenuItem& item : items) {
    // Any negative tag means a separator, so real choices need tags from 0 up. The tag becomes the
    // item's command id.
    if (item.tag < 0) {
      menu->AddSeparator();
    } else {
      menu->AddItem(item.caption, item.help, item.icon, item.tag);
    }
  }
  return RunModalControl(*menu, [&] { return menu->RunModal(); });
}

void YParameterMenuPopup::ShowParameterHelp(YPluginEditorRoot* root, const YString& markup) {
  // A null root, or one that is not a control, cannot own a box; the dialog service then shows the
  // help as plain text.
  auto* owner = dynamic_cast<YControl*>(root);
  if (owner == nullptr) {
    GetDialogService().ShowInformation(YString("Help"), MarkupAsPlainText(markup));
    return;
  }
  const YCaptionRef text = HasCaptionContentMaker() ? MakeMarkupCaption(markup)
                                                    : YCaptionRef(MarkupAsPlainText(markup), YCaption::kSingleLineCentred);
  auto* viewer = new YInformationViewer(owner, YString("ParameterHelp"), text, YString("Help"), false, YCaptionRef(),
                                        YCaptionRef());
  // The host may close the editor, and with it the box, while the box runs.
  const YControlDeletionWatch watch(*viewer);
  RunModalControl(*viewer, [&] { return viewer->ShowModal(); });
  if (!watch.IsDeleted()) delete viewer;
}

void YParameterMenuPopup::InstallIfNone() {
  // The static object lives until the program ends, so the registered pointer stays valid. A view
  // set earlier is kept.
  static YParameterMenuPopup view;
  if (GetParameterMenuView() == nullptr) SetParameterMenuView(&view);
}

// Copies text in one pass, dropping tags and decoding five entities. For a, the tag br/ and b, the
// tag loses its slash, matches br and adds a line break, giving a and b on two lines.
YString MarkupAsPlainText(const YString& markup) {
  static constexpr const char* kEntities[][2] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}};
  YString text;
  const std::int32_t length = markup.GetLength();
  for (std::int32_t i = 0; i < length;) {
    if (markup[i] == '<') {
      const std::int32_t end = markup.Find(YString(">"), i);
      // A tag that is never closed ends the conversion; the text gathered so far is returned.
      if (end < 0) break;
      YString tag = markup.Mid(i + 1, end - i - 1);
      const std::int32_t space = tag.Find(YString(" "));
      if (space >= 0) tag = tag.Mid(0, space);
      if (tag.GetLength() > 0 && tag[tag.GetLength() - 1] == '/') tag = tag.Mid(0, tag.GetLength() - 1);
      // Breaks before the first character are skipped, so the result does not start with an empty
      // line.
      if ((TagIs(tag, "p") || TagIs(tag, "br")) && !text.IsEmpty()) text.Append(u'\n');
      i = end + 1;
      continue;
    }
    bool decoded = false;
    if (markup[i] == '&') {
      for (const auto& entity : kEntities) {
        const YString name = YString::FromLatin1(entity[0]);
        if (markup.Mid(i, name.GetLength()) == name) {
          text.Append(YString::FromLatin1(entity[1]));
          // Moves past the whole entity, so a decoded ampersand is not read again and text escaped
          // twice loses just one level.
          i += name.GetLength();
          decoded = true;
          break;
        }
      }
    }
    // An ampersand that starts no listed entity is copied as it stands.
    if (!decoded) text.Append(markup[i++]);
  }
  return text;
}
