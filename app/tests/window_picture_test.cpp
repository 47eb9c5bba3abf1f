// glyphora.exe as shipped, with its readme: the window as a user first sees it
// (the screen's pixels under it go to glyphora-window.png beside this test;
// scripts/refresh-screenshot.sh copies it into docs/ for the README), and the
// seal picture opening the shipped readme in the editor.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "app/tests/png_file.h"
#include "app/tests/running_glyphora_win32.h"
#include "platform/runtime.h"
#include "testing/support/editor_windows_win32.h"
#include "testing/support/win32_test_support.h"
#include "ui/form1_controls.h"

namespace glyphora {
namespace {

using testing::Running_Glyphora;
using testing::Scratch_Folder;

// The screen's pixels in a rectangle, three bytes (red, green, blue) each.
std::vector<uint8_t> Screen_Pixels(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint8_t> rgb;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const uint8_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
      rgb.push_back(pixels[4 * i + 2]);
      rgb.push_back(pixels[4 * i + 1]);
      rgb.push_back(pixels[4 * i]);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return rgb;
}

TEST(Window_Picture, WindowAfterStartUp) {
  Scratch_Folder folder;
  Running_Glyphora program(folder);
  ASSERT_TRUE(program.Start());
  RedrawWindow(program.Window(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const RECT rect = program.Screen_Rect(program.Window());
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  ASSERT_GT(width, 100);
  ASSERT_GT(height, 100);
  // Every control has painted once the picture holds still: two looks, a
  // moment apart, that agree, after a first moment to start painting.
  Sleep(testing::Scaled_Ms(500));
  std::vector<uint8_t> rgb = Screen_Pixels(rect);
  EXPECT_TRUE(testing::Wait_Until("the window to finish painting", [&] {
    Sleep(300);
    std::vector<uint8_t> again = Screen_Pixels(rect);
    const bool steady = again == rgb;
    rgb = std::move(again);
    return steady;
  }));
  ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * height * 3);

  // The window, not an empty screen: its controls, the picture and the texts
  // give many colours.
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    colours.insert(static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
  }
  EXPECT_GT(colours.size(), 20u) << "the capture shows too few colours to be the window";

  const Text path = Program().folder + u"\\glyphora-window.png";
  EXPECT_TRUE(testing::Write_File_Bytes(path, testing::Png_File_Bytes(width, height, rgb)));
  EXPECT_TRUE(program.Close());
}

TEST(Shipped_Readme, SealClickOpensItInTheEditor) {
  const std::string readme = testing::Read_File_Bytes(Program().folder + u"\\..\\bin\\glyphora.txt");
  ASSERT_GT(readme.size(), 1000u) << "the shipped readme is missing or nearly empty";
  Scratch_Folder folder;
  Running_Glyphora program(folder);
  testing::Editor_Cleanup editors;
  ASSERT_TRUE(program.Start());
  HWND seal = program.Control(Id_Img_HAN);
  PostMessageA(seal, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(seal, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  HWND editor = testing::Wait_For_New_Editor(editors.Before());
  ASSERT_NE(editor, nullptr) << "no editor opened the readme";
  // The editor shows the shipped file's code page 932 text, byte for byte.
  EXPECT_TRUE(testing::Wait_Until("the editor to show the readme",
                                  [&] { return testing::Edit_Bytes(editor) == readme; }, 5000));
  EXPECT_TRUE(program.Close());
}

}  // namespace
}  // namespace glyphora
