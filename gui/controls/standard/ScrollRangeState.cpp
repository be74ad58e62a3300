#include "gui/controls/standard/ScrollRangeState.h"

#include <cmath>

#include "storage/tree/YXMLItem.h"

namespace {

void WriteNumber(YXMLItem& node, const YHashedName& key, std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  node.SetAttribute(key, value);
}

void WriteNumber(YXMLItem& node, const YHashedName& key, double number) {
  YVariant value;
  value.SetDouble(number);
  node.SetAttribute(key, value);
}

template <typename T>
void Write(YXMLItem& node, const YScrollRangeState<T>& state) {
  WriteNumber(node, "mmin", state.minimum);
  WriteNumber(node, "mmax", state.maximum);
  WriteNumber(node, "pos", state.position);
  WriteNumber(node, "pagesize", state.page);
}

template <typename T>
YScrollRangeState<T> Read(YXMLItem& node, const YScrollRangeState<T>& current) {
  return {ReadNumberAttribute(node, "mmin", current.minimum), ReadNumberAttribute(node, "mmax", current.maximum),
          ReadNumberAttribute(node, "pos", current.position), ReadNumberAttribute(node, "pagesize", current.page)};
}

}  // namespace

std::int32_t ReadNumberAttribute(YXMLItem& node, const YHashedName& key, std::int32_t fallback) {
  return node.HasAttribute(key) ? node.GetAttribute().AsInt32() : fallback;
}

double ReadNumberAttribute(YXMLItem& node, const YHashedName& key, double fallback) {
  if (!node.HasAttribute(key)) return fallback;
  const double value = node.GetAttribute().AsDouble();
  return std::isfinite(value) ? value : fallback;
}

void WriteScrollRangeState(YXMLItem& node, const YScrollRangeState<std::int32_t>& state) { Write(node, state); }

void WriteScrollRangeState(YXMLItem& node, const YScrollRangeState<double>& state) { Write(node, state); }

YScrollRangeState<std::int32_t> ReadScrollRangeState(YXMLItem& node, const YScrollRangeState<std::int32_t>& current) {
  return Read(node, current);
}

YScrollRangeState<double> ReadScrollRangeState(YXMLItem& node, const YScrollRangeState<double>& current) {
  return Read(node, current);
}
