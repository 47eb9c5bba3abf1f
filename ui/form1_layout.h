// The main window's controls as data: where each lies in twips (1/1440 inch),
// what kind of control it is, its caption, font and tooltip. The window is
// built from this table; nothing here needs Windows.
#pragma once

#include <array>

#include "platform/text.h"
#include "ui/form1_controls.h"

namespace glyphora {

struct Twips_Rect {
  int left, top, width, height;
};

inline constexpr int Client_Width_Twips = 3084;
inline constexpr int Client_Height_Twips = 2616;

// The author's web page and the tooltip of its label. The address sits under
// the reserved .example name until the real one is known.
inline constexpr char16_t Author_Page_Address[] = u"http://glyphora.example/";
inline constexpr char16_t Author_Page_Tooltip[] = u"Glyphora のホームページ";

// Every font of the window is this face, in one of these sizes.
inline constexpr char16_t Form1_Font_Face[] = u"ＭＳ ゴシック";
struct Font_Style {
  double points;
  bool bold;
  bool underline;
};
enum class Form1_Font { None = -1, Regular_9, Bold_10_8, Regular_12, Small_7_8, Link_7_8 };
inline constexpr std::array<Font_Style, 5> Form1_Fonts = {{
    {9, false, false},
    {10.8, true, false},
    {12, false, false},
    {7.8, false, false},
    {7.8, false, true},
}};

enum class Control_Kind {
  Scroll_Bar,     // horizontal, takes the focus
  Push_Button,
  Check_Box,
  Label,          // left aligned
  Right_Label,    // right aligned
  Number_Label,   // centred in a sunken frame
  Link_Label,     // the address label: clicked, with its own cursor and colour
  Seal,           // the version seal: its picture at natural size
};

struct Control_Layout {
  int id;
  Control_Kind kind;
  Text_View caption;
  Twips_Rect place;
  Form1_Font font;
  Text_View tooltip;
};

// What is created first lies on top, so the order of the rows matters where
// controls overlap.
inline constexpr std::array<Control_Layout, 12> Form1_Layout = {{
    {Id_HScroll2, Control_Kind::Scroll_Bar, u"", {2400, 960, 492, 252}, Form1_Font::None, u""},
    {Id_HScroll1, Control_Kind::Scroll_Bar, u"", {2400, 300, 492, 252}, Form1_Font::None, u""},
    {Id_Cmd_OPEN, Control_Kind::Push_Button, u"開く", {60, 60, 732, 252}, Form1_Font::Regular_9,
     u"画像の変更"},
    {Id_Command1, Control_Kind::Push_Button, u"表示", {1860, 2040, 1116, 336},
     Form1_Font::Bold_10_8, u"60,000ﾊﾞｲﾄ未満の時はメモ帳に表示します"},
    {Id_Check1, Control_Kind::Check_Box, u"明暗反転", {1680, 1380, 1332, 240},
     Form1_Font::Regular_9, u""},
    {Id_Lab_URL, Control_Kind::Link_Label, Author_Page_Address, {72, 2412, 5304, 156},
     Form1_Font::Link_7_8, Author_Page_Tooltip},
    {Id_Lab_BYT, Control_Kind::Right_Label, u"", {1920, 1860, 1032, 192}, Form1_Font::Small_7_8,
     u"保存した場合のサイズ"},
    {Id_Lab_B, Control_Kind::Number_Label, u"0", {1800, 900, 528, 288}, Form1_Font::Regular_12,
     u"－暗い　←→　＋明るい"},
    {Id_Label1_1, Control_Kind::Label, u"明度補正", {1620, 660, 1152, 192}, Form1_Font::Regular_9,
     u""},
    {Id_Lab_N, Control_Kind::Number_Label, u"", {1800, 240, 528, 288}, Form1_Font::Regular_12,
     u"20～160"},
    {Id_Label1_0, Control_Kind::Label, u"１行の文字数", {1620, 0, 1152, 192},
     Form1_Font::Regular_9, u""},
    {Id_Img_HAN, Control_Kind::Seal, u"", {900, 60, 180, 228}, Form1_Font::None, u""},
}};

// The working picture (shown) and its hidden source picture, made after the
// controls above.
inline constexpr Twips_Rect Pic_Place{60, 360, 744, 1068};
inline constexpr Twips_Rect Pic0_Place{300, 600, 720, 672};

// The open-picture dialog: its filter (pairs of name and pattern, each ended by
// a zero) and its title.
inline constexpr char16_t Picture_Filter[] = u"ピクチャ(BMP,GIF,JPG)\0*.BMP;*.GIF;*.JPG\0";
inline constexpr char16_t Picture_Dialog_Title[] = u"開くピクチャ";

}  // namespace glyphora
