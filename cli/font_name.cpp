/*
 * Turns a --font value, or the lack of one, into a font file and face index. A value taken as a
 * file is passed through unopened; a name goes to fc-match, whose answer is parsed line by line
 * and then tested, by family for a named font and by language for the default Japanese one.
 * Failures come back as a finished message with no font, so callers test the font first. Nothing
 * is kept between calls.
 */
#include "cli/font_name.h"

#include <sys/stat.h>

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

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the ending.
bool Ends_With(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Only ASCII letters change, whatever the locale, so the bytes of a UTF-8 family name stay intact.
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
  // One empty item is there from the start, so back() is valid before any separator is met.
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
    // Trimming follows unescaping, so an escaped space at either end of an item is trimmed too.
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

// The whole text must be a number from 0 up that fits an int: "2" passes, while "", "-1", "2x" and
// an overflowing value give nothing.
std::optional<int> Face_Index(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::string Nearest_Found(const Fc_Match& match) {
  return match.families.empty() ? match.file : match.families.front();
}

Font_Lookup Failed(std::string message) { return {std::nullopt, std::move(message), {}}; }

// A folder counts as well, so its name is handled as a path and not sent to fontconfig.
bool Names_A_File(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

// fc-match's answer in `line_count` lines: the file, the face's index, the
// families and, for four, the languages.
std::optional<Fc_Match> Parse_Fc_Lines(const std::string& output, size_t line_count) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text closed by a newline becomes a line; a cut-off last line is dropped and then fails
  // the count below.
  for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(output.substr(start, end - start));
  }
  // The count is tested first, which makes the indexing here and below valid.
  if (lines.size() != line_count || lines[0].empty() || lines[0][0] != '/') return std::nullopt;
  const auto index = Face_Index(lines[1]);
  if (!index) return std::nullopt;
  Fc_Match match{lines[0], *index, Split_Escaped(lines[2], ','), {}};
  if (line_count > 3) match.languages = Split_Escaped(lines[3], '|');
  return match;
}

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
    // An escaped character is stepped over with its backslash, so "A\-B-12" is cut at the second
    // '-' and yields "A-B". A backslash at the very end carries the position one past the size,
    // hence the min below.
    end += pattern[end] == '\\' ? 2 : 1;
  }
  return Split_Escaped(std::string_view(pattern).substr(0, std::min(end, pattern.size())), ',');
}

std::optional<Fc_Match> Parse_Fc_Match(const std::string& output) { return Parse_Fc_Lines(output, 3); }

std::optional<Fc_Match> Parse_Fc_Match_With_Languages(const std::string& output) {
  return Parse_Fc_Lines(output, 4);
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
  // The exit code is consulted only for a child that exited, and output from a failed run is never
  // parsed.
  const std::optional<Fc_Match> match =
      child.exited && child.exit_code == 0 ? Parse_Fc_Match(child.out) : std::nullopt;
  if (!match) return Failed(Format(_("fontconfig's fc-match cannot read the font name '%s'"), {pattern}));
  // For a pattern "Foo" answered with "DejaVu Sans", the keys "foo" and "dejavusans" differ, so
  // the fallback is refused and named in the message.
  if (!Family_Matches(Asked_Families(pattern), match->families)) {
    return Failed(Format(_("no font named '%s' (fontconfig chose %s)"), {pattern, Nearest_Found(*match)}));
  }
  return {fine::Font_Choice{match->file, match->index}, {}, pattern + " (" + match->file + ")"};
}

Font_Lookup Find_Font_Option(const std::string& value, const Child_Runner& run) {
  const fine::Font_Choice file = fine::Parse_Font_Choice(value);
  // The existence test uses the path with any face number split off, but the search gets the whole
  // value, since a ':' in a name begins fontconfig properties.
  if (Looks_Like_Font_Name(value, Names_A_File(file.path))) return Find_Font_By_Name(value, run);
  return {file, {}, value};
}

bool Covers_Japanese(const Fc_Match& match) {
  for (const std::string& language : match.languages) {
    // The hyphen is required after "ja" so that a longer language code merely starting with those
    // letters does not count.
    if (language == "ja" || language.starts_with("ja-")) return true;
  }
  return false;
}

Font_Lookup Find_Japanese_Font(const Child_Runner& run) {
  // The format prints four lines and must stay paired with the four-line parser used below.
  const Child_Output child = run({"fc-match", Fc_Match_Languages_Format, "--", Japanese_Gothic_Pattern});
  if (!child.started && child.start_error == ENOENT) {
    return Failed(_("fontconfig's fc-match is needed to find a Japanese font; "
                    "install fontconfig or name a font file with --font"));
  }
  if (!child.started) {
    return Failed(Format(_("fc-match cannot be run to find a Japanese font: %s"), {System_Error_Text(child.start_error)}));
  }
  const std::optional<Fc_Match> match =
      child.exited && child.exit_code == 0 ? Parse_Fc_Match_With_Languages(child.out) : std::nullopt;
  // The pattern names no particular family to compare, so language coverage decides instead. A
  // failed run and a font without Japanese end in the same advice.
  if (!match || !Covers_Japanese(*match)) {
    return Failed(_("no Japanese font found; install one (fonts-noto-cjk, fonts-ipafont-gothic) "
                    "or name one with --font"));
  }
  return {fine::Font_Choice{match->file, match->index}, {}, Nearest_Found(*match) + " (" + match->file + ")"};
}

}  // namespace glyphora::cli
