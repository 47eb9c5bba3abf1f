// giflib over a Byte_Input, and what the GIF readers share.
#include "pictures/gif_support.h"

#include <algorithm>

#include "messages/messages.h"

namespace glyphora::pictures {

using messages::_;
using messages::N_;
using messages::Format;

namespace {

// Called back by giflib for its bytes: UserData is the Byte_Input whose address Open_Gif_File gave
// to DGifOpen. A negative `wanted` is taken as 0, since cast to size_t it would become a huge
// count.
int Read_From_Input(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto& input = *static_cast<Byte_Input*>(gif->UserData);
  return static_cast<int>(input.Read(buffer, static_cast<size_t>(std::max(wanted, 0))));
}

struct Gif_Reason {
  int code;
  const char* text;
};

// giflib's reasons for a failed read, in giflib's own words, so that they are
// translated with the rest of our messages.
constexpr Gif_Reason Gif_Reasons[] = {
    {D_GIF_ERR_OPEN_FAILED, N_("Failed to open given file")},
    {D_GIF_ERR_READ_FAILED, N_("Failed to read from given file")},
    {D_GIF_ERR_NOT_GIF_FILE, N_("Data is not in GIF format")},
    {D_GIF_ERR_NO_SCRN_DSCR, N_("No screen descriptor detected")},
    {D_GIF_ERR_NO_IMAG_DSCR, N_("No Image Descriptor detected")},
    {D_GIF_ERR_NO_COLOR_MAP, N_("Neither global nor local color map")},
    {D_GIF_ERR_WRONG_RECORD, N_("Wrong record type detected")},
    {D_GIF_ERR_DATA_TOO_BIG, N_("Number of pixels bigger than width * height")},
    {D_GIF_ERR_NOT_ENOUGH_MEM, N_("Failed to allocate required memory")},
    {D_GIF_ERR_CLOSE_FAILED, N_("Failed to close given file")},
    {D_GIF_ERR_NOT_READABLE, N_("Given file was not opened for read")},
    {D_GIF_ERR_IMAGE_DEFECT, N_("Image is defective, decoding aborted")},
    {D_GIF_ERR_EOF_TOO_SOON, N_("Image EOF detected before image complete")},
};

}  // namespace

void Gif_Closer::operator()(GifFileType* gif) const {
  // A deleter has no way to report a failed close, so the code is dropped.
  int ignored = 0;
  DGifCloseFile(gif, &ignored);
}

Gif_File Open_Gif_File(Byte_Input& input, int& error) { return Gif_File(DGifOpen(&input, Read_From_Input, &error)); }

std::string Gif_Error(int code) {
  // Our table comes first because its texts are translated; a code it lacks gets giflib's own
  // untranslated text, or failing that its number.
  for (const Gif_Reason& reason : Gif_Reasons) {
    if (reason.code == code) return Format(_("GIF: %s"), {_(reason.text)});
  }
  const char* text = GifErrorString(code);
  return Format(_("GIF: %s"), {text ? std::string(text) : Format(_("unknown error %s"), {std::to_string(code)})});
}

// Takes each pass's row count off `stored` until it falls within a pass. With height 10 the passes
// hold 2, 1, 2 and 5 rows, so stored row 4 is the second of the third pass: 2 + 1 * 4 = row 6.
int Picture_Row(int stored, int height, bool interlaced) {
  if (!interlaced) return stored;
  const int starts[] = {0, 4, 2, 1};
  const int steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    // Rounded up, so that a pass's last, partial step still counts its row.
    const int in_pass = starts[pass] < height ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
    if (stored < in_pass) return starts[pass] + stored * steps[pass];
    stored -= in_pass;
  }
  // The four counts add up to `height`, so only a `stored` of `height` or more gets here.
  return -1;
}

}  // namespace glyphora::pictures
