// The web page's entry points into the core, called from its worker
// (page/glyphora-worker.js) through WebAssembly's exports. The worker keeps
// the bytes of the picture whose art the page shows, in JavaScript and not in
// the module's memory (which never shrinks once grown: a large file held here
// would keep its size for as long as the page is open), and each conversion
// reads them from there a chunk at a time, as the readers ask for them:
//   - a new picture is set as the worker's next picture and converted by
//     glyphora_convert_next_picture; it takes the kept picture's place only
//     once it has been read, so a picture that cannot be read leaves the one
//     before it in place (the worker does the same with the bytes);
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
//
// Fine mode's palette is the built-in one until the worker hands over its
// measures of the page's font (glyphora_use_measured_palette): each
// character of glyphora_measured_characters drawn by the browser, in the
// flat form of fine/ink_measures.h, built into a palette as the command
// line's --font builds one.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "fine/ink_measures.h"
#include "messages/catalogue.h"
#include "messages/messages.h"
#include "pictures/animation.h"
#include "pictures/byte_input.h"
#include "web/japanese_catalogue.h"
#include "web/page_conversion.h"

// Copies up to `room` bytes of the worker's picture (`which`: 0 the next, 1
// the kept one) from `offset` into `dest`; how many, 0 at its end.
EM_JS(size_t, glyphora_read_page_picture, (int which, uint8_t* dest, size_t offset, size_t room), {
  const bytes = which ? Module['keptPicture'] : Module['nextPicture'];
  if (!bytes || offset >= bytes.length) return 0;
  const count = Math.min(room, bytes.length - offset);
  HEAPU8.set(bytes.subarray(offset, offset + count), dest);
  return count;
});

namespace {

enum class Page_Picture { Next = 0, Kept = 1 };

// The worker's picture as a stream, read a chunk at a time.
class Page_Picture_Buffer : public std::streambuf {
 public:
  explicit Page_Picture_Buffer(Page_Picture which) : which_(which) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const size_t count = glyphora_read_page_picture(static_cast<int>(which_), chunk_, offset_, sizeof chunk_);
    if (count == 0) return traits_type::eof();
    offset_ += count;
    char* start = reinterpret_cast<char*>(chunk_);
    setg(start, start, start + count);
    return traits_type::to_int_type(*gptr());
  }

 private:
  Page_Picture which_;
  size_t offset_ = 0;
  uint8_t chunk_[64 * 1024];
};

// The name the page was given the kept picture by; none for the built-in one.
std::optional<std::string>& Kept_Picture_Name() {
  static std::optional<std::string> name;
  return name;
}

// The kept picture's frames when it is animated; none for a still picture.
// An animation reads its file into its own memory as it opens (a GIF's or a
// WebP's file is small beside its frames), so it needs no input afterwards.
std::unique_ptr<glyphora::pictures::Animation>& Kept_Animation() {
  static std::unique_ptr<glyphora::pictures::Animation> animation;
  return animation;
}

