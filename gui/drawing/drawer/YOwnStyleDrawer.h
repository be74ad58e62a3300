/*
 * Layers a style context over any drawer class: painting stays with Base, while the style and
 * state queries are answered by the context. Over an offset drawer, these queries therefore stop
 * here and do not reach the inner drawer.
 */
#pragma once

#include <utility>

#include "gui/drawing/drawer/YDrawStyleContext.h"
#include "gui/drawing/drawer/YDrawer.h"

// A drawer that answers the style and state queries from its own style context: the bitmap
// drawer, and the offset drawer that paints one control.
template <class Base>
class YOwnStyleDrawer : public Base {
 public:
  const YAlphaMask* GetStyleIcon(std::int32_t index) override { return styleContext.GetIcon(index); }
  const YBitmap* GetStyleSymbol(std::int32_t index) override { return styleContext.GetSymbol(index); }
  const YFont* GetStyleFont(std::int32_t index) override { return styleContext.GetFont(index); }
  std::uint32_t GetStyleColor(std::int32_t index) override { return styleContext.GetColor(index); }
  std::uint32_t AdjustStyleColor(std::uint32_t color) override { return styleContext.AdjustColor(color); }
  std::int32_t GetStyleMetric(std::int32_t index) override { return styleContext.GetMetric(index); }
  std::int32_t ScaleX(std::int32_t value) override { return styleContext.ScaleX(value); }
  std::int32_t ScaleY(std::int32_t value) override { return styleContext.ScaleY(value); }
  std::uint8_t GetStateFlags() override { return styleContext.GetStateFlags(); }
  // Changes this drawer's context only; Base is not told, so an inner drawer keeps its own flags.
  void SetStateFlags(std::uint8_t flags) override { styleContext.SetStateFlags(flags); }

 protected:
  // The arguments after owner go to Base unchanged: none for the bitmap drawer, but inner, origin
  // and sizeOverride for the offset drawer.
  template <class... BaseArguments>
  YOwnStyleDrawer(YDrawerStyle* style, const YDrawOwner* owner, BaseArguments&&... arguments)
      : Base(std::forward<BaseArguments>(arguments)...), styleContext(style, owner) {
    // Set in the body because styleContext is constructed after Base; this-> is needed to find a
    // member of a template-dependent base.
    this->textShadowStrength = styleContext.InitialTextShadowStrength();
  }

 private:
  YDrawStyleContext styleContext;
};
