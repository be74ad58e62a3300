#pragma once

#include <cstdint>

class YHashedName;
class YXMLItem;

// The node's attribute of that key as a number, fallback when absent (or, as a double, not finite).
std::int32_t ReadNumberAttribute(YXMLItem& node, const YHashedName& key, std::int32_t fallback);
double ReadNumberAttribute(YXMLItem& node, const YHashedName& key, double fallback);

// The saved state of a scrolling range, a scroll bar's or a zoomer's: its limits, position and
// page, stored as "mmin", "mmax", "pos" and "pagesize" in the unit the control counts in.
template <typename T>
struct YScrollRangeState {
  T minimum{};
  T maximum{};
  T position{};
  T page{};
};

void WriteScrollRangeState(YXMLItem& node, const YScrollRangeState<std::int32_t>& state);
void WriteScrollRangeState(YXMLItem& node, const YScrollRangeState<double>& state);
// The stored values; one absent (or, in doubles, not finite) keeps current's. The caller brings
// them into its own limits.
YScrollRangeState<std::int32_t> ReadScrollRangeState(YXMLItem& node, const YScrollRangeState<std::int32_t>& current);
YScrollRangeState<double> ReadScrollRangeState(YXMLItem& node, const YScrollRangeState<double>& current);
