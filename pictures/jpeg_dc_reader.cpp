// The DC reader: markers and tables, the DC scans decoded, the AC scans
// passed over to the next marker (but a 4:2:0 colour channel's, see below),
// and each block made a pixel.
//
// The header is read byte by byte through Byte_Input::Read, keeping every
// byte, so that libjpeg can read it again; anything this reader does not take
// is left to libjpeg then, which also gives its own reasons for headers it
// refuses. Once the first scan's header is read the file is this reader's,
// and the rest is taken chunk by chunk. What a file can make it hold is the
// DC coefficients of the picture, 2 bytes a block a component, and Low_Ac's
// 24 bytes a block of a 4:2:0 colour channel, for a size libjpeg's header
// check has already allowed.
//
// The pixels follow libjpeg's 1/8 output: a block's mean is DC * Q0 / 8
// rounded, plus 128, limited as libjpeg limits it; colour is turned to RGB by
// libjpeg's own fixed-point tables. A colour channel stored at half the
// resolution both ways (4:2:0) libjpeg decodes at 2 x 2 samples a block with
// its 2 x 2 inverse transform (jidctred.c) rather than upsample it; for such a
// channel alone the AC scans are decoded too, keeping the AC coefficients of
// each block that the transform weighs most (rows and columns 0, 1 and 3),
// with a bit a coefficient telling which are not zero, which a refinement
// scan needs to be read. The transform's others (rows and columns 5 and 7)
// are taken as zero: they are small in a colour channel and mostly quantised
// away.
#include "pictures/jpeg_dc_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "messages/messages.h"
#include "pictures/jpeg_colour.h"

namespace glyphora::pictures {

using messages::_;
using messages::Format;

namespace {

// The header, up to the first scan, is kept for libjpeg; a header larger than
// this (colour profiles, previews) is left to libjpeg at once.
constexpr size_t Max_Header_Bytes = size_t{4} << 20;
// As libjpeg is allowed (jpeg_reader.cpp): each scan passes over the file again.
constexpr int Max_Scans = 256;
// libjpeg's limit for the blocks of one MCU of an interleaved scan.
constexpr int Max_Blocks_In_Mcu = 10;
constexpr int Max_Components = 4;

enum Marker : int {
  Sof2 = 0xC2,
  Dht = 0xC4,
  Rst0 = 0xD0,
  Rst7 = 0xD7,
  Soi = 0xD8,
  Eoi = 0xD9,
  Sos = 0xDA,
  Dqt = 0xDB,
  Dnl = 0xDC,
  Dri = 0xDD,
  App0 = 0xE0,
  App1 = 0xE1,
  App14 = 0xEE,
  App15 = 0xEF,
  Com = 0xFE,
  Tem = 0x01,
  End_Of_Input = 0x100,  // not a marker: the input ended
};

// The bytes of the file: while the header is read, one at a time through
// Byte_Input::Read, each kept; afterwards chunk by chunk.
class Jpeg_Input {
 public:
  Jpeg_Input(Byte_Input& input, std::vector<uint8_t>* kept) : input_(input), kept_(kept) {}

  bool Byte(uint8_t& byte) {
    if (at_ < chunk_.size()) {
      byte = chunk_[at_++];
      return true;
    }
    return Slow_Byte(byte);
  }

  bool Word(int& value) {
    uint8_t high = 0, low = 0;
    if (!Byte(high) || !Byte(low)) return false;
    value = high << 8 | low;
    return true;
  }

  bool Skip(size_t count) {
    if (kept_) {
      for (uint8_t byte = 0; count > 0; --count) {
        if (!Byte(byte)) return false;
      }
      return true;
    }
    const size_t here = std::min(count, chunk_.size() - at_);
    at_ += here;
    return here == count || input_.Skip(count - here);
  }

  // The next marker, after any bytes that are not one (libjpeg passes over
  // them too, with a warning); End_Of_Input at the end.
  int Next_Marker() {
    uint8_t byte = 0;
    for (;;) {
      do {
        if (!Byte(byte)) return End_Of_Input;
      } while (byte != 0xFF);
      do {
        if (!Byte(byte)) return End_Of_Input;
      } while (byte == 0xFF);
      if (byte != 0) return byte;
    }
  }

  // Passes over entropy-coded data, restart markers included, to the marker
  // that follows it, without decoding it.
  int Pass_Entropy_Data() {
    for (;;) {
      if (at_ == chunk_.size() && !Refill()) return End_Of_Input;
      const auto* start = chunk_.data() + at_;
      const auto* found = static_cast<const uint8_t*>(std::memchr(start, 0xFF, chunk_.size() - at_));
      if (found == nullptr) {
        at_ = chunk_.size();
        continue;
      }
      at_ += static_cast<size_t>(found - start) + 1;
      uint8_t byte = 0;
      do {
        if (!Byte(byte)) return End_Of_Input;
      } while (byte == 0xFF);
      if (byte != 0 && (byte < Rst0 || byte > Rst7)) return byte;
    }
  }

  bool Over_Header_Limit() const { return kept_ && kept_->size() > Max_Header_Bytes; }
  const std::string& Error() const { return input_.Error(); }

 private:
  bool Slow_Byte(uint8_t& byte) {
    if (kept_) {
      if (input_.Read(&byte, 1) != 1) return false;
      kept_->push_back(byte);
      return true;
    }
    if (!Refill()) return false;
    byte = chunk_[at_++];
    return true;
  }

  bool Refill() {
    chunk_ = input_.Next_Chunk();
    at_ = 0;
    return !chunk_.empty();
  }

  Byte_Input& input_;
  std::vector<uint8_t>* kept_;
  std::span<const uint8_t> chunk_;
  size_t at_ = 0;
};

// A Huffman table, with a table of the codes up to Lookahead_Bits long.
struct Huffman_Table {
  static constexpr int Lookahead_Bits = 9;
  bool defined = false;
  std::array<uint8_t, 17> counts{};
  std::array<uint8_t, 256> symbols{};
  std::array<int32_t, 18> max_code{};      // the largest code of each length, -1 for none
  std::array<int32_t, 17> value_offset{};  // a code of that length minus its symbol's index
  std::array<uint16_t, 1 << Lookahead_Bits> lookahead{};  // length << 8 | symbol; 0: longer

