/*
 * Sets up an envelope editor window so that its horizontal axis counts bars and beats. The
 * constructor fills the label axis first, under its lock, and then hands it to the graph, which
 * keeps only a pointer to it. Label positions are fractions of the shape from 0 to 1, while the
 * read-out range runs from 1 to 5.
 */
#include "gui/editors/modulators/YCustomShapeEditor.h"

#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/base/LiteralText.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

constexpr std::int32_t kBars = 4;
constexpr std::int32_t kBeats = 4;

}  // namespace

YCustomShapeEditor::YCustomShapeEditor(YControl* opener, YSignalGenerator& generator)
    : YEnvelopeEditorWindow(opener, Text("SignalGenerator_EnvelopeEditor"), Text("Edit the signal shape"),
                            generator.Custom.Envelope, Text("YOscillatorCustomShape")) {
  {
    YLocker locker(&barAxis.GetLock());
    for (std::int32_t bar = 1; bar <= kBars; ++bar) {
      const double start = static_cast<double>(bar - 1) / kBars;
      const YString number = FormatInteger(bar, 10, 0, u' ');
      barAxis.AddLabel(start, number);
      for (std::int32_t beat = 2; beat <= kBeats; ++beat) {
        YString text = number;
        text.Append(u'.');
        text.Append(FormatInteger(beat, 10, 0, u' '));
        // Beat 3 of bar 2 stands at 0.25 + 2 / 16 = 0.375 and reads "2.3".
        barAxis.AddLabel(start + static_cast<double>(beat - 1) / (kBars * kBeats), text, 1);
      }
    }
    barAxis.AddLabel(1.0, YString());
  }
  SetHelpText(Text("<name>Signal generator custom shape editor</name> controls the custom shape of the signal "
                   "generator. Nearly any shape can be drawn here; it is then blended with the standard shapes, the "
                   "step sequencer and the other sources by the <reference>Custom</reference> depth."));
  YGraphEditor& graph = *GetGraph();
  // Bars and beats: the start of bar 1 reads 1.00, the end of bar 4 reads 5.00.
  graph.X.AxisOverride = nullptr;
  graph.X.Axis = &barAxis;
  graph.X.Range = {1.0, 1.0 + kBars};
  graph.X.SetFormat([](const YGraphEditor&, double value) { return FormatDouble(value, 2); });
}

// Members are destroyed before the base class part, so a graph still owned by the window would be
// left pointing at a dead barAxis unless the pointer is cleared here.
YCustomShapeEditor::~YCustomShapeEditor() {
  // The graph goes after this axis.
  if (OwnsGraph()) GetGraph()->X.Axis = nullptr;
}
