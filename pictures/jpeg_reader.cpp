// JPEG through libjpeg: grey, colour and CMYK pictures into RGB. libjpeg reports
// fatal errors by a jump out of the decoder, so the decoding function keeps no
// object with a destructor across it; a file cut short is refused rather than
// shown half grey. What a file can make libjpeg hold is bounded: the size in
// the header is checked before any picture memory is taken, libjpeg's own
// buffers have a ceiling, and a progressive file may not have more scans than
// any real picture uses (each scan passes over the whole picture again).
//
// Rows that are not asked for are passed over with jpeg_skip_scanlines: their
// data is still entropy-decoded (it cannot be skipped), but not transformed
// into pixels. A one-scan file so holds one row of pixels at a time; a
// progressive file needs libjpeg's coefficients of the whole picture
// (2 bytes a sample), unless it is wanted at 1/8: then the DC reader
// (jpeg_dc_reader.h) reads it instead, having read its header first.
//
// The orientation comes from the first Exif block among the APP1 segments of
// the header (exif_orientation.h); the reader gives the picture as stored and
// says how to turn it (Orientation).
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "messages/messages.h"
#include "pictures/exif_orientation.h"
#include "pictures/jpeg_colour.h"
#include "pictures/jpeg_dc_reader.h"
#include "pictures/row_source.h"

namespace glyphora::pictures {

using messages::_;
using messages::Format;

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
    Give_Up(info, _("the file is cut short"));
  }
}

void On_Progress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > Max_Scans) {
    Give_Up(info, _("the file has more scans than a picture needs"));
  }
}

// True when arithmetic-coded picture data has run into a marker other than
// the end of the picture (or a restart marker, in a file with restart
// intervals) before its last row of blocks: the rest would be made up, and
// the arithmetic decoder says nothing when that happens. The end marker may
// come early in a whole file: the coder leaves out the zero bytes its data
// ends with, and the rows of blocks of an even area, a white page's bottom
// half say, are nothing but those. (A file cut short and then closed with an
// end marker reads the same; nothing tells the two apart.)
// The Huffman decoder warns when it needs bits that are not there (On_Message
// gives up then); reaching a marker proves nothing there either, as it reads a
// few bytes ahead, and in a narrow picture of little detail those hold the
// last rows of blocks.
// No source of ours ever makes jpeg_read_scanlines wait for data, so a row it
// does not give is one it cannot.
bool Data_Ended_Early(const jpeg_decompress_struct& info) {
  if (!info.arith_code) return false;
  const int marker = info.unread_marker;
  const bool restart = info.restart_interval != 0 && marker >= 0xD0 && marker <= 0xD7;
  return marker != 0 && marker != JPEG_EOI && !restart && info.input_iMCU_row + 1 < info.total_iMCU_rows;
}

// libjpeg's data source over our input: it takes the input's buffered chunks
// as they come, and passes over what it skips without reading it. The bytes
// of the header the DC reader has read already come first.
struct Input_Source {
  jpeg_source_mgr manager;
  Byte_Input* input;
  std::span<const uint8_t> replay;
};

void Init_Source(j_decompress_ptr) {}
void Term_Source(j_decompress_ptr) {}

const JOCTET End_Of_Image[] = {0xFF, JPEG_EOI};

boolean Fill_Input_Buffer(j_decompress_ptr info) {
  auto* source = reinterpret_cast<Input_Source*>(info->src);
  const std::span<const uint8_t> chunk = source->replay.empty() ? source->input->Next_Chunk() : source->replay;
  source->replay = {};
  if (chunk.empty()) {
    // As libjpeg's own sources do at the end of the data: a warning (which
    // gives up unless every row is read) and an end marker.
    WARNMS(info, JWRN_JPEG_EOF);
    source->manager.next_input_byte = End_Of_Image;
    source->manager.bytes_in_buffer = sizeof End_Of_Image;
    return TRUE;
  }
  source->manager.next_input_byte = chunk.data();
  source->manager.bytes_in_buffer = chunk.size();
  return TRUE;
}

void Skip_Input_Data(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  auto* source = reinterpret_cast<Input_Source*>(info->src);
  jpeg_source_mgr& manager = source->manager;
  const auto wanted = static_cast<uint64_t>(count);
  if (wanted <= manager.bytes_in_buffer) {
    manager.next_input_byte += wanted;
    manager.bytes_in_buffer -= static_cast<size_t>(wanted);
    return;
  }
  const uint64_t beyond = wanted - manager.bytes_in_buffer;
  manager.bytes_in_buffer = 0;
  // Passing the end leaves the buffer empty: the next fill reports it.
  source->input->Skip(beyond);
}

