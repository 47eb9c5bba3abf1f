// Owners of Windows handles and GDI objects: each releases what it holds once,
// when it goes out of scope or is given another, and can be moved but not
// copied, so that every handle has exactly one owner.
#pragma once

#include <windows.h>

#include <utility>

namespace glyphora {

// Holds one handle of a kind described by Traits:
//   Traits::Handle            the handle type
//   Traits::Empty()           the value that holds nothing
//   Traits::Release(handle)   gives the handle back to the system
template <typename Traits>
class Unique_Handle {
 public:
  using Handle = typename Traits::Handle;

  Unique_Handle() = default;
  explicit Unique_Handle(Handle handle) : handle_(handle) {}
  ~Unique_Handle() { Reset(); }
  Unique_Handle(Unique_Handle&& other) noexcept : handle_(other.Release()) {}
  Unique_Handle& operator=(Unique_Handle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Unique_Handle(const Unique_Handle&) = delete;
  Unique_Handle& operator=(const Unique_Handle&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::Empty(); }

  // Gives up the handle without releasing it.
  Handle Release() { return std::exchange(handle_, Traits::Empty()); }
  // Releases what is held and takes `handle` instead.
  void Reset(Handle handle = Traits::Empty()) {
    const Handle before = std::exchange(handle_, handle);
    if (before != Traits::Empty()) Traits::Release(before);
  }

 private:
  Handle handle_ = Traits::Empty();
};

namespace handle_traits {

template <typename Type>
struct Gdi_Object {
  using Handle = Type;
  static Handle Empty() { return nullptr; }
  static void Release(Handle object) { DeleteObject(object); }
};

struct Memory_Dc {
  using Handle = HDC;
  static Handle Empty() { return nullptr; }
  static void Release(Handle dc) { DeleteDC(dc); }
};

struct Icon {
  using Handle = HICON;
  static Handle Empty() { return nullptr; }
  static void Release(Handle icon) { DestroyIcon(icon); }
};

struct Cursor {
  using Handle = HCURSOR;
  static Handle Empty() { return nullptr; }
  static void Release(Handle cursor) { DestroyCursor(cursor); }
};

// Process, thread and other kernel objects, which hold nothing as null.
struct Kernel_Object {
  using Handle = HANDLE;
  static Handle Empty() { return nullptr; }
  static void Release(Handle object) { CloseHandle(object); }
};

// Files from CreateFile, which hold nothing as INVALID_HANDLE_VALUE.
struct File {
  using Handle = HANDLE;
  static Handle Empty() { return INVALID_HANDLE_VALUE; }
  static void Release(Handle file) { CloseHandle(file); }
};

struct Find {
  using Handle = HANDLE;
  static Handle Empty() { return INVALID_HANDLE_VALUE; }
  static void Release(Handle search) { FindClose(search); }
};

struct Global_Memory {
  using Handle = HGLOBAL;
  static Handle Empty() { return nullptr; }
  static void Release(Handle memory) { GlobalFree(memory); }
};

// Libraries this program loaded itself (LoadLibrary).
struct Module {
  using Handle = HMODULE;
  static Handle Empty() { return nullptr; }
  static void Release(Handle module) { FreeLibrary(module); }
};

}  // namespace handle_traits

template <typename Type>
using Gdi_Object = Unique_Handle<handle_traits::Gdi_Object<Type>>;
using Font_Handle = Gdi_Object<HFONT>;
using Bitmap_Handle = Gdi_Object<HBITMAP>;
// A device context from CreateCompatibleDC.
using Memory_Dc = Unique_Handle<handle_traits::Memory_Dc>;
// Icons and cursors this program made (CreateIconIndirect, CreateCursor); the
// system's shared ones from LoadIcon and LoadCursor are never released.
using Icon_Handle = Unique_Handle<handle_traits::Icon>;
using Cursor_Handle = Unique_Handle<handle_traits::Cursor>;
using Kernel_Handle = Unique_Handle<handle_traits::Kernel_Object>;
using File_Handle = Unique_Handle<handle_traits::File>;
using Find_Handle = Unique_Handle<handle_traits::Find>;
using Global_Memory = Unique_Handle<handle_traits::Global_Memory>;
using Module_Handle = Unique_Handle<handle_traits::Module>;

// A window's device context from GetDC (null: the screen's), given back with
// ReleaseDC.
class Window_Dc {
 public:
  explicit Window_Dc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~Window_Dc() { Reset(); }
  Window_Dc(Window_Dc&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  Window_Dc& operator=(Window_Dc&& other) noexcept {
    if (this != &other) {
      Reset();
      window_ = other.window_;
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  Window_Dc(const Window_Dc&) = delete;
  Window_Dc& operator=(const Window_Dc&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  void Reset() {
    if (dc_) ReleaseDC(window_, std::exchange(dc_, nullptr));
  }

  HWND window_;
  HDC dc_;
};

// An object selected into a device context for as long as this lives; the
// one it replaced goes back in at the end, so that the object can be deleted.
class Selection {
 public:
  Selection() = default;
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), before_(dc ? SelectObject(dc, object) : nullptr) {}
  ~Selection() { Reset(); }
  Selection(Selection&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), before_(std::exchange(other.before_, nullptr)) {}
  Selection& operator=(Selection&& other) noexcept {
    if (this != &other) {
      Reset();
      dc_ = std::exchange(other.dc_, nullptr);
      before_ = std::exchange(other.before_, nullptr);
    }
    return *this;
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  void Reset() {
    if (dc_ && before_) SelectObject(dc_, before_);
    dc_ = nullptr;
    before_ = nullptr;
  }

  HDC dc_ = nullptr;
  HGDIOBJ before_ = nullptr;
};

}  // namespace glyphora
