// The web page's entry points into the core, called from its worker
// (page/glyphora-worker.js) through WebAssembly's exports. The module keeps
// the picture whose art the page shows, so that a change of the settings
// converts it again without the page handing its bytes over once more:
//   - a new picture is copied into the block glyphora_next_picture gives and
//     converted by glyphora_convert_next_picture; it takes the kept picture's
//     place only once it has been read, so a picture that cannot be read
//     leaves the one before it in place;
//   - glyphora_convert_kept_picture converts the kept picture (the built-in
//     one until a picture has been read) at other settings.
//   - of an animated picture (GIF or WebP), once kept, the page asks for the
//     frames one by one: glyphora_convert_kept_frame composes the kept
//     picture's frames onwards from the one before (or from the first, for an
//     earlier one), holding the canvas and one frame's work, never every
//     frame; a new animated picture's first art is already its frame 1 as it
//     is shown.
// Either conversion's result is read through the getters, which stay valid
// until the next conversion. The art shown (the last that was made) is kept
// too, until another is made: glyphora_make_file writes the HTML or SVG file
// the page saves from it. The settings' ranges and defaults are read from
// here too, so that the page does not write them again. Messages are
// Japanese: the page is.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "messages/catalogue.h"
#include "pictures/animation.h"
#include "messages/messages.h"
#include "web/japanese_catalogue.h"
#include "web/page_conversion.h"

namespace {

struct Free_Block {
  void operator()(uint8_t* block) const { std::free(block); }
};

// A picture file's bytes and the name the page was given it by. Its block
// comes from malloc, so that a file too large for the module's memory is
// refused by a null pointer instead of ending the module.
struct Picture {
  std::unique_ptr<uint8_t, Free_Block> bytes;
  size_t size = 0;
  std::string name;

  std::span<const uint8_t> View() const { return {bytes.get(), size}; }
};

// The picture whose art the page shows: empty for the built-in one.
Picture& Kept_Picture() {
  static Picture picture;
  return picture;
}

// The kept picture's frames when it is animated, read from its bytes; none
// for a still picture.
struct Kept_Frames {
  std::unique_ptr<glyphora::pictures::Byte_Input> input;
  std::unique_ptr<glyphora::pictures::Animation> animation;
};
Kept_Frames& Frames_Of_Kept() {
  static Kept_Frames frames;
  return frames;
}

// Whether the kept picture is animated; its frames are opened if so.
bool Open_Frames_Of_Kept() {
  Kept_Frames& frames = Frames_Of_Kept();
  frames = {};
  if (Kept_Picture().size == 0) return false;  // the built-in picture is still
  frames.input = std::make_unique<glyphora::pictures::Byte_Input>(
      glyphora::pictures::Byte_Input::From_Memory(Kept_Picture().View()));
  glyphora::pictures::Open_Animation_Result opened = glyphora::pictures::Open_Animation(*frames.input);
  if (opened.animation && opened.animation->Frame_Count() > 1) {
    frames.animation = std::move(opened.animation);
    return true;
  }
  frames = {};
  return false;
}

// The picture the page is handing over, not yet read.
Picture& Next_Picture() {
  static Picture picture;
  return picture;
}

glyphora::web::Page_Art& Last_Art() {
  static glyphora::web::Page_Art art;
  return art;
}

// The art the page shows: the last one made. A picture refused leaves it.
std::optional<glyphora::engine::Text_Art>& Shown_Art() {
  static std::optional<glyphora::engine::Text_Art> art;
  return art;
}

// The last file made from the shown art.
std::string& Made_File() {
  static std::string file;
  return file;
}

void Use_Japanese_Messages() {
  static const bool in_use = [] {
    const auto catalogue = glyphora::web::Japanese_Catalogue();
    glyphora::messages::Use_Catalogue(glyphora::messages::Catalogue::From_Bytes(
        std::string(reinterpret_cast<const char*>(catalogue.data()), catalogue.size())));
    return true;
  }();
  (void)in_use;
}

// The art just made is the one shown; 0, or 1 when there is none.
int Keep_Made_Art() {
  if (!Last_Art().error.empty()) return 1;
  Shown_Art() = std::move(Last_Art().art);
  Last_Art().art.reset();
  return 0;
}

// 0 when the art was made; 1 when the picture could not be read.
int Convert(const Picture& picture, const glyphora::web::Page_Settings& settings) {
  Use_Japanese_Messages();
  Last_Art() = {};  // the last result's memory goes back before the next one is made
  Last_Art() = glyphora::web::Convert_For_Page(picture.View(), picture.name, settings);
  return Keep_Made_Art();
}

// Frame `frame` of the kept animated picture; 0 or 1 as above.
int Convert_Frame(int frame, const glyphora::web::Page_Settings& settings) {
  Use_Japanese_Messages();
  Last_Art() = {};
  Last_Art() = glyphora::web::Convert_Frame_For_Page(*Frames_Of_Kept().animation, frame, Kept_Picture().name, settings);
  return Keep_Made_Art();
}

glyphora::web::Page_Settings Settings(int width, int correction, int negative, int fine, int colour) {
  return {width, correction, negative != 0, fine != 0, colour != 0};
}

}  // namespace

extern "C" {

// A block of `size` bytes for the file name; freed with glyphora_release.
// Null when memory is short.
EMSCRIPTEN_KEEPALIVE void* glyphora_buffer(size_t size) { return std::malloc(size > 0 ? size : 1); }
EMSCRIPTEN_KEEPALIVE void glyphora_release(void* block) { std::free(block); }

// The block the next picture's `size` bytes are copied into, in place of any
// picture handed over before and not converted. Null when memory is short.
EMSCRIPTEN_KEEPALIVE uint8_t* glyphora_next_picture(size_t size) {
  Picture& next = Next_Picture();
  next = {};
  next.bytes.reset(static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1)));
  next.size = next.bytes ? size : 0;
  return next.bytes.get();
}

