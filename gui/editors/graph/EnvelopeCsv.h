#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/graphics/YPoint.h"
#include "foundation/text/YString.h"
#include "gui/editors/graph/YGraphView.h"

class YEnvelope;
class YStream;

// Graph points as text: one "x;y" line per point. Export writes the points in order with six
// decimals; import takes ";", else ",", else a tab as the separator and commas as decimal points.
namespace envelope_csv {

// Longer lines are not points.
constexpr std::size_t kMaxLineUnits = 4096;

// A line's point; false for a line without separator, too long, or with a value that is not a
// finite number.
bool ParseLine(std::string_view line, double& x, double& y);
// The text of the points, CR LF after each line; call under the envelope's lock.
std::string Format(const YEnvelope& envelope);
// Reads lines (a leading UTF-8 byte-order mark skipped) until the stream ends or limit points were
// read, appending to points; a read error raises with the points read so far kept.
void Read(YStream& stream, std::int64_t limit, std::vector<YPointF>& points);
// Writes the points to the file: its text is made under the shared lock, the file written after.
void Export(YEnvelope& envelope, const YString& path);
// Adds the file's points to the view's envelope, after deleting the others with replace, clamped
// into its range and at most up to its MaxPoints; sorts and updates once, then reports the change.
// A read error raises after the points read so far were added and reported. The count added.
std::int32_t Import(YGraphEditor::GraphView& view, YStream& stream, bool replace);

}  // namespace envelope_csv
