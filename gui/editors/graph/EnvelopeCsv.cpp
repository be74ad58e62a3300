/*
 * Turns envelope points into lines of text and back. Going out, Format builds the whole text under
 * the shared lock and the file is written after its release. Coming in, Read splits the stream
 * into lines and gives them to ParseLine; Import then clamps the pairs, wraps them in new points
 * and hands them to PutPoints in one go.
 */
#include "gui/editors/graph/EnvelopeCsv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "dsp/curves/YEnvelope.h"
#include "foundation/streams/YStream.h"
#include "foundation/threads/YLocker.h"
#include "gui/editors/graph/EnvelopePoints.h"
#include "storage/files/YReplacingFile.h"

namespace envelope_csv {
namespace {

double ReadNumber(std::string_view text) {
  // A string_view need not end in a zero, so the piece is copied before c_str() is taken;
  // otherwise the conversion could run on into the rest of the line.
  std::string copy(text);
  return StringToDouble(YString::FromLatin1(copy.c_str()));
}

void AppendNumber(std::string& text, double value) {
  // Tiny values print as zero without a sign.
  if (std::fabs(value) < 1e-6) value = 0.0;
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.6f", value);
  // snprintf returns the length it wanted, which for a huge double can pass 300 characters, so the
  // append stops at the 63 that fit.
  if (length > 0) text.append(buffer, std::size_t(std::min<int>(length, sizeof buffer - 1)));
}

}  // namespace

bool ParseLine(std::string_view line, double& x, double& y) {
  if (line.size() > kMaxLineUnits) return false;
  // The order of the searches decides what a comma means: "1,5;2,5" splits at the semicolon and
  // keeps its commas inside the numbers, while "1,5" alone splits into 1 and 5.
  std::size_t separator = line.find(';');
  if (separator == std::string_view::npos) separator = line.find(',');
  if (separator == std::string_view::npos) separator = line.find('\t');
  if (separator == std::string_view::npos) return false;
  std::string_view second = line.substr(separator + 1);
  // Only the first two values count.
  second = second.substr(0, second.find(line[separator]));
  x = ReadNumber(line.substr(0, separator));
  y = ReadNumber(second);
  // Both outputs have been overwritten by now, even when the answer is false.
  return std::isfinite(x) && std::isfinite(y);
}

std::string Format(const YEnvelope& envelope) {
  std::string text;
  text.reserve(std::size_t(envelope.GetCount()) * 20);
  for (const YControlPoint* point : envelope.Points) {
    AppendNumber(text, point->X);
    text += ';';
    AppendNumber(text, point->Y);
    text += "\r\n";
  }
  return text;
}

void Read(YStream& stream, std::int64_t limit, std::vector<YPointF>& points) {
  std::string line;
  bool tooLong = false;
  bool first = true;
  char buffer[65536];
  const auto finishLine = [&] {
    double x = 0.0, y = 0.0;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    if (!tooLong && ParseLine(line, x, y)) points.push_back({x, y});
    line.clear();
    tooLong = false;
  };
  // With a limit of 0 the stream is not read at all.
  while (std::int64_t(points.size()) < limit) {
    const std::int64_t got = stream.Read(buffer, sizeof buffer);
    if (got <= 0) break;
    for (std::int64_t i = 0; i < got && std::int64_t(points.size()) < limit; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        finishLine();
        continue;
      }
      // A line that grew too long is skipped without keeping its units.
      if (line.size() > kMaxLineUnits) {
        // The line stops growing at 4097 units, one more than ParseLine accepts; the flag marks
        // lines that went on beyond that.
        tooLong = true;
        continue;
      }
      line += c;
    }
  }
  // A last line without a line feed still counts.
  if (!line.empty() && std::int64_t(points.size()) < limit) finishLine();
}

void Export(YEnvelope& envelope, const YString& path) {
  std::string text;
  {
    YLocker locker = YLocker::Shared(envelope.Lock);
    text = Format(envelope);
  }
  YReplacingFile file(path);
  file.GetStream().Write(text.data(), std::int64_t(text.size()));
  file.Commit();
}

std::int32_t Import(YGraphEditor::GraphView& view, YStream& stream, bool replace) {
  YEnvelope* envelope = view.GetEnvelope();
  if (envelope == nullptr) return 0;
  // Only the GUI thread changes the points, so the count read here stays.
  const std::int64_t room = std::max<std::int64_t>(0, std::int64_t(view.MaxPoints) - (replace ? 0 : envelope->GetCount()));
  std::vector<YPointF> read;
  // The file is read without the lock; what was read before a failure still counts.
  std::exception_ptr failure;
  try {
    // With MaxPoints 100 and 30 points present, room is 70 when adding and 100 when replacing.
    Read(stream, room, read);
  } catch (const YException&) {
    failure = std::current_exception();
  }
  // Made before the lock is taken and freed after it was released.
  std::vector<std::unique_ptr<YControlPoint>> fresh;
  fresh.reserve(read.size());
  for (const YPointF& p : read) {
    fresh.push_back(std::make_unique<YControlPoint>());
    const double x = std::min(std::max(p.x, envelope->MinX), envelope->MaxX);
    const double y = std::min(std::max(p.y, envelope->MinY), envelope->MaxY);
    fresh.back()->Init(x, y, 0.0);
  }
  // With replace, input without a single usable line leaves the envelope without points.
  PutPoints(*envelope, fresh, replace, true);
  view.NotifyChanged();
  if (failure) std::rethrow_exception(failure);
  return std::int32_t(read.size());
}

}  // namespace envelope_csv
