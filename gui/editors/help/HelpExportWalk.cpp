/*
 * Walks a window's control tree and appends its help to help.Output as HTML. ShowHelpSubWindow
 * sets up the export state and calls ExportShownWindow, which captures the window and starts
 * ExportControl on it; that writes one control's section and recurses into its displayed children.
 * The YHelpExport is shared by the whole walk: ScreenShot is what pictures are cut from, Level
 * sets the heading size, Depth counts the controls in progress and InSubWindow says that a
 * division is already open. Each of these is put back when a step ends or throws, because the
 * caller goes on using it.
 */
#include <memory>
#include <string>

#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/help/HelpExportNames.h"
#include "gui/editors/help/YHelpExport.h"
#include "gui/editors/plugin/WindowScreenShots.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "storage/tree/YXMLItem.h"
#include "values/editing/YPluginEditorRoot.h"

namespace {

YString Number(std::int32_t value) { return YString::FromLatin1(std::to_string(value).c_str()); }

YString Joined(std::initializer_list<YString> parts) {
  YString text;
  for (const YString& part : parts) text.Append(part);
  return text;
}

// These types can get a division and a large picture of their own and raise the level for their
// children; the rest get an h6 heading.
bool IsContainerType(const YString& type) {
  return type == YString("window") || type == YString("panel") || type == YString("control") || type == YString("menu");
}

// The text between the first "<name>" and the first "</name>"; empty without a name tag.
YString NameTagText(const YString& help) {
  const std::int32_t open = help.FindNoCase(YString("<name>"));
  if (open < 0) return {};
  // 6 is the length of "<name>". In "<name>Gain</name>" the text starts at 6 and the closing tag
  // is at 10, which gives "Gain".
  const std::int32_t start = open + 6;
  const std::int32_t close = help.FindNoCase(YString("</name>"));
  // Covers both a missing closing tag, where the position is negative, and one that comes before
  // the opening tag.
  if (close < start) return {};
  return help.Mid(start, close - start);
}

bool StartsWithCapital(const YString& text) { return !text.IsEmpty() && text[0] >= u'A' && text[0] <= u'Z'; }

// Each inline icon of a section name becomes the control's picture; true when there was one.
template <class Picture>
bool ReplaceNameIcons(YString& name, Picture picture) {
  bool replaced = false;
  // Searching from the start again ends because the replacement no longer contains "<img icon".
  // picture runs once per icon, so a name with two icons saves two files.
  for (std::int32_t at = name.FindNoCase(YString("<img icon")); at >= 0; at = name.FindNoCase(YString("<img icon"))) {
    const std::int32_t close = name.Find(YString(">"), at);
    // A tag without its ">" is taken to run to the end of the name.
    const std::int32_t end = close < 0 ? name.GetLength() : close + 1;
    name.ReplaceRange(at, end - at, Joined({YString("<img"), picture(), YString("/>")}));
    replaced = true;
  }
  return replaced;
}

YString HelpForPage(const YString& markup) {
  YString html = ConvertHelpMarkupToHTML(markup);
  ReplaceHelpIconTags(html);
  return MakeHelpHTMLSafe(html);
}

// A section name shown in a heading: its name-tag mark-up converted, everything else escaped.
YString SectionNameForPage(const YString& name, bool fromMarkup) {
  return fromMarkup ? MakeHelpHTMLSafe(ConvertHelpMarkupToHTML(name)) : EscapeHTML(name);
}

// Puts the export's counters back however a control's export ends, closing the division it opened.
class ExportScope {
 public:
  explicit ExportScope(YHelpExport& help) : help(help), level(help.Level), inSubWindow(help.InSubWindow) {
    ++help.Depth;
  }
  // Does its work only when an exception left ExportControl before Finish. The page is then still
  // balanced, and a caller that catches the exception finds the counters as they were.
  ~ExportScope() {
    if (finished) return;
    help.Level = level;
    --help.Depth;
    help.InSubWindow = inSubWindow;
    if (!divisionOpen || help.Output == nullptr) return;
    // Runs during unwinding, where an exception leaving the destructor would end the program; the
    // first failure is the one that goes on.
    try {
      help.Output->WriteString(YString("</div>"));
    } catch (const YException&) {
    }
  }
  ExportScope(const ExportScope&) = delete;
  ExportScope& operator=(const ExportScope&) = delete;

