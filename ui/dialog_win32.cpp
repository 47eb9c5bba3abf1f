// The open-picture dialog over GetOpenFileNameA, or GetOpenFileNameW on NT, as
// system_text_win32 chooses.
#include "ui/dialog_win32.h"

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

#include "paths/file_manage_win32.h"
#include "platform/runtime.h"
#include "platform/system_text_win32.h"
#include "ui/dialog_rules.h"

namespace glyphora {

namespace {

static_assert(Open_Dialog_Flags == 0x81804);
// The record without the members Windows 2000 added is 76 bytes in the 32-bit
// build, the size every system from Windows 95 on accepts.
static_assert(sizeof(void*) != 4 || offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR) == 76);
static_assert(sizeof(void*) != 4 || offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR) == 76);

constexpr size_t Path_Buffer_Size = 256;

class System_Open_File_Name_Call final : public Open_File_Name_Call {
 public:
  bool Show(OPENFILENAMEA& record) override { return Get_Open_File_Name(record); }
  bool Show(OPENFILENAMEW& record) override { return Get_Open_File_Name(record); }
};

template <typename Char>
using Open_File_Name_Record =
    std::conditional_t<std::is_same_v<Char, char>, OPENFILENAMEA, OPENFILENAMEW>;

Text module_last_dir;

// Puts the current drive and directory back as they were when it was made:
// the dialog moves the current directory to the folder it showed last.
class Current_Directory_Keeper {
 public:
  Current_Directory_Keeper() : saved_(Current_Directory()) {}
  ~Current_Directory_Keeper() {
    if (saved_.empty()) return;
    // A network path has no drive to make current; its directory alone is set.
    if (const auto letter = Drive_Letter_Of(saved_)) Set_Current_Drive(*letter);
    Set_Current_Directory(saved_);
  }
  Current_Directory_Keeper(const Current_Directory_Keeper&) = delete;
  Current_Directory_Keeper& operator=(const Current_Directory_Keeper&) = delete;

  const Text& Saved() const { return saved_; }

 private:
  Text saved_;
};

// Fills the A or W record, shows the dialog and gives the path chosen, or
// nothing when it was cancelled or failed.
template <typename Char>
Text Show_Dialog(Open_File_Name_Call& call, HWND owner, Text_View filter, Text_View initial,
                 Text_View title) {
  // The filter keeps its inner NULs through the conversion; one more NUL
  // besides the string's own closes the list even if the caller's text lacks
  // the NUL of its last pair.
  auto record_filter = System_String<Char>(filter);
  record_filter.push_back(Char());
  const auto record_initial = System_String<Char>(initial);
  const auto record_title = System_String<Char>(title);
  std::array<Char, Path_Buffer_Size> file{};
  std::array<Char, Path_Buffer_Size> file_title{};

  Open_File_Name_Record<Char> record{};
  // The record as Windows 95 to 2000 know it, without the members that
  // Windows 2000 added (76 bytes in the 32-bit build).
  record.lStructSize = static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A);
  record.hwndOwner = owner;
  record.hInstance = Program().instance;
  record.lpstrFilter = record_filter.c_str();
  record.nFilterIndex = 1;
  record.lpstrFile = file.data();
  record.nMaxFile = static_cast<DWORD>(file.size());
  record.lpstrFileTitle = file_title.data();
  record.nMaxFileTitle = static_cast<DWORD>(file_title.size());
  record.lpstrInitialDir = record_initial.c_str();
  record.lpstrTitle = title.empty() ? nullptr : record_title.c_str();
  record.Flags = Open_Dialog_Flags;

  if (!call.Show(record)) return Text();
  return From_System_Buffer(file.data(), file.size());
}

}  // namespace

Open_File_Name_Call& System_Open_File_Name() {
  static System_Open_File_Name_Call call;
  return call;
}

const Text& Last_Dir() { return module_last_dir; }

Text Open_File_Dialog(HWND owner, Text_View filter, Text_View initial_folder, Text_View title) {
  return Open_File_Dialog(module_last_dir, System_Open_File_Name(), owner, filter, initial_folder,
                          title);
}

Text Open_File_Dialog(Text& last_dir, Open_File_Name_Call& call, HWND owner, Text_View filter,
                      Text_View initial_folder, Text_View title) {
  const Current_Directory_Keeper keeper;

  const Text initial = Dialog_Initial_Folder(initial_folder, last_dir, keeper.Saved());
  const Text chosen = With_System_Characters([&]<typename Char>(Char) {
    return Show_Dialog<Char>(call, owner, filter, initial, title);
  });
  if (chosen.empty()) return Text();
  last_dir = Get_Dir_or_Name(chosen, u"D");
  return chosen;
}

}  // namespace glyphora
