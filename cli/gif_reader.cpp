// GIF through giflib: the first frame only, at its own size, in its own or the
// global colour table; the transparent colour shows as white paper. Interlaced
// frames are put back in row order. The logical screen and the frame's place on
// it are not used: the Windows program's picture loader shows the first frame
// alone, and the two must give the same grid.
//
// The frame's size is checked before anything is decoded, and its pixels are
// held only as their rows arrive: a header may claim a large frame that the
// data then does not hold.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "cli/picture_decode.h"

namespace glyphora::cli {

namespace {

struct Memory_Input {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

int Read_From_Memory(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto& input = *static_cast<Memory_Input*>(gif->UserData);
  const size_t take = std::min(static_cast<size_t>(wanted), input.bytes.size() - input.position);
  std::memcpy(buffer, input.bytes.data() + input.position, take);
  input.position += take;
  return static_cast<int>(take);
}

// Closes the file on every path.
struct Gif_Closer {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using Gif_File = std::unique_ptr<GifFileType, Gif_Closer>;

std::string Gif_Error(int code) {
  const char* text = GifErrorString(code);
  return std::string("GIF: ") + (text ? text : "unknown error " + std::to_string(code));
}

// The order in which an interlaced frame stores its rows: every 8th from 0,
// every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> Stored_Row_Order(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  const int starts[] = {0, 4, 2, 1};
  const int steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
  }
  return rows;
}

Decode_Result Read_Frame(GifFileType* gif, int transparent_index) {
  const GifImageDesc& frame = gif->Image;
  const std::string size_problem =
      Size_Problem(static_cast<uint64_t>(std::max(frame.Width, 0)), static_cast<uint64_t>(std::max(frame.Height, 0)));
  if (!size_problem.empty()) return Decode_Result::Failure(size_problem);
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours || colours->ColorCount <= 0) return Decode_Result::Failure("the GIF has no colour table");

  std::vector<int32_t> palette(256, Rgb(0, 0, 0));  // indexes past the table show black
  for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
    const GifColorType& c = colours->Colors[i];
    palette[static_cast<size_t>(i)] = Rgb(c.Red, c.Green, c.Blue);
  }
  if (transparent_index >= 0 && transparent_index < 256) palette[static_cast<size_t>(transparent_index)] = White_Pixel;

  // The rows in the order the file stores them.
  const auto width = static_cast<size_t>(frame.Width);
  std::vector<GifPixelType> stored;
  for (int row = 0; row < frame.Height; ++row) {
    stored.resize(stored.size() + width);
    if (DGifGetLine(gif, stored.data() + stored.size() - width, frame.Width) != GIF_OK) {
      return Decode_Result::Failure(Gif_Error(gif->Error));
    }
  }
  Picture picture(frame.Width, frame.Height);
  size_t at = 0;
  for (int y : Stored_Row_Order(frame.Height, frame.Interlace)) {
    for (int x = 0; x < frame.Width; ++x) picture.Set(x, y, palette[stored[at++]]);
  }
  Decode_Result result;
  result.picture = std::move(picture);
  return result;
}

}  // namespace

Decode_Result Decode_Gif(std::span<const uint8_t> bytes) {
  Memory_Input input{bytes};
  int error = 0;
  Gif_File gif(DGifOpen(&input, Read_From_Memory, &error));
  if (!gif) return Decode_Result::Failure(Gif_Error(error));

  int transparent_index = -1;  // from the graphics control block before the frame
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return Decode_Result::Failure(Gif_Error(gif->Error));
    if (record == TERMINATE_RECORD_TYPE) return Decode_Result::Failure("the GIF holds no picture");
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return Decode_Result::Failure(Gif_Error(gif->Error));
      return Read_Frame(gif.get(), transparent_index);
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return Decode_Result::Failure(Gif_Error(gif->Error));
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent_index = control.TransparentColor;
      }
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return Decode_Result::Failure(Gif_Error(gif->Error));
      }
    }
  }
}

}  // namespace glyphora::cli
