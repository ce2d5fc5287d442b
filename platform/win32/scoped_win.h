// Owners for the Win32 resources the program, its tests and its benchmarks
// hold: kernel handles, registry keys, windows, modules, find handles, GDI
// objects, device contexts, selections, menus, activation contexts, COM and
// its interfaces, and memory in another process. Each frees its resource
// when it goes, so no early return leaks one.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace tmy::win32 {

// One handle, freed with Traits::Free when the owner goes or is given
// another. Traits::Valid tells a handle from the values that stand for none.
template <class Handle, class Traits>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { Reset(); }
  Owned(Owned&& other) noexcept : handle_(other.Release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return Traits::Valid(handle_); }
  void Reset(Handle handle = Handle()) {
    if (Traits::Valid(handle_)) Traits::Free(handle_);
    handle_ = handle;
  }
  // Lets the handle go without freeing it, to a call that takes it over.
  Handle Release() { return std::exchange(handle_, Handle()); }
  // Frees the one held and gives the place a call writes a new one into.
  Handle* Put() {
    Reset();
    return &handle_;
  }

 private:
  Handle handle_ = Handle();
};

namespace owned {

// Calls that fail give either null or INVALID_HANDLE_VALUE, by the call.
struct KernelHandle {
  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE h) { CloseHandle(h); }
};
struct FindHandle {
  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE h) { FindClose(h); }
};
struct RegistryKey {
  static bool Valid(HKEY key) { return key != nullptr; }
  static void Free(HKEY key) { RegCloseKey(key); }
};
struct Window {
  static bool Valid(HWND window) { return window != nullptr; }
  static void Free(HWND window) { DestroyWindow(window); }
};
struct Module {
  static bool Valid(HMODULE module) { return module != nullptr; }
  static void Free(HMODULE module) { FreeLibrary(module); }
};
// A GDI object must not be selected into a device context when it goes.
struct GdiObject {
  static bool Valid(HGDIOBJ object) { return object != nullptr; }
  static void Free(HGDIOBJ object) { DeleteObject(object); }
};

// CreateActCtx gives INVALID_HANDLE_VALUE when it fails.
struct ActivationContext {
  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE h) { ReleaseActCtx(h); }
};
struct ComInterface {
  template <class Interface>
  static bool Valid(Interface* p) {
    return p != nullptr;
  }
  template <class Interface>
  static void Free(Interface* p) {
    p->Release();
  }
};

}  // namespace owned

// Processes, threads, files, mutexes, events.
using UniqueHandle = Owned<HANDLE, owned::KernelHandle>;
// A FindFirstFile search.
using UniqueFind = Owned<HANDLE, owned::FindHandle>;
using UniqueKey = Owned<HKEY, owned::RegistryKey>;
using UniqueWindow = Owned<HWND, owned::Window>;
// A LoadLibrary module.
using UniqueModule = Owned<HMODULE, owned::Module>;
// A pen, brush, font, bitmap or region.
template <class Handle>
using GdiObject = Owned<Handle, owned::GdiObject>;
// A context made by CreateActCtx.
using UniqueActCtx = Owned<HANDLE, owned::ActivationContext>;
// One reference to a COM interface.
template <class Interface>
using ComPtr = Owned<Interface*, owned::ComInterface>;

// CreateProcess gives a process and a thread handle; most callers wait on
// and end the process alone. This keeps that one and closes the other.
inline UniqueHandle ProcessHandleOf(const PROCESS_INFORMATION& started) {
  const UniqueHandle thread(started.hThread);
  return UniqueHandle(started.hProcess);
}

// A memory device context compatible with `like` (null: the screen).
class MemoryDC {
 public:
  explicit MemoryDC(HDC like = nullptr) : dc_(CreateCompatibleDC(like)) {}
  ~MemoryDC() {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// A window's device context from GetDC; the window null: the screen's.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint .. EndPaint around one WM_PAINT.
class PaintDC {
 public:
  explicit PaintDC(HWND window) : window_(window) { BeginPaint(window_, &ps_); }
  ~PaintDC() { EndPaint(window_, &ps_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC Get() const { return ps_.hdc; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
};

// Selects an object into a device context and puts the one it replaced back
// when it goes, so the object can then be deleted.
class SelectScope {
 public:
  SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectScope() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Saves a device context's state and restores it when it goes: what is drawn
// meanwhile may clip, move the origin and pick colours freely.
class SavedDC {
 public:
  explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDC() {
    if (saved_ != 0) RestoreDC(dc_, saved_);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC dc_;
  int saved_;
};

class OwnedMenu {
 public:
  OwnedMenu() : menu_(CreatePopupMenu()) {}
  ~OwnedMenu() {
    if (menu_ != nullptr) DestroyMenu(menu_);
  }
  OwnedMenu(const OwnedMenu&) = delete;
  OwnedMenu& operator=(const OwnedMenu&) = delete;
  HMENU Get() const { return menu_; }

 private:
  HMENU menu_;
};

// COM on this thread for as long as it lives, ended only if it was begun here.
class ComScope {
 public:
  explicit ComScope(DWORD model = COINIT_APARTMENTTHREADED)
      : result_(CoInitializeEx(nullptr, model)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

// Memory committed in another process, for a message whose argument points
// to where that process writes; freed there when it goes. It keeps a handle
// of its own to the process, opened for the reads and writes.
class RemoteMemory {
 public:
  RemoteMemory(DWORD pid, SIZE_T size)
      : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                             pid)),
        size_(size) {
    if (process_)
      memory_ =
          VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteMemory() {
    if (memory_ != nullptr) VirtualFreeEx(process_.Get(), memory_, 0, MEM_RELEASE);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  explicit operator bool() const { return memory_ != nullptr; }
  // The address in the other process, `offset` bytes in.
  char* At(SIZE_T offset) const { return static_cast<char*>(memory_) + offset; }
  bool Write(SIZE_T offset, const void* data, SIZE_T n) const {
    return memory_ != nullptr && offset + n <= size_ &&
           WriteProcessMemory(process_.Get(), At(offset), data, n, nullptr) != 0;
  }
  bool Read(SIZE_T offset, void* data, SIZE_T n) const {
    return memory_ != nullptr && offset + n <= size_ &&
           ReadProcessMemory(process_.Get(), At(offset), data, n, nullptr) != 0;
  }

 private:
  UniqueHandle process_;
  SIZE_T size_;
  void* memory_ = nullptr;
};

}  // namespace tmy::win32
