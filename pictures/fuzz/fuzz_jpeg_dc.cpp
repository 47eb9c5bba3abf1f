// libFuzzer target for the DC reader of progressive JPEGs: the JPEG reader
// asked for the picture at 1/8 (any smaller wish takes 1/8 too), which a
// progressive file gives from its DC coefficients alone. It must answer any
// bytes with a picture of the reduced size or a reason, never crash, and its
// rows in their stored form must be the same picture, as must the rows and
// columns the default mode asks for of a grid with cells of 8 x 8 pixels.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "pictures/picture_decode.h"
#include "pictures/row_source.h"

namespace {

using glyphora::pictures::Byte_Input;
using glyphora::pictures::Open_Result;
using glyphora::pictures::Picture;
using glyphora::pictures::Stored_Row;

Open_Result Open_Reduced(Byte_Input& input) {
  Open_Result opened = glyphora::pictures::Open_Jpeg(input);
  if (opened.source) opened.source->Prefer_Reduced(1, 1);
  return opened;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Byte_Input input = Byte_Input::From_Memory(std::span(data, size));
  Open_Result opened = Open_Reduced(input);
  if (!opened.source) return 0;
  const int width = opened.source->Width(), height = opened.source->Height();
  const glyphora::pictures::Decode_Result whole = glyphora::pictures::Read_Whole_Picture(*opened.source);
  if (whole.Ok() && (whole.picture.width != width || whole.picture.height != height ||
                     whole.picture.pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))) {
    std::abort();
  }
  Byte_Input again = Byte_Input::From_Memory(std::span(data, size));
  Open_Result stored_source = Open_Reduced(again);
  if (!stored_source.source) std::abort();
  Picture picture;
  const std::string error = stored_source.source->Read_Stored([&](int y, const Stored_Row& row) {
    if (y < 0 || y >= height) std::abort();
    if (picture.pixels.empty()) picture = Picture(width, height);
    for (int x = 0; x < width; ++x) picture.Set(x, y, row.Colour(static_cast<size_t>(x)));
  });
  if (error.empty() != whole.Ok()) std::abort();
  if (whole.Ok() && picture.pixels != whole.picture.pixels) std::abort();
  // Some rows, and columns with repeats, after Reduce_For_Cells.
  Byte_Input third = Byte_Input::From_Memory(std::span(data, size));
  Open_Result cells = glyphora::pictures::Open_Jpeg(third);
  if (!cells.source) std::abort();
  if (cells.source->Reduce_For_Cells(8, 8) == 1) return 0;
  if (cells.source->Width() != width || cells.source->Height() != height) std::abort();
  std::vector<int> rows, columns;
  for (int y = 0; y < height; y += 3) rows.push_back(y);
  for (int x = 0; x < width; x += 2) columns.insert(columns.end(), {x, x});
  size_t taken = 0;
  const std::string cells_error = cells.source->Read(rows, columns, [&](int y, const int32_t* colours) {
    if (y < 0 || y >= height || y % 3 != 0) std::abort();
    ++taken;
    for (size_t c = 0; whole.Ok() && c < columns.size(); ++c) {
      if (colours[c] != whole.picture.At(columns[c], y)) std::abort();
    }
  });
  if (cells_error.empty() != whole.Ok()) std::abort();
  if (whole.Ok() && taken != rows.size()) std::abort();
  return 0;
}