  // The normal end: the division closed, the level back, one export fewer in progress.
  void Finish() {
    // InSubWindow is not restored here: ExportControl has cleared it, and it stays false for
    // whatever is exported next.
    if (divisionOpen) help.Output->WriteString(YString("</div>"));
    divisionOpen = false;
    help.Level = level;
    --help.Depth;
    finished = true;
  }

  bool divisionOpen = false;

 private:
  YHelpExport& help;
  const std::int32_t level;
  const bool inSubWindow;
  bool finished = false;
};

// The division (unless a sub-window's division stands for it), the heading and the picture; `opens`
// tells whether the text opens a division.
YString ContainerBlock(YControl& control, YHelpExport& help, const YString& name, bool& opens) {
  // Serves both the class and the heading, so level 7 still gives container5 and h5. That keeps h6
  // for controls that are not containers.
  const YString n = Number(std::min(help.Level, 5));
  YString text;
  // The caller stores this in the scope, which must write the closing tag only for a division
  // opened here.
  opens = !help.InSubWindow;
  if (opens) text = Joined({YString("\n\n\n<div class=\"container"), n, YString("\">")});
  text.Append(Joined({YString("\n<h"), n, YString(">"), name, YString("</h"), n, YString(">\n")}));
  text.Append(Joined({YString("<div align=\"center\"><img class=\"mainscreenshot\" "),
                      SaveControlImage(control, help, YString()), YString("/></div>\n")}));
  return text;
}

std::int32_t LargerSide(const YControl& control) {
  // Used against a limit of 8 pixels: a strip of 200 by 2 still counts as a container worth
  // showing, a control of 7 by 7 does not.
  return std::max(control.GetSize().width, control.GetSize().height);
}

void ExportAttachedObjects(YControl& control, YHelpExport& help) {
  for (const auto& object : control.GetAttachedObjects()) {
    auto* info = dynamic_cast<YButtonInfo*>(object.get());
    // Both bits of 0x81 must be set; one alone is not enough. Objects without help text are passed
    // over, and so are those without a name tag below.
    if (info == nullptr || (info->stateFlags & 0x81) != 0x81 || info->helpText.IsEmpty()) continue;
    const YString rawName = NameTagText(info->helpText);
    if (rawName.IsEmpty()) continue;
    YString name = SectionNameForPage(rawName, true);
    const auto picture = [&] { return SaveObjectImage(control, *info, help, YString()); };
    // The pictures go in after the name has been converted and filtered, so the generated tags are
    // not filtered again. When the name has no icon, the picture is placed in front of it instead.
    const bool icons = ReplaceNameIcons(name, picture);
    YString text = icons ? Joined({YString("\n<h6>"), name, YString("</h6>\n")})
                         : Joined({YString("\n\n<h6><img"), picture(), YString("/>\n"), name, YString("</h6>")});
    text.Append(Joined({YString("\n<div class=\"help\">\n"), HelpForPage(info->helpText), YString("\n</div>")}));
    help.Output->WriteString(text);
    if (HelpExportMode() == 0) continue;
    YHelpExportArgs args;
    args.control = &control;
    args.help = &help;
    // Runs after the object's own text is in the stream, so whatever a handler writes to the page
    // follows it.
    info->HelpExport.ExecuteImmediately(args);
  }
}

void DescribeControlType(YControl& control, YHelpExport& help, YXMLItem& node) {
  const YString type = node.GetAttributeString("controlname", YString());
  // Each type is described once, with the first control met as its example. Testing before
  // SaveControlImage avoids saving a picture for a type already described.
  if (type.IsEmpty() || help.FindControlType(type) != nullptr) return;
  // Icon tags stay in a type's description.
  const auto page = [](const YString& markup) { return MakeHelpHTMLSafe(ConvertHelpMarkupToHTML(markup)); };
  YString text = Joined({YString("<h3>"), EscapeHTML(type), YString("</h3>\n\n<div align=\"center\"><img"),
                         SaveControlImage(control, help, YString("CONTROLS_")), YString("/></div>\n\n"),
                         YString("<div class=\"controltypeinfo\">"), page(node.GetAttributeString("control", YString())),
                         YString("</div>\n\n<ul>")});
  for (YXMLItem* item = node.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    if (item->GetName() != YString("controlitem")) continue;
    text.Append(Joined({YString("<li>"), page(item->GetValue().AsString()), YString("</li>\n")}));
  }
  text.Append(YString("</ul>"));
  // Only stored here; ExportHelpDocument writes these texts after all sections.
  help.ControlTypes.emplace_back(type, text);
}

}  // namespace

