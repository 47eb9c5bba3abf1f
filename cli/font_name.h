// --font by name: a value that names no file and does not look like a path is
// a fontconfig pattern ("IPAGothic", "Noto Sans CJK JP:style=Bold"), found by
// fontconfig's own fc-match run as a child process. The front end is linked
// statically, and libfontconfig would bring its configuration parser and the
// font cache's format into it; fc-match reads both as the installed system does.
//
// fc-match always answers with some font, its nearest fallback when nothing
// has the name, so a match counts only when its family is one the pattern asks
// for. The decisions are pure functions; running fc-match is one call that a
// test can replace.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/child_process.h"
#include "fine/palette_cache.h"

namespace glyphora::cli {

// Whether a --font value is a font's name rather than a file: it names no file
// (`names_a_file`, after FILE:N is taken apart), has no '/' and does not end
// as a font file's name does (".ttf", ".ttc", ".otf", ".otc"), so that a file
// given with a mistake is still reported as a missing file.
bool Looks_Like_Font_Name(const std::string& value, bool names_a_file);

// The families a pattern asks for, as fontconfig reads it: the part before the
// first ':' (properties) or '-' (point sizes), split at ',', with the
// backslash escapes (\: \- \, \\) undone. None for a pattern of properties
// only (":lang=ja").
std::vector<std::string> Asked_Families(const std::string& pattern);

// One font as fc-match names it, from its output in Fc_Match_Format.
struct Fc_Match {
  std::string file;
  int index = 0;                       // the face in a collection
  std::vector<std::string> families;   // its family names, in every language it gives
  std::vector<std::string> languages;  // the languages it covers (Fc_Match_Languages_Format only)
};
inline constexpr const char* Fc_Match_Format = "--format=%{file}\\n%{index}\\n%{family}\\n";
std::optional<Fc_Match> Parse_Fc_Match(const std::string& output);

// The same with a fourth line, the languages the font covers ("aa|ay|...|ja").
inline constexpr const char* Fc_Match_Languages_Format = "--format=%{file}\\n%{index}\\n%{family}\\n%{lang}\\n";
std::optional<Fc_Match> Parse_Fc_Match_With_Languages(const std::string& output);

// Whether one of the families found is one asked for, in either letter case
// and without regard to spaces ("Noto Sans CJK JP" is "notosanscjkjp"). When
// none is asked for, whatever fontconfig found is what was asked.
bool Family_Matches(const std::vector<std::string>& asked, const std::vector<std::string>& found);

struct Font_Lookup {
  std::optional<fine::Font_Choice> font;
  std::string error;    // the whole message, naming the pattern
  std::string subject;  // how messages about the font found name it
};
using Child_Runner = std::function<Child_Output(const std::vector<std::string>& argv)>;

// The font file and face that fontconfig gives for `pattern`.
Font_Lookup Find_Font_By_Name(const std::string& pattern, const Child_Runner& run = Run_Child);

// The font a --font value names: the file (FILE or FILE:N, fine/font_choice.h)
// when it looks like one, else the font fontconfig finds by that name. The
// subject is the value as given, with the file found after a name.
Font_Lookup Find_Font_Option(const std::string& value, const Child_Runner& run = Run_Child);

// The pattern asked of fc-match when no font is named: the gothic (sans-serif)
// design for Japanese, whichever fontconfig prefers.
inline constexpr const char* Japanese_Gothic_Pattern = "sans-serif:lang=ja:style=Regular";

// Whether fc-match's answer covers Japanese: fc-match answers with its nearest
// fallback, which may know no kana, when no Japanese font is installed.
bool Covers_Japanese(const Fc_Match& match);

// The Japanese gothic fontconfig chooses, or a message saying how to get one.
Font_Lookup Find_Japanese_Font(const Child_Runner& run = Run_Child);

}  // namespace glyphora::cli
