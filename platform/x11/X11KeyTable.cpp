/*
 * Turns X key symbols into virtual-key codes without keeping any state. Letters, digits and F1 to
 * F24 form unbroken runs and are computed from their distance to the start of the run; other
 * symbols are looked up in a constant table. A symbol found in neither gives 0.
 */
#include "platform/x11/X11KeyTable.h"

#include <X11/keysym.h>

namespace platform {

namespace {

struct KeyPair {
  unsigned long keySym;
  std::int32_t virtualKey;
};

// Several symbols may share a code: both Shift keys give 16, and the keypad's Home gives 36 like
// the Home key. Each symbol stands here once, so the order of the entries doesn't matter.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, 8},    {XK_Tab, 9},          {XK_ISO_Left_Tab, 9}, {XK_Clear, 12},       {XK_Return, 13},
    {XK_KP_Enter, 13},    {XK_Shift_L, 16},     {XK_Shift_R, 16},     {XK_Control_L, 17},   {XK_Control_R, 17},
    {XK_Alt_L, 18},       {XK_Alt_R, 18},       {XK_Meta_L, 18},      {XK_Meta_R, 18},      {XK_Pause, 19},
    {XK_Caps_Lock, 20},   {XK_Escape, 27},      {XK_space, 32},       {XK_Prior, 33},       {XK_Next, 34},
    {XK_End, 35},         {XK_Home, 36},        {XK_Left, 37},        {XK_Up, 38},          {XK_Right, 39},
    {XK_Down, 40},        {XK_Select, 41},      {XK_Print, 44},       {XK_Insert, 45},      {XK_Delete, 46},
    {XK_Help, 47},        {XK_Super_L, 91},     {XK_Super_R, 92},     {XK_Menu, 93},        {XK_KP_0, 96},
    {XK_KP_1, 97},        {XK_KP_2, 98},        {XK_KP_3, 99},        {XK_KP_4, 100},       {XK_KP_5, 101},
    {XK_KP_6, 102},       {XK_KP_7, 103},       {XK_KP_8, 104},       {XK_KP_9, 105},       {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},     {XK_KP_Separator, 108}, {XK_KP_Subtract, 109}, {XK_KP_Decimal, 110}, {XK_KP_Divide, 111},
    {XK_KP_Home, 36},     {XK_KP_End, 35},      {XK_KP_Prior, 33},    {XK_KP_Next, 34},     {XK_KP_Left, 37},
    {XK_KP_Up, 38},       {XK_KP_Right, 39},    {XK_KP_Down, 40},     {XK_KP_Insert, 45},   {XK_KP_Delete, 46},
    {XK_KP_Begin, 12},    {XK_Num_Lock, 144},   {XK_Scroll_Lock, 145}, {XK_semicolon, 186}, {XK_equal, 187},
    {XK_comma, 188},      {XK_minus, 189},      {XK_period, 190},     {XK_slash, 191},      {XK_grave, 192},
    {XK_bracketleft, 219}, {XK_backslash, 220}, {XK_bracketright, 221}, {XK_apostrophe, 222}, {XK_less, 226},
};

}  // namespace

std::int32_t VirtualKeyFromKeySym(unsigned long keySym) {
  // Small and capital letters both give the capital's ASCII code: XK_c is 'A' + 2, or 67.
  if (keySym >= XK_a && keySym <= XK_z) return std::int32_t('A' + (keySym - XK_a));
  if (keySym >= XK_A && keySym <= XK_Z) return std::int32_t('A' + (keySym - XK_A));
  if (keySym >= XK_0 && keySym <= XK_9) return std::int32_t('0' + (keySym - XK_0));
  // F5 lies 4 after F1 and gives 116.
  if (keySym >= XK_F1 && keySym <= XK_F24) return std::int32_t(112 + (keySym - XK_F1));
  for (const KeyPair& pair : kKeys)
    if (pair.keySym == keySym) return pair.virtualKey;
  return 0;
}

}  // namespace platform