// What the APP1 segments told: the orientation of the first Exif block. Only
// that block is read into memory (64 KB at the most); every other APP1 is
// passed over, so that a file of many cannot make the header cost more.
struct Exif_Found {
  bool found = false;
  int orientation = Orientation_As_Stored;
  std::vector<uint8_t> payload;  // kept between segments only to reuse its memory
};

// One byte from libjpeg's source. Ours never suspends; at the end of the data
// it warns, which gives up (On_Message) while the header is read.
uint8_t Next_Byte(j_decompress_ptr info) {
  jpeg_source_mgr& source = *info->src;
  if (source.bytes_in_buffer == 0) source.fill_input_buffer(info);
  --source.bytes_in_buffer;
  return *source.next_input_byte++;
}

void Read_Bytes(j_decompress_ptr info, uint8_t* into, size_t count) {
  for (size_t i = 0; i < count; ++i) into[i] = Next_Byte(info);
}

// libjpeg's handler of APP1 markers, called from jpeg_read_header: reads the
// segment's length, then its payload or as much of it as tells that it is not
// the first Exif block, and passes over the rest. A length below 2 holds
// nothing, as libjpeg's own handlers take it.
boolean Read_App1(j_decompress_ptr info) {
  auto& exif = *static_cast<Exif_Found*>(info->client_data);
  const unsigned high = Next_Byte(info);
  const unsigned length = high << 8 | Next_Byte(info);
  size_t rest = length > 2 ? length - 2 : 0;
  if (!exif.found) {
    constexpr size_t Signature_Size = 6;  // "Exif" and two zero bytes
    const size_t head = std::min(rest, Signature_Size);
    exif.payload.resize(head);
    Read_Bytes(info, exif.payload.data(), head);
    rest -= head;
    if (Is_Exif_Payload(exif.payload)) {
      exif.payload.resize(head + rest);
      Read_Bytes(info, exif.payload.data() + head, rest);
      rest = 0;
      exif.found = true;
      exif.orientation = Exif_Orientation(exif.payload);
    }
  }
  if (rest > 0) info->src->skip_input_data(info, static_cast<long>(rest));
  return TRUE;
}

class Jpeg_Source : public Row_Source {
 public:
  Jpeg_Source(Byte_Input& input, std::vector<uint8_t> replay) : replay_(std::move(replay)) {
    info_.err = jpeg_std_error(&handler_.manager);
    handler_.manager.error_exit = On_Fatal_Error;
    handler_.manager.emit_message = On_Message;
    progress_.progress_monitor = On_Progress;
    jpeg_create_decompress(&info_);
    info_.progress = &progress_;
    source_.input = &input;
    source_.replay = replay_;
    source_.manager.init_source = Init_Source;
    source_.manager.fill_input_buffer = Fill_Input_Buffer;
    source_.manager.skip_input_data = Skip_Input_Data;
    source_.manager.resync_to_restart = jpeg_resync_to_restart;
    source_.manager.term_source = Term_Source;
    info_.src = &source_.manager;
    info_.mem->max_memory_to_use = Max_Decoder_Memory;
    info_.client_data = &exif_;
    jpeg_set_marker_processor(&info_, JPEG_APP0 + 1, Read_App1);
  }
  ~Jpeg_Source() override { jpeg_destroy_decompress(&info_); }
  Jpeg_Source(const Jpeg_Source&) = delete;
  Jpeg_Source& operator=(const Jpeg_Source&) = delete;

  // Reads the header. No object with a destructor may live here across a
  // libjpeg call: libjpeg reports fatal errors by a jump out of it.
  bool Open(std::string& error) {
    if (setjmp(handler_.escape) != 0) {
      error = Format(_("JPEG: %s"), {handler_.message});
      return false;
    }
    jpeg_read_header(&info_, TRUE);
    cmyk_ = info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    info_.out_color_space = cmyk_ ? JCS_CMYK : JCS_RGB;
    if (!Size_Problem(info_.image_width, info_.image_height).empty()) {
      error = Size_Problem(info_.image_width, info_.image_height);
      return false;
    }
    width_ = static_cast<int>(info_.image_width);
    height_ = static_cast<int>(info_.image_height);
    exif_.payload = {};
    return true;
  }

  int Orientation() const override { return exif_.orientation; }

