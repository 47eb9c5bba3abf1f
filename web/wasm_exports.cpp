// The web page's entry points into the core, called from its worker
// (page/glyphora-worker.js) through WebAssembly's exports. The worker copies
// the picture into memory from glyphora_buffer, calls glyphora_convert and
// reads the result through the getters, which stay valid until the next
// conversion. Messages are Japanese: the page is.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <optional>
#include <span>

#include "messages/catalogue.h"
#include "messages/messages.h"
#include "web/japanese_catalogue.h"
#include "web/page_conversion.h"

namespace {

glyphora::web::Page_Art& Last_Art() {
  static glyphora::web::Page_Art art;
  return art;
}

}  // namespace

extern "C" {

// A block of `size` bytes for the picture (or the file name); freed with
// glyphora_release. Null when memory is short.
EMSCRIPTEN_KEEPALIVE void* glyphora_buffer(size_t size) { return std::malloc(size > 0 ? size : 1); }
EMSCRIPTEN_KEEPALIVE void glyphora_release(void* block) { std::free(block); }

// 0 when the art was made; 1 when the picture could not be read
// (glyphora_error says why).
EMSCRIPTEN_KEEPALIVE int glyphora_convert(const uint8_t* picture, size_t picture_size, const char* file_name,
                                          int width, int correction, int negative, int fine) {
  static const bool catalogue_in_use = [] {
    glyphora::messages::Use_Catalogue(glyphora::messages::Catalogue::From_Bytes(
        std::string(reinterpret_cast<const char*>(glyphora::web::Japanese_Catalogue().data()),
                    glyphora::web::Japanese_Catalogue().size())));
    return true;
  }();
  (void)catalogue_in_use;
  Last_Art() = {};  // the last result's memory goes back before the next one is made
  Last_Art() = glyphora::web::Convert_For_Page({picture, picture_size}, file_name ? file_name : "",
                                               {width, correction, negative != 0, fine != 0});
  return Last_Art().error.empty() ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE const char* glyphora_utf8() { return Last_Art().utf8.data(); }
EMSCRIPTEN_KEEPALIVE size_t glyphora_utf8_size() { return Last_Art().utf8.size(); }
EMSCRIPTEN_KEEPALIVE const char* glyphora_cp932() { return Last_Art().cp932.data(); }
EMSCRIPTEN_KEEPALIVE size_t glyphora_cp932_size() { return Last_Art().cp932.size(); }
EMSCRIPTEN_KEEPALIVE const char* glyphora_error() { return Last_Art().error.c_str(); }
EMSCRIPTEN_KEEPALIVE int glyphora_columns() { return Last_Art().size.columns; }
EMSCRIPTEN_KEEPALIVE int glyphora_rows() { return Last_Art().size.rows; }
EMSCRIPTEN_KEEPALIVE int glyphora_capped() { return Last_Art().size.capped ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int glyphora_picture_width() { return Last_Art().picture_width; }
EMSCRIPTEN_KEEPALIVE int glyphora_picture_height() { return Last_Art().picture_height; }

}  // extern "C"