bool IsDisplayed(const YControl& control) {
  if (control.GetSize().width <= 0 || control.GetSize().height <= 0) return false;
  // A control marked visible inside a hidden parent is not displayed, so the flag is checked all
  // the way up.
  for (const YControl* at = &control; at != nullptr; at = at->GetParent()) {
    if (!at->HasFlag(flags::kVisible)) return false;
  }
  return true;
}

// Looks at the whole subtree and does not ask whether a control is visible or excluded from the
// export.
bool HasDescendantHelp(const YControl& control) {
  for (const YControl* child : control.GetChildren()) {
    if (!child->GetHelpText().IsEmpty() || HasDescendantHelp(*child)) return true;
  }
  return false;
}

// Works in a fixed order: the control's own section, its attached objects, its type description,
// its children, then the closing of its division and the help of its sub-windows. The control must
// lie in the window that help.ScreenShot shows, as its pictures are cut from there.
void ExportControl(YControl& control, YHelpExport& help, const YString& topic, bool bareContainers) {
  ExportScope scope(help);
  YXMLItem node;
  control.ExportHelp(node);
  const YString markup = node.GetAttributeString("info", YString());
  const YString type = HelpControlTypeName(control);
  const bool container = IsContainerType(type);
  // A container without help of its own still gets a section when something below it has help, so
  // that those sections have a heading above them.
  const bool takesPart = !markup.IsEmpty() || (container && HasDescendantHelp(control));
  YString name;
  bool nameFromMarkup = false;
  bool wrote = false;
  if (takesPart) {
    // The first name found wins: a topic starting with A to Z, the editor root's own name, the
    // name tag, the caption, then the control's name. A topic such as "reverb" is passed over.
    if (StartsWithCapital(topic)) {
      name = topic;
    } else if (dynamic_cast<YPluginEditorRoot*>(&control) != nullptr) {
      name = control.GetName();
    } else {
      name = NameTagText(markup);
      nameFromMarkup = !name.IsEmpty();
      if (name.IsEmpty()) name = control.GetCaption().GetText();
      if (name.IsEmpty()) name = control.GetName();
    }
    // Help that holds nothing but the name, such as "<name>Gain</name>", has nothing to explain
    // and gets no section.
    const bool onlyItsName = markup.CompareNoCase(Joined({YString("<name>"), name, YString("</name>")})) == 0;
    if (!(markup.IsEmpty() && name.IsEmpty()) && !onlyItsName) {
      YString shown = SectionNameForPage(name, nameFromMarkup);
      const bool icons = ReplaceNameIcons(shown, [&] { return SaveControlImage(control, help, YString()); });
      YString text;
      bool opens = false;
      if (container && LargerSide(control) >= 8) {
        text = ContainerBlock(control, help, shown, opens);
        // Raised after the block is built, so the container's heading uses the old level and its
        // children's the next one. Finish puts it back.
        ++help.Level;
      } else if (icons) {
        text = Joined({YString("\n\n<h6>"), shown, YString("</h6>")});
      } else {
        text = Joined({YString("\n\n<h6><img"), SaveControlImage(control, help, YString()), YString("/>\n"), shown,
                       YString("</h6>")});
      }
      // A block, not a paragraph: converted help holds headings, which a paragraph may not.
      const YString body = HelpForPage(markup);
      if (!body.IsEmpty()) text.Append(Joined({YString("\n<div class=\"help\">\n"), body, YString("\n</div>")}));
      help.Output->WriteString(text);
      // Set only after the write, so a failed write does not lead to a closing tag for a division
      // that never reached the page.
      scope.divisionOpen = opens;
      wrote = true;
    }
  }
  // Only the control an export starts from can get this bare block, because children are exported
  // with bareContainers false. The level is not raised here, so the children's headings are of the
  // same size as this one.
  if (!wrote && bareContainers && LargerSide(control) >= 8) {
    YString text("<p></p>");
    const YString n = Number(std::min(help.Level, 5));
    const bool opens = !help.InSubWindow;
    if (opens) text.Append(Joined({YString("\n\n\n<div class=\"container"), n, YString("\">")}));
    if (!name.IsEmpty())
      text.Append(Joined({YString("\n<h"), n, YString(">"), SectionNameForPage(name, nameFromMarkup), YString("</h"), n,
                          YString(">\n")}));
    text.Append(Joined({YString("<div align=\"center\"><img class=\"mainscreenshot\" "),
                        SaveControlImage(control, help, YString()), YString("/></div>\n")}));
    help.Output->WriteString(text);
    scope.divisionOpen = opens;
  }
  // The sub-window's division stands in for that of its first control only; from here on,
  // containers among the children open their own.
  help.InSubWindow = false;
  const bool descends = control.HasFlag(flags::kHelpExportDescends);
  if (descends && control.GetCaptionType() != 0) ExportAttachedObjects(control, help);
  // Types are described only for controls in a window that no other window owns.
  if (control.GetWindow() != nullptr && control.GetWindow()->GetOwnerWindow() == nullptr)
    DescribeControlType(control, help, node);
  if (descends) {
    // A copy of the list, so that the loop does not depend on the control's own list staying
    // unchanged while children are exported.
    const std::vector<YControl*> children = control.GetChildren();
    for (YControl* child : children) {
      if (child->HasFlag(flags::kHelpExportExcluded) || !IsDisplayed(*child)) continue;
      // ExportShownWindow raises this count for every capture, so a difference afterwards means
      // that the child's export showed another window.
      const std::int32_t shownBefore = help.WindowsShown;
      if (!child->HasFlag(flags::kHelpExportInParent)) ExportControl(*child, help, YString(), false);
      else if (HelpExportMode() != 0) child->ExportSubWindowHelp(help);
      // A window the child's export showed may have left this one looking otherwise.
      if (help.WindowsShown != shownBefore && help.ScreenShot != nullptr &&
          (help.ScreenShot->GetWidth() != child->GetSize().width || help.ScreenShot->GetHeight() != child->GetSize().height))
        GetWindowScreenShot(control, *help.ScreenShot);
    }
  }
  // Comes before the sub-windows so that their help follows this control's section instead of
  // lying inside its division, and starts from the level the control had.
  scope.Finish();
  if (HelpExportMode() != 0) control.ExportSubWindowHelp(help);
}

