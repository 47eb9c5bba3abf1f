// render_text_art PICTURE WIDTH OUTPUT: the text art of a picture as the Windows
// program makes it (picture loader, working picture, stretch, the program's
// random source from its start, the conversion's row loop), written to OUTPUT in
// code page 932 with CR LF. The cross-build test compares its rows with those of
// the Linux front end, which runs the same loop over its own picture reader.
#include <windows.h>

#include <cstdio>

#include "conversion/conversion_run.h"
#include "conversion/win32/file_channel_win32.h"
#include "conversion/win32/working_picture_win32.h"
#include "platform/ansi.h"
#include "platform/random.h"

namespace {

class Fixed_Width : public glyphora::Working_Picture_Host {
 public:
  explicit Fixed_Width(glyphora::Text width) : width_(std::move(width)) {}
  glyphora::Text Line_Width_Caption() const override { return width_; }
  void Set_Size_Label(glyphora::Text_View) override {}

 private:
  glyphora::Text width_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace glyphora;
  if (argc != 4) {
    std::fputs("usage: render_text_art PICTURE WIDTH OUTPUT\n", stderr);
    return 2;
  }
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = "RenderTextArtParent";
  RegisterClassA(&window_class);
  HWND parent = CreateWindowA("RenderTextArtParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  Fixed_Width width(From_Ansi(argv[2]));
  Working_Picture_Boxes boxes(width);
  if (!parent || !boxes.Create(parent, {0, 0}, {10, 10}, {0, 0})) return 1;
  boxes.Pic_Resize();
  if (!boxes.Load_Picture(From_Ansi(argv[1]))) return 1;

  Text why;
  auto channel = File_Channel::Open(From_Ansi(argv[3]), why);
  if (!channel) return 1;
  Random_Source random;
  const bool finished = Write_Text_Art(boxes, Text_Art_Settings{boxes.Pic_File()}, *channel, random) &&
                        channel->Finish();
  DestroyWindow(parent);
  return finished ? 0 : 1;
}
