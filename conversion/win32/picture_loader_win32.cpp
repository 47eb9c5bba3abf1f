/*
 * Turns picture bytes into the image of a picture box. The file and the built-in resource are two
 * sources for one path: Load_Picture_Bytes has OLE decode the bytes, finds the size in pixels,
 * resizes the box, renders into its backing image and shows it. The loaders report a failure by
 * returning false with a message in `why`. The box is resized only once decoding and measuring
 * have succeeded, so an unreadable file leaves the old picture in place.
 */
#include "conversion/win32/picture_loader_win32.h"

#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <string>

#include "conversion/win32/sample_picture_resource.h"
#include "platform/system_text_win32.h"
#include "platform/runtime.h"
#include "platform/win32_handles.h"

namespace glyphora {

namespace {

// Files above this size are refused before they are read into memory.
constexpr DWORD Largest_Picture_File = 256u * 1024u * 1024u;

// Owns one COM interface pointer.
template <typename Interface>
class Com_Pointer {
 public:
  Com_Pointer() = default;
  ~Com_Pointer() {
    if (pointer_) pointer_->Release();
  }
  // A copy would release the same interface twice.
  Com_Pointer(const Com_Pointer&) = delete;
  Com_Pointer& operator=(const Com_Pointer&) = delete;
  // For calls that store a new reference here. The pointer has to be empty, because an interface
  // already held would be overwritten without a Release.
  Interface** Out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

void Ensure_Com() {
  // The loader needs COM on the calling thread. On a thread that has it
  // already, CoInitialize only counts one more use (S_FALSE), and COM stays
  // up until the program ends, so calling it for every picture is harmless
  // and needs no per-thread flag.
  CoInitialize(nullptr);
}

bool Open_Picture(std::string_view bytes, Com_Pointer<IPicture>& picture) {
  // A stream on global memory needs a movable block.
  Global_Memory memory(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
  if (!memory) return false;
  void* target = GlobalLock(memory.Get());
  if (!target) return false;
  std::copy(bytes.begin(), bytes.end(), static_cast<char*>(target));
  GlobalUnlock(memory.Get());
  Com_Pointer<IStream> stream;
  // TRUE hands the block to the stream, but only when the call succeeds; until then it still
  // belongs to `memory`.
  if (FAILED(CreateStreamOnHGlobal(memory.Get(), TRUE, stream.Out()))) return false;
  memory.Release();  // the stream frees it now
  return SUCCEEDED(OleLoadPicture(stream.operator->(), static_cast<LONG>(bytes.size()), FALSE,
                                  IID_IPicture, reinterpret_cast<void**>(picture.Out()))) &&
         picture;
}

// The picture's size in pixels: a bitmap's own size, else its HIMETRIC size at
// the screen's resolution.
bool Picture_Pixels(IPicture* picture, int& width, int& height) {
  // If get_Type fails, this value sends the code on to the HIMETRIC sizes below.
  SHORT type = PICTYPE_NONE;
  picture->get_Type(&type);
  OLE_HANDLE handle = 0;
  if (type == PICTYPE_BITMAP && SUCCEEDED(picture->get_Handle(&handle))) {
    BITMAP bitmap{};
    if (GetObjectA(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap, &bitmap)) {
      width = bitmap.bmWidth;
      height = bitmap.bmHeight;
      return width > 0 && height > 0;
    }
  }
  OLE_XSIZE_HIMETRIC hm_width = 0;
  OLE_YSIZE_HIMETRIC hm_height = 0;
  picture->get_Width(&hm_width);
  picture->get_Height(&hm_height);
  const Window_Dc screen(nullptr);
  // HIMETRIC units are 0.01 mm, 2540 to the inch: 5080 at 96 dots per inch gives 192 pixels.
  width = MulDiv(hm_width, GetDeviceCaps(screen.Get(), LOGPIXELSX), 2540);
  height = MulDiv(hm_height, GetDeviceCaps(screen.Get(), LOGPIXELSY), 2540);
  return width > 0 && height > 0;
}

}  // namespace

bool Load_Picture_Bytes(Picture_Box& box, std::string_view bytes, Text& why) {
  Ensure_Com();
  Com_Pointer<IPicture> picture;
  if (bytes.empty() || !Open_Picture(bytes, picture)) {
    why = u"BMP・GIF・JPEG の画像として読み込めません。";
    return false;
  }
  int width = 0, height = 0;
  if (!Picture_Pixels(picture.operator->(), width, height)) {
    why = u"画像の大きさが分かりません。";
    return false;
  }
  if (!box.Set_Size(width, height) || !box.Backing_Dc()) {
    why = u"画像が大きすぎます。";
    return false;
  }
  const RECT all{0, 0, width, height};
  // Set_Size keeps what fits of the old picture, and that would show through transparent parts of
  // the new one.
  FillRect(box.Backing_Dc(), &all, GetSysColorBrush(COLOR_WINDOW));
  OLE_XSIZE_HIMETRIC hm_width = 0;
  OLE_YSIZE_HIMETRIC hm_height = 0;
  picture->get_Width(&hm_width);
  picture->get_Height(&hm_height);
  // The source is in HIMETRIC with its y axis pointing up, so it starts at hm_height and runs by
  // -hm_height; otherwise the picture would come out upside down.
  picture->Render(box.Backing_Dc(), 0, 0, width, height, 0, hm_height, hm_width, -hm_height,
                  nullptr);
  GdiFlush();
  box.Redraw();
  return true;
}

bool Load_Picture_File(Picture_Box& box, Text_View path, Text& why) {
  File_Handle file(
      Create_File(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!file) {
    why = Error_Text(GetLastError());
    return false;
  }
  const DWORD size = GetFileSize(file.Get(), nullptr);
  std::string bytes;
  bool read_ok = size != INVALID_FILE_SIZE && size <= Largest_Picture_File;
  if (read_ok) {
    bytes.resize(size);
    DWORD got = 0;
    // An empty file skips the read and is turned down later by Load_Picture_Bytes. Fewer bytes
    // than the file's size count as a failure.
    read_ok = size == 0 || (ReadFile(file.Get(), bytes.data(), size, &got, nullptr) && got == size);
  }
  // Saved before the file is closed, which could change the last error.
  const DWORD error = GetLastError();
  file.Reset();
  if (!read_ok) {
    why = size != INVALID_FILE_SIZE && size > Largest_Picture_File ? Text(u"ファイルが大きすぎます。")
                                                                   : Error_Text(error);
    return false;
  }
  return Load_Picture_Bytes(box, bytes, why);
}

bool Load_Sample_Picture(Picture_Box& box, Text& why) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(Sample_Picture_Resource_Id), RT_RCDATA);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) {
    why = u"組み込みの画像が見つかりません。";
    return false;
  }
  // The view points into the loaded module, whose resource data needs no freeing; Open_Picture
  // makes its own copy.
  return Load_Picture_Bytes(
      box, std::string_view(static_cast<const char*>(data), SizeofResource(module, found)), why);
}

}  // namespace glyphora
