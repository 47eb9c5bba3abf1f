// Code page 932 through iconv's CP932 table, which follows the Windows mapping
// (0x815C <-> U+2015, 0x8160 <-> U+FF5E, 0x817C <-> U+FF0D ...).
#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "platform/cp932.h"

namespace glyphora {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false when the input at `in` cannot be
  // converted (left in place so that the caller can substitute it).
  bool Convert(const char*& in, size_t& in_left, std::string& out) {
    char buffer[256];
    while (in_left > 0) {
      char* out_ptr = buffer;
      size_t out_left = sizeof buffer;
      const size_t done = iconv(handle_, const_cast<char**>(&in), &in_left, &out_ptr, &out_left);
      out.append(buffer, static_cast<size_t>(out_ptr - buffer));
      if (done == static_cast<size_t>(-1) && errno != E2BIG) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t handle_;
};

}  // namespace

std::string To_Cp932(Text_View text) {
  thread_local Converter converter("CP932", "UTF-16LE");
  std::string utf16le;
  utf16le.reserve(text.size() * 2);
  for (char16_t c : text) {
    utf16le.push_back(static_cast<char>(c & 0xFF));
    utf16le.push_back(static_cast<char>(c >> 8));
  }
  std::string out;
  const char* in = utf16le.data();
  size_t in_left = utf16le.size();
  while (!converter.Convert(in, in_left, out)) {
    out.push_back('?');
    const size_t skip = in_left >= 2 ? 2 : in_left;  // one UTF-16 unit
    in += skip;
    in_left -= skip;
  }
  return out;
}

Text From_Cp932(std::string_view bytes) {
  thread_local Converter converter("UTF-16LE", "CP932");
  std::string utf16le;
  const char* in = bytes.data();
  size_t in_left = bytes.size();
  while (!converter.Convert(in, in_left, utf16le)) {
    utf16le.push_back(static_cast<char>(0xFD));
    utf16le.push_back(static_cast<char>(0xFF));
    ++in;  // skip the offending byte
    --in_left;
  }
  Text out;
  out.reserve(utf16le.size() / 2);
  for (size_t i = 0; i + 1 < utf16le.size(); i += 2) {
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) |
                                        (static_cast<unsigned char>(utf16le[i + 1]) << 8)));
  }
  return out;
}

}  // namespace glyphora
