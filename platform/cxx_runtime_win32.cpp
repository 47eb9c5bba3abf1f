// The few pieces of the C++ runtime that the shipped 32-bit program needs,
// written here so that it links none of libstdc++'s compiled code.
//
// Debian's libstdc++ for mingw-w64 is built for the i686: its operator new,
// exception support, string members and number conversions use CMOV and
// FCOMI, which the Pentium, K6, 6x86 and WinChip lack. The shipped build is
// compiled without exceptions, RTTI and thread-safe statics (one thread, no
// throw or catch anywhere), so what the standard headers still call into the
// library is memory allocation and the "throw" helpers below, which report
// a fault the program cannot go on from.
//
// Linked into the shipped build only (GLYPHORA_SHIPPED_RUNTIME); the tested
// builds use the full library, which behaves the same up to these faults.
#include <windows.h>

#include <cstdlib>
#include <new>

#include "platform/fatal_messages.h"

namespace {

[[noreturn]] void End_With(const char* cp932_message) {
  MessageBoxA(nullptr, cp932_message, "glyphora", MB_OK);
  ExitProcess(3);
}

void* Allocate(std::size_t size) {
  if (size == 0) size = 1;
  void* block = std::malloc(size);
  if (!block) End_With(glyphora::Out_Of_Memory_Cp932);
  return block;
}

[[noreturn]] void Runtime_Fault() { End_With(glyphora::Runtime_Fault_Cp932); }

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// What the headers call where the full library would throw: a length beyond
// max_size, an index out of range, an empty std::function called. None of
// them is reached by a correct program; each ends it with a message.
namespace std {
void __throw_bad_alloc() { End_With(glyphora::Out_Of_Memory_Cp932); }
void __throw_bad_array_new_length() { End_With(glyphora::Out_Of_Memory_Cp932); }
void __throw_length_error(const char*) { Runtime_Fault(); }
void __throw_logic_error(const char*) { Runtime_Fault(); }
void __throw_out_of_range(const char*) { Runtime_Fault(); }
void __throw_out_of_range_fmt(const char*, ...) { Runtime_Fault(); }
void __throw_invalid_argument(const char*) { Runtime_Fault(); }
void __throw_bad_function_call() { Runtime_Fault(); }
}  // namespace std

// A call of a pure virtual function (through a half-built or destroyed object).
extern "C" void __cxa_pure_virtual() { Runtime_Fault(); }
extern "C" void __cxa_deleted_virtual() { Runtime_Fault(); }
