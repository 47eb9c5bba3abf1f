/*
 * Turns the locale variables into an ordered list of catalogue names. One locale decides whether
 * messages are translated at all, a second lookup decides whether the characters are UTF-8, and
 * after both tests pass the language list is split at its colons and each entry expanded. An empty
 * result means English.
 */
#include "messages/languages.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "messages/catalogue.h"

namespace glyphora::messages {

namespace {

// A locale name is language[_territory][.codeset][@modifier].
std::string_view Codeset_Of(std::string_view locale) {
  const size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return {};
  // For "ja_JP.UTF-8@x" the dot is at 5 and the @ at 11, which leaves the 5 characters "UTF-8".
  const size_t at = locale.find('@', dot);
  return locale.substr(dot + 1, at == std::string_view::npos ? std::string_view::npos : at - dot - 1);
}

std::string_view Without_Codeset_And_Modifier(std::string_view locale) {
  // A mark that is missing gives npos, the largest value, so min() picks the one that is there, or
  // keeps the whole name.
  return locale.substr(0, std::min(locale.find('.'), locale.find('@')));
}

bool Is_Untranslated_Locale(std::string_view locale) {
  const std::string_view name = Without_Codeset_And_Modifier(locale);
  return name.empty() || name == "C" || name == "POSIX";
}

// A variable set to the empty string counts as unset, and the next name is tried.
const char* First_Set(const Environment& environment, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = environment(name);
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
  // A plain "ja" has no territory, so the loop adds it twice in a row; neighbouring repeats are
  // removed.
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace

std::vector<std::string> Wanted_Languages(const Environment& environment) {
  const char* messages_locale = First_Set(environment, {"LC_ALL", "LC_MESSAGES", "LANG"});
  // Tested before LANGUAGE is read, so a C locale wins over any language list.
  if (messages_locale == nullptr || Is_Untranslated_Locale(messages_locale)) return {};
  const char* character_locale = First_Set(environment, {"LC_ALL", "LC_CTYPE", "LANG"});
  if (!Is_Utf8_Name(Codeset_Of(character_locale ? character_locale : messages_locale))) return {};

  std::vector<std::string> names;
  const char* language_list = First_Set(environment, {"LANGUAGE"});
  std::string_view list = language_list ? language_list : messages_locale;
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    // Empty entries also count as untranslated, but they are skipped instead of ending the list:
    // "ja::de" still reaches "de".
    if (Is_Untranslated_Locale(entry) && !entry.empty()) break;  // "C" in the list: English from here on
    if (!entry.empty()) Add_Catalogue_Names(entry, names);
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  return names;
}

}  // namespace glyphora::messages
