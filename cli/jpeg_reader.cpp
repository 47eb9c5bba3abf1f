// JPEG through libjpeg: grey, colour and CMYK pictures into RGB. libjpeg reports
// fatal errors by a jump out of the decoder, so the decoding function keeps no
// object with a destructor across it; a file cut short is refused rather than
// shown half grey. What a file can make libjpeg hold is bounded: the size in
// the header is checked before any picture memory is taken, libjpeg's own
// buffers have a ceiling, and a progressive file may not have more scans than
// any real picture uses (each scan passes over the whole picture again).
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "cli/picture_decode.h"

namespace glyphora::cli {

namespace {

// Enough for the coefficients of the largest picture we take, in four
// channels, as a progressive file needs them all at once.
constexpr long Max_Decoder_Memory = static_cast<long>(Max_Picture_Pixels * 4 * 2 + (uint64_t{64} << 20));
// Real progressive files have about ten scans (libjpeg's own script for a
// colour picture has ten); this leaves room for any hand-made script.
constexpr int Max_Scans = 256;

struct Error_Handler {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
  bool all_rows_read;  // after the last row, the end of the file does no harm
};

[[noreturn]] void Give_Up(j_common_ptr info, const char* why) {
  auto* handler = reinterpret_cast<Error_Handler*>(info->err);
  std::snprintf(handler->message, sizeof handler->message, "%s", why);
  std::longjmp(handler->escape, 1);
}

void On_Fatal_Error(j_common_ptr info) {
  auto* handler = reinterpret_cast<Error_Handler*>(info->err);
  handler->manager.format_message(info, handler->message);
  std::longjmp(handler->escape, 1);
}

// A file whose picture data ends early, at the end of the file or at a marker
// where more data should follow, is given up at once: libjpeg would go on to
// fill the rest of the picture with grey, however large its header says it is.
void On_Message(j_common_ptr info, int level) {
  auto* handler = reinterpret_cast<Error_Handler*>(info->err);
  const int code = handler->manager.msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) && !handler->all_rows_read) {
    Give_Up(info, "the file is cut short");
  }
}

void On_Progress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > Max_Scans) {
    Give_Up(info, "the file has more scans than a picture needs");
  }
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

// True when the picture data has run into a marker before its last row of
// blocks, other than the restart marker a file with restart intervals has
// between them: the rest would be made up (the arithmetic decoder says nothing
// when that happens). No source of ours ever makes jpeg_read_scanlines wait for
// data, so a row it does not give is one it cannot.
bool Data_Ended_Early(const jpeg_decompress_struct& info) {
  const int marker = info.unread_marker;
  const bool restart = info.restart_interval != 0 && marker >= 0xD0 && marker <= 0xD7;
  return marker != 0 && !restart && info.input_iMCU_row + 1 < info.total_iMCU_rows;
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
  info.mem->max_memory_to_use = Max_Decoder_Memory;
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  if (!Size_Problem(info.image_width, info.image_height).empty()) {
    error = Size_Problem(info.image_width, info.image_height);
    return false;
  }
  jpeg_start_decompress(&info);
  // The pixels grow row by row: a file that ends early costs only what it holds.
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.pixels.clear();
  const auto channels = static_cast<size_t>(info.output_components);
  row.resize(static_cast<size_t>(info.output_width) * channels);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[] = {row.data()};
    if (jpeg_read_scanlines(&info, rows, 1) != 1 || Data_Ended_Early(info)) {
      error = "JPEG: the file is cut short";
      return false;
    }
    for (int x = 0; x < picture.width; ++x) {
      const JSAMPLE* p = row.data() + static_cast<size_t>(x) * channels;
      picture.pixels.push_back(cmyk ? From_Cmyk(p, info.saw_Adobe_marker) : Rgb(p[0], p[1], p[2]));
    }
  }
  handler.all_rows_read = true;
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
  jpeg_progress_mgr progress{};
  progress.progress_monitor = On_Progress;
  jpeg_create_decompress(&info);
  info.progress = &progress;
  Decode_Result result;
  std::vector<JSAMPLE> row;
  if (!Decode_Into(info, handler, bytes, result.picture, row, result.error) && result.error.empty()) {
    result.error = "JPEG: cannot be decoded";
  }
  jpeg_destroy_decompress(&info);
  return result;
}

}  // namespace glyphora::cli