  // Works the codes out as libjpeg does; false for a table no code can be read
  // from, or a DC table with a symbol no DC difference has.
  bool Derive(bool dc) {
    std::array<uint16_t, 257> code_of{};
    std::array<uint8_t, 257> length_of{};
    int count = 0;
    for (int length = 1; length <= 16; ++length) {
      for (int i = 0; i < counts[static_cast<size_t>(length)]; ++i) length_of[static_cast<size_t>(count++)] = static_cast<uint8_t>(length);
    }
    uint32_t code = 0;
    int length = count > 0 ? length_of[0] : 0;
    for (int p = 0; p < count;) {
      while (p < count && length_of[static_cast<size_t>(p)] == length) code_of[static_cast<size_t>(p++)] = static_cast<uint16_t>(code++);
      if (code >= (uint32_t{1} << length)) return false;  // no code may be all ones
      code <<= 1;
      ++length;
    }
    int p = 0;
    for (int l = 1; l <= 16; ++l) {
      const int n = counts[static_cast<size_t>(l)];
      if (n == 0) {
        max_code[static_cast<size_t>(l)] = -1;
        continue;
      }
      value_offset[static_cast<size_t>(l)] = p - code_of[static_cast<size_t>(p)];
      p += n;
      max_code[static_cast<size_t>(l)] = code_of[static_cast<size_t>(p - 1)];
    }
    max_code[17] = 0xFFFFF;
    lookahead.fill(0);
    for (int i = 0; i < count; ++i) {
      const int l = length_of[static_cast<size_t>(i)];
      if (dc && symbols[static_cast<size_t>(i)] > 15) return false;
      if (l > Lookahead_Bits) continue;
      const int shift = Lookahead_Bits - l;
      const size_t first = static_cast<size_t>(code_of[static_cast<size_t>(i)]) << shift;
      for (size_t j = 0; j < (size_t{1} << shift); ++j) {
        lookahead[first + j] = static_cast<uint16_t>(l << 8 | symbols[static_cast<size_t>(i)]);
      }
    }
    return true;
  }
};

// The standard DC tables (luminance, chrominance), which libjpeg-turbo takes
// for a table the file does not define, as motion-JPEG files leave them out.
void Set_Standard_Table(Huffman_Table& table, int index) {
  static constexpr std::array<uint8_t, 17> Luminance_Counts = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  static constexpr std::array<uint8_t, 17> Chrominance_Counts = {0, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  table.counts = index == 0 ? Luminance_Counts : Chrominance_Counts;
  for (size_t i = 0; i < 12; ++i) table.symbols[i] = static_cast<uint8_t>(i);
  table.defined = true;
}

// The AC coefficients of a block that libjpeg's 2 x 2 inverse transform
// weighs most, those of rows and columns 0, 1 and 3 (slot 3 * row + column - 1,
// rows and columns 0, 1 and 3 counted 0, 1 and 2), and which of its 63 AC
// coefficients are not zero (bit k for zigzag k).
constexpr int Low_Ac_Count = 8;
struct Low_Ac {
  std::array<int16_t, Low_Ac_Count> coefficient{};
  uint64_t nonzero = 0;
};

// Which of Low_Ac's slots zigzag position k is, or -1.
constexpr int Low_Slot(int k) {
  switch (k) {
    case 1: return 0;   // row 0, column 1
    case 6: return 1;   // row 0, column 3
    case 2: return 2;   // row 1, column 0
    case 4: return 3;   // row 1, column 1
    case 13: return 4;  // row 1, column 3
    case 9: return 5;   // row 3, column 0
    case 11: return 6;  // row 3, column 1
    case 24: return 7;  // row 3, column 3
    default: return -1;
  }
}

// libjpeg's scaled transform size for a component at 1/8 (jdmaster.c): it
// enlarges a subsampled channel's transform, a power of 2 at a time, while the
// sampling ratio allows, rather than upsample it.
int Scaled_Dct_Size(int h, int v, int max_h, int max_v) {
  int size = 1;
  while (size < 8 && max_h % (h * size * 2) == 0 && max_v % (v * size * 2) == 0) size *= 2;
  return size;
}

struct Component {
  int id = 0;
  int h = 1, v = 1;       // sampling factors
  int quant_table = 0;
  int blocks_wide = 0;    // the blocks of the component's own scans
  int blocks_high = 0;
  int stride = 0;         // the blocks of the interleaved scans' MCUs, which cover more
  int rows = 0;
  int16_t q0 = 0;         // the DC quantiser, taken at the component's first scan
  std::array<int16_t, Low_Ac_Count> q_low{};  // those of Low_Ac's coefficients
  bool latched = false;
  int dct_size = 1;       // libjpeg's transform size at 1/8; 2 takes Low_Ac
  std::vector<int16_t> dc;
  std::vector<Low_Ac> ac;  // for dct_size 2 alone, laid out as `dc`

  bool Takes_Ac() const { return dct_size == 2; }

  size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x); }
  int16_t& Dc(int x, int y) { return dc[Index(x, y)]; }
  const int16_t& Dc(int x, int y) const {
    return dc[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
  }
};

struct Scan {
  int count = 0;
  std::array<int, Max_Components> component{};  // indexes into the frame's
  std::array<int, Max_Components> dc_table{};
  std::array<int, Max_Components> ac_table{};
  int ss = 0, se = 0, ah = 0, al = 0;
};

enum class Colour_Space { Grey, YCbCr, Rgb, Cmyk, Ycck };

// libjpeg's fixed-point YCbCr to RGB (jdcolor.c), 16 fraction bits.
struct Ycc_Tables {
  std::array<int, 256> cr_red{}, cb_blue{};
  std::array<int32_t, 256> cr_green{}, cb_green{};
  Ycc_Tables() {
    constexpr int Bits = 16;
    constexpr int32_t Half = int32_t{1} << (Bits - 1);
    const auto fix = [](double x) { return static_cast<int32_t>(x * (1 << Bits) + 0.5); };
    for (int i = 0; i < 256; ++i) {
      const int32_t x = i - 128;
      cr_red[static_cast<size_t>(i)] = static_cast<int>((fix(1.40200) * x + Half) >> Bits);
      cb_blue[static_cast<size_t>(i)] = static_cast<int>((fix(1.77200) * x + Half) >> Bits);
      cr_green[static_cast<size_t>(i)] = -fix(0.71414) * x;
      cb_green[static_cast<size_t>(i)] = -fix(0.34414) * x + Half;
    }
  }
};

const Ycc_Tables& Ycc() {
  static const Ycc_Tables tables;
  return tables;
}

uint8_t Clamp(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// libjpeg's limit table after an inverse transform (its index taken modulo
// 1024, centred on 128): far out of range values fold as they do there.
uint8_t Range_Limit(int64_t value) {
  const int index = static_cast<int>(static_cast<uint64_t>(value) & 1023u);
  if (index < 128) return static_cast<uint8_t>(index + 128);
  if (index < 512) return 255;
  if (index < 896) return 0;
  return static_cast<uint8_t>(index - 896);
}

// libjpeg's DESCALE: a right shift, rounded.
constexpr int64_t Descale(int64_t value, int bits) { return (value + (int64_t{1} << (bits - 1))) >> bits; }

// Sample (sub_x, sub_y) of a block's 2 x 2 output, as libjpeg's jpeg_idct_2x2
// computes it, with its coefficients of rows and columns 5 and 7 zero. (Its
// shortcuts for columns and rows whose odd terms are zero give the same.)
uint8_t Idct_2x2(int dc, int q0, const Low_Ac& ac, const std::array<int16_t, Low_Ac_Count>& q, int sub_x, int sub_y) {
  constexpr int Const_Bits = 13, Pass1_Bits = 2;
  // The odd part's weights of rows (or columns) 1 and 3: FIX(3.624509785)
  // and -FIX(1.272758580).
  constexpr int64_t Weight_1 = 29692, Weight_3 = -10426;
  // Dequantised coefficient of row and column 0, 1 and 3, counted 0, 1, 2.
  const auto at = [&](int row, int column) -> int64_t {
    if (row == 0 && column == 0) return int64_t{dc} * q0;
    const auto slot = static_cast<size_t>(3 * row + column - 1);
    return int64_t{ac.coefficient[slot]} * q[slot];
  };
  // Pass 1, down columns 0, 1 and 3, to row sub_y.
  std::array<int64_t, 3> row{};
  for (int column = 0; column < 3; ++column) {
    const int64_t even = at(0, column) * (int64_t{1} << (Const_Bits + 2));
    const int64_t odd = at(1, column) * Weight_1 + at(2, column) * Weight_3;
    // libjpeg keeps the first pass in an int.
    row[static_cast<size_t>(column)] =
        static_cast<int32_t>(Descale(sub_y == 0 ? even + odd : even - odd, Const_Bits - Pass1_Bits + 2));
  }
  // Pass 2, along the row.
  const int64_t even = row[0] * (int64_t{1} << (Const_Bits + 2));
  const int64_t odd = row[1] * Weight_1 + row[2] * Weight_3;
  return Range_Limit(Descale(sub_x == 0 ? even + odd : even - odd, Const_Bits + Pass1_Bits + 3 + 2));
}

// A block's mean sample as libjpeg's 1 x 1 inverse transform gives it: the
// rounded eighth of the dequantised DC, plus 128, through libjpeg's limit
// table, which also folds values far out of range as it does.
uint8_t Block_Mean(int dc, int q0) {
  return Range_Limit(static_cast<int32_t>((static_cast<int64_t>(dc) * q0 + 4) >> 3));
}

}  // namespace

class Jpeg_Dc_Decoder {
 public:
  explicit Jpeg_Dc_Decoder(Byte_Input& input) : input_(input) {}

