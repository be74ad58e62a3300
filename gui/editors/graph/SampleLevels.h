#pragma once

#include "foundation/text/YString.h"
#include "gui/editors/graph/YGraphView.h"

class YSampleBuffer;

// The level curve of a sample: the view's points are replaced by one point per interval of
// detail seconds from start to end (seconds, limited to the sample), each at the interval's peak
// magnitude in channel 0, scaled so the loudest interval reaches max Y; the points span the x range.
// A sample without channels or frames changes nothing; a start at or after the end leaves the
// envelope empty. Samples that are not finite count as silence. At most the view's MaxPoints.
void AnalyseSampleLevels(YGraphEditor::GraphView& view, const YSampleBuffer& sample, double detail, double start,
                         double end);

// Reads the audio file at path into sample and analyses it as above. A file that cannot be read
// raises the reader's YException and leaves sample and envelope as they were.
void AnalyseAudioFile(YGraphEditor::GraphView& view, YSampleBuffer& sample, const YString& path, double detail,
                      double start, double end);
