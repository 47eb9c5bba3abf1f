/*
 * Translates English messages through a gettext .mo catalogue chosen from the environment, and
 * fills strings into them. The locale variables become a list of folder names, and the first that
 * leads to a usable file is read whole into memory. Its tables are checked once, before the
 * catalogue is handed out; lookups rely on that check and return pointers into the catalogue's own
 * bytes. The catalogue in use is one object shared by the whole process, so it must be set before
 * the messages it should translate are looked up.
 */
#include "cli/messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace glyphora::cli {

namespace {

constexpr uint32_t Mo_Magic = 0x950412de;
// The same four bytes as read on a machine of the other byte order.
constexpr uint32_t Mo_Magic_Swapped = 0xde120495;
constexpr const char* Domain = "glyphora";

// A static inside a function is made on first use, so a lookup cannot come before its
// construction.
std::optional<Catalogue>& Current_Catalogue() {
  static std::optional<Catalogue> catalogue;
  return catalogue;
}

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
uint32_t Swapped(uint32_t n) {
  return (n >> 24) | ((n >> 8) & 0xff00) | ((n << 8) & 0xff0000) | (n << 24);
}

// Makes spellings of a character set comparable: "UTF-8", "utf8" and "UTF_8" all give "utf8".
std::string Lower_Letters_And_Digits(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return result;
}

// A locale name is language[_territory][.codeset][@modifier].
std::string_view Codeset_Of(std::string_view locale) {
  const size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return {};
  const size_t at = locale.find('@', dot);
  // In "ja_JP.UTF-8@x" the dot is at 5 and the @ at 11, so five characters from 6 are taken:
  // "UTF-8".
  return locale.substr(dot + 1, at == std::string_view::npos ? std::string_view::npos : at - dot - 1);
}

std::string_view Without_Codeset_And_Modifier(std::string_view locale) {
  // npos is the largest size_t, so a missing mark loses to one that is present, and with neither
  // the whole name is kept.
  return locale.substr(0, std::min(locale.find('.'), locale.find('@')));
}

bool Is_Untranslated_Locale(std::string_view locale) {
  const std::string_view name = Without_Codeset_And_Modifier(locale);
  return name.empty() || name == "C" || name == "POSIX";
}

const char* First_Set(const Environment& environment, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = environment(name);
    // A variable set to the empty string counts as unset, and the next name is tried.
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// "ja_JP.UTF-8@x" asks for the catalogues ja_JP@x, ja_JP, ja@x and ja: GNU
// gettext's order, without the codeset, which our catalogue files never carry.
void Add_Catalogue_Names(std::string_view locale, std::vector<std::string>& names) {
  const size_t at = locale.find('@');
  const std::string modifier = at == std::string_view::npos ? "" : std::string(locale.substr(at));
  const std::string full(Without_Codeset_And_Modifier(locale));
  const std::string language = full.substr(0, full.find('_'));
  for (const std::string& name : {full, language}) {
    if (!modifier.empty()) names.push_back(name + modifier);
    names.push_back(name);
  }
  // Without a territory or modifier, "ja" is pushed twice in a row; the repeat is dropped so that
  // its file is not tried twice.
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

std::optional<std::string> Read_Small_File(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  struct stat info {};
  constexpr off_t Largest_Catalogue = 16 << 20;
  // The size is used for the allocation below, so it must come from a regular file and stay within
  // 16 MiB.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= Largest_Catalogue) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t count = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (count <= 0) break;
      got += static_cast<size_t>(count);
    }
    // A file that ends early or fails while being read is given up whole, not passed on with a
    // tail of zero bytes.
    if (got != bytes.size()) bytes.clear();
  }
  ::close(fd);
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<Catalogue> Catalogue::From_Bytes(std::string bytes) {
  // The constructor checks nothing. The tables are kept as offsets into bytes_, not as pointers,
  // so they stay right when the catalogue is moved.
  Catalogue catalogue(std::move(bytes));
  if (!catalogue.Read_Tables()) return std::nullopt;
  return catalogue;
}

std::optional<Catalogue> Catalogue::From_File(const std::string& path) {
  std::optional<std::string> bytes = Read_Small_File(path);
  if (!bytes) return std::nullopt;
  return From_Bytes(std::move(*bytes));
}

// The header: magic, revision, number of messages, where the table of
// original messages and the table of translations start. Each table holds a
// length and an offset for each message, originals sorted by their bytes.
bool Catalogue::Read_Tables() {
  // Five 32-bit fields are copied out next, which takes 20 bytes.
  if (bytes_.size() < 20) return false;
  uint32_t header[5];
  std::memcpy(header, bytes_.data(), sizeof header);
  if (header[0] != Mo_Magic && header[0] != Mo_Magic_Swapped) return false;
  swapped_ = header[0] == Mo_Magic_Swapped;
  if (swapped_) {
    for (uint32_t& field : header) field = Swapped(field);
  }
  if ((header[1] >> 16) != 0) return false;  // a major revision we do not know
  count_ = header[2];
  originals_ = header[3];
  translations_ = header[4];
  // Counted in 64 bits: a count of 0x20000000 times 8 would wrap to 0 in 32 bits and pass the
  // check below.
  const uint64_t table_bytes = uint64_t{count_} * 8;
  if (originals_ + table_bytes > bytes_.size() || translations_ + table_bytes > bytes_.size()) return false;
  // Checks each entry of both tables now, because Find uses entries without testing them.
  for (uint32_t i = 0; i < count_; ++i) {
    if (!Entry_At(originals_, i) || !Entry_At(translations_, i)) return false;
  }
  // The messages are shown as they are: only a UTF-8 catalogue will do.
  const char* header_text = count_ > 0 && Text(*Entry_At(originals_, 0)).empty() ? Find("") : nullptr;
  // The translation of the empty message holds the catalogue's own description, charset included.
  // An empty string sorts before all others, so it can only be entry 0.
  if (header_text == nullptr) return false;
  const std::string_view info(header_text);
  const size_t charset = info.find("charset=");
  return charset != std::string_view::npos &&
         Lower_Letters_And_Digits(info.substr(charset + 8, info.find('\n', charset) - charset - 8)) == "utf8";
}

// One message of a table, when it lies in the file and ends with a zero byte.
std::optional<Catalogue::Entry> Catalogue::Entry_At(uint32_t table, uint32_t index) const {
  // The caller must have checked that the table lies within bytes_. The fields are copied out
  // because their offset need not be aligned.
  uint32_t fields[2];
  std::memcpy(fields, bytes_.data() + table + size_t{index} * 8, sizeof fields);
  Entry entry{swapped_ ? Swapped(fields[0]) : fields[0], swapped_ ? Swapped(fields[1]) : fields[1]};
  // The closing zero byte must be in the file too, hence >= and not >. In 100 bytes, offset 90
  // with length 9 ends at the zero in byte 99; length 10 is refused.
  if (uint64_t{entry.offset} + entry.length >= bytes_.size() || bytes_[entry.offset + entry.length] != '\0') {
    return std::nullopt;
  }
  return entry;
}

// Binary search over the half-open range from low to high. It needs the originals in byte order,
// which is also how string_view compares; a catalogue sorted otherwise would miss messages. The
// result is zero-terminated and lives only as long as this catalogue.
const char* Catalogue::Find(std::string_view message) const {
  uint32_t low = 0, high = count_;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const int order = Text(*Entry_At(originals_, middle)).compare(message);
    if (order == 0) return bytes_.data() + Entry_At(translations_, middle)->offset;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

// Replacing the catalogue ends the life of translations that _() returned earlier.
void Use_Catalogue(std::optional<Catalogue> catalogue) { Current_Catalogue() = std::move(catalogue); }

const char* _(const char* message) {
  const std::optional<Catalogue>& catalogue = Current_Catalogue();
  if (!catalogue) return message;
  const char* translation = catalogue->Find(message);
  // An empty translation marks a message not translated yet, so the English text is shown.
  return translation != nullptr && *translation != '\0' ? translation : message;
}

// Arguments are copied in without being scanned, so a per cent sign in a file name is harmless.
// For example, "%2$s: %1$s" with "a" and "b" gives "b: a".
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  size_t next_argument = 0;
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != '%') {
      result += pattern[i++];
      continue;
    }
    if (pattern.substr(i, 2) == "%%") {
      result += '%';
      i += 2;
      continue;
    }
    // %s, or %N$s: the digits and the dollar sign, then the s.
    size_t at = i + 1;
    size_t position = 0;
    while (at < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[at]))) {
      position = position * 10 + static_cast<size_t>(pattern[at++] - '0');
    }
    // Positions count from 1; "%0$s" is refused here because position - 1 would wrap around.
    const bool positional = at > i + 1 && at < pattern.size() && pattern[at] == '$' && position > 0;
    if (positional) ++at;
    const size_t argument = positional ? position - 1 : next_argument;
    // Digits without a dollar sign, as in "%5s", and arguments beyond the list fall through to the
    // else branch.
    if ((positional || at == i + 1) && at < pattern.size() && pattern[at] == 's' && argument < args.size()) {
      result += *(args.begin() + argument);
      if (!positional) ++next_argument;
      i = at + 1;
    } else {
      // Only the per cent sign is copied; the characters after it then pass through the loop as
      // ordinary text.
      result += pattern[i++];  // not one of ours: shown as written
    }
  }
  return result;
}