  // libjpeg scales by 1/2, 1/4 or 1/8 within its inverse transform: at 1/8 it
  // takes each block's mean and does no transform at all. No libjpeg call here
  // can fail: it only works out the output size.
  void Prefer_Reduced(int min_width, int min_height) override {
    for (const unsigned denominator : {8u, 4u, 2u}) {
      const auto reduced_width = (info_.image_width + denominator - 1) / denominator;
      const auto reduced_height = (info_.image_height + denominator - 1) / denominator;
      if (reduced_width < static_cast<unsigned>(min_width) || reduced_height < static_cast<unsigned>(min_height))
        continue;
      info_.scale_num = 1;
      info_.scale_denom = denominator;
      jpeg_calc_output_dimensions(&info_);
      width_ = static_cast<int>(info_.output_width);
      height_ = static_cast<int>(info_.output_height);
      return;
    }
  }

  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override {
    const size_t count = Column_Count(columns);
    std::vector<int32_t> colours(count);
    std::vector<JSAMPLE> row(static_cast<size_t>(width_) * (cmyk_ ? 4 : 3));
    std::string error;
    if (!Read_Rows(rows, columns, take, colours, row, error) && error.empty()) error = Format(_("JPEG: %s"), {_("cannot be decoded")});
    return error;
  }

  // libjpeg writes blue, green and red in that order itself, at no cost: each
  // row goes out as those bytes, none made a colour (Read_Rows makes as many
  // colours as `colours` holds, here none).
  std::string Read_Stored(const Stored_Row_Sink& take) override {
    if (cmyk_) return Row_Source::Read_Stored(take);
    info_.out_color_space = JCS_EXT_BGR;
    std::vector<JSAMPLE> row(static_cast<size_t>(width_) * 3);
    Stored_Row stored;
    stored.form = Stored_Row::Form::Bgr;
    stored.bytes = row.data();
    stored.step = 3;
    std::vector<int> rows(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) rows[static_cast<size_t>(y)] = y;
    const Row_Sink give_bytes = [&](int y, const int32_t*) { take(y, stored); };
    std::vector<int32_t> no_colours;
    std::string error;
    if (!Read_Rows(rows, {}, give_bytes, no_colours, row, error) && error.empty()) {
      error = Format(_("JPEG: %s"), {_("cannot be decoded")});
    }
    return error;
  }

 private:
  // Asks libjpeg for the wanted rows, passing over the others, and then for
  // the last row, so that data that ends early is found wherever it ends. As
  // in Open, nothing here has a destructor.
  bool Read_Rows(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take,
                 std::vector<int32_t>& colours, std::vector<JSAMPLE>& row, std::string& error) {
    if (setjmp(handler_.escape) != 0) {
      error = Format(_("JPEG: %s"), {handler_.message});
      return false;
    }
    jpeg_start_decompress(&info_);
    const auto channels = static_cast<size_t>(info_.output_components);
    const auto last = static_cast<JDIMENSION>(height_ - 1);
    size_t next = 0;  // the next of `rows` to give
    while (info_.output_scanline < info_.output_height) {
      const JDIMENSION wanted = next < rows.size() ? static_cast<JDIMENSION>(rows[next]) : last;
      if (info_.output_scanline < wanted) {
        jpeg_skip_scanlines(&info_, wanted - info_.output_scanline);
        if (Data_Ended_Early(info_)) break;
        continue;
      }
      JSAMPROW rows_out[] = {row.data()};
      if (jpeg_read_scanlines(&info_, rows_out, 1) != 1 || Data_Ended_Early(info_)) break;
      if (next < rows.size() && static_cast<JDIMENSION>(rows[next]) == wanted) {
        for (size_t c = 0; c < colours.size(); ++c) {
          const JSAMPLE* p = row.data() + Source_Column(columns, c) * channels;
          colours[c] = cmyk_ ? From_Cmyk(p[0], p[1], p[2], p[3], info_.saw_Adobe_marker) : Rgb(p[0], p[1], p[2]);
        }
        take(rows[next], colours.data());
        ++next;
      }
    }
    if (info_.output_scanline < info_.output_height || next < rows.size()) {
      error = Format(_("JPEG: %s"), {_("the file is cut short")});
      return false;
    }
    handler_.all_rows_read = true;
    jpeg_finish_decompress(&info_);
    return true;
  }

  std::vector<uint8_t> replay_;
  jpeg_decompress_struct info_{};
  Error_Handler handler_{};
  jpeg_progress_mgr progress_{};
  Input_Source source_{};
  Exif_Found exif_;
  bool cmyk_ = false;
};

}  // namespace

Open_Result Open_Jpeg(Byte_Input& input) {
  Open_Result result;
  // A progressive file that the DC reader takes is read by libjpeg all the
  // same unless the caller prefers it at 1/8.
  Jpeg_Front front = Read_Jpeg_Front(input);
  auto source = std::make_unique<Jpeg_Source>(input, std::move(front.bytes));
  if (!source->Open(result.error)) return result;
  result.source = Choose_Jpeg_Reader(std::move(front), std::move(source));
  return result;
}

}  // namespace glyphora::pictures
