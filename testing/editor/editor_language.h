// The language of the Notepad the editor plays. Notepad's caption is in the
// system's language; a test chooses the language through an environment
// variable, which the programs it starts (glyphora.exe, and the editor that
// one starts) inherit, like the editor's form (editor_form.h):
//   unset, or anything else   Japanese: "無題 - メモ帳" (or "ﾒﾓ帳", by system)
//   "english"                 "Untitled - Notepad"
//   "chinese"                 "无标题 - 记事本"
//   "korean"                  "제목 없음 - 메모장"
//   "wine-japanese"           Wine's Japanese Notepad: "(無題) - メモ帳"
#pragma once

#include <string_view>

#include "paths/file_manage.h"
#include "platform/text.h"

namespace glyphora {

enum class Editor_Language { Japanese, English, Chinese, Korean, Wine_Japanese };

inline constexpr char Editor_Language_Variable[] = "GLYPHORA_EDITOR_LANGUAGE";

inline Editor_Language Editor_Language_Of(std::string_view value) {
  if (value == "english") return Editor_Language::English;
  if (value == "chinese") return Editor_Language::Chinese;
  if (value == "korean") return Editor_Language::Korean;
  if (value == "wine-japanese") return Editor_Language::Wine_Japanese;
  return Editor_Language::Japanese;
}

inline const char* Editor_Language_Value(Editor_Language language) {
  switch (language) {
    case Editor_Language::English: return "english";
    case Editor_Language::Chinese: return "chinese";
    case Editor_Language::Korean: return "korean";
    case Editor_Language::Wine_Japanese: return "wine-japanese";
    case Editor_Language::Japanese: break;
  }
  return "japanese";
}

// The caption of that language's Notepad for a file, untitled when it is empty
// (Japanese captions come from Notepad_Caption, which also knows the system;
// Wine's Notepad has the same word on every system it reports).
inline Text Foreign_Notepad_Caption(Text_View file, Editor_Language language) {
  struct Words {
    const char16_t* untitled;
    const char16_t* notepad;
  };
  const Words words = language == Editor_Language::Chinese  ? Words{u"无标题", u"记事本"}
                      : language == Editor_Language::Korean ? Words{u"제목 없음", u"메모장"}
                      : language == Editor_Language::Wine_Japanese ? Words{u"(無題)", u"メモ帳"}
                                                                   : Words{u"Untitled", u"Notepad"};
  Text caption = file.empty() ? Text(words.untitled) : Path_Name(file);
  caption.append(u" - ").append(words.notepad);
  return caption;
}

}  // namespace glyphora
