/*
 * Converts between UTF-16 text and the system's ANSI code page through Win32, with one call to
 * learn the size and a second one to fill the buffer.
 */
#include <windows.h>

#include <cstring>

#include "platform/ansi.h"

namespace glyphora {

std::string To_Ansi(Text_View text) {
  // The Win32 call treats a length of 0 as an error, so empty text returns early.
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, length, out.data(), size, nullptr, nullptr);
  return out;
}

Text From_Ansi(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide.data(), size);
  return Text(wide.begin(), wide.end());
}

Text From_Ansi_Buffer(const char* buffer, size_t capacity) {
  const void* nul = std::memchr(buffer, '\0', capacity);
  // With no NUL in the buffer, all `capacity` bytes are taken as text.
  const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - buffer) : capacity;
  return From_Ansi(std::string_view(buffer, length));
}

}  // namespace glyphora