namespace {

// The window restored, captured into the shot and written; the caller puts its values back.
void ExportShownWindow(YControl& window, YHelpExport& help, const YString& name, std::int32_t placement,
                       bool bareContainers, YBitmap& shot) {
  YControl& top = *window.GetWindow();
  YWindowSystem* const system = top.GetWindowSystem();
  // With mode 0 the window is captured as it stands: nothing is restored, no handler runs and no
  // repaint is forced.
  if (HelpExportMode() != 0) {
    window.Restore();
    top.RefreshLayout();
    if (YWindows* windows = YWindows::Get()) {
      YExportWindowArgs args;
      args.window = &window;
      windows->OnExportWindow.ExecuteImmediately(args);
    }
    // Called again because the OnExportWindow handlers ran in between; the capture is to follow
    // the last Restore.
    window.Restore();
    if (top.HasNativeWindow()) {
      // The capture below must show the restored values, so the window is repainted at once rather
      // than whenever the system gets to it.
      top.Invalidate();
      top.FlushInvalidation();
      if (system != nullptr) system->PaintNow(top);
    }
  }
  help.ScreenShot = &shot;
  // Checked after the handlers and the repaint, since either may have hidden the window; past this
  // point a capture is taken.
  if (!IsDisplayed(window)) throw YException(YString("Window has been unexpectedly closed."), 0);
  GetWindowScreenShot(window, shot);
  ++help.WindowsShown;
  // Placement 0 gives a section at the current level, and a positive one is nested. A negative one
  // depends on Depth: with no control in progress it acts like 0, while inside a control's export
  // it is nested.
  if (placement == 0 || (placement < 0 && help.Depth == 0)) {
    ExportControl(window, help, name == YString("#") ? YString() : name, bareContainers);
  } else if (window.IsWindow()) {
    const bool raises = HelpControlTypeName(window) != YString("window");
    const std::int32_t level = help.Level;
    if (raises) ++help.Level;
    help.Output->WriteLine(YString("<div class=\"subwindow\">"));
    // Tells ContainerBlock that the division just written already encloses the first control,
    // which then opens none itself.
    help.InSubWindow = true;
    try {
      ExportControl(window, help, YString(), bareContainers);
    } catch (...) {
      // A failure must not leave the flag set, the level raised or the division open for a caller
      // that catches it and carries on with the page.
      help.InSubWindow = false;
      help.Level = level;
      help.Output->WriteLine(YString("</div>"));
      throw;
    }
    help.InSubWindow = false;
    help.Output->WriteLine(YString("</div>"));
    help.Level = level;
  } else {
    const std::int32_t level = help.Level;
    ++help.Level;
    try {
      ExportControl(window, help, YString(), bareContainers);
    } catch (...) {
      help.Level = level;
      throw;
    }
    help.Level = level;
  }
}

}  // namespace

