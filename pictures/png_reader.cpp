// PNG through libpng's row reader, as 8-bit RGBA, every pixel then laid over
// white paper by its opacity. The file is read through a callback, a chunk of
// the input at a time, and the picture one row at a time: neither is ever
// held whole. An interlaced picture comes in its seven passes, each row of a
// pass holding every so many pixels of one picture row; the default mode
// keeps only the pixels asked for until their rows are whole, fine mode its
// even rows while they fit in 16 MB (so that it gets every row whole and in
// order), else the passes' rows as they come (Stored_Row::Form::Spaced).
//
// The transforms are those libpng's simplified reader (png_image_finish_read
// into PNG_FORMAT_RGBA) sets, in its order, so that every pixel is the one it
// gives: palettes, low bit depths and tRNS expanded, grey made RGB, 16-bit
// samples scaled to 8 bits, gamma from the file's gAMA (or sRGB, or linear
// for 16-bit files without one) to sRGB, an opaque alpha added where there
// is none; unused chunks after the header are passed over as it does, and
// ancillary chunks' errors are warnings. (For interlaced 16-bit files that
// reader gives each even row a copy of the row above, a fault of the
// simplified reader alone; this one gives their own rows.)
//
// What a file can make libpng hold is bounded: the size in the header chunk is
// checked before libpng reads on, and so is the amount of data the file holds
// after it, which must be enough for the picture's pixels (Least_Data);
// libpng's own limits (a million pixels a side, on the memory of one chunk and
// on the number of chunks kept) bound the rest. The rows libpng works on take
// a few times the width in bytes.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "messages/messages.h"
#include "pictures/picture_decode.h"
#include "pictures/row_source.h"

