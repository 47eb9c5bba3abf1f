// A message catalogue as msgfmt writes it (a .mo file), read by our own code.
//
// The catalogues are read here, not through the C library's gettext: the
// program is linked statically, and glibc's gettext would need setlocale() to
// find the locale installed and would convert the catalogue's text through
// iconv, which in a static program loads gconv modules at run time. Our
// catalogues are UTF-8, and they are shown only where the terminal takes
// UTF-8; elsewhere the messages stay English, which every character set shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::messages {

class Catalogue {
 public:
  // Nothing when the bytes are not a whole UTF-8 catalogue.
  static std::optional<Catalogue> From_Bytes(std::string bytes);
  static std::optional<Catalogue> From_File(const std::string& path);

  // The translation of `message`, or nullptr when the catalogue has none.
  const char* Find(std::string_view message) const;

 private:
  struct Entry {
    uint32_t length;
    uint32_t offset;
  };
  explicit Catalogue(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Read_Tables();
  std::optional<Entry> Entry_At(uint32_t table, uint32_t index) const;
  std::string_view Text(Entry entry) const { return {bytes_.data() + entry.offset, entry.length}; }

  std::string bytes_;
  bool swapped_ = false;  // written on a machine of the other byte order
  uint32_t count_ = 0;
  uint32_t originals_ = 0;
  uint32_t translations_ = 0;
};

// Whether a character set's name, however written ("UTF-8", "utf8"), is UTF-8's.
bool Is_Utf8_Name(std::string_view name);

// The catalogue for the first of `languages` that has one under
// LOCALE_FOLDER/LANGUAGE/LC_MESSAGES/glyphora.mo.
std::optional<Catalogue> Find_Catalogue(const std::vector<std::string>& languages, const std::string& locale_folder);

}  // namespace glyphora::messages
