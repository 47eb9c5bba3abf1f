// The program's own code page 932 encoding of the output file against the
// system's converter, which the Windows build used until the table replaced
// it: a Japanese system's file stays byte for byte what it was, except that a
// character code page 932 cannot hold is now a stated stand-in instead of "?".
// Every UTF-16 unit outside the surrogates is encoded both ways; the system is
// asked for no best fit, with "?" for what it cannot hold, as the program asked.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace glyphora {
namespace {

std::string System_Cp932(char16_t unit) {
  const wchar_t wide = static_cast<wchar_t>(unit);
  char bytes[4] = {};
  const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes,
                                       "?", nullptr);
  return std::string(bytes, size > 0 ? static_cast<size_t>(size) : 0);
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex.append({digits[value >> 4], digits[value & 0xF], ' '});
  }
  return hex;
}

TEST(Cp932_Table, EncodesEveryUnitAsTheSystemDoes) {
  int differences = 0;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit < 0xE000) continue;  // surrogates are no characters alone
    const char16_t one = static_cast<char16_t>(unit);
    const std::string ours = To_Cp932_Replacing(Text(1, one), "?");
    const std::string system = System_Cp932(one);
    if (ours != system && ++differences <= 10) {
      ADD_FAILURE() << "U+" << std::hex << unit << ": table " << Hex(ours) << ", system "
                    << Hex(system);
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace glyphora
