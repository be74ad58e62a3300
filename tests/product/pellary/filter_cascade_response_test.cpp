// The response of every band type over a grid of gains, frequencies, widths, orders and rates: the
// designed cascade's magnitude against the textbook band evaluated on its own, and against the
// values the designs hold exactly (gains at DC, at the band and at the Nyquist frequency).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

#include "TextbookBand.h"
#include "product/pellary/PellaryBandType.h"
#include "product/pellary/YFilterCascade.h"

namespace {

// A band's Q from its width.
double QOfWidth(double width) { return 20.0 - 19.95 * std::pow(width, 0.25); }

struct Row {
  int type;
  double gain, frequency, width, order, rate;
  std::string Name() const {
    char text[160];
    std::snprintf(text, sizeof text, "%s G %g F %g W %.17g order %g R %g", kPellaryBandTypes[type].keyword, gain, frequency, width,
                  order, rate);
    return text;
  }
};

// The analog peaking prototype with the band's Q at f, which PeakAnalog follows up to the Nyquist
// frequency.
double AnalogPeakDb(double gain, double frequency, double q, double f) {
  const double a = std::pow(10.0, gain / 40.0);
  const std::complex<double> s(0.0, f / frequency);
  return textbook::Decibels((s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0));
}

// Where the design holds a value exactly, that value at DC, at the band and at the Nyquist
// frequency (NaN: no exact value there).
struct ExactValues {
  double dc, band, nyquist;
};

ExactValues ExactValuesOf(FilterKind kind, double g, double f, double q, double rate) {
  const double none = std::nan("");
  switch (kind) {
    case FilterKind::Peak:
      return {0.0, g, 0.0};
    case FilterKind::PeakAnalog:
      return {0.0, g, AnalogPeakDb(g, f, q, rate / 2.0)};
    case FilterKind::BandShelfHO:
    case FilterKind::BandShelfOrderHO:
      // The rising and the falling shelf cancel at both ends.
      return {0.0, none, 0.0};
    case FilterKind::LowShelfHO:
    case FilterKind::LowShelf:
      return {g, g / 2.0, 0.0};
    case FilterKind::HighShelfHO:
    case FilterKind::HighShelf:
      return {0.0, g / 2.0, g};
    case FilterKind::LowSlope:
      return {none, none, 0.0};
    case FilterKind::HighSlope:
      return {0.0, none, none};
    case FilterKind::LowPass:
      return {0.0, 20.0 * std::log10(q), none};
    case FilterKind::HighPass:
      return {none, 20.0 * std::log10(q), 0.0};
    case FilterKind::BandPass:
      return {none, 0.0, none};
    case FilterKind::AllPass:
      return {0.0, 0.0, 0.0};
    default:
      return {none, none, none};
  }
}

void ExpectNear(double ours, double expected, double tolerance, const char* where) {
  if (std::isnan(expected)) return;
  EXPECT_NEAR(ours, expected, tolerance) << where;
}

TEST(FilterCascadeResponse, EveryBandTypeMatchesTheTextbookAndItsExactValues) {
  std::vector<Row> rows;
  for (int type = 0; type < BandTypeCount; ++type) {
    for (double gain : {-12.0, 6.0}) {
      for (double frequency : {50.0, 1000.0, 12000.0}) {
        for (double width : {0.0, 0.5, 0.8746168546108438, 1.0}) {
          for (double order : {0.0, 3.0, 5.0}) {
            for (double rate : {48000.0, 44100.0}) rows.push_back({type, gain, frequency, width, order, rate});
          }
        }
      }
    }
  }
  YFilterCascade cascade;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name());
    const FilterKind kind = KindOfBandType(row.type);
    const double q = QOfWidth(row.width);
    cascade.Design(kind, row.gain, row.frequency, row.rate, q, row.width, row.order);
    ASSERT_EQ(cascade.GetKind(), kind);

