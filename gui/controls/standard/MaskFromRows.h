#pragma once

#include <cstddef>
#include <memory>

class YAlphaMask;

// A small icon drawn in the code, one text row per pixel row: '#' full coverage, '+' the given
// partial coverage, anything else none. Every row is as wide as the first.
std::shared_ptr<YAlphaMask> MaskFromRowList(const char* const* rows, std::size_t count, unsigned char partial);

template <std::size_t Rows>
std::shared_ptr<YAlphaMask> MaskFromRows(const char* const (&rows)[Rows], unsigned char partial = 128) {
  return MaskFromRowList(rows, Rows, partial);
}
