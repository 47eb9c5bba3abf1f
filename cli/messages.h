// The front end's messages in the user's language. English is the source
// language: every message is written in English where it is made, marked with
// _() (looked up there) or N_() (only marked, looked up where it is used), and
// translated through a catalogue that msgfmt builds from po/LANG.po.
//
// The catalogues are read here, not through the C library's gettext: the
// program is linked statically, and glibc's gettext would need setlocale() to
// find the locale installed and would convert the catalogue's text through
// iconv, which in a static program loads gconv modules at run time. Our
// catalogues are UTF-8, and they are shown only where the terminal takes
// UTF-8; elsewhere the messages stay English, which every character set shows.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::cli {

// A message catalogue as msgfmt writes it (a .mo file).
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

// The catalogue that _() looks messages up in; none (English) until one is set.
void Use_Catalogue(std::optional<Catalogue> catalogue);

// The message in the user's language.
const char* _(const char* message);
// Marks a message for translation without translating it (tables of messages).
constexpr const char* N_(const char* message) { return message; }

// printf's way for strings only: %s takes the next argument, %N$s the Nth
// (a translation may need another order), %% is a per cent sign.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

// The environment's value of a variable, or nullptr.
using Environment = std::function<const char*(const char* name)>;

// The languages the user asks messages in, most wanted first, each as its
// catalogue folders are named ("ja_JP", then "ja"), as GNU gettext reads the
// environment: the first set of LC_ALL, LC_MESSAGES and LANG names the locale,
// and unless that is C or POSIX, LANGUAGE may list languages instead. Empty
// when the messages stay English, also when the terminal's character set (from
// LC_ALL, LC_CTYPE or LANG, or the messages' locale when none is set) is not
// UTF-8.
std::vector<std::string> Wanted_Languages(const Environment& environment);

// The catalogue for the first of `languages` that has one under
// LOCALE_FOLDER/LANGUAGE/LC_MESSAGES/glyphora.mo.
std::optional<Catalogue> Find_Catalogue(const std::vector<std::string>& languages, const std::string& locale_folder);

// Where the installed catalogues lie: share/locale beside the program's own
// bin folder, wherever the program was installed or unpacked.
std::string Locale_Folder_Of_Program();

// Sets the catalogue that the process's environment asks for.
void Use_Catalogue_Of_Environment();

}  // namespace glyphora::cli
