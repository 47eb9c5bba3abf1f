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
  };
  Form form = Form::Colours;
  const int32_t* colours = nullptr;
  const uint8_t* bytes = nullptr;
  size_t step = 0;
  const int32_t* palette = nullptr;

  // Pixel x as a colour, whatever the form.
  int32_t Colour(size_t x) const {
    switch (form) {
      case Form::Bgr: return Rgb(bytes[x * step + 2], bytes[x * step + 1], bytes[x * step]);
      case Form::Indexes: return palette[bytes[x]];
      default: return colours[x];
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

  // Reads every row whole, as Read does, each in the form the reader holds
  // it: BMP files of 24 and 32 bits (without colour masks) and JPEG pictures
  // other than CMYK give bytes, GIF and 8-bit BMP files palette indexes; the
  // rest give colours, through Read.
  virtual std::string Read_Stored(const Stored_Row_Sink& take);

  // Asks, before Read, for the picture reduced by a whole factor where the
  // format gives that for less work than the whole picture (JPEG scales in its
  // transform, giving block means), as long as it keeps at least `min_width`
  // by `min_height` pixels. Width and Height then give the reduced size. Most
  // readers give the picture as it is.
  virtual void Prefer_Reduced(int /*min_width*/, int /*min_height*/) {}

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
// Partly transparent pixels are laid over white. PNG is read whole into
// memory first (see the reader).
Open_Result Open_Png(Byte_Input& input);
// Lossy or lossless; partly transparent pixels are laid over white, and of an
// animation the first frame is given as it is shown. Read whole into memory
// first, as PNG is (see the reader).
Open_Result Open_Webp(Byte_Input& input);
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
