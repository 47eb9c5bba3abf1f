// The names by which the main window and its controls are found: the window
// class of Form1 and one control id per control. The window uses them to tell
// its controls apart; tests use them to find the controls of a running
// glyphora.exe with GetDlgItem.
#pragma once

namespace glyphora {

inline constexpr char Form1_Class[] = "GlyphoraForm1";

// Ids stay clear of IDOK (1) and IDCANCEL (2), so that no keyboard shortcut of
// the system can be taken for a control.
enum Form1_Control_Id : int {
  Id_Command1 = 1001,
  Id_Check1 = 1002,
  Id_Pic0 = 1003,
  Id_Cmd_OPEN = 1004,
  Id_Label1_0 = 1005,
  Id_Lab_N = 1006,
  Id_HScroll1 = 1007,
  Id_Label1_1 = 1008,
  Id_Lab_B = 1009,
  Id_HScroll2 = 1010,
  Id_Lab_BYT = 1011,
  Id_Lab_URL = 1012,
  Id_Img_HAN = 1013,
  Id_Pic = 1014,
};

}  // namespace glyphora
