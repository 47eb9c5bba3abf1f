/*
 * Loads a compiled message catalogue into one string and answers lookups straight from those
 * bytes, with no index built beside them. Loading checks the header, both tables and each entry,
 * and gives out a catalogue when all of it passes; lookups rely on that and dereference entries
 * without testing them again. A translation is returned as a pointer into the catalogue's own
 * bytes, so it must not be used after that catalogue is destroyed or replaced. Choosing among
 * languages means trying to load one file after another until one is accepted.
 */
#include "messages/catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace glyphora::messages {

namespace {

constexpr uint32_t Mo_Magic = 0x950412de;
// The same four bytes read in the opposite order; meeting this value means that each number in the
// file has to be turned round.
constexpr uint32_t Mo_Magic_Swapped = 0xde120495;
constexpr const char* Domain = "glyphora";

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
uint32_t Swapped(uint32_t n) {
  return (n >> 24) | ((n >> 8) & 0xff00) | ((n << 8) & 0xff0000) | (n << 24);
}

// Open failure, an oversized file, a short read and an empty file all come back as nothing, so the
// caller has one failure to handle.
std::optional<std::string> Read_Small_File(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  struct stat info {};
  constexpr off_t Largest_Catalogue = 16 << 20;
  // A directory can be opened for reading too, so the type is checked. The size limit (16 << 20 is
  // 16777216 bytes) is tested before the memory is taken.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= Largest_Catalogue) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // read() may deliver less than was asked for, so it is repeated from where the last one ended.
    while (got < bytes.size()) {
      const ssize_t count = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (count <= 0) break;
      got += static_cast<size_t>(count);
    }
    if (got != bytes.size()) bytes.clear();
  }
  ::close(fd);
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace

// Punctuation is dropped and case folded, so "UTF-8" becomes "utf8" and matches, while "UTF-16"
// becomes "utf16" and does not; an empty name is refused.
bool Is_Utf8_Name(std::string_view name) {
  std::string letters_and_digits;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte)) letters_and_digits += static_cast<char>(std::tolower(byte));
  }
  return letters_and_digits == "utf8";
}

std::optional<Catalogue> Catalogue::From_Bytes(std::string bytes) {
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
  // Computed in 64 bits: a count of 0x20000000 times 8 would wrap to 0 in 32 bits and pass the
  // bounds test below.
  const uint64_t table_bytes = uint64_t{count_} * 8;
  if (originals_ + table_bytes > bytes_.size() || translations_ + table_bytes > bytes_.size()) return false;
  // Find() and Text() dereference entries unchecked, so one bad entry refuses the whole catalogue
  // here.
  for (uint32_t i = 0; i < count_; ++i) {
    if (!Entry_At(originals_, i) || !Entry_At(translations_, i)) return false;
  }
  // The messages are shown as they are: only a UTF-8 catalogue will do.
  const char* header_text = count_ > 0 && Text(*Entry_At(originals_, 0)).empty() ? Find("") : nullptr;
  if (header_text == nullptr) return false;
  const std::string_view info(header_text);
  const size_t charset = info.find("charset=");
  if (charset == std::string_view::npos) return false;
  const size_t name = charset + 8;
  // Without a newline the count is still huge, and substr() cuts it at the end of the text.
  return Is_Utf8_Name(info.substr(name, info.find('\n', name) - name));
}

// One message of a table, when it lies in the file and ends with a zero byte.
std::optional<Catalogue::Entry> Catalogue::Entry_At(uint32_t table, uint32_t index) const {
  uint32_t fields[2];
  std::memcpy(fields, bytes_.data() + table + size_t{index} * 8, sizeof fields);
  Entry entry{swapped_ ? Swapped(fields[0]) : fields[0], swapped_ ? Swapped(fields[1]) : fields[1]};
  // The sum is 64-bit so that it cannot wrap, and >= keeps room for the zero byte: offset 95 with
  // length 5 in 100 bytes is refused.
  if (uint64_t{entry.offset} + entry.length >= bytes_.size() || bytes_[entry.offset + entry.length] != '\0') {
    return std::nullopt;
  }
  return entry;
}

// A binary search over the half-open range from low to high, which needs the originals sorted by
// their bytes.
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

std::optional<Catalogue> Find_Catalogue(const std::vector<std::string>& languages, const std::string& locale_folder) {
  for (const std::string& language : languages) {
    std::optional<Catalogue> catalogue =
        Catalogue::From_File(locale_folder + "/" + language + "/LC_MESSAGES/" + Domain + ".mo");
    if (catalogue) return catalogue;
  }
  return std::nullopt;
}

}  // namespace glyphora::messages
