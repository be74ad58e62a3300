#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gui/drawing/files/YImageRepository.h"
#include "plugin/parameters/YParameter.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "values/YDoubleValue.h"
#include "values/YListValue.h"

// A skin of made-up images: each one a YIMG file held in memory, registered by name. The
// pixel function gives the colour of (x, y) as 0xAARRGGBB.
class FakeSkin {
 public:
  using Pixels = std::function<std::uint32_t(std::int32_t x, std::int32_t y)>;

  // With restart rows, the pixels are deflated with a restart point before every band of that many
  // rows, registered with the image (YIMGBands), as the product's frame strips are.
  void Add(const std::string& name, std::int32_t width, std::int32_t height, const Pixels& pixel = Solid,
           std::int32_t restartRows = 0) {
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t color = pixel(x, y);
        for (int i = 0; i < 4; ++i) raw.push_back(std::uint8_t(color >> (8 * i)));
      }
    }
    std::vector<std::uint32_t>& offsets = restarts.emplace_back();
    const std::vector<std::uint8_t> packed = Deflate(raw, std::size_t(width) * 4 * std::size_t(restartRows), offsets);
    std::vector<std::uint8_t>& file = files.emplace_back(std::vector<std::uint8_t>{'Y', 'I', 'M', 'G'});
    for (const std::int32_t value : {width, height, 0, 0, std::int32_t(packed.size()), 0}) {
      for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(std::uint32_t(value) >> (8 * i)));
    }
    file.insert(file.end(), 8, 0xFF);
    for (std::uint32_t& offset : offsets) offset += std::uint32_t(file.size());
    file.insert(file.end(), packed.begin(), packed.end());
    YIMGBands bands;
    if (restartRows > 0) bands = {restartRows, std::int32_t(offsets.size()), offsets.data()};
    repository.RegisterData(YString::FromLatin1(name.c_str()), file.data(), std::int32_t(file.size()), bands);
  }

  // A zlib stream of the bytes; with a band size, fully flushed before every band, whose raw
  // deflate data's offsets in the stream go to offsets.
  static std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw, std::size_t band,
                                           std::vector<std::uint32_t>& offsets) {
    z_stream z{};
    if (deflateInit(&z, 6) != Z_OK) throw std::runtime_error("zlib");
    std::vector<std::uint8_t> packed(compressBound(uLong(raw.size())) + raw.size() / 64 + 64);
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    const std::size_t step = band > 0 ? band : raw.size();
    for (std::size_t at = 0; at < raw.size(); at += step) {
      if (band > 0) offsets.push_back(at == 0 ? 2u : std::uint32_t(z.total_out));
      z.next_in = const_cast<Bytef*>(raw.data() + at);
      z.avail_in = uInt(std::min(step, raw.size() - at));
      const bool last = at + step >= raw.size();
      if (deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH) != (last ? Z_STREAM_END : Z_OK)) throw std::runtime_error("zlib");
    }
    packed.resize(z.total_out);
    deflateEnd(&z);
    return packed;
  }

  static std::uint32_t Solid(std::int32_t, std::int32_t) { return 0xFF808080u; }

  YImageRepository repository;

 private:
  // Lists: registered data must not move.
  std::list<std::vector<std::uint8_t>> files;
  std::list<std::vector<std::uint32_t>> restarts;
};

// A control node under a parent node, attributes given as text or typed numbers.
class ControlNode {
 public:
  ControlNode() : parent(YString::Literal("controls")) { node = parent.AddSubItem(YString::Literal("control")); }