    const ExactValues exact = ExactValuesOf(kind, row.gain, row.frequency, q, row.rate);
    // Exact up to rounding: a section just below the Nyquist frequency loses digits in 1 + cos w0,
    // and the PeakAnalog design keeps its divisions away from zero by 1e-8.
    const double tolerance = 1e-5;
    ExpectNear(cascade.MagnitudeDbAt(0.0, row.rate), exact.dc, tolerance, "at DC");
    ExpectNear(cascade.MagnitudeDbAt(row.frequency, row.rate), exact.band, tolerance, "at the band's frequency");
    ExpectNear(cascade.MagnitudeDbAt(row.rate / 2.0, row.rate), exact.nyquist, tolerance, "at the Nyquist frequency");
    if (kind == FilterKind::Notch) {
      EXPECT_LT(cascade.MagnitudeDbAt(row.frequency, row.rate), -100.0);
    }
    if (kind == FilterKind::HighSlope && row.frequency > 10000.0) {
      EXPECT_NEAR(cascade.MagnitudeDbAt(20000.0, row.rate), row.gain, 0.05 * std::fabs(row.gain)) << "at 20 kHz";
    }

    const textbook::Band band = textbook::Design(kind, row.gain, row.frequency, row.rate, q, row.width, row.order);
    if (kind != FilterKind::PeakAnalog) {
      ASSERT_EQ(cascade.GetCount(), static_cast<int>(band.size()));
    }
    for (int i = 0; i < 20; ++i) {
      const double f = 20.0 * std::pow(0.49 * row.rate / 20.0, i / 19.0);
      const double ours = cascade.MagnitudeDbAt(f, row.rate);
      if (kind == FilterKind::PeakAnalog) {
        // Well below the Nyquist frequency a peak of Q 0.5 or more follows the analog prototype.
        if (row.frequency <= row.rate / 20.0 && q >= 0.5 && f < row.rate / 4.0) {
          EXPECT_NEAR(ours, AnalogPeakDb(row.gain, row.frequency, q, f), 0.05) << f << " Hz";
        }
        continue;
      }
      const double expected = textbook::MagnitudeDb(band, f, row.rate);
      if (expected < -200.0) {
        EXPECT_LT(ours, -190.0) << f << " Hz";
      } else {
        EXPECT_NEAR(ours, expected, 1e-7 + 1e-9 * std::fabs(expected)) << f << " Hz";
      }
    }
  }
}

TEST(FilterCascadeResponse, BandSelectiveFiltersPassTheBandsLevelWhereItActs) {
  struct Case {
    FilterKind kind;
    double gain, frequency, width;
    double inside, outside;  // where the band acts, and a frequency where it does not
  };
  const Case cases[] = {
      {FilterKind::Peak, 0.0, 1000.0, 0.5, 1000.0, 20.0},
      {FilterKind::Peak, 6.0, 1000.0, 0.5, 1000.0, 20.0},
      {FilterKind::PeakAnalog, -12.0, 3000.0, 0.3, 3000.0, 20.0},
      {FilterKind::LowShelf, 6.0, 200.0, 0.8746168546108438, 0.0, 20000.0},
      {FilterKind::HighShelf, -6.0, 5000.0, 0.8746168546108438, 24000.0, 20.0},
      {FilterKind::LowShelfHO, 6.0, 300.0, 0.5, 0.0, 20000.0},
      {FilterKind::HighShelfHO, -6.0, 3000.0, 0.5, 24000.0, 20.0},
      {FilterKind::BandShelfHO, 6.0, 1000.0, 0.2, 1000.0, 20.0},
  };
  YFilterCascade cascade;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    cascade.DesignBandSelective(c.kind, c.gain, c.frequency, 48000.0, QOfWidth(c.width), c.width, 3.0, false);
    EXPECT_NEAR(cascade.MagnitudeDbAt(c.inside, 48000.0), c.gain, 0.05);
    EXPECT_LT(cascade.MagnitudeDbAt(c.outside, 48000.0), c.gain - 25.0);
  }
}

}  // namespace
