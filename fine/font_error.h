// Why a font gives no palette. The fine core only names the reason; the front
// end words it in the user's language, so that each reason and its message are
// tied by the compiler, not by matching text.
#pragma once

namespace glyphora::fine {

enum class Font_Error {
  No_Such_File,           // nothing at the path
  Unreadable,             // the path cannot be looked at (a folder on the way is closed, or is a file)
  Is_A_Folder,            // a folder, not a file
  Freetype_Cannot_Start,  // FreeType's library cannot be set up
  Not_A_Font_File,        // FreeType reads no font in the file
  No_Such_Face,           // the file holds fonts, but none of the number asked for
  Not_Outline,            // a bitmap font, drawn at its own sizes only
  Cannot_Be_Drawn,        // an outline font that refuses the size it is measured at
  Not_Japanese,           // it has no kana or kanji
};

}  // namespace glyphora::fine
