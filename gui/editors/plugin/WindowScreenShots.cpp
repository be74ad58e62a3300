/*
 * Captures the window a control belongs to and files the picture as a numbered PNG.
 * GetWindowScreenShot raises on failure and leaves the reporting to its caller, while
 * SaveWindowScreenShot catches a YException and shows it. The latter uses ScreenShotName for both
 * the folder and the start of the file name.
 */
#include "gui/editors/plugin/WindowScreenShots.h"

#include <string>

#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "storage/files/YFile.h"

namespace {

// Ends the busy cursor however the capture ends.
class BusyCursor {
 public:
  BusyCursor() {
    if (YWindows* windows = YWindows::Get()) windows->BeginBusyCursor();
  }
  ~BusyCursor() {
    if (YWindows* windows = YWindows::Get()) windows->EndBusyCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

bool IsNameUnit(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
         unit == u'_' || unit == u'-' || unit == u'.';
}

}  // namespace

void GetWindowScreenShot(YControl& control, YBitmap& bitmap) {
  const BusyCursor busy;
  YControl& window = *control.GetWindow();
  YWindowSystem* system = window.GetWindowSystem();
  // The capture is the last operand, so it is tried only with a window system and a native window
  // present.
  if (system == nullptr || !window.HasNativeWindow() || !system->TakeScreenshot(window, bitmap))
    throw YException(YString("Could not take a screenshot of the window."));
  bitmap.SetAlpha(255);
}

YString ScreenShotName(const YString& contextName) {
  const YString maker("Vantorel ");
  std::u16string kept;
  // The index advances in the body: by the whole prefix when one is dropped, else by one unit.
  // After the prefix, "Eq 2/B" gives "Eq_2_B".
  for (std::int32_t i = 0; i < contextName.GetLength();) {
    if (i + maker.GetLength() <= contextName.GetLength() &&
        contextName.CompareNoCaseAt(i, maker, 0, maker.GetLength()) == 0) {
      i += maker.GetLength();
      continue;
    }
    const char16_t unit = contextName[i++];
    kept.push_back(IsNameUnit(unit) ? unit : u'_');
  }
  // Also true for an empty name. A name of ".." would otherwise lead to the parent folder.
  if (kept.find_first_not_of(u'.') == std::u16string::npos) kept.assign(1, u'_');
  return YString::FromUnits(kept.c_str(), std::int32_t(kept.size()));
}

void SaveWindowScreenShot(YControl& control, const YString& contextName, const YString& folder) {
  try {
    // Declared inside the try block, so the busy cursor has ended before the error box opens.
    const BusyCursor busy;
    YBitmap shot;
    GetWindowScreenShot(control, shot);
    const YString name = ScreenShotName(contextName);
    const YString productFolder = YFile::CombinePath(folder, name);
    YFile::CreatePath(productFolder);
    const YString base = YFile::CombinePath(productFolder, name);
    YString file;
    for (int counter = 0; counter < 100; ++counter) {
      const char digits[3] = {char('0' + counter / 10), char('0' + counter % 10), 0};
      // Starts again from the base each time, or the digits would pile up; counter 7 gives "07".
      file = base;
      file.Append(YString::FromLatin1(digits));
      file.Append(YString(".png"));
      if (!YFile::Exists(file)) break;
    }
    shot.SavePNGFile(file);
  } catch (const YException& failure) {
    ShowErrorBox(&control, failure.GetMessage());
  }
}