std::vector<std::string> Wanted_Languages(const Environment& environment) {
  const char* messages_locale = First_Set(environment, {"LC_ALL", "LC_MESSAGES", "LANG"});
  // Tested before LANGUAGE is read, so a C or POSIX locale keeps the messages English whatever
  // LANGUAGE lists.
  if (messages_locale == nullptr || Is_Untranslated_Locale(messages_locale)) return {};
  const char* character_locale = First_Set(environment, {"LC_ALL", "LC_CTYPE", "LANG"});
  const std::string_view codeset = Codeset_Of(character_locale ? character_locale : messages_locale);
  // A locale that names no codeset, such as "ja_JP", gives an empty string here and stays English.
  if (Lower_Letters_And_Digits(codeset) != "utf8") return {};

  std::vector<std::string> names;
  const char* language_list = First_Set(environment, {"LANGUAGE"});
  std::string_view list = language_list ? language_list : messages_locale;
  // "ja_JP:en" gives ja_JP, ja and en. Empty entries are skipped, and "fr:C:de" stops after fr.
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (Is_Untranslated_Locale(entry) && !entry.empty()) break;  // "C" in the list: English from here on
    if (!entry.empty()) Add_Catalogue_Names(entry, names);
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  return names;
}

std::optional<Catalogue> Find_Catalogue(const std::vector<std::string>& languages, const std::string& locale_folder) {
  // A file that is missing or fails the checks does not end the search; the next name is tried.
  for (const std::string& language : languages) {
    std::optional<Catalogue> catalogue =
        Catalogue::From_File(locale_folder + "/" + language + "/LC_MESSAGES/" + Domain + ".mo");
    if (catalogue) return catalogue;
  }
  return std::nullopt;
}

std::string Locale_Folder_Of_Program() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts a long path without saying so and adds no zero byte, so a full buffer is treated
  // as cut.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return GLYPHORA_LOCALE_FOLDER;
  std::string program(path, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  // /opt/g/bin/glyphora gives /opt/g/bin/../share/locale.
  return program.substr(0, slash == std::string::npos ? 0 : slash) + "/../share/locale";
}

void Use_Catalogue_Of_Environment() {
  const std::vector<std::string> languages = Wanted_Languages([](const char* name) { return std::getenv(name); });
  if (languages.empty()) return;  // English: no file is read
  std::optional<Catalogue> catalogue = Find_Catalogue(languages, Locale_Folder_Of_Program());
  if (!catalogue) catalogue = Find_Catalogue(languages, GLYPHORA_LOCALE_FOLDER);
  // When neither folder has a catalogue this sets none, and _() returns its argument.
  Use_Catalogue(std::move(catalogue));
}

}  // namespace glyphora::cli
