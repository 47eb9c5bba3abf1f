// render_text_art PICTURE WIDTH OUTPUT...: the text art of a picture as the Windows
// program makes it (picture loader, working picture, stretch, the program's
// random source from its start, the conversion's row loop), written to OUTPUT in
// code page 932 with CR LF; more triples render more pictures in one process
// (a process start is dear under emulation). The cross-build test compares its
// rows with those of the Linux front end, which runs the same loop over its own
// picture reader.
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

// One picture at one width into one file, from a fresh random source as the
// program starts with.
bool Render(HWND parent, const char* picture, const char* line_width, const char* output) {
  using namespace glyphora;
  Fixed_Width width(From_Ansi(line_width));
  Working_Picture_Boxes boxes(width);
  if (!boxes.Create(parent, {0, 0}, {10, 10}, {0, 0})) return false;
  boxes.Pic_Resize();
  if (!boxes.Load_Picture(From_Ansi(picture))) return false;

  Text why;
  auto channel = File_Channel::Open(From_Ansi(output), why);
  if (!channel) return false;
  Random_Source random;
  return Write_Text_Art(boxes, Text_Art_Settings{boxes.Pic_File()}, *channel, random) &&
         channel->Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (argc - 1) % 3 != 0) {
    std::fputs("usage: render_text_art PICTURE WIDTH OUTPUT [PICTURE WIDTH OUTPUT ...]\n", stderr);
    return 2;
  }
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = "RenderTextArtParent";
  RegisterClassA(&window_class);
  HWND parent = CreateWindowA("RenderTextArtParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!parent) return 1;
  int failures = 0;
  for (int at = 1; at + 2 < argc; at += 3) {
    if (!Render(parent, argv[at], argv[at + 1], argv[at + 2])) {
      std::fprintf(stderr, "render_text_art: %s at %s failed\n", argv[at], argv[at + 1]);
      ++failures;
    }
  }
  DestroyWindow(parent);
  return failures == 0 ? 0 : 1;
}
