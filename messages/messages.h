// The program's messages in the user's language. English is the source
// language: every message is written in English where it is made, marked with
// _() (looked up there) or N_() (only marked, looked up where it is used), and
// translated through a catalogue that msgfmt builds from po/LANG.po. The
// build collects the marked messages of every folder that marks any
// (po/CMakeLists.txt).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "messages/catalogue.h"

namespace glyphora::messages {

// The catalogue that _() looks messages up in; none (English) until one is set.
void Use_Catalogue(std::optional<Catalogue> catalogue);

// The message in the user's language.
const char* _(const char* message);
// Marks a message for translation without translating it (tables of messages).
constexpr const char* N_(const char* message) { return message; }

// printf's way for strings only: %s takes the next argument, %N$s the Nth
// (a translation may need another order), %% is a per cent sign.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace glyphora::messages
