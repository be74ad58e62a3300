/*
 * Builds the help page in a memory stream and puts it on disk in one last step. ExportHelpDocument
 * makes the folders, hands the stream, the images path and heading level 1 to a YHelpExport, and
 * lets ShowHelpSubWindow append the window's sections. That walk saves pictures as it goes and
 * gathers the control type texts in help.ControlTypes, so those can only be written once it has
 * returned.
 */
#include "gui/editors/help/HelpDocument.h"

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/base/YControl.h"
#include "gui/editors/help/HelpMarkupHTML.h"
#include "gui/editors/help/YHelpExport.h"
#include "storage/files/YFile.h"
#include "storage/files/YReplacingFile.h"

namespace {

constexpr const char* kPageHead = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
// Starts by closing the title element that kPageHead leaves open, so the escaped topic must be
// written between the two. The classes container1 to container5 match the walk, which caps the
// level at 5.
constexpr const char* kStyleSheet =
    "</title>\n<style>\n"
    "body { font-family: sans-serif; max-width: 900px; margin: auto; }\n"
    ".name, .module { font-weight: bold; color: #a02020; }\n"
    ".shortcut, .shortcutnop { font-family: monospace; color: #207020; }\n"
    ".control, .value, .range, .symbol { color: #207020; }\n"
    ".reference, .example { font-style: italic; }\n"
    ".reference { color: #a02020; }\n"
    ".cred { color: #c02020; }\n.cgreen { color: #20a020; }\n.cblue { color: #2040c0; }\n"
    ".container1, .container2, .container3, .container4, .container5 { margin: 1em 0; }\n"
    ".container2, .container3, .container4, .container5 { margin-left: 1em; }\n"
    ".subwindow { border-left: 3px solid #888; padding-left: 1em; }\n"
    ".mainscreenshot { border: 1px solid #888; }\n"
    ".controltypeinfo { margin: 0.5em 0; }\n"
    "</style>\n</head>\n<body>\n";

// Puts the export mode back however the run ends.
struct ModeScope {
  explicit ModeScope(std::int32_t mode) { HelpExportMode() = mode; }
  ~ModeScope() { HelpExportMode() = 0; }
  ModeScope(const ModeScope&) = delete;
  ModeScope& operator=(const ModeScope&) = delete;
};

// An exception from CreatePath does not decide the outcome. What counts is whether the directory
// exists afterwards, so a folder that is already there passes.
void CreateFolder(const YString& path) {
  try {
    YFile::CreatePath(path);
  } catch (const YException&) {
  }
  if (!DirectoryExists(path)) throw YException(StartFormat(YString("Could not create path \"{0}\".")).ArgString(path));
}

YString Joined(const YString& a, const YString& b, const YString& c) {
  YString text = a;
  text.Append(b);
  text.Append(c);
  return text;
}

}  // namespace

void ExportHelpDocument(YControl& window, const YString& folder, bool withSubWindows, const YString& topic) {
  const YString images = YFile::CombinePath(folder, YString("images"));
  CreateFolder(folder);
  CreateFolder(images);
  YMemoryStream page;
  YHelpExport help;
  help.Output = &page;
  help.ImagesPath = images;
  help.Level = 1;
  page.WriteString(YString::Literal(kPageHead));
  page.WriteString(EscapeHTML(topic));
  page.WriteString(YString::Literal(kStyleSheet));
  page.WriteString(Joined(YString("<h1 class=\"title\">"), EscapeHTML(topic), YString("</h1>\n")));
  {
    const ModeScope mode(withSubWindows ? 1 : 2);
    // Bare containers: the window's picture heads its sections even where it has no help of its own.
    ShowHelpSubWindow(window, help, topic, 0, true);
  }
  if (!help.ControlTypes.empty()) {
    page.WriteString(YString("\n\n\n<div class=\"container1\">\n<h1>Control types</h1>\n"));
    for (const auto& [type, text] : help.ControlTypes) {
      page.WriteString(text);
      page.WriteString(YString("\n"));
    }
    page.WriteString(YString("</div>\n"));
  }
  page.WriteString(YString("\n</body>\n</html>\n"));
  // Reached only when the walk has succeeded: after an exception an existing index.html stays as
  // it was, though new pictures may already be in the images folder.
  ReplaceFileContents(YFile::CombinePath(folder, YString("index.html")), page.GetData(), page.GetSize());
}