  // Reads the header up to the first scan's; false when the file is not one
  // this reader takes (libjpeg then reads it, from `kept` on).
  bool Read_Front(std::vector<uint8_t>& kept);
  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Source::Row_Sink& take);
  std::string Read_Stored(const Row_Source::Stored_Row_Sink& take);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Cmyk() const { return space_ == Colour_Space::Cmyk || space_ == Colour_Space::Ycck; }
  std::vector<uint8_t> Take_Exif() { return std::move(exif_); }

 private:
  bool Read_Segment(int marker, Jpeg_Input& in);
  bool Read_Frame(Jpeg_Input& in);
  bool Read_Huffman_Tables(Jpeg_Input& in);
  bool Read_Quant_Tables(Jpeg_Input& in);
  bool Read_App(int marker, Jpeg_Input& in);
  bool Read_Scan_Header(Jpeg_Input& in);
  void Decide_Colour_Space();

  std::string Decode();
  bool Decode_Scan(Jpeg_Input& in, int& next_marker);
  bool Decode_Mcu_Blocks(int mcu_x, int mcu_y, bool first);
  bool Decode_Block(int k, int16_t& dc, bool first);
  bool Decode_Ac_First(Low_Ac& block);
  bool Decode_Ac_Refinement(Low_Ac& block);
  uint32_t Bits(int count);
  bool Restart(Jpeg_Input& in);

  // The entropy-coded data's bits, most significant first.
  void Fill(int wanted);
  uint32_t Peek(int count) const { return static_cast<uint32_t>(bits_ >> (count_ - count)) & ((uint32_t{1} << count) - 1); }
  void Consume(int count) {
    count_ -= count;
    if (count_ < padding_) past_data_ = true;
  }
  int Decode_Symbol(const Huffman_Table& table);

