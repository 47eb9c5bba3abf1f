// GIF through giflib: the first frame only, at its own size, in its own or the
// global colour table; the transparent colour shows as white paper. Interlaced
// frames are put back in row order. The logical screen and the frame's place on
// it are not used: the Windows program's picture loader shows the first frame
// alone, and the two must give the same grid.
//
// The frame's size is checked before anything is decoded, and only the rows
// and columns asked for are kept: the whole of the compressed data is still
// decoded, one row at a time into a buffer of one row.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "messages/messages.h"
#include "pictures/gif_support.h"
#include "pictures/row_source.h"

namespace glyphora::pictures {

using messages::_;

namespace {

class Gif_Source : public Row_Source {
 public:
  Gif_Source(Gif_File gif, int transparent_index) : gif_(std::move(gif)), transparent_index_(transparent_index) {
    width_ = gif_->Image.Width;
    height_ = gif_->Image.Height;
  }

  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override {
    const std::vector<int32_t> palette = Palette();
    const size_t count = Column_Count(columns);
    std::vector<int32_t> row_colours(count);
    return Read_Lines([&](int y, const GifPixelType* line) {
      if (!std::binary_search(rows.begin(), rows.end(), y)) return;
      if (columns.empty()) {
        for (size_t c = 0; c < count; ++c) row_colours[c] = palette[line[c]];
      } else {
        for (size_t c = 0; c < count; ++c) row_colours[c] = palette[line[static_cast<size_t>(columns[c])]];
      }
      take(y, row_colours.data());
    });
  }

  std::string Read_Stored(const Stored_Row_Sink& take) override {
    const std::vector<int32_t> palette = Palette();
    Stored_Row row;
    row.form = Stored_Row::Form::Indexes;
    row.palette = palette.data();
    return Read_Lines([&](int y, const GifPixelType* line) {
      row.bytes = line;
      take(y, row);
    });
  }

 private:
  // The frame's 256 colours: the transparent index, and the indexes past the
  // frame's table, white. The system's picture loader leaves both out of the
  // picture, and the Windows program's white box shows through.
  std::vector<int32_t> Palette() const {
    const ColorMapObject* colours = gif_->Image.ColorMap ? gif_->Image.ColorMap : gif_->SColorMap;
    std::vector<int32_t> palette(256, White_Pixel);
    for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
      const GifColorType& c = colours->Colors[i];
      palette[static_cast<size_t>(i)] = Rgb(c.Red, c.Green, c.Blue);
    }
    if (transparent_index_ >= 0 && transparent_index_ < 256) {
      palette[static_cast<size_t>(transparent_index_)] = White_Pixel;
    }
    return palette;
  }

  // Decodes every line of the frame, handing each to `take` with its row in
  // the picture.
  template <typename Take_Line>
  std::string Read_Lines(const Take_Line& take) {
    GifFileType* gif = gif_.get();
    std::vector<GifPixelType> line(static_cast<size_t>(width_));
    for (int stored = 0; stored < height_; ++stored) {
      if (DGifGetLine(gif, line.data(), width_) != GIF_OK) return Gif_Error(gif->Error);
      take(Picture_Row(stored, height_, gif->Image.Interlace), line.data());
    }
    return {};
  }

  Gif_File gif_;
  int transparent_index_;
};

}  // namespace

Open_Result Open_Gif(Byte_Input& input) {
  int error = 0;
  Gif_File gif = Open_Gif_File(input, error);
  if (!gif) return Open_Result::Failure(Gif_Error(error));

  int transparent_index = -1;  // from the graphics control block before the frame
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return Open_Result::Failure(Gif_Error(gif->Error));
    if (record == TERMINATE_RECORD_TYPE) return Open_Result::Failure(_("the GIF holds no picture"));
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return Open_Result::Failure(Gif_Error(gif->Error));
      const GifImageDesc& frame = gif->Image;
      const std::string size_problem = Size_Problem(static_cast<uint64_t>(std::max(frame.Width, 0)),
                                                    static_cast<uint64_t>(std::max(frame.Height, 0)));
      if (!size_problem.empty()) return Open_Result::Failure(size_problem);
      const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
      if (!colours || colours->ColorCount <= 0) return Open_Result::Failure(_("the GIF has no colour table"));
      Open_Result result;
      result.source = std::make_unique<Gif_Source>(std::move(gif), transparent_index);
      return result;
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return Open_Result::Failure(Gif_Error(gif->Error));
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent_index = control.TransparentColor;
      }
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return Open_Result::Failure(Gif_Error(gif->Error));
      }
    }
  }
}

}  // namespace glyphora::pictures
