// Choosing a picture's reader by its signature, reading a picture whole, and
// reading the rest of an input into memory.
#include "pictures/picture_decode.h"

#include <cstring>

#include "messages/messages.h"
#include "pictures/row_source.h"

namespace glyphora::pictures {

using messages::_;

namespace {

// Far beyond any picture the program can hold; guards memory against a
// stream that never ends.
constexpr size_t Max_File_Bytes = size_t{1} << 30;

// "RIFF", the length of the rest, "WEBP".
bool Is_Webp(std::span<const uint8_t> front) {
  return front.size() == 12 && std::memcmp(front.data(), "RIFF", 4) == 0 &&
         std::memcmp(front.data() + 8, "WEBP", 4) == 0;
}

}  // namespace

Open_Result Open_Picture(Byte_Input& input) {
  if (input.Starts_With("BM")) return Open_Bmp(input);
  if (input.Starts_With("GIF87a") || input.Starts_With("GIF89a")) return Open_Gif(input);
  if (input.Starts_With("\xFF\xD8\xFF")) return Open_Jpeg(input);
  if (input.Starts_With("\x89PNG\r\n\x1A\n")) return Open_Png(input);
  if (Is_Webp(input.Peek(12))) return Open_Webp(input);
  if (!input.Error().empty()) return Open_Result::Failure(input.Error());
  // Looking for the end may itself fail to read.
  if (input.Ended()) return Open_Result::Failure(input.Error().empty() ? _("the file is empty") : input.Error());
  return Open_Result::Failure(_("not a BMP, GIF, JPEG, PNG or WebP picture"));
}

// The signatures Open_Picture tells the readers by, in the same order.
bool Starts_As_Picture(Byte_Input& input) {
  return input.Starts_With("BM") || input.Starts_With("GIF87a") || input.Starts_With("GIF89a") ||
         input.Starts_With("\xFF\xD8\xFF") || input.Starts_With("\x89PNG\r\n\x1A\n") || Is_Webp(input.Peek(12));
}

std::string Row_Source::Read_Stored(const Stored_Row_Sink& take) {
  std::vector<int> rows(static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y) rows[static_cast<size_t>(y)] = y;
  return Read(rows, {}, [&take](int y, const int32_t* colours) {
    Stored_Row row;
    row.colours = colours;
    take(y, row);
  });
}

Decode_Result Read_Whole_Picture(Row_Source& source) {
  Decode_Result result;
  Picture& picture = result.picture;
  // Taken when the first row arrives: a file that holds no pixels costs nothing.
  auto take = [&](int y, const int32_t* colours) {
    if (picture.pixels.empty()) picture = Picture(source.Width(), source.Height());
    std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width), colours,
                static_cast<size_t>(picture.width) * sizeof(int32_t));
  };
  std::vector<int> rows(static_cast<size_t>(source.Height()));
  for (int y = 0; y < source.Height(); ++y) rows[static_cast<size_t>(y)] = y;
  result.error = source.Read(rows, {}, take);
  if (!result.error.empty()) result.picture = Picture();
  return result;
}

Decode_Result Decode_With(Open_Result (*open)(Byte_Input&), std::span<const uint8_t> bytes) {
  Byte_Input input = Byte_Input::From_Memory(bytes);
  Open_Result opened = open(input);
  if (!opened.source) return Decode_Result::Failure(opened.error);
  return Read_Whole_Picture(*opened.source);
}

Decode_Result Decode_Bmp(std::span<const uint8_t> bytes) { return Decode_With(Open_Bmp, bytes); }
Decode_Result Decode_Gif(std::span<const uint8_t> bytes) { return Decode_With(Open_Gif, bytes); }
Decode_Result Decode_Jpeg(std::span<const uint8_t> bytes) { return Decode_With(Open_Jpeg, bytes); }
Decode_Result Decode_Png(std::span<const uint8_t> bytes) { return Decode_With(Open_Png, bytes); }
// Decode_Webp is beside its reader (webp_reader.cpp).
Decode_Result Decode_Picture(std::span<const uint8_t> bytes) { return Decode_With(Open_Picture, bytes); }

Read_Result Read_All(Byte_Input& input) {
  Read_Result result;
  for (;;) {
    const std::span<const uint8_t> chunk = input.Next_Chunk();
    if (chunk.empty()) break;
    if (result.bytes.size() + chunk.size() > Max_File_Bytes) {
      return {{}, _("the file is too large to be a picture")};
    }
    result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.end());
  }
  if (!input.Error().empty()) return {{}, input.Error()};
  return result;
}

}  // namespace glyphora::pictures
