// A picture reader that gives rows on request: its size is known once its
// header is read, and then the picture data is read front to back, handing
// over only the rows and columns asked for. Rows that are not asked for are
// passed over as cheaply as the format allows, yet the whole of the picture
// data is still read, so that a file cut short is refused whichever rows are
// asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "pictures/byte_input.h"
#include "pictures/picture.h"

namespace glyphora::pictures {

// A whole row in the form the picture stores it, for a caller that takes
// every pixel and does better without each made a colour first.
struct Stored_Row {
  enum class Form {
    Colours,  // `colours`: 0x00BBGGRR, one a pixel
    Bgr,      // `bytes`: blue, green and red, a pixel every `step` bytes (3 or 4)
    Indexes,  // `bytes`: one a pixel, into `palette`, 256 colours, the same
              // for every row of one read
    Spaced,   // `colours`: `count` pixels of the row, at columns `first`,
              // `first + spacing`, ... (one pass of an interlaced picture);
              // such a row comes in parts, each pixel in one of them
  };
  Form form = Form::Colours;
  const int32_t* colours = nullptr;
  const uint8_t* bytes = nullptr;
  size_t step = 0;
  const int32_t* palette = nullptr;
  size_t first = 0;
  size_t spacing = 1;
  size_t count = 0;

  // How many pixels this part of a row `width` pixels wide holds, and the
  // column of the k-th of them.
  size_t Pixels(size_t width) const { return form == Form::Spaced ? count : width; }
  size_t Column(size_t k) const { return form == Form::Spaced ? first + k * spacing : k; }

  // The k-th pixel as a colour, whatever the form (pixel k of the row but
  // for a spaced row).
  int32_t Colour(size_t k) const {
    switch (form) {
      case Form::Bgr: return Rgb(bytes[k * step + 2], bytes[k * step + 1], bytes[k * step]);
      case Form::Indexes: return palette[bytes[k]];
      default: return colours[k];
    }
  }
};

class Row_Source {
 public:
  // Source row y (0 at the top) and its colours, one per column asked for.
  using Row_Sink = std::function<void(int y, const int32_t* colours)>;
  using Stored_Row_Sink = std::function<void(int y, const Stored_Row& row)>;

  virtual ~Row_Source() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Reads the picture data once. `rows` ascending without repeats; `columns`
  // ascending, repeats allowed, or empty for every column in order; all inside
  // the picture. Each row asked for reaches `take` once, in any order (an
  // interlaced picture stores its rows out of order). Returns the reason the
  // picture cannot be read, or empty.
  virtual std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) = 0;

  // Reads every row, as Read does, each in the form the reader holds it: BMP
  // files of 24 and 32 bits (without colour masks) and JPEG pictures other
  // than CMYK give bytes, GIF and 8-bit BMP files palette indexes, interlaced
  // PNG pictures spaced rows (each row in the parts its passes hold, never
  // the whole picture at once); the rest give whole rows of colours, through
  // Read.
  virtual std::string Read_Stored(const Stored_Row_Sink& take);

  // Asks, before Read, for the picture reduced by a whole factor where the
  // format gives that for less work than the whole picture (JPEG scales in its
  // transform, giving block means), as long as it keeps at least `min_width`
  // by `min_height` pixels. Width and Height then give the reduced size. Most
  // readers give the picture as it is.
  virtual void Prefer_Reduced(int /*min_width*/, int /*min_height*/) {}

  // Asks, before Read and instead of Prefer_Reduced, for a caller that takes
  // one source pixel a cell of a
  // grid whose cells cover `cell_width` by `cell_height` source pixels: where
  // the format gives the picture reduced by a whole factor no larger than the
  // cells for much less work than the whole picture (a progressive JPEG from
  // its DC coefficients, each pixel the mean of an 8 x 8 block), switches to
  // it and returns the factor. Width and Height then give the reduced size,
  // and source pixel (x, y) is reduced pixel (x / factor, y / factor), kept
  // inside the reduced picture. Otherwise returns 1 and changes nothing.
  virtual int Reduce_For_Cells(int /*cell_width*/, int /*cell_height*/) { return 1; }

  // How the picture is to be turned to be shown upright, 1 to 8 as Exif
  // numbers it (exif_orientation.h): a JPEG's Exif block says so. The reader
  // itself always gives the picture as stored, Width and Height included;
  // an Oriented_Source (oriented_source.h) turns it.
  virtual int Orientation() const { return 1; }

 protected:
  // How many colours a read gives each row, and the source column of the
  // c-th: no columns asked for means every column in order.
  size_t Column_Count(std::span<const int> columns) const {
    return columns.empty() ? static_cast<size_t>(width_) : columns.size();
  }
  static size_t Source_Column(std::span<const int> columns, size_t c) {
    return columns.empty() ? c : static_cast<size_t>(columns[c]);
  }

  int width_ = 0;
  int height_ = 0;
};

struct Open_Result {
  std::unique_ptr<Row_Source> source;
  std::string error;  // empty when there is a source

  static Open_Result Failure(std::string why) {
    Open_Result result;
    result.error = std::move(why);
    return result;
  }
};

// Each reader reads the header from `input` and keeps a reference to it: the
// input must outlive the source.
Open_Result Open_Bmp(Byte_Input& input);
// The first frame; transparent pixels are white.
Open_Result Open_Gif(Byte_Input& input);
Open_Result Open_Jpeg(Byte_Input& input);
// Partly transparent pixels are laid over white. PNG is read row by row, an
// interlaced picture pass by pass (see the reader).
Open_Result Open_Png(Byte_Input& input);
// Lossy or lossless; partly transparent pixels are laid over white, and of an
// animation the first frame is given as it is shown. Read whole into memory
// first, as PNG is (see the reader).
Open_Result Open_Webp(Byte_Input& input);
// The same, holding up to `held_bytes` of an interlaced picture's rows so
// that Read_Stored gives them whole and in order; a larger picture's rows come
// as its passes hold them (Stored_Row::Form::Spaced). Open_Png holds up to
// this much:
inline constexpr size_t Default_Held_Png_Bytes = size_t{16} << 20;
Open_Result Open_Png_Holding(Byte_Input& input, size_t held_bytes);
// Any of the above, chosen by the input's first bytes.
Open_Result Open_Picture(Byte_Input& input);
// Whether the input's first bytes are those of a picture Open_Picture has a
// reader for (the picture may still turn out broken); reads nothing.
bool Starts_As_Picture(Byte_Input& input);

// Every pixel of the source, as a picture.
Decode_Result Read_Whole_Picture(Row_Source& source);

// Decodes a buffer through one of the readers above.
Decode_Result Decode_With(Open_Result (*open)(Byte_Input&), std::span<const uint8_t> bytes);

}  // namespace glyphora::pictures
