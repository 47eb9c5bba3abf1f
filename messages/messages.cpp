/*
 * Holds the one catalogue of the process, looks messages up in it and fills arguments into the
 * text found. A lookup falls back to the message it was given, so callers get a usable string with
 * or without a catalogue.
 */
#include "messages/messages.h"

#include <cctype>

namespace glyphora::messages {

namespace {

std::optional<Catalogue>& Current_Catalogue() {
  static std::optional<Catalogue> catalogue;
  return catalogue;
}

}  // namespace

// Replacing the catalogue frees the old bytes, so pointers that _() returned from it must not be
// kept across this call.
void Use_Catalogue(std::optional<Catalogue> catalogue) { Current_Catalogue() = std::move(catalogue); }

const char* _(const char* message) {
  const std::optional<Catalogue>& catalogue = Current_Catalogue();
  if (!catalogue) return message;
  const char* translation = catalogue->Find(message);
  // An empty translation is treated like a missing one.
  return translation != nullptr && *translation != '\0' ? translation : message;
}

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
    const bool positional = at > i + 1 && at < pattern.size() && pattern[at] == '$' && position > 0;
    if (positional) ++at;
    const size_t argument = positional ? position - 1 : next_argument;
    // Digits without a dollar sign are refused: in "%5s" `at` has moved past i + 1 and the text
    // stays as written.
    if ((positional || at == i + 1) && at < pattern.size() && pattern[at] == 's' && argument < args.size()) {
      result += *(args.begin() + argument);
      if (!positional) ++next_argument;
      i = at + 1;
    } else {
      // Copies the per cent sign alone; the characters after it go through the loop as ordinary
      // text.
      result += pattern[i++];  // not one of ours: shown as written
    }
  }
  return result;
}

}  // namespace glyphora::messages
