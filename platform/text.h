// Text as the program holds it: UTF-16 code units, one per character (every
// character the program handles lies in the Basic Multilingual Plane), compared
// and cut by characters. Text only becomes bytes where it leaves the program:
// see cp932.h and, on Windows, ansi.h.
#pragma once

#include <string>
#include <string_view>

namespace glyphora {

using Text = std::u16string;
using Text_View = std::u16string_view;

// UTF-8 bridges for the Linux front end, tests and diagnostics.
Text Text_From_Utf8(std::string_view utf8);
std::string Text_To_Utf8(Text_View text);
// Text_To_Utf8(text) added to the end of `out`.
void Append_Utf8(Text_View text, std::string& out);

// The character with case removed, for comparisons that ignore case:
// ASCII, Latin-1, full-width Latin, Greek and Cyrillic letters fold to lower case.
char16_t Fold_Case(char16_t c);

// Equality without regard to case: "Notepad" equals "NOTEPAD".
bool Text_Equal_No_Case(Text_View a, Text_View b);

// Whole-text wildcard match without regard to case:
//   ?  any one character          *  any run of characters, empty included
//   #  any one digit 0-9          [list], [a-c], [!list]  one character in / not in the list
// Any other character matches itself. A pattern with an unclosed "[" matches nothing.
//   Wildcard_Match(u"無題 - メモ帳", u"無題 - *")  => true
//   Wildcard_Match(u"file7", u"FILE#")            => true
bool Wildcard_Match(Text_View text, Text_View pattern);

}  // namespace glyphora
