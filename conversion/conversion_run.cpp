// The row loop: the header, then row by row through the working picture.
#include "conversion/conversion_run.h"

#include "conversion/pixel_to_char.h"
#include "platform/number_text.h"

namespace glyphora {

namespace {

// The last index of a row or column of the grid, from an outer extent: W - 3.
// An extent beyond the 16-bit counters is cut to the largest counter.
int Last_Grid_Index(float outer_extent) {
  // An outer width of 62 gives 59, the last of the columns 0 to 59; an outer width of 2 gives -1,
  // an empty row.
  const double last = static_cast<double>(outer_extent) - 3.0;
  if (const auto rounded = Round_To_Int16(last)) return *rounded;
  return last < 0 ? -1 : INT16_MAX;
}

// The count, not the last index: an outer extent of 62 gives 60.
int Grid_Extent(float outer_extent) { return static_cast<int>(outer_extent - 2.0f); }

}  // namespace

Text Header_Line(Text_View picture_file, int columns, int rows, int16_t correction, bool negative) {
  Text header = u"■";
  header += picture_file;
  header += u"　文字数" + Number_To_Signed_Text(columns) + u"×" + Number_To_Plain_Text(rows);
  if (correction != 0) header += u"　明度補正" + Number_To_Signed_Text(correction);
  if (negative) header += u"　ネガティブ指定";
  return header;
}

void Working_Picture::Read_Row(int y, std::span<int32_t> colours) const {
  // The size of the span alone decides how many columns are read.
  for (size_t x = 0; x < colours.size(); ++x) colours[x] = Point(static_cast<int>(x), y);
}

Text_View Convert_Row(const Working_Picture& picture, int row, int last_column, bool negative,
                      int16_t correction, Random_Source& random, Row_Buffers& buffers) {
  // A negative last column means no characters. It is tested before the cast, which would turn -1
  // into a huge unsigned count.
  const size_t count = last_column >= 0 ? static_cast<size_t>(last_column) + 1 : 0;
  // Resized before Read_Row, which fills as many elements as it is given. A row no longer than an
  // earlier one reuses the memory already held.
  buffers.colours.resize(count);
  buffers.line.resize(count);
  picture.Read_Row(row, buffers.colours);
  for (size_t column = 0; column < count; ++column) {
    // One draw per character, from left to right, so a change of order changes the text a given
    // seed produces.
    buffers.line[column] = Pixel_To_Char(buffers.colours[column], negative, correction, random);
  }
  return buffers.line;
}

Text Convert_Row(const Working_Picture& picture, int row, int last_column, bool negative,
                 int16_t correction, Random_Source& random) {
  Row_Buffers buffers;
  // The view points into the local buffers, so it is copied before they are destroyed.
  return Text(Convert_Row(picture, row, last_column, negative, correction, random, buffers));
}

Text Header_For(const Working_Picture& picture, const Text_Art_Settings& settings) {
  return Header_Line(settings.picture_file, Grid_Extent(picture.Width()), Grid_Extent(picture.Height()),
                     settings.correction, settings.negative);
}

bool Write_Text_Art(const Working_Picture& picture, const Text_Art_Settings& settings,
                    Output_Channel& channel, Random_Source& random, const After_Row& after_row) {
  if (!channel.Write_Header(Header_For(picture, settings))) return false;
  const int last_row = Last_Grid_Index(picture.Height());
  Row_Buffers buffers;
  for (int row = 0; row <= last_row; ++row) {
    const int last_column = Last_Grid_Index(picture.Width());
    const Text_View line =
        Convert_Row(picture, row, last_column, settings.negative, settings.correction, random, buffers);
    // The line refers to the buffers and must be written before the next Convert_Row overwrites
    // them.
    if (!channel.Write_Line(line)) return false;
    // An empty std::function throws when called, hence the first test. Stopping here still returns
    // true, as no write was refused; calling Finish is left to the caller.
    if (after_row && !after_row()) break;
  }
  return true;
}

}  // namespace glyphora
