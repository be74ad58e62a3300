/*
 * Menu handlers that open a file or another window and let the result reach the envelope. Each
 * returns at once without an envelope and works inside Guarded, so that a YException ends as a
 * message through Tell. Those that can change points collect the targets again afterwards, because
 * the old indices may no longer fit the list.
 */
#include "foundation/system/Guard.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/dialogs/YModalRun.h"
#include "gui/editors/graph/EnvelopeCsv.h"
#include "gui/editors/graph/YGraphExpressionWindow.h"
#include "gui/editors/graph/YSampleLevelAnalyzer.h"
#include "gui/editors/graph/YEnvelopeGraphMenu.h"
#include "gui/editors/plugin/YFileChoice.h"
#include "storage/files/YFileStream.h"

// The menu's items that bring points from outside: CSV files, chosen in the framework's file
// selection window "ImportCSV", and formulas.
namespace {

// Both directions share one window id; save switches the title, the pattern and the mode, and only
// import also offers txt files.
YFileChoice CsvChoice(bool save) {
  YFileChoice choice;
  choice.windowId = YString::Literal("ImportCSV");
  choice.title = YString::Literal(save ? "Export a CSV file" : "Import a CSV file");
  choice.filterName = YString::Literal("CSV files");
  choice.filterPattern = YString::Literal(save ? "csv" : "csv;txt");
  choice.save = save;
  return choice;
}

}  // namespace

std::int32_t YEnvelopeGraphMenu::OnExportCSV(YControlEventArgs&) {
  if (envelope == nullptr) return 0;
  YString path;
  // A false from Run leaves without any message, and path is used only after a true.
  if (!CsvChoice(true).Run(this, path)) return 0;
  Guarded("YEnvelopeGraphMenu::OnExportCSV", [&] { envelope_csv::Export(*envelope, path); },
          [&](const YException& failure) { Tell(failure.GetMessage(), true); });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnImportCSV(YControlEventArgs&) {
  if (envelope == nullptr) return 0;
  YString path;
  if (!CsvChoice(false).Run(this, path)) return 0;
  Guarded(
      "YEnvelopeGraphMenu::OnImportCSV",
      [&] {
        // Opened inside the guarded part, so an exception from opening the file is told like one
        // from reading it.
        YFileStream stream(path, YFileStream::kRead);
        const std::int32_t count = envelope_csv::Import(*view, stream, true);
        owner->Invalidate();
        RebuildTargets();
        Tell(StartFormat(YString::Literal("{0} points have been imported.")).ArgInt(count).GetResult(), false);
      },
      [&](const YException& failure) {
        // What was read before the failure is in the envelope and was reported.
        owner->Invalidate();
        RebuildTargets();
        Tell(failure.GetMessage(), true);
      });
  return 0;
}

void YEnvelopeGraphMenu::Tell(const YString& text, bool error) {
  // A ShowMessage that is set replaces both boxes and receives the error flag to tell the cases
  // apart.
  if (ShowMessage) return ShowMessage(text, error);
  if (error)
    ShowErrorBox(this, YCaptionRef(text, YCaption::kSingleLineCentred), YString());
  else
    ShowInformation(this, YCaptionRef(text, YCaption::kSingleLineCentred), YString());
}

std::int32_t YEnvelopeGraphMenu::OnExpressionEvaluator(YControlEventArgs&) {
  if (envelope == nullptr) return 0;
  Guarded(
      "YEnvelopeGraphMenu::OnExpressionEvaluator",
      [&] {
        YGraphExpressionWindow window(this, *view);
        // Connected before the window runs, so that changes made while it is open repaint the
        // owner.
        window.Events().Changed.AddHandler(this, &YEnvelopeGraphMenu::OnPointsGenerated);
        if (RunExpressionWindow)
          RunExpressionWindow(window);
        else
          RunModal(window);
        RebuildTargets();
      },
      [&](const YException& failure) { Tell(failure.GetMessage(), true); });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnAnalyseAudio(YControlEventArgs&) {
  if (envelope == nullptr) return 0;
  Guarded(
      "YEnvelopeGraphMenu::OnAnalyseAudio",
      [&] {
        YSampleLevelAnalyzer window(this, *view);
        // Without a hook the window keeps the LoadSample it was made with.
        if (LoadAnalysedAudio) window.LoadSample = LoadAnalysedAudio;
        RunModal(window);
        owner->Invalidate();
        RebuildTargets();
      },
      [&](const YException& failure) { Tell(failure.GetMessage(), true); });
  return 0;
}

std::int32_t YEnvelopeGraphMenu::OnPointsGenerated(YControlEventArgs&) {
  // Repaints only; OnExpressionEvaluator collects the targets once, after the window has finished.
  owner->Invalidate();
  return 0;
}