void ShowHelpSubWindow(YControl& window, YHelpExport& help, const YString& topic, std::int32_t placement,
                       bool bareContainers) {
  YString name = topic;
  // The topic "#" skips the check for windows already exported, so such a window can be written
  // any number of times. ExportShownWindow turns it into an empty topic.
  if (name != YString("#")) {
    if (name.IsEmpty()) name = window.GetName();
    // Leaves before any state is changed. A name already exported ends here, which also stops
    // windows that lead to each other from going round in circles.
    if (!help.MarkWindowExported(name)) return;
  }
  YControl* const previousWindow = HelpExportWindow();
  YBitmap* const previousShot = help.ScreenShot;
  YBitmap shot;
  YControl& top = *window.GetWindow();
  YWindowSystem* const system = top.GetWindowSystem();
  // Declared after shot, so it is destroyed first: help.ScreenShot points to the previous capture
  // again before this one goes. Nested exports thus unwind in order, each giving the outer window
  // its place back.
  struct PutBack {
    YHelpExport& help;
    YControl* window;
    YBitmap* shot;
    YWindowSystem* system;
    ~PutBack() {
      HelpExportWindow() = window;
      help.ScreenShot = shot;
      if (system != nullptr) system->SetExclusiveClient(window);
    }
  } putBack{help, previousWindow, previousShot, system};
  HelpExportWindow() = &top;
  if (system != nullptr) system->SetExclusiveClient(&top);
  // What the pictures restored goes back also when the export fails; its first failure is the one
  // the caller hears.
  const bool restores = HelpExportMode() != 0;
  // PutBackAfterRestore pairs with the Restore calls and runs on both ways out, while this window
  // is still the exclusive client.
  try {
    ExportShownWindow(window, help, name, placement, bareContainers, shot);
  } catch (...) {
    if (restores) {
      try {
        window.PutBackAfterRestore();
      } catch (...) {
      }
    }
    throw;
  }
  if (restores) window.PutBackAfterRestore();
}
