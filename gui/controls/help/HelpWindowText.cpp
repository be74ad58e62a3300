/*
 * Finds the help text that applies to a control and shows it as one rich-text document.
 * HelpWindowText drives the work: HelpWindowBody climbs to the control whose help counts and joins
 * its text with the list from CollectSubControlHelp, then the mark-up is parsed and handed to the
 * presenter together with that control's window. An empty body ends the run before anything is
 * parsed or shown.
 */
#include "gui/controls/help/HelpWindowText.h"

#include <memory>

#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDeletionWatch.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr const char* kEntryStart = "<p><s/><left>";
constexpr const char* kHint =
    "<p/><p><i><cgreen>Move mouse cursor on a control and press F1 to get detailed info about it. If the F1 key is "
    "captured by another application, try using Ctrl+F1 or Ctrl+H.</cgreen></i>";

YString ExportedInfo(YControl& control) {
  YXMLItem node;
  // GetAttribute takes no name here: it reads the attribute that the HasAttribute call just before
  // it found, so the two calls stay paired.
  control.ExportHelp(node);
  return node.HasAttribute("info") ? node.GetAttribute().AsString() : YString();
}

}  // namespace

YString CollectSubControlHelp(YControl& control) {
  YString list;
  if (!control.HasFlag(flags::kShowSubControlHelp)) return list;
  for (const auto& object : control.GetAttachedObjects()) {
    if (!object->ShowsHelp() || object->GetHelpText().IsEmpty()) continue;
    list.Append(YString::Literal(kEntryStart));
    list.Append(object->GetHelpText());
  }
  for (YControl* child : control.GetChildren()) {
    if (!child->HasFlag(flags::kVisible)) continue;
    if (child->HasFlag(flags::kHelpRoot)) {
      // A help root contributes its own list and not its info text. The recursive call tests the
      // child's own kShowSubControlHelp, so a root without that flag adds nothing.
      list.Append(CollectSubControlHelp(*child));
    } else if (child->HasFlag(flags::kListInParentHelp)) {
      const YString info = ExportedInfo(*child);
      if (info.IsEmpty()) continue;
      list.Append(YString::Literal(kEntryStart));
      list.Append(info);
    }
  }
  return list;
}

YString HelpWindowBody(YControl& control, YControl*& helpOwner) {
  YXMLItem node;
  YControl* current = &control;
  // The climb ends at a window, at a control that does not defer to its parent, or at one without
  // a parent. The same node goes to every ExportHelp call on the way.
  while (current->GetWindow() != current && current->HasFlag(flags::kUseParentHelp) && current->GetParent() != nullptr) {
    current->ExportHelp(node);
    current = current->GetParent();
  }
  current->ExportHelp(node);
  helpOwner = current;
  YString body;
  if (node.HasAttribute("info")) {
    body.Append(YString::Literal("<p><s/>"));
    body.Append(node.GetAttribute().AsString());
  }
  const YString list = CollectSubControlHelp(*current);
  body.Append(list);
  // The hint goes with a list only; a control with nothing but its own info text is shown without
  // it.
  if (!list.IsEmpty()) body.Append(YString::Literal(kHint));
  return body;
}

void HelpWindowText(YControl* control, const YString& prelude, const YHelpPresenter& present) {
  if (control == nullptr) return;
  YControl* owner = nullptr;
  const YString body = HelpWindowBody(*control, owner);
  if (body.IsEmpty()) return;
  YString markup = prelude;
  markup.Append(body);
  auto document = std::make_unique<YRichText>();
  // Until the painter takes it over, the unique_ptr frees the document if SetMarkup throws.
  document->SetMarkup(markup);
  YCaptionRef content;
  YCaption& caption = content.Edit();
  caption.Text = markup;
  caption.SetPainter(new YRichTextCaptionPainter(std::move(document)), true);
  caption.ContentFlags |= YCaption::kMarkup;
  present(*owner->GetWindow(), content, YString("Help"));
}

void ShowHelpInformation(YControl& owner, const YCaptionRef& content, const YString& title) {
  auto* viewer = new YInformationViewer(&owner, YString("HelpViewer"), content, title, false, YCaptionRef(), YCaptionRef());
  // The host may close the editor, and with it the box, while the box runs.
  const YControlDeletionWatch watch(*viewer);
  RunModalControl(*viewer, [&] { return viewer->ShowModal(); });
  // A viewer that was destroyed while it ran must not be deleted a second time.
  if (!watch.IsDeleted()) delete viewer;
}