  ControlNode& Text(const char* name, const std::string& text) {
    YVariant value;
    value.SetString(YString::FromLatin1(text.c_str()));
    node->SetAttribute(YHashedName(YString::FromLatin1(name)), value);
    return *this;
  }
  ControlNode& Int(const char* name, std::int32_t number) {
    YVariant value;
    value.SetInt32(number);
    node->SetAttribute(YHashedName(YString::FromLatin1(name)), value);
    return *this;
  }
  ControlNode& Double(const char* name, double number) {
    YVariant value;
    value.SetDouble(number);
    node->SetAttribute(YHashedName(YString::FromLatin1(name)), value);
    return *this;
  }
  // A sibling node (a font template), attributes as text.
  ControlNode& Sibling(const char* name, std::vector<std::pair<const char*, std::string>> attributes) {
    YXMLItem* sibling = parent.AddSubItem(YString::FromLatin1(name));
    for (const auto& [key, text] : attributes) {
      YVariant value;
      value.SetString(YString::FromLatin1(text.c_str()));
      sibling->SetAttribute(YHashedName(YString::FromLatin1(key)), value);
    }
    return *this;
  }
  // A child element of the control node, attributes as text.
  ControlNode& Child(const char* name, std::vector<std::pair<const char*, std::string>> attributes) {
    YXMLItem* child = node->AddSubItem(YString::FromLatin1(name));
    for (const auto& [key, text] : attributes) {
      YVariant value;
      value.SetString(YString::FromLatin1(text.c_str()));
      child->SetAttribute(YHashedName(YString::FromLatin1(key)), value);
    }
    return *this;
  }
  ControlNode& ParentInt(const char* name, std::int32_t number) {
    YVariant value;
    value.SetInt32(number);
    parent.SetAttribute(YHashedName(YString::FromLatin1(name)), value);
    return *this;
  }

  YXMLItem& operator*() { return *node; }
  YXMLItem* operator->() { return node; }

 private:
  YXMLItem parent;
  YXMLItem* node;
};

// A parameter over a 0..1 value; its text is the value's unless the test sets one ("" for none).
struct TextParameter : YParameter {
  YValue* GetValue() override { return &value; }
  YString GetText() const override { return fixedText ? text : value.GetText(); }
  bool SetNormalized(double x) override { return value.SetNormalized(x); }
  double GetNormalized() const override { return value.GetNormalized(); }
  void SetText(const YString& newText) { text = newText, fixedText = true; }
  YDoubleValue value;
  YString text;
  bool fixedText = false;
};

// A parameter over a list value of the given item names (they must outlive it).
struct ListParameter : YParameter {
  ListParameter(const char* const* items, std::int32_t count, std::int32_t index = 0) {
    value.SetItems(items, count);
    value.Count = count;
    value.Assign(index);
  }
  YValue* GetValue() override { return &value; }
  YString GetText() const override { return value.GetText(); }
  std::int32_t Index() const { return value.Get(); }
  YListValue value;
};

// A slider's skin: "cap", a 40 x 20 handle with a light rim, "capshadow", and 40 x 200 tracks,
// "groove" dark and "lit" shaded.
inline void AddSliderSkin(FakeSkin& skin) {
  skin.Add("cap", 40, 20, [](std::int32_t x, std::int32_t y) {
    const bool corner = (x < 2 || x > 37) && (y < 2 || y > 17);
    if (corner) return 0x00000000u;
    return y == 9 || y == 10 ? 0xFFF0F0F0u : x < 3 || x > 36 || y < 2 || y > 17 ? 0xFFA0A8B0u : 0xFF606870u;
  });
  skin.Add("capshadow", 40, 20, [](std::int32_t, std::int32_t) { return 0x60000000u; });
  skin.Add("groove", 40, 200, [](std::int32_t x, std::int32_t) { return x >= 17 && x <= 22 ? 0xFF101418u : 0x00000000u; });
  skin.Add("lit", 40, 200, [](std::int32_t x, std::int32_t y) {
    return x >= 17 && x <= 22 ? 0xFF000000u | std::uint32_t(0x30 + y / 2) << 16 | 0xA030u : 0x00000000u;
  });
}

// An XY pad's skin: "knobcap", a 16 x 16 disc, and "padbg", a 40 x 40 framed field.
inline void AddPadSkin(FakeSkin& skin) {
  skin.Add("knobcap", 16, 16, [](std::int32_t x, std::int32_t y) {
    const double dx = x - 7.5;
    const double dy = y - 7.5;
    return dx * dx + dy * dy <= 56.0 ? 0xFFF0F0F0u : 0x00000000u;
  });
  skin.Add("padbg", 40, 40, [](std::int32_t x, std::int32_t y) {
    return x < 2 || y < 2 || x > 37 || y > 37 ? 0xFF506070u : 0xFF1C2430u;
  });
}
