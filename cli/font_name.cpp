#include "cli/font_name.h"

#include <cerrno>
#include <charconv>
#include <climits>

#include "messages/messages.h"
#include "messages/system_error.h"

namespace glyphora::cli {

using messages::_;
using messages::Format;
using messages::System_Error_Text;

namespace {

bool Ends_With(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Fontconfig's way of writing lists: items apart at `separator`, a backslash
// taking the next character as it is. Items are trimmed of spaces; empty
// ones are left out.
std::vector<std::string> Split_Escaped(std::string_view text, char separator) {
  std::vector<std::string> items(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      if (i + 1 < text.size()) items.back() += text[++i];  // a backslash at the end stands for nothing
    } else if (text[i] == separator) {
      items.emplace_back();
    } else {
      items.back() += text[i];
    }
  }
  std::vector<std::string> kept;
  for (const std::string& item : items) {
    const size_t first = item.find_first_not_of(' ');
    if (first != std::string::npos) kept.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
  }
  return kept;
}

// The family name as fontconfig compares it: letter case and spaces aside.
std::string Family_Key(const std::string& family) {
  std::string key;
  for (const char c : Lower(family)) {
    if (c != ' ') key += c;
  }
  return key;
}

std::optional<int> Face_Index(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::string Nearest_Found(const Fc_Match& match) {
  return match.families.empty() ? match.file : match.families.front();
}

Font_Lookup Failed(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

bool Looks_Like_Font_Name(const std::string& value, bool names_a_file) {
  if (names_a_file || value.empty() || value.find('/') != std::string::npos) return false;
  const std::string lower = Lower(value);
  for (const char* extension : {".ttf", ".ttc", ".otf", ".otc"}) {
    if (Ends_With(lower, extension)) return false;
  }
  return true;
}

std::vector<std::string> Asked_Families(const std::string& pattern) {
  size_t end = 0;
  while (end < pattern.size() && pattern[end] != ':' && pattern[end] != '-') {
    end += pattern[end] == '\\' ? 2 : 1;
  }
  return Split_Escaped(std::string_view(pattern).substr(0, std::min(end, pattern.size())), ',');
}

std::optional<Fc_Match> Parse_Fc_Match(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(output.substr(start, end - start));
  }
  if (lines.size() != 3 || lines[0].empty() || lines[0][0] != '/') return std::nullopt;
  const auto index = Face_Index(lines[1]);
  if (!index) return std::nullopt;
  return Fc_Match{lines[0], *index, Split_Escaped(lines[2], ',')};
}

bool Family_Matches(const std::vector<std::string>& asked, const std::vector<std::string>& found) {
  if (asked.empty()) return true;
  for (const std::string& want : asked) {
    for (const std::string& have : found) {
      if (Family_Key(want) == Family_Key(have)) return true;
    }
  }
  return false;
}

Font_Lookup Find_Font_By_Name(const std::string& pattern, const Child_Runner& run) {
  // fc-match would read it as one of its own options.
  if (!pattern.empty() && pattern[0] == '-') {
    return Failed(Format(_("a font name cannot begin with '-': '%s'"), {pattern}));
  }
  const Child_Output child = run({"fc-match", Fc_Match_Format, "--", pattern});
  if (!child.started && child.start_error == ENOENT) {
    return Failed(Format(_("fontconfig's fc-match is needed to find the font named '%s'; "
                           "install fontconfig or give the font's file"),
                         {pattern}));
  }
  if (!child.started) {
    return Failed(Format(_("fc-match cannot be run to find the font named '%s': %s"),
                         {pattern, System_Error_Text(child.start_error)}));
  }
  const std::optional<Fc_Match> match =
      child.exited && child.exit_code == 0 ? Parse_Fc_Match(child.out) : std::nullopt;
  if (!match) return Failed(Format(_("fontconfig's fc-match cannot read the font name '%s'"), {pattern}));
  if (!Family_Matches(Asked_Families(pattern), match->families)) {
    return Failed(Format(_("no font named '%s' (fontconfig chose %s)"), {pattern, Nearest_Found(*match)}));
  }
  return {fine::Font_Choice{match->file, match->index}, {}};
}

}  // namespace glyphora::cli
