// Code page 932 through the system's own table.
#include <windows.h>

#include "platform/cp932.h"

namespace glyphora {

namespace {
constexpr UINT Code_Page_932 = 932;
}

std::string To_Cp932(Text_View text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  // This call only measures; as the length is given, no closing NUL is counted.
  // WC_NO_BEST_FIT_CHARS turns a character without an exact match into "?" rather than a
  // lookalike.
  const int size = WideCharToMultiByte(Code_Page_932, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?", nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(Code_Page_932, WC_NO_BEST_FIT_CHARS, wide, length, out.data(), size, "?", nullptr);
  return out;
}

Text From_Cp932(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  // Without MB_ERR_INVALID_CHARS in the flags, invalid bytes do not make the call fail. Both calls
  // need the same flags, or the size might not fit.
  const int size = MultiByteToWideChar(Code_Page_932, 0, bytes.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(Code_Page_932, 0, bytes.data(), length, wide.data(), size);
  return Text(wide.begin(), wide.end());
}

}  // namespace glyphora