// The frames of the worker's picture `which` when it is animated; null for a
// still picture, or one whose frames cannot be read.
std::unique_ptr<glyphora::pictures::Animation> Open_Frames_Of(Page_Picture which) {
  Page_Picture_Buffer buffer(which);
  std::istream stream(&buffer);
  glyphora::pictures::Byte_Input input = glyphora::pictures::Byte_Input::From_Stream(stream);
  glyphora::pictures::Open_Animation_Result opened = glyphora::pictures::Open_Animation(input);
  if (opened.animation && opened.animation->Frame_Count() > 1) return std::move(opened.animation);
  return nullptr;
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

// The characters whose measures the worker hands over, in their order.
const std::vector<char16_t>& Measured_Characters() {
  static const std::vector<char16_t> characters = glyphora::fine::Full_Width_Characters();
  return characters;
}

// Every palette built from measures, the newest last. None is let go: the
// art shown, which files are written from, may have been made in an older
// one, and a page builds one or two in its life.
std::deque<glyphora::fine::Ink_Palette>& Measured_Palettes() {
  static std::deque<glyphora::fine::Ink_Palette> palettes;
  return palettes;
}

// Fine mode's palette: the newest measured, or null for the built-in one.
const glyphora::fine::Ink_Palette* Fine_Palette() {
  return Measured_Palettes().empty() ? nullptr : &Measured_Palettes().back();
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

// 0 when the art was made; 1 when the picture could not be read. No name:
// the built-in picture.
int Convert(std::optional<Page_Picture> picture, const std::string& name,
            const glyphora::web::Page_Settings& settings) {
  Use_Japanese_Messages();
  Last_Art() = {};  // the last result's memory goes back before the next one is made
  if (picture) {
    Page_Picture_Buffer buffer(*picture);
    std::istream stream(&buffer);
    glyphora::pictures::Byte_Input input = glyphora::pictures::Byte_Input::From_Stream(stream);
    Last_Art() = glyphora::web::Convert_For_Page(input, name, settings);
  } else {
    Last_Art() = glyphora::web::Convert_For_Page({}, {}, settings);
  }
  return Keep_Made_Art();
}

// Frame `frame` of the kept animated picture; 0 or 1 as above.
int Convert_Frame(int frame, const glyphora::web::Page_Settings& settings) {
  Use_Japanese_Messages();
  Last_Art() = {};
  Last_Art() = glyphora::web::Convert_Frame_For_Page(*Kept_Animation(), frame, Kept_Picture_Name().value_or(""),
                                                     settings);
  return Keep_Made_Art();
}

glyphora::web::Page_Settings Settings(int width, int correction, int negative, int fine, int colour) {
  return {width, correction, negative != 0, fine != 0, colour != 0, Fine_Palette()};
}

}  // namespace

extern "C" {

// A block of `size` bytes for the file name; freed with glyphora_release.
// Null when memory is short.
EMSCRIPTEN_KEEPALIVE void* glyphora_buffer(size_t size) { return std::malloc(size > 0 ? size : 1); }
EMSCRIPTEN_KEEPALIVE void glyphora_release(void* block) { std::free(block); }

// Converts the worker's next picture (its nextPicture, a Uint8Array), named
// `file_name`. 0 when the art was made: the picture is kept from now on (the
// worker makes it its keptPicture), and the one before it is let go. 1 when
// it could not be read (glyphora_error says why): the picture kept before
// stays.
EMSCRIPTEN_KEEPALIVE int glyphora_convert_next_picture(const char* file_name, int width, int correction,
                                                       int negative, int fine, int colour) {
  const std::string name = file_name ? file_name : "";
  const glyphora::web::Page_Settings settings = Settings(width, correction, negative, fine, colour);
  const int failed = Convert(Page_Picture::Next, name, settings);
  if (failed) return failed;
  Kept_Picture_Name() = name;
  Kept_Animation() = Open_Frames_Of(Page_Picture::Next);
  // An animated picture is shown as its frames are, from the first; should
  // they not be composed, it stays the picture read as it always was.
  if (Kept_Animation() && Convert_Frame(1, settings) != 0) {
    Kept_Animation().reset();
    return Convert(Page_Picture::Next, name, settings);
  }
  return 0;
}

// Converts the kept picture (the worker's keptPicture) at these settings; 0
// or 1 as above.
EMSCRIPTEN_KEEPALIVE int glyphora_convert_kept_picture(int width, int correction, int negative, int fine,
                                                       int colour) {
  const std::optional<std::string>& name = Kept_Picture_Name();
  return Convert(name ? std::optional(Page_Picture::Kept) : std::nullopt, name.value_or(""),
                 Settings(width, correction, negative, fine, colour));
}

// Frame `frame` (from 1) of the kept picture as it is shown, at these
// settings; a still picture (frame count 1) is converted as it always was.
// 0 or 1 as above.
EMSCRIPTEN_KEEPALIVE int glyphora_convert_kept_frame(int frame, int width, int correction, int negative, int fine,
                                                     int colour) {
  if (!Kept_Animation() || frame < 1) return glyphora_convert_kept_picture(width, correction, negative, fine, colour);
  return Convert_Frame(frame, Settings(width, correction, negative, fine, colour));
}

// The kept picture's frames: how many, how often they are played through
// (0: for ever), and of the art last made its frame (0: not a frame) and how
// long that frame is shown.
EMSCRIPTEN_KEEPALIVE int glyphora_frame_count() {
  return Kept_Animation() ? Kept_Animation()->Frame_Count() : 1;
}
EMSCRIPTEN_KEEPALIVE int glyphora_loop_count() {
  return Kept_Animation() ? Kept_Animation()->Loop_Count() : 1;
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

// The characters to measure, in the order of the measures: their count and
// their UTF-16 codes.
EMSCRIPTEN_KEEPALIVE size_t glyphora_measured_character_count() { return Measured_Characters().size(); }
EMSCRIPTEN_KEEPALIVE const char16_t* glyphora_measured_characters() { return Measured_Characters().data(); }
// The numbers a character's measures hold, and the version of what they
// mean and how a palette is built from them: measures kept by the page
// from another version are measured anew.
EMSCRIPTEN_KEEPALIVE size_t glyphora_measure_numbers_a_character() { return glyphora::fine::Numbers_A_Character; }
EMSCRIPTEN_KEEPALIVE int glyphora_measure_version() { return glyphora::fine::Measures_Version; }

// Fine mode from now on in the palette built from `count` numbers at
// `measures` (a block from glyphora_buffer). 0 when it is in use; 1 when the
// measures are malformed or are not of a Japanese font: the palette before
// stays. Then glyphora_measured_palette_size says how many characters it has.
EMSCRIPTEN_KEEPALIVE int glyphora_use_measured_palette(const double* measures, size_t count) {
  glyphora::fine::Measured_Palette built = glyphora::fine::Palette_Of_Measures(
      Measured_Characters(), std::span<const double>(measures, measures ? count : 0));
  if (!built.palette) return 1;
  Measured_Palettes().push_back(std::move(*built.palette));
  return 0;
}
EMSCRIPTEN_KEEPALIVE size_t glyphora_measured_palette_size() {
  return Fine_Palette() ? Fine_Palette()->Glyphs().size() : 0;
}

// The settings' ranges and defaults, for the page's controls and for
// checking the settings it stored.
EMSCRIPTEN_KEEPALIVE int glyphora_line_width_min() { return glyphora::Line_Width_Min; }
EMSCRIPTEN_KEEPALIVE int glyphora_line_width_max() { return glyphora::Line_Width_Max; }
EMSCRIPTEN_KEEPALIVE int glyphora_line_width_default() { return glyphora::Line_Width_Default; }
EMSCRIPTEN_KEEPALIVE int glyphora_correction_min() { return glyphora::Correction_Min; }
EMSCRIPTEN_KEEPALIVE int glyphora_correction_max() { return glyphora::Correction_Max; }
EMSCRIPTEN_KEEPALIVE int glyphora_correction_default() { return glyphora::Correction_Default; }

}  // extern "C"