  void Pixel_Row(int y, uint8_t* bgr) const;
  int32_t Cmyk_Colour(int x, int y) const;
  uint8_t Sample(int c, int x, int y) const {
    const Component& component = components_[static_cast<size_t>(c)];
    if (component.Takes_Ac()) {
      const int sx = x * component.h * 2 / max_h_, sy = y * component.v * 2 / max_v_;
      const size_t i = component.Index(sx / 2, sy / 2);
      return Idct_2x2(component.dc[i], component.q0, component.ac[i], component.q_low, sx % 2, sy % 2);
    }
    return Block_Mean(component.Dc(x * component.h / max_h_, y * component.v / max_v_), component.q0);
  }
  bool Refuse(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  Byte_Input& input_;
  int width_ = 0, height_ = 0;
  int max_h_ = 1, max_v_ = 1;
  int mcus_wide_ = 0, mcus_high_ = 0;
  std::vector<Component> components_;
  std::array<Huffman_Table, 4> tables_{};
  std::array<Huffman_Table, 4> ac_tables_{};
  std::array<int, 4> q0_of_table_{};
  std::array<std::array<int16_t, Low_Ac_Count>, 4> q_low_of_table_{};
  std::array<bool, 4> quant_defined_{};
  int restart_interval_ = 0;
  bool frame_seen_ = false;
  bool jfif_ = false;
  bool adobe_ = false;
  int adobe_transform_ = 0;
  Colour_Space space_ = Colour_Space::YCbCr;
  std::vector<uint8_t> exif_;
  bool exif_seen_ = false;

  Scan scan_;
  int scans_ = 0;
  bool decoded_ = false;
  std::string error_;

  // The decoder's state within a scan.
  Jpeg_Input* in_ = nullptr;
  uint64_t bits_ = 0;
  int count_ = 0;
  int padding_ = 0;  // the last bits of bits_ that are zeros put in past a marker
  int marker_ = 0;   // the marker the data ran into, or 0
  bool past_data_ = false;
  int restart_number_ = 0;
  std::array<int32_t, Max_Components> predictor_{};
  int eob_run_ = 0;  // the blocks left that an AC scan's last end-of-band code covers
};

Jpeg_Front::Jpeg_Front() = default;
Jpeg_Front::Jpeg_Front(Jpeg_Front&&) noexcept = default;
Jpeg_Front& Jpeg_Front::operator=(Jpeg_Front&&) noexcept = default;
Jpeg_Front::~Jpeg_Front() = default;

Jpeg_Front Read_Jpeg_Front(Byte_Input& input) {
  Jpeg_Front front;
  auto decoder = std::make_unique<Jpeg_Dc_Decoder>(input);
  if (decoder->Read_Front(front.bytes)) front.decoder = std::move(decoder);
  return front;
}

bool Jpeg_Dc_Decoder::Read_Front(std::vector<uint8_t>& kept) {
  Jpeg_Input in(input_, &kept);
  uint8_t first = 0, second = 0;
  if (!in.Byte(first) || !in.Byte(second) || first != 0xFF || second != Soi) return false;
  for (;;) {
    const int marker = in.Next_Marker();
    if (in.Over_Header_Limit()) return false;
    if (marker == Sof2) {
      if (frame_seen_ || !Read_Frame(in)) return false;
      continue;
    }
    if (marker == Sos) {
      if (!frame_seen_ || !Read_Scan_Header(in)) return false;
      Decide_Colour_Space();
      return true;
    }
    if (marker == Dht || marker == Dqt || marker == Dri || marker == Com || (marker >= App0 && marker <= App15)) {
      if (!Read_Segment(marker, in)) return false;
      continue;
    }
    // Other frames, the end, markers out of place, and the end of the input
    // are libjpeg's to tell.
    return false;
  }
}

bool Jpeg_Dc_Decoder::Read_Segment(int marker, Jpeg_Input& in) {
  switch (marker) {
    case Dht: return Read_Huffman_Tables(in);
    case Dqt: return Read_Quant_Tables(in);
    case Dri: {
      int length = 0, interval = 0;
      if (!in.Word(length) || !in.Word(interval)) return Refuse(_("the file is cut short"));
      if (length != 4) return Refuse(_("the picture data is damaged"));
      restart_interval_ = interval;
      return true;
    }
    default: {
      if (marker >= App0 && marker <= App15) return Read_App(marker, in);
      int length = 0;
      if (!in.Word(length)) return Refuse(_("the file is cut short"));
      if (length < 2) return Refuse(_("the picture data is damaged"));
      return in.Skip(static_cast<size_t>(length - 2)) || Refuse(_("the file is cut short"));
    }
  }
}

bool Jpeg_Dc_Decoder::Read_Frame(Jpeg_Input& in) {
  int length = 0, height = 0, width = 0;
  uint8_t precision = 0, count = 0;
  if (!in.Word(length) || !in.Byte(precision) || !in.Word(height) || !in.Word(width) || !in.Byte(count)) return false;
  // 12 bits, a height given later (DNL), and two-channel or unknown
  // layouts are libjpeg's; so is a size it refuses.
  if (precision != 8 || height == 0 || width == 0 || (count != 1 && count != 3 && count != 4)) return false;
  if (length != 8 + 3 * count || !Size_Problem(static_cast<uint64_t>(width), static_cast<uint64_t>(height)).empty()) return false;
  width_ = width;
  height_ = height;
  for (int i = 0; i < count; ++i) {
    uint8_t id = 0, sampling = 0, table = 0;
    if (!in.Byte(id) || !in.Byte(sampling) || !in.Byte(table)) return false;
    Component component;
    component.id = id;
    component.h = sampling >> 4;
    component.v = sampling & 15;
    component.quant_table = table;
    if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4 || table > 3) return false;
    for (const Component& other : components_) {
      if (other.id == id) return false;
    }
    max_h_ = std::max(max_h_, component.h);
    max_v_ = std::max(max_v_, component.v);
    components_.push_back(component);
  }
  // Channels whose resolutions are not whole multiples of each other libjpeg
  // cannot scale to the same grid either: it refuses them.
  for (const Component& component : components_) {
    if (max_h_ % component.h != 0 || max_v_ % component.v != 0) return false;
  }
  for (Component& component : components_) {
    component.dct_size = Scaled_Dct_Size(component.h, component.v, max_h_, max_v_);
  }
  mcus_wide_ = (width_ + 8 * max_h_ - 1) / (8 * max_h_);
  mcus_high_ = (height_ + 8 * max_v_ - 1) / (8 * max_v_);
  for (Component& component : components_) {
    const int wide = (width_ * component.h + max_h_ - 1) / max_h_;
    const int high = (height_ * component.v + max_v_ - 1) / max_v_;
    component.blocks_wide = (wide + 7) / 8;
    component.blocks_high = (high + 7) / 8;
    // A one-channel picture is never interleaved: its blocks are its own.
    component.stride = count == 1 ? component.blocks_wide : mcus_wide_ * component.h;
    component.rows = count == 1 ? component.blocks_high : mcus_high_ * component.v;
  }
  frame_seen_ = true;
  return true;
}

bool Jpeg_Dc_Decoder::Read_Huffman_Tables(Jpeg_Input& in) {
  int length = 0;
  if (!in.Word(length)) return Refuse(_("the file is cut short"));
  length -= 2;
  while (length > 16) {
    uint8_t index = 0;
    std::array<uint8_t, 17> counts{};
    if (!in.Byte(index)) return Refuse(_("the file is cut short"));
    int total = 0;
    for (int l = 1; l <= 16; ++l) {
      if (!in.Byte(counts[static_cast<size_t>(l)])) return Refuse(_("the file is cut short"));
      total += counts[static_cast<size_t>(l)];
    }
    length -= 17;
    if (total > 256 || total > length || (index & 0x0F) > 3 || (index >> 4) > 1) {
      return Refuse(_("the picture data is damaged"));
    }
    std::array<uint8_t, 256> symbols{};
    for (int i = 0; i < total; ++i) {
      if (!in.Byte(symbols[static_cast<size_t>(i)])) return Refuse(_("the file is cut short"));
    }
    length -= total;
    {
      Huffman_Table& table = (index >> 4) == 0 ? tables_[index & 0x0F] : ac_tables_[index & 0x0F];
      table = Huffman_Table{};
      table.counts = counts;
      table.symbols = symbols;
      table.defined = true;
    }
  }
  if (length != 0) return Refuse(_("the picture data is damaged"));
  return true;
}

bool Jpeg_Dc_Decoder::Read_Quant_Tables(Jpeg_Input& in) {
  int length = 0;
  if (!in.Word(length)) return Refuse(_("the file is cut short"));
  length -= 2;
  while (length > 0) {
    uint8_t index = 0;
    if (!in.Byte(index)) return Refuse(_("the file is cut short"));
    const bool wide = (index >> 4) != 0;
    if ((index & 0x0F) > 3 || (index >> 4) > 1 || length < 1 + (wide ? 128 : 64)) {
      return Refuse(_("the picture data is damaged"));
    }
    // In zigzag order; libjpeg holds each multiplier in 16 bits, signed.
    for (int k = 0; k < 64; ++k) {
      int value = 0;
      uint8_t narrow = 0;
      if (!(wide ? in.Word(value) : in.Byte(narrow))) return Refuse(_("the file is cut short"));
      if (!wide) value = narrow;
      if (k == 0) q0_of_table_[index & 0x0F] = static_cast<int16_t>(value);
      if (Low_Slot(k) >= 0) {
        q_low_of_table_[index & 0x0F][static_cast<size_t>(Low_Slot(k))] = static_cast<int16_t>(value);
      }
    }
    quant_defined_[index & 0x0F] = true;
    length -= 1 + (wide ? 128 : 64);
  }
  return true;
}

bool Jpeg_Dc_Decoder::Read_App(int marker, Jpeg_Input& in) {
  int length = 0;
  if (!in.Word(length)) return Refuse(_("the file is cut short"));
  if (length < 2) return Refuse(_("the picture data is damaged"));
  const size_t size = static_cast<size_t>(length - 2);
  // What libjpeg reads of APP0 and APP14 (14 bytes), or the whole of the first
  // Exif APP1.
  std::vector<uint8_t> data;
  const size_t wanted = marker == App1 && !exif_seen_ ? size : std::min<size_t>(size, 14);
  data.resize(wanted);
  for (uint8_t& byte : data) {
    if (!in.Byte(byte)) return Refuse(_("the file is cut short"));
  }
  if (!in.Skip(size - wanted)) return Refuse(_("the file is cut short"));
  const auto starts = [&data](const char* name, size_t bytes) {
    return data.size() >= bytes && std::memcmp(data.data(), name, bytes) == 0;
  };
  if (marker == App0 && data.size() >= 14 && starts("JFIF", 5)) jfif_ = true;
  if (marker == App14 && data.size() >= 12 && starts("Adobe", 5)) {
    adobe_ = true;
    adobe_transform_ = data[11];
  }
  if (marker == App1 && !exif_seen_ && starts("Exif\0\0", 6)) {
    exif_seen_ = true;
    exif_ = std::move(data);
  }
  return true;
}

bool Jpeg_Dc_Decoder::Read_Scan_Header(Jpeg_Input& in) {
  int length = 0;
  uint8_t count = 0;
  if (!in.Word(length) || !in.Byte(count)) return Refuse(_("the file is cut short"));
  if (count < 1 || count > Max_Components || length != 6 + 2 * count) return Refuse(_("the picture data is damaged"));
  Scan scan;
  scan.count = count;
  int blocks = 0;
  for (int k = 0; k < count; ++k) {
    uint8_t id = 0, tables = 0;
    if (!in.Byte(id) || !in.Byte(tables)) return Refuse(_("the file is cut short"));
    const auto found = std::find_if(components_.begin(), components_.end(), [id](const Component& c) { return c.id == id; });
    if (found == components_.end()) return Refuse(_("the picture data is damaged"));
    const int index = static_cast<int>(found - components_.begin());
    for (int j = 0; j < k; ++j) {
      if (scan.component[static_cast<size_t>(j)] == index) return Refuse(_("the picture data is damaged"));
    }
    scan.component[static_cast<size_t>(k)] = index;
    scan.dc_table[static_cast<size_t>(k)] = tables >> 4;
    scan.ac_table[static_cast<size_t>(k)] = tables & 15;
    if ((tables >> 4) > 3 || (tables & 15) > 3) return Refuse(_("the picture data is damaged"));
    blocks += found->h * found->v;
  }
  uint8_t ss = 0, se = 0, approximation = 0;
  if (!in.Byte(ss) || !in.Byte(se) || !in.Byte(approximation)) return Refuse(_("the file is cut short"));
  scan.ss = ss;
  scan.se = se;
  scan.ah = approximation >> 4;
  scan.al = approximation & 15;
  // libjpeg's checks of a progressive scan.
  bool bad = scan.ss == 0 ? scan.se != 0 : scan.ss > scan.se || scan.se > 63 || count != 1;
  if (scan.ah != 0 && scan.al != scan.ah - 1) bad = true;
  if (scan.al > 13 || (count > 1 && blocks > Max_Blocks_In_Mcu)) bad = true;
  if (bad) return Refuse(_("the picture data is damaged"));
  if (++scans_ > Max_Scans) return Refuse(_("the file has more scans than a picture needs"));
  // libjpeg takes each channel's quantiser at the channel's first scan.
  for (int k = 0; k < count; ++k) {
    Component& component = components_[static_cast<size_t>(scan.component[static_cast<size_t>(k)])];
    if (component.latched) continue;
    if (!quant_defined_[static_cast<size_t>(component.quant_table)]) return Refuse(_("a table the picture data needs is missing"));
    component.q0 = static_cast<int16_t>(q0_of_table_[static_cast<size_t>(component.quant_table)]);
    component.q_low = q_low_of_table_[static_cast<size_t>(component.quant_table)];
    component.latched = true;
  }
  if (scan.ss == 0 && scan.ah == 0) {
    for (int k = 0; k < count; ++k) {
      Huffman_Table& table = tables_[static_cast<size_t>(scan.dc_table[static_cast<size_t>(k)])];
      const int index = scan.dc_table[static_cast<size_t>(k)];
      if (!table.defined && index < 2) Set_Standard_Table(table, index);
      if (!table.defined) return Refuse(_("a table the picture data needs is missing"));
      if (!table.Derive(true)) return Refuse(_("the picture data is damaged"));
    }
  }
  // An AC scan is one channel's; only a channel that takes Low_Ac reads it.
  if (scan.ss != 0 && components_[static_cast<size_t>(scan.component[0])].Takes_Ac()) {
    Huffman_Table& table = ac_tables_[static_cast<size_t>(scan.ac_table[0])];
    if (!table.defined) return Refuse(_("a table the picture data needs is missing"));
    if (!table.Derive(false)) return Refuse(_("the picture data is damaged"));
  }
  scan_ = scan;
  return true;
}

// As libjpeg tells it (jdapimin.c): by the JFIF and Adobe markers, or else by
// the channels' identifiers.
void Jpeg_Dc_Decoder::Decide_Colour_Space() {
  if (components_.size() == 1) {
    space_ = Colour_Space::Grey;
  } else if (components_.size() == 3) {
    if (jfif_) {
      space_ = Colour_Space::YCbCr;
    } else if (adobe_) {
      space_ = adobe_transform_ == 0 ? Colour_Space::Rgb : Colour_Space::YCbCr;
    } else {
      const bool rgb = components_[0].id == 'R' && components_[1].id == 'G' && components_[2].id == 'B';
      space_ = rgb ? Colour_Space::Rgb : Colour_Space::YCbCr;
    }
  } else {
    space_ = adobe_ && adobe_transform_ != 0 ? Colour_Space::Ycck : Colour_Space::Cmyk;
  }
}

std::string Jpeg_Dc_Decoder::Decode() {
  for (Component& component : components_) {
    component.dc.assign(static_cast<size_t>(component.stride) * static_cast<size_t>(component.rows), 0);
    if (component.Takes_Ac()) component.ac.assign(component.dc.size(), Low_Ac{});
  }
  Jpeg_Input in(input_, nullptr);
  in_ = &in;
  int marker = 0;
  bool ok = Decode_Scan(in, marker);
  while (ok && marker != Eoi) {
    if (marker == End_Of_Input) {
      ok = Refuse(in.Error().empty() ? _("the file is cut short") : in.Error());
    } else if (marker == Sos) {
      ok = Read_Scan_Header(in) && Decode_Scan(in, marker);
      continue;
    } else if (marker == Dht || marker == Dqt || marker == Dri || marker == Com || marker == Dnl ||
               (marker >= App0 && marker <= App15)) {
      ok = Read_Segment(marker, in);
    } else if (!(marker >= Rst0 && marker <= Rst7) && marker != Tem) {
      // A second frame or picture, or a marker libjpeg does not know.
      ok = Refuse(_("the picture data is damaged"));
    }
    if (ok) marker = in.Next_Marker();
  }
  in_ = nullptr;
  if (!ok) {
    for (Component& component : components_) {
      std::vector<int16_t>().swap(component.dc);
      std::vector<Low_Ac>().swap(component.ac);
    }
    return Format(_("JPEG: %s"), {error_.empty() ? _("cannot be decoded") : error_});
  }
  decoded_ = true;
  return {};
}

// One scan's entropy-coded data, from just after its header; `next_marker`
// is the marker that follows it.
bool Jpeg_Dc_Decoder::Decode_Scan(Jpeg_Input& in, int& next_marker) {
  const bool ac = scan_.ss != 0;
  if (ac && !components_[static_cast<size_t>(scan_.component[0])].Takes_Ac()) {
    next_marker = in.Pass_Entropy_Data();
    return true;
  }
  const bool first = scan_.ah == 0;
  eob_run_ = 0;
  bits_ = 0;
  count_ = padding_ = marker_ = 0;
  past_data_ = false;
  restart_number_ = 0;
  predictor_.fill(0);
  int restarts_to_go = restart_interval_;
  const auto before_mcu = [&]() {
    if (restart_interval_ == 0) return true;
    if (restarts_to_go == 0) {
      if (!Restart(in)) return false;
      restarts_to_go = restart_interval_;
    }
    --restarts_to_go;
    return true;
  };
  if (scan_.count == 1) {
    const Component& component = components_[static_cast<size_t>(scan_.component[0])];
    for (int y = 0; y < component.blocks_high; ++y) {
      for (int x = 0; x < component.blocks_wide; ++x) {
        if (!before_mcu()) return false;
        Component& one = components_[static_cast<size_t>(scan_.component[0])];
        if (ac) {
          Low_Ac& block = one.ac[one.Index(x, y)];
          if (!(first ? Decode_Ac_First(block) : Decode_Ac_Refinement(block))) return false;
        } else if (!Decode_Block(0, one.Dc(x, y), first)) {
          return false;
        }
      }
    }
  } else {
    for (int y = 0; y < mcus_high_; ++y) {
      for (int x = 0; x < mcus_wide_; ++x) {
        if (!before_mcu() || !Decode_Mcu_Blocks(x, y, first)) return false;
      }
    }
  }
  // What is left of the data, to the next marker.
  next_marker = marker_ != 0 ? marker_ : in.Next_Marker();
  return true;
}

bool Jpeg_Dc_Decoder::Decode_Mcu_Blocks(int mcu_x, int mcu_y, bool first) {
  for (int k = 0; k < scan_.count; ++k) {
    Component& component = components_[static_cast<size_t>(scan_.component[static_cast<size_t>(k)])];
    for (int by = 0; by < component.v; ++by) {
      for (int bx = 0; bx < component.h; ++bx) {
        if (!Decode_Block(k, component.Dc(mcu_x * component.h + bx, mcu_y * component.v + by), first)) return false;
      }
    }
  }
  return true;
}

// A block's DC: in a first scan the difference from the last block of its
// channel, scaled up by the scan's Al; in a refinement the next bit down.
bool Jpeg_Dc_Decoder::Decode_Block(int k, int16_t& dc, bool first) {
  if (first) {
    const int size = Decode_Symbol(tables_[static_cast<size_t>(scan_.dc_table[static_cast<size_t>(k)])]);
    if (size < 0) return Refuse(_("the picture data is damaged"));
    int32_t difference = 0;
    if (size > 0) {
      Fill(size);
      const auto value = static_cast<int32_t>(Peek(size));
      Consume(size);
      difference = value < (1 << (size - 1)) ? value - ((1 << size) - 1) : value;
    }
    int32_t& predictor = predictor_[static_cast<size_t>(k)];
    // Sums a broken file can make overflow wrap, as libjpeg's 16-bit store does.
    predictor = static_cast<int32_t>(static_cast<uint32_t>(predictor) + static_cast<uint32_t>(difference));
    dc = static_cast<int16_t>(static_cast<uint32_t>(predictor) << scan_.al);
  } else {
    Fill(1);
    const uint32_t bit = Peek(1);
    Consume(1);
    if (bit != 0) dc = static_cast<int16_t>(static_cast<uint16_t>(dc) | (1u << scan_.al));
  }
  // Bits past the marker the data ran into: the data ends early.
  if (past_data_) return Refuse(_("the file is cut short"));
  return true;
}

uint32_t Jpeg_Dc_Decoder::Bits(int count) {
  if (count == 0) return 0;
  Fill(count);
  const uint32_t value = Peek(count);
  Consume(count);
  return value;
}

namespace {

// A value of `size` bits as JPEG codes it: the low half negative.
int32_t Extend(uint32_t value, int size) {
  return value < (uint32_t{1} << (size - 1)) ? static_cast<int32_t>(value) - ((int32_t{1} << size) - 1)
                                              : static_cast<int32_t>(value);
}

// The zigzag position libjpeg stores coefficient k at: a broken run that
// goes past the band ends at the last position (its natural order table
// repeats 63 there).
int Position(int k) { return std::min(k, 63); }

}  // namespace

// A block of an AC first scan, as libjpeg's decode_mcu_AC_first: runs of
// zeros and values scaled up by Al, or a run of blocks with nothing left.
// A code the table does not hold counts as the end of the band, as libjpeg
// takes it (with a warning).
bool Jpeg_Dc_Decoder::Decode_Ac_First(Low_Ac& block) {
  if (eob_run_ > 0) {
    --eob_run_;
    return true;
  }
  const Huffman_Table& table = ac_tables_[static_cast<size_t>(scan_.ac_table[0])];
  for (int k = scan_.ss; k <= scan_.se; ++k) {
    const int symbol = std::max(Decode_Symbol(table), 0);
    const int run = symbol >> 4, size = symbol & 15;
    if (size != 0) {
      k += run;
      const int32_t value = Extend(Bits(size), size);
      const int position = Position(k);
      const auto scaled = static_cast<int16_t>(static_cast<uint32_t>(value) << scan_.al);
      const int slot = Low_Slot(position);
      if (slot >= 0) block.coefficient[static_cast<size_t>(slot)] = scaled;
      if (scaled != 0) block.nonzero |= uint64_t{1} << position;
      else block.nonzero &= ~(uint64_t{1} << position);
    } else if (run == 15) {
      k += 15;
    } else {
      eob_run_ = (1 << run) + static_cast<int>(Bits(run)) - 1;
      break;
    }
  }
  if (past_data_) return Refuse(_("the file is cut short"));
  return true;
}

// A block of an AC refinement scan, as libjpeg's decode_mcu_AC_refine: a bit
// for each coefficient already not zero, and new ones of +-1 << Al placed
// among the zeros.
bool Jpeg_Dc_Decoder::Decode_Ac_Refinement(Low_Ac& block) {
  const int one = 1 << scan_.al;
  // The next bit down of a coefficient already not zero, away from zero.
  const auto refine = [&](int position) {
    if (Bits(1) == 0) return;
    const int slot = Low_Slot(position);
    if (slot < 0) return;
    int16_t& coefficient = block.coefficient[static_cast<size_t>(slot)];
    if ((coefficient & one) == 0) coefficient = static_cast<int16_t>(coefficient >= 0 ? coefficient + one : coefficient - one);
  };
  const auto is_set = [&](int position) { return (block.nonzero >> position & 1) != 0; };
  int k = scan_.ss;
  if (eob_run_ == 0) {
    const Huffman_Table& table = ac_tables_[static_cast<size_t>(scan_.ac_table[0])];
    for (; k <= scan_.se; ++k) {
      const int symbol = std::max(Decode_Symbol(table), 0);
      int run = symbol >> 4;
      int value = 0;
      if ((symbol & 15) != 0) {
        value = Bits(1) != 0 ? one : -one;
      } else if (run != 15) {
        eob_run_ = (1 << run) + static_cast<int>(Bits(run));
        break;
      }
      // Past `run` zeros, refining the coefficients already set on the way.
      do {
        const int position = Position(k);
        if (is_set(position)) {
          refine(position);
        } else if (--run < 0) {
          break;
        }
        ++k;
      } while (k <= scan_.se);
      if (value != 0) {
        const int position = Position(k);
        const int slot = Low_Slot(position);
        if (slot >= 0) block.coefficient[static_cast<size_t>(slot)] = static_cast<int16_t>(value);
        block.nonzero |= uint64_t{1} << position;
      }
    }
  }
  if (eob_run_ > 0) {
    for (; k <= scan_.se; ++k) {
      if (is_set(Position(k))) refine(Position(k));
    }
    --eob_run_;
  }
  if (past_data_) return Refuse(_("the file is cut short"));
  return true;
}

int Jpeg_Dc_Decoder::Decode_Symbol(const Huffman_Table& table) {
  Fill(16);
  const uint32_t peek = Peek(16);
  const uint16_t entry = table.lookahead[peek >> (16 - Huffman_Table::Lookahead_Bits)];
  if (entry != 0) {
    Consume(entry >> 8);
    return entry & 0xFF;
  }
  for (int length = Huffman_Table::Lookahead_Bits + 1; length <= 16; ++length) {
    const auto code = static_cast<int32_t>(peek >> (16 - length));
    if (code <= table.max_code[static_cast<size_t>(length)]) {
      Consume(length);
      return table.symbols[static_cast<size_t>(code + table.value_offset[static_cast<size_t>(length)]) & 0xFF];
    }
  }
  return -1;
}

// Tops the bits up to at least `wanted`; past a marker (or the end) with
// zeros, which no decoded value may reach into.
void Jpeg_Dc_Decoder::Fill(int wanted) {
  while (count_ < wanted) {
    uint32_t byte = 0;
    if (marker_ == 0) {
      uint8_t read = 0;
      if (!in_->Byte(read)) {
        marker_ = End_Of_Input;
      } else if (read != 0xFF) {
        byte = read;
      } else {
        uint8_t next = 0;
        do {
          if (!in_->Byte(next)) {
            next = 0;
            marker_ = End_Of_Input;
            break;
          }
        } while (next == 0xFF);
        if (marker_ == 0 && next == 0) byte = 0xFF;
        else if (marker_ == 0) marker_ = next;
      }
    }
    if (marker_ != 0) padding_ += 8;
    bits_ = bits_ << 8 | byte;
    count_ += 8;
  }
}

// At the end of a restart interval: the rest of the byte is padding, then the
// restart marker expected, numbered in turn.
bool Jpeg_Dc_Decoder::Restart(Jpeg_Input& in) {
  if (marker_ == 0) marker_ = in.Next_Marker();
  const int expected = Rst0 + (restart_number_++ & 7);
  if (marker_ == End_Of_Input || marker_ < Rst0 || marker_ > Rst7) return Refuse(_("the file is cut short"));
  if (marker_ != expected) return Refuse(_("the picture data is damaged"));
  bits_ = 0;
  count_ = padding_ = marker_ = 0;
  predictor_.fill(0);
  eob_run_ = 0;
  return true;
}

std::string Jpeg_Dc_Decoder::Read(std::span<const int> rows, std::span<const int> columns,
                                  const Row_Source::Row_Sink& take) {
  if (!decoded_) {
    std::string error = Decode();
    if (!error.empty()) return error;
  }
  const size_t count = columns.empty() ? static_cast<size_t>(Eighth_Of(width_)) : columns.size();
  std::vector<int32_t> colours(count);
  std::vector<uint8_t> bgr(static_cast<size_t>(Eighth_Of(width_)) * 3);
  for (const int y : rows) {
    if (!Cmyk()) Pixel_Row(y, bgr.data());
    for (size_t c = 0; c < count; ++c) {
      const int x = columns.empty() ? static_cast<int>(c) : columns[c];
      const uint8_t* p = bgr.data() + static_cast<size_t>(x) * 3;
      colours[c] = Cmyk() ? Cmyk_Colour(x, y) : Rgb(p[2], p[1], p[0]);
    }
    take(y, colours.data());
  }
  return {};
}

std::string Jpeg_Dc_Decoder::Read_Stored(const Row_Source::Stored_Row_Sink& take) {
  if (!decoded_) {
    std::string error = Decode();
    if (!error.empty()) return error;
  }
  std::vector<uint8_t> bgr(static_cast<size_t>(Eighth_Of(width_)) * 3);
  Stored_Row row;
  row.form = Stored_Row::Form::Bgr;
  row.bytes = bgr.data();
  row.step = 3;
  for (int y = 0; y < Eighth_Of(height_); ++y) {
    Pixel_Row(y, bgr.data());
    take(y, row);
  }
  return {};
}

void Jpeg_Dc_Decoder::Pixel_Row(int y, uint8_t* bgr) const {
  const int width = Eighth_Of(width_);
  const Ycc_Tables& ycc = Ycc();
  for (int x = 0; x < width; ++x, bgr += 3) {
    const uint8_t first = Sample(0, x, y);
    if (space_ == Colour_Space::Grey) {
      bgr[0] = bgr[1] = bgr[2] = first;
      continue;
    }
    const uint8_t second = Sample(1, x, y), third = Sample(2, x, y);
    if (space_ == Colour_Space::Rgb) {
      bgr[0] = third;
      bgr[1] = second;
      bgr[2] = first;
      continue;
    }
    bgr[2] = Clamp(first + ycc.cr_red[third]);
    bgr[1] = Clamp(first + static_cast<int>((ycc.cb_green[second] + ycc.cr_green[third]) >> 16));
    bgr[0] = Clamp(first + ycc.cb_blue[second]);
  }
}

// CMYK as libjpeg gives it (YCCK made CMYK by inverting its RGB), made a
// colour as jpeg_reader.cpp makes it.
int32_t Jpeg_Dc_Decoder::Cmyk_Colour(int x, int y) const {
  unsigned ink[4];
  for (int c = 0; c < 4; ++c) ink[c] = Sample(c, x, y);
  if (space_ == Colour_Space::Ycck) {
    const Ycc_Tables& ycc = Ycc();
    const int luma = static_cast<int>(ink[0]);
    const int cb = static_cast<int>(ink[1]), cr = static_cast<int>(ink[2]);
    ink[0] = Clamp(255 - (luma + ycc.cr_red[static_cast<size_t>(cr)]));
    ink[1] = Clamp(255 - (luma + static_cast<int>((ycc.cb_green[static_cast<size_t>(cb)] + ycc.cr_green[static_cast<size_t>(cr)]) >> 16)));
    ink[2] = Clamp(255 - (luma + ycc.cb_blue[static_cast<size_t>(cb)]));
  }
  return From_Cmyk(ink[0], ink[1], ink[2], ink[3], adobe_);
}

std::unique_ptr<Row_Source> Choose_Jpeg_Reader(Jpeg_Front&& front, std::unique_ptr<Row_Source> full) {
  if (!front.decoder) return full;
  return std::make_unique<Jpeg_Dc_Source>(std::move(front), std::move(full));
}

Jpeg_Dc_Source::Jpeg_Dc_Source(Jpeg_Front&& front, std::unique_ptr<Row_Source> full)
    : decoder_(std::move(front.decoder)), full_(std::move(full)) {
  width_ = full_->Width();
  height_ = full_->Height();
  exif_ = decoder_->Take_Exif();
}

Jpeg_Dc_Source::~Jpeg_Dc_Source() = default;

void Jpeg_Dc_Source::Prefer_Reduced(int min_width, int min_height) {
  if (decoder_ && full_ && Eighth_Of(decoder_->Width()) >= min_width && Eighth_Of(decoder_->Height()) >= min_height) {
    full_.reset();
    width_ = Eighth_Of(decoder_->Width());
    height_ = Eighth_Of(decoder_->Height());
    return;
  }
  if (!full_) return;
  decoder_.reset();
  full_->Prefer_Reduced(min_width, min_height);
  width_ = full_->Width();
  height_ = full_->Height();
}

int Jpeg_Dc_Source::Reduce_For_Cells(int cell_width, int cell_height) {
  constexpr int Block = 8;
  if (!decoder_ || !full_ || cell_width < Block || cell_height < Block) return 1;
  full_.reset();
  width_ = Eighth_Of(decoder_->Width());
  height_ = Eighth_Of(decoder_->Height());
  return Block;
}

std::string Jpeg_Dc_Source::Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) {
  return full_ ? full_->Read(rows, columns, take) : decoder_->Read(rows, columns, take);
}

std::string Jpeg_Dc_Source::Read_Stored(const Stored_Row_Sink& take) {
  if (full_) return full_->Read_Stored(take);
  if (decoder_->Cmyk()) return Row_Source::Read_Stored(take);
  return decoder_->Read_Stored(take);
}

}  // namespace glyphora::pictures
