/*
 * Picks a text file's encoding from the system family and code page; the opening bytes and the
 * body come from separate calls, so File_Start's bytes must be written first.
 */
#include "platform/file_encoding.h"

#include "platform/cp932.h"

namespace glyphora {

namespace {
constexpr unsigned Japanese_Code_Page = 932;
constexpr char Utf8_Bom[] = "\xEF\xBB\xBF";
}  // namespace

File_Encoding File_Encoding_For(bool nt_family, unsigned ansi_code_page) {
  if (!nt_family || ansi_code_page == Japanese_Code_Page) return File_Encoding::Cp932;
  return File_Encoding::Utf8_With_Bom;
}

std::string_view File_Start(File_Encoding encoding) {
  return encoding == File_Encoding::Utf8_With_Bom ? std::string_view(Utf8_Bom) : std::string_view();
}

std::string Encode_For_File(Text_View text, File_Encoding encoding) {
  if (encoding == File_Encoding::Utf8_With_Bom) return Text_To_Utf8(text);
  // Converted on the first call that needs it, then reused for later texts.
  static const std::string stand_in = To_Cp932(Cp932_Stand_In);
  return To_Cp932_Replacing(text, stand_in);
}

}  // namespace glyphora
