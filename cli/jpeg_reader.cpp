// JPEG through libjpeg: grey, colour and CMYK pictures into RGB. libjpeg reports
// fatal errors by a jump out of the decoder, so the decoding function keeps no
// object with a destructor across it; a file cut short is refused rather than
// shown half grey.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "cli/picture_decode.h"

namespace glyphora::cli {

namespace {

struct Error_Handler {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
  bool cut_short;
};

void On_Fatal_Error(j_common_ptr info) {
  auto* handler = reinterpret_cast<Error_Handler*>(info->err);
  handler->manager.format_message(info, handler->message);
  std::longjmp(handler->escape, 1);
}

void On_Message(j_common_ptr info, int level) {
  auto* handler = reinterpret_cast<Error_Handler*>(info->err);
  if (level < 0 && handler->manager.msg_code == JWRN_JPEG_EOF) handler->cut_short = true;
}

int32_t From_Cmyk(const JSAMPLE* p, bool adobe_inverted) {
  // Adobe's files store the inks inverted: 255 means no ink.
  unsigned c = p[0], m = p[1], y = p[2], k = p[3];
  if (!adobe_inverted) {
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
    k = 255 - k;
  }
  return Rgb(c * k / 255, m * k / 255, y * k / 255);
}

// Fills `picture` row by row. No object with a destructor may live here across
// a libjpeg call: the caller owns them all, and temporaries die at once.
bool Decode_Into(jpeg_decompress_struct& info, Error_Handler& handler, std::span<const uint8_t> bytes,
                 Picture& picture, std::vector<JSAMPLE>& row, std::string& error) {
  if (setjmp(handler.escape) != 0) {
    error = std::string("JPEG: ") + handler.message;
    return false;
  }
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  if (!Size_Problem(info.image_width, info.image_height).empty()) {
    error = Size_Problem(info.image_width, info.image_height);
    return false;
  }
  jpeg_start_decompress(&info);
  picture = Picture(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  const auto channels = static_cast<size_t>(info.output_components);
  row.resize(static_cast<size_t>(info.output_width) * channels);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < picture.width; ++x) {
      const JSAMPLE* p = row.data() + static_cast<size_t>(x) * channels;
      picture.Set(x, y, cmyk ? From_Cmyk(p, info.saw_Adobe_marker) : Rgb(p[0], p[1], p[2]));
    }
  }
  if (handler.cut_short) {
    error = "JPEG: the file is cut short";
    return false;
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

Decode_Result Decode_Jpeg(std::span<const uint8_t> bytes) {
  jpeg_decompress_struct info{};
  Error_Handler handler{};
  info.err = jpeg_std_error(&handler.manager);
  handler.manager.error_exit = On_Fatal_Error;
  handler.manager.emit_message = On_Message;
  jpeg_create_decompress(&info);
  Decode_Result result;
  std::vector<JSAMPLE> row;
  if (!Decode_Into(info, handler, bytes, result.picture, row, result.error) && result.error.empty()) {
    result.error = "JPEG: cannot be decoded";
  }
  jpeg_destroy_decompress(&info);
  return result;
}

}  // namespace glyphora::cli