namespace glyphora::pictures {

using messages::_;
using messages::Format;

namespace {

unsigned Over_White(unsigned channel, unsigned alpha) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; }

// An RGBA pixel laid over white; an opaque one, as most are, is its own colour.
int32_t Colour_Over_White(const png_byte* p) {
  if (p[3] == 255) return Rgb(p[0], p[1], p[2]);
  return Rgb(Over_White(p[0], p[3]), Over_White(p[1], p[3]), Over_White(p[2], p[3]));
}

uint32_t Big_Endian_32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The signature, the header chunk's length and name, its 13 bytes of fields
// and its checksum: read ahead and checked before libpng reads them.
constexpr size_t Header_Bytes = 8 + 8 + 13 + 4;

// What the header chunk says, when the file starts with one (after the
// signature, the chunk's length and its name); otherwise libpng says why not.
struct Png_Header {
  uint32_t width = 0;
  uint32_t height = 0;
  unsigned bits_per_pixel = 0;
};
std::optional<Png_Header> Read_Header(std::span<const uint8_t> bytes) {
  constexpr size_t Fields_At = 8 + 8;
  if (bytes.size() < Fields_At + 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const uint8_t* fields = bytes.data() + Fields_At;
  const unsigned depth = fields[8];
  unsigned channels = 1;  // grey or palette
  switch (fields[9]) {
    case 2: channels = 3; break;  // RGB
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // RGBA
    default: break;
  }
  return Png_Header{Big_Endian_32(fields), Big_Endian_32(fields + 4), depth * channels};
}

// Deflate turns one byte into at most 1032: a picture whose pixels need more
// than that many times the data after its header cannot be in the file,
// whatever its header says, and is refused before libpng takes the memory of
// its rows. (The data chunks are part of that data; a file read whole could
// count them alone, a stream cannot know them ahead. Counting the whole rest
// of the file still refuses a header that claims more than the file can hold,
// and accepts every file whose data chunks are enough.)
constexpr uint64_t Max_Deflate_Ratio = 1032;

// The least data a picture of this header needs after the header, less the
// one byte of leeway the check has always given.
uint64_t Least_Data(const Png_Header& header) {
  const uint64_t pixel_bytes = (uint64_t{header.width} * header.height * header.bits_per_pixel + 7) / 8;
  const uint64_t least = pixel_bytes / Max_Deflate_Ratio;
  return least > 1 ? least - 1 : 0;
}

// libpng's view of the input: the bytes read ahead first (the header and,
// from a stream, the data that proves the file can hold its picture), then
// the input itself, in whatever pieces libpng asks for.
struct Png_Input {
  Byte_Input* input = nullptr;
  std::vector<uint8_t> ahead;
  size_t ahead_at = 0;
  std::string failure;  // why the input gave out, for libpng's error
};

void Read_Input(png_structp png, png_bytep dest, size_t wanted) {
  auto* in = static_cast<Png_Input*>(png_get_io_ptr(png));
  const size_t from_ahead = std::min(wanted, in->ahead.size() - in->ahead_at);
  if (from_ahead > 0) std::memcpy(dest, in->ahead.data() + in->ahead_at, from_ahead);
  in->ahead_at += from_ahead;
  if (from_ahead == wanted) return;
  if (in->input->Read(dest + from_ahead, wanted - from_ahead) == wanted - from_ahead) return;
  in->failure = in->input->Error().empty() ? _("the file is cut short") : in->input->Error();
  png_error(png, in->failure.c_str());
}

struct Png_Errors {
  char message[256];
};

void On_Error(png_structp png, png_const_charp why) {
  auto* errors = static_cast<Png_Errors*>(png_get_error_ptr(png));
  std::snprintf(errors->message, sizeof errors->message, "%s", why);
  png_longjmp(png, 1);
}

// Warnings, benign errors among them, do not stop the reading; the
// simplified reader keeps them to itself too.
void On_Warning(png_structp, png_const_charp) {}

// The chunks libpng still reads after the header, as the simplified reader
// has it: those that bear on the pixels. The rest are passed over unread.
void Pass_Over_Unused_Chunks(png_structp png) {
  static const png_byte used[] = {
      'b', 'K', 'G', 'D', '\0', 'c', 'H', 'R', 'M', '\0', 'g', 'A', 'M', 'A', '\0',
#ifdef PNG_READ_iCCP_SUPPORTED
      'i', 'C', 'C', 'P', '\0',
#endif
      's', 'B', 'I', 'T', '\0', 's', 'R', 'G', 'B', '\0',
  };
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, used, static_cast<int>(sizeof used / 5));
}

// The transforms of png_image_read_direct (pngread.c) for 8-bit RGBA
// without a background, in its order.
void Ask_For_Rgba(png_structp png, png_infop info) {
  const png_byte colour_type = png_get_color_type(png, info);
  const bool sixteen_bits = png_get_bit_depth(png, info) == 16;
  const bool alpha = (colour_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  // The file's gamma where it gives none: 16-bit samples are taken as linear.
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, sixteen_bits ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
  if (sixteen_bits) png_set_scale_16(png);
  if (!alpha) png_set_add_alpha(png, 255, PNG_FILLER_AFTER);
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
}

// Adam7's passes (png.h's PNG_PASS_ macros give each one's rows and
// columns): libpng passes over a pass that holds no pixel, as a narrow or
// short picture has.
bool Pass_Is_Empty(int pass, uint32_t width, uint32_t height) {
  return PNG_PASS_COLS(width, pass) == 0 || PNG_PASS_ROWS(height, pass) == 0;
}

// One row as libpng gives it: `pass` -1 for a picture that is not interlaced,
// else the pass (0 to 6) whose row `y` of the picture it is; `pixels` RGBA
// pixels.
using Png_Row_Sink = std::function<void(int pass, int y, const png_byte* rgba, size_t pixels)>;

class Png_Source : public Row_Source {
 public:
  Png_Source(Byte_Input& input, size_t held_bytes) : held_bytes_(held_bytes) { input_.input = &input; }
  ~Png_Source() override { png_destroy_read_struct(&png_, &info_, nullptr); }
  Png_Source(const Png_Source&) = delete;
  Png_Source& operator=(const Png_Source&) = delete;

  std::string Open() {
    if (std::string problem = Read_Ahead(); !problem.empty()) return problem;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors_, On_Error, On_Warning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!info_) return Format(_("PNG: %s"), {_("cannot be decoded")});
    png_set_read_fn(png_, &input_, Read_Input);
    if (!Read_Info()) return Format(_("PNG: %s"), {errors_.message});
    const png_uint_32 width = png_get_image_width(png_, info_), height = png_get_image_height(png_, info_);
    if (std::string problem = Size_Problem(width, height); !problem.empty()) return problem;
    if (png_get_rowbytes(png_, info_) != size_t{width} * 4) return Format(_("PNG: %s"), {_("cannot be decoded")});
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    interlaced_ = png_get_interlace_type(png_, info_) == PNG_INTERLACE_ADAM7;
    return {};
  }

  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override {
    if (interlaced_) return Read_Interlaced(rows, columns, take);
    const size_t count = Column_Count(columns);
    std::vector<int32_t> colours(count);
    size_t next = 0;  // the next of `rows` to give
    return Read_Rows([&](int, int y, const png_byte* rgba, size_t) {
      if (next == rows.size() || rows[next] != y) return;
      for (size_t c = 0; c < count; ++c) colours[c] = Colour_Over_White(rgba + Source_Column(columns, c) * 4);
      take(y, colours.data());
      ++next;
    });
  }

  // An interlaced picture's rows in order, whole, where the rows of its
  // first six passes are few enough to hold; else as its passes hold them,
  // never a whole picture row. The rest give whole rows of colours.
  std::string Read_Stored(const Stored_Row_Sink& take) override {
    if (!interlaced_) return Row_Source::Read_Stored(take);
    if (Even_Rows_Bytes() <= held_bytes_) return Read_Interlaced_In_Order(take);
    return Read_Interlaced_Spaced(take);
  }

 private:
  // Fine mode adds each row's light into its cells in floats, and spreads
  // each cell's error onto the next: the order the rows come in shows in the
  // last bits of a sum, and through the spreading in which characters are
  // drawn. Given in order, an interlaced picture gives the characters it gave
  // when it was read whole; its even rows (the first six passes) are held
  // for that, 3 bytes a pixel, up to `held_bytes_` (by default 16 MB:
  // pictures up to about 11 million pixels). Above that the passes' rows are sampled as they come,
  // in far less memory, and the characters may differ in places (the tones
  // are the same but for the order of their sums).
  size_t Even_Rows_Bytes() const { return (static_cast<size_t>(height_) + 1) / 2 * static_cast<size_t>(width_) * 3; }

  // Passes 1 to 6 hold the even rows, the last pass each odd row whole: the
  // even rows are held until the odd row after each comes.
  std::string Read_Interlaced_In_Order(const Stored_Row_Sink& take) {
    const auto width = static_cast<size_t>(width_);
    std::vector<uint8_t> even_rows(Even_Rows_Bytes());
    std::vector<int32_t> colours(width);
    Stored_Row stored;
    stored.colours = colours.data();
    int next_even = 0;  // the next even row to give
    auto give_even_rows_before = [&](int end) {
      for (; next_even < end; next_even += 2) {
        const uint8_t* p = even_rows.data() + static_cast<size_t>(next_even / 2) * width * 3;
        for (size_t x = 0; x < width; ++x) colours[x] = Rgb(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
        take(next_even, stored);
      }
    };
    constexpr int Last_Pass = PNG_INTERLACE_ADAM7_PASSES - 1;
    std::string error = Read_Rows([&](int pass, int y, const png_byte* rgba, size_t pixels) {
      if (pass < Last_Pass) {
        uint8_t* row = even_rows.data() + static_cast<size_t>(y / 2) * width * 3;
        const size_t start = PNG_PASS_START_COL(pass), spacing = PNG_PASS_COL_OFFSET(pass);
        for (size_t k = 0; k < pixels; ++k) {
          const auto colour = static_cast<uint32_t>(Colour_Over_White(rgba + k * 4));
          uint8_t* p = row + (start + k * spacing) * 3;
          p[0] = static_cast<uint8_t>(colour);
          p[1] = static_cast<uint8_t>(colour >> 8);
          p[2] = static_cast<uint8_t>(colour >> 16);
        }
        return;
      }
      give_even_rows_before(y);
      for (size_t k = 0; k < pixels; ++k) colours[k] = Colour_Over_White(rgba + k * 4);
      take(y, stored);
    });
    if (error.empty()) give_even_rows_before(height_);
    return error;
  }

  std::string Read_Interlaced_Spaced(const Stored_Row_Sink& take) {
    std::vector<int32_t> colours(static_cast<size_t>(width_));
    Stored_Row stored;
    stored.form = Stored_Row::Form::Spaced;
    stored.colours = colours.data();
    return Read_Rows([&](int pass, int y, const png_byte* rgba, size_t pixels) {
      for (size_t k = 0; k < pixels; ++k) colours[k] = Colour_Over_White(rgba + k * 4);
      stored.first = PNG_PASS_START_COL(pass);
      stored.spacing = PNG_PASS_COL_OFFSET(pass);
      stored.count = pixels;
      take(y, stored);
    });
  }

  // The header read ahead and checked, and from a stream whose length is not
  // known, the least data its picture needs read ahead too (under 600 KB for
  // the largest picture taken).
  std::string Read_Ahead() {
    Byte_Input& input = *input_.input;
    input_.ahead.resize(Header_Bytes);
    input_.ahead.resize(input.Read(input_.ahead.data(), Header_Bytes));
    if (!input.Error().empty()) return input.Error();
    const std::optional<Png_Header> header = Read_Header(input_.ahead);
    if (!header) return {};  // libpng says what is wrong
    if (std::string problem = Size_Problem(header->width, header->height); !problem.empty()) return problem;
    const uint64_t least = Least_Data(*header);
    uint64_t held = 0;
    if (const std::optional<uint64_t> size = input.Size()) {
      held = *size - std::min(*size, input.Position());
    } else {
      input_.ahead.resize(Header_Bytes + static_cast<size_t>(least));
      held = input.Read(input_.ahead.data() + Header_Bytes, static_cast<size_t>(least));
      input_.ahead.resize(Header_Bytes + static_cast<size_t>(held));
      if (!input.Error().empty()) return input.Error();
    }
    if (held < least) return Format(_("PNG: %s"), {_("the picture data is cut short")});
    return {};
  }

  // The chunks up to the picture data, and the transforms. As in Read_Rows,
  // nothing here has a destructor: libpng reports errors by a jump out of it.
  bool Read_Info() {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A fuzzer's inputs seldom keep their checksums right: those of the
    // critical chunks are let through, so that its changes reach the
    // decoding. (An ancillary chunk with a wrong one is dropped, as always.)
    png_set_crc_action(png_, PNG_CRC_QUIET_USE, PNG_CRC_DEFAULT);
#endif
    png_set_benign_errors(png_, 1);
    png_read_info(png_, info_);
    Pass_Over_Unused_Chunks(png_);
    // No interlace handling: each pass comes as it is stored, its rows as
    // narrow as the pass, none spread over a whole picture row.
    Ask_For_Rgba(png_, info_);
    png_read_update_info(png_, info_);
    return true;
  }

  std::string Read_Rows(const Png_Row_Sink& take) {
    std::vector<png_byte> row(static_cast<size_t>(width_) * 4);
    if (!Read_Each_Row(row.data(), take)) return Format(_("PNG: %s"), {errors_.message});
    return {};
  }

  // Every row of the file in its order, each given to `take` before the next
  // is read; the picture data is read to its end whatever rows are wanted.
  bool Read_Each_Row(png_bytep row, const Png_Row_Sink& take) {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    const auto width = static_cast<uint32_t>(width_), height = static_cast<uint32_t>(height_);
    if (!interlaced_) {
      for (uint32_t y = 0; y < height; ++y) {
        png_read_row(png_, row, nullptr);
        take(-1, static_cast<int>(y), row, width);
      }
      return true;
    }
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
      if (Pass_Is_Empty(pass, width, height)) continue;
      const size_t pixels = PNG_PASS_COLS(width, pass);
      const png_uint_32 pass_rows = PNG_PASS_ROWS(height, pass);
      for (png_uint_32 r = 0; r < pass_rows; ++r) {
        png_read_row(png_, row, nullptr);
        take(pass, static_cast<int>(PNG_ROW_FROM_PASS_ROW(r, pass)), row, pixels);
      }
    }
    return true;
  }

  // The pixels asked for are kept as their passes give them, in a grid of
  // the rows by the columns asked for; each row goes to `take` once whole.
  std::string Read_Interlaced(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) {
    const size_t count = Column_Count(columns);
    // The distinct columns asked for, each with the places it fills in a row.
    struct Asked_Column {
      size_t x;
      size_t first_place;
      size_t end_place;
    };
    std::vector<Asked_Column> asked;
    for (size_t c = 0; c < count; ++c) {
      const size_t x = Source_Column(columns, c);
      if (!asked.empty() && asked.back().x == x) {
        asked.back().end_place = c + 1;
      } else {
        asked.push_back({x, c, c + 1});
      }
    }
    std::vector<int32_t> held(rows.size() * count);
    std::vector<size_t> missing(rows.size(), asked.size());
    int current_pass = -1;
    size_t next = 0;  // the first of `rows` not below the row in hand, in this pass
    return Read_Rows([&](int pass, int y, const png_byte* rgba, size_t) {
      if (pass != current_pass) {
        current_pass = pass;
        next = 0;
      }
      while (next < rows.size() && rows[next] < y) ++next;
      if (next == rows.size() || rows[next] != y) return;
      const size_t start = PNG_PASS_START_COL(pass), spacing = PNG_PASS_COL_OFFSET(pass);
      int32_t* row = held.data() + next * count;
      bool filled = false;
      for (const Asked_Column& column : asked) {
        if (column.x < start || (column.x - start) % spacing != 0) continue;
        const int32_t colour = Colour_Over_White(rgba + (column.x - start) / spacing * 4);
        std::fill(row + column.first_place, row + column.end_place, colour);
        --missing[next];
        filled = true;
      }
      if (filled && missing[next] == 0) take(y, row);
    });
  }

  size_t held_bytes_;
  Png_Input input_;
  Png_Errors errors_{};
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  bool interlaced_ = false;
};

}  // namespace

Open_Result Open_Png(Byte_Input& input) { return Open_Png_Holding(input, Default_Held_Png_Bytes); }

Open_Result Open_Png_Holding(Byte_Input& input, size_t held_bytes) {
  auto source = std::make_unique<Png_Source>(input, held_bytes);
  Open_Result result;
  result.error = source->Open();
  if (result.error.empty()) result.source = std::move(source);
  return result;
}

}  // namespace glyphora::pictures
