// libpng's writer, its errors caught where they are raised: libpng reports an
// error by a long jump to the point each call into it has set, so every call
// is made from a short function that holds nothing to be destroyed.
#include "png_art/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <string_view>

namespace glyphora::png_art {

namespace {

// libpng's messages are its own English; the caller reports a failed write in
// the user's words, so they are not printed.
[[noreturn]] void Quiet_Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Quiet_Warning(png_structp, png_const_charp) {}

void Write_Bytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<formats::Byte_Output*>(png_get_io_ptr(png));
  if (!(*out)(std::string_view(reinterpret_cast<const char*>(data), length))) png_error(png, "output refused");
}
void Flush_Nothing(png_structp) {}

// PNG's own limit on a side; libpng's writer keeps a smaller one unless told.
constexpr uint32_t Max_Side = 0x7FFFFFFF;

// Glyphs in cells repeat down the rows far more than along them, so the
// filter that takes each line from the one above does almost all that
// libpng's adaptive choice does. Deflate's fastest level then finds nearly
// every match its slower ones find: measured on a 160-character art at 16
// pixels, a file 5 % smaller in colour (and 2.5 % larger in grey) than at
// level 4, written in a seventh less time; deflate is still half of it.
constexpr int Deflate_Level = 1;
constexpr int Row_Filter = PNG_FILTER_UP;

}  // namespace

struct Png_Writer::Libpng {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Libpng() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

namespace {

bool Write_Header(png_structp png, png_infop info, uint32_t width, uint32_t height, int colour_type) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, Max_Side, Max_Side);
  png_set_compression_level(png, Deflate_Level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, Row_Filter);
  png_set_IHDR(png, info, width, height, 8, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  return true;
}

bool Write_One_Row(png_structp png, const uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool Write_End(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

}  // namespace

Png_Writer::Png_Writer(formats::Byte_Output out) : out_(std::move(out)), png_(std::make_unique<Libpng>()) {}

Png_Writer::~Png_Writer() = default;

bool Png_Writer::Start(uint32_t width, uint32_t height, Pixel_Kind kind) {
  if (png_->png || failed_ || width == 0 || height == 0 || width > Max_Side || height > Max_Side) return false;
  png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet_Error, Quiet_Warning);
  if (png_->png) png_->info = png_create_info_struct(png_->png);
  if (!png_->png || !png_->info) {
    failed_ = true;
    return false;
  }
  png_set_write_fn(png_->png, &out_, Write_Bytes, Flush_Nothing);
  width_ = width;
  height_ = height;
  kind_ = kind;
  const int colour_type = kind == Pixel_Kind::Grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
  failed_ = !Write_Header(png_->png, png_->info, width, height, colour_type);
  return !failed_;
}

bool Png_Writer::Write_Row(std::span<const uint8_t> pixels) {
  if (!png_->png || failed_ || rows_written_ >= height_) return false;
  if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(Bytes_A_Pixel(kind_))) return false;
  failed_ = !Write_One_Row(png_->png, pixels.data());
  if (!failed_) ++rows_written_;
  return !failed_;
}

bool Png_Writer::Finish() {
  if (!png_->png || failed_ || finished_ || rows_written_ != height_) return false;
  failed_ = !Write_End(png_->png, png_->info);
  finished_ = !failed_;
  return finished_;
}

}  // namespace glyphora::png_art