// Converts the picture handed over through glyphora_next_picture, named
// `file_name`. 0 when the art was made: the picture is kept from now on, and
// the one before it is let go. 1 when it could not be read (glyphora_error
// says why): the picture kept before stays.
EMSCRIPTEN_KEEPALIVE int glyphora_convert_next_picture(const char* file_name, int width, int correction,
                                                       int negative, int fine, int colour) {
  Picture next = std::exchange(Next_Picture(), {});
  next.name = file_name ? file_name : "";
  const glyphora::web::Page_Settings settings = Settings(width, correction, negative, fine, colour);
  const int failed = Convert(next, settings);
  if (failed) return failed;
  Frames_Of_Kept() = {};  // they read the picture before
  Kept_Picture() = std::move(next);
  // An animated picture is shown as its frames are, from the first; should
  // they not be composed, it stays the picture read as it always was.
  if (Open_Frames_Of_Kept() && Convert_Frame(1, settings) != 0) {
    Frames_Of_Kept() = {};
    return Convert(Kept_Picture(), settings);
  }
  return 0;
}

// Converts the kept picture at these settings; 0 or 1 as above.
EMSCRIPTEN_KEEPALIVE int glyphora_convert_kept_picture(int width, int correction, int negative, int fine,
                                                       int colour) {
  return Convert(Kept_Picture(), Settings(width, correction, negative, fine, colour));
}

// Frame `frame` (from 1) of the kept picture as it is shown, at these
// settings; a still picture (frame count 1) is converted as it always was.
// 0 or 1 as above.
EMSCRIPTEN_KEEPALIVE int glyphora_convert_kept_frame(int frame, int width, int correction, int negative, int fine,
                                                     int colour) {
  const glyphora::web::Page_Settings settings = Settings(width, correction, negative, fine, colour);
  if (!Frames_Of_Kept().animation || frame < 1) return Convert(Kept_Picture(), settings);
  return Convert_Frame(frame, settings);
}

// The kept picture's frames: how many, how often they are played through
// (0: for ever), and of the art last made its frame (0: not a frame) and how
// long that frame is shown.
EMSCRIPTEN_KEEPALIVE int glyphora_frame_count() {
  return Frames_Of_Kept().animation ? Frames_Of_Kept().animation->Frame_Count() : 1;
}
EMSCRIPTEN_KEEPALIVE int glyphora_loop_count() {
  return Frames_Of_Kept().animation ? Frames_Of_Kept().animation->Loop_Count() : 1;
}
EMSCRIPTEN_KEEPALIVE int glyphora_frame() { return Last_Art().frame; }
EMSCRIPTEN_KEEPALIVE int glyphora_frame_delay_ms() { return Last_Art().delay_ms; }

// The shown art's file: 0 HTML, 1 SVG; read through glyphora_file. 0 when
// made, 1 when no art has been made yet.
EMSCRIPTEN_KEEPALIVE int glyphora_make_file(int format) {
  Made_File().clear();
  if (!Shown_Art()) return 1;
  Made_File() = glyphora::web::Art_File(
      *Shown_Art(), format == 1 ? glyphora::web::Page_File::Svg : glyphora::web::Page_File::Html);
  return 0;
}
EMSCRIPTEN_KEEPALIVE const char* glyphora_file() { return Made_File().data(); }
EMSCRIPTEN_KEEPALIVE size_t glyphora_file_size() { return Made_File().size(); }

EMSCRIPTEN_KEEPALIVE const char* glyphora_utf8() { return Last_Art().utf8.data(); }
EMSCRIPTEN_KEEPALIVE size_t glyphora_utf8_size() { return Last_Art().utf8.size(); }
EMSCRIPTEN_KEEPALIVE const char* glyphora_cp932() { return Last_Art().cp932.data(); }
EMSCRIPTEN_KEEPALIVE size_t glyphora_cp932_size() { return Last_Art().cp932.size(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* glyphora_colours() { return Last_Art().colours.data(); }
EMSCRIPTEN_KEEPALIVE size_t glyphora_colours_size() { return Last_Art().colours.size(); }
EMSCRIPTEN_KEEPALIVE const char* glyphora_error() { return Last_Art().error.c_str(); }
EMSCRIPTEN_KEEPALIVE int glyphora_columns() { return Last_Art().size.columns; }
EMSCRIPTEN_KEEPALIVE int glyphora_rows() { return Last_Art().size.rows; }
EMSCRIPTEN_KEEPALIVE int glyphora_capped() { return Last_Art().size.capped ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int glyphora_picture_width() { return Last_Art().picture_width; }
EMSCRIPTEN_KEEPALIVE int glyphora_picture_height() { return Last_Art().picture_height; }

// The settings' ranges and defaults, for the page's controls and for
// checking the settings it stored.
EMSCRIPTEN_KEEPALIVE int glyphora_line_width_min() { return glyphora::Line_Width_Min; }
EMSCRIPTEN_KEEPALIVE int glyphora_line_width_max() { return glyphora::Line_Width_Max; }
EMSCRIPTEN_KEEPALIVE int glyphora_line_width_default() { return glyphora::Line_Width_Default; }
EMSCRIPTEN_KEEPALIVE int glyphora_correction_min() { return glyphora::Correction_Min; }
EMSCRIPTEN_KEEPALIVE int glyphora_correction_max() { return glyphora::Correction_Max; }
EMSCRIPTEN_KEEPALIVE int glyphora_correction_default() { return glyphora::Correction_Default; }

}  // extern "C"
