// Small owners for the Win32 resources the backend holds: GDI objects, device
// contexts, selections, menus. Each frees its resource when it goes, so no
// early return leaks one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

// The toolkit has methods named MessageBox; here the ANSI call is always
// spelled out, so the macro must not rename them.
#undef MessageBox

namespace tmy::win32 {

// A pen, brush, font or bitmap, deleted when it goes. It must not be
// selected into a device context by then.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset(Handle handle = nullptr) {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

// A memory device context compatible with the screen.
class MemoryDC {
 public:
  MemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
  ~MemoryDC() {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// A window's device context from GetDC.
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

inline COLORREF ToColorRef(std::int32_t colour) { return static_cast<COLORREF>(colour) & 0xFFFFFF; }

// A solid brush that follows a colour: made again only when the colour changes.
class BrushCache {
 public:
  HBRUSH Get(std::int32_t colour) {
    const COLORREF wanted = ToColorRef(colour);
    if (!brush_ || colour_ != wanted) {
      brush_.Reset(CreateSolidBrush(wanted));
      colour_ = wanted;
    }
    return brush_.Get();
  }

 private:
  GdiObject<HBRUSH> brush_;
  COLORREF colour_ = 0;
};

}  // namespace tmy::win32
