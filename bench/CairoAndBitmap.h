// One software-drawer bitmap and one cairo image surface of the same size, both opaque grey, so a
// benchmark draws the same shapes on each and compares the times.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>

#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"

struct CairoAndBitmap {
  CairoAndBitmap(std::int32_t width, std::int32_t height)
      : bitmap(YSize{width, height}),
        surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        context(cairo_create(surface)) {
    bitmap.Fill(0xFF808080);
    cairo_set_source_rgba(context, 0.5, 0.5, 0.5, 1);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
  }
  ~CairoAndBitmap() {
    cairo_destroy(context);
    cairo_surface_destroy(surface);
  }
  CairoAndBitmap(const CairoAndBitmap&) = delete;
  CairoAndBitmap& operator=(const CairoAndBitmap&) = delete;

  // color is 0xAARRGGBB, as the drawer takes it.
  void SetCairoColor(std::uint32_t color) {
    cairo_set_source_rgba(context, (color >> 16 & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                          (color >> 24) / 255.0);
  }
  void FinishCairo() {
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  void Finish() {
    FinishCairo();
    benchmark::DoNotOptimize(bitmap.GetPixels());
  }

  YBitmap bitmap;
  YDrawerToYBitmap drawer{nullptr, nullptr, &bitmap};
  cairo_surface_t* surface;
  cairo_t* context;
};
