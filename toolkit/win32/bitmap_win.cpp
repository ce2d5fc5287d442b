/*
 * Drawing calls go through Own(), which first gives the picture a surface to itself if a copy
 * still shares it, and then reach GDI through that surface's DC. SetSize swaps the pixels but
 * keeps the pen and brush. Pixel() and the copy in Own() read the DIB's memory directly, so they
 * flush GDI first.
 */
#include "toolkit/win32/bitmap_win.h"

#include <cstring>

namespace tmy::win32 {

void Win32Bitmap::Surface::Resize(int w, int h) {
  // The old bitmap must leave the DC before it is deleted, since GDI does not delete a selected
  // bitmap.
  dibSelected.reset();
  dib.Reset();
  bits = nullptr;
  width = height = 0;
  // GDI makes no DIB of an empty size; the DC keeps its stock bitmap then.
  if (w <= 0 || h <= 0) return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down: row 0 first in memory
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  dib.Reset(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  // On failure the size stays 0 x 0 and bits null, so Pixel() answers CLR_INVALID everywhere.
  if (!dib) return;
  bits = static_cast<std::uint8_t*>(pixels);
  width = w;
  height = h;
  dibSelected.emplace(dc.Get(), dib.Get());
}

void Win32Bitmap::Surface::UsePen(Colour colour, int w) {
  // The initial fields match a fresh DC's own pen, so asking for that one creates no GDI object.
  if (colour == penColour && w == penWidth) return;
  penSelected.reset();
  pen.Reset(CreatePen(PS_SOLID, w, ToColorRef(colour)));
  penSelected.emplace(dc.Get(), pen.Get());
  penColour = colour;
  penWidth = w;
}

void Win32Bitmap::Surface::UseBrush(Colour colour) {
  if (colour == brushColour) return;
  brushSelected.reset();
  brush.Reset(CreateSolidBrush(ToColorRef(colour)));
  brushSelected.emplace(dc.Get(), brush.Get());
  brushColour = colour;
}

std::shared_ptr<Win32Bitmap::Surface> Win32Bitmap::Surface::SameTools() const {
  auto fresh = std::make_shared<Surface>();
  fresh->UsePen(penColour, penWidth);
  fresh->UseBrush(brushColour);
  return fresh;
}

Win32Bitmap::Surface& Win32Bitmap::Own() {
  if (surface_.use_count() == 1) return *surface_;
  const Surface& shared = *surface_;
  auto own = shared.SameTools();
  own->Resize(shared.width, shared.height);
  if (shared.bits != nullptr && own->bits != nullptr) {
    GdiFlush();  // GDI may still be drawing into the shared picture
    // Equal sizes give equal strides, so one block copy takes all rows, padding included.
    std::memcpy(own->bits, shared.bits, static_cast<std::size_t>(shared.Stride()) * shared.height);
  }
  surface_ = std::move(own);
  return *surface_;
}

// A new size makes new pixels, so a shared picture is left alone, not copied.
void Win32Bitmap::SetSize(int width, int height) {
  if (surface_.use_count() > 1) surface_ = surface_->SameTools();
  surface_->Resize(width, height);
}

void Win32Bitmap::SetPen(Colour colour, int width) {
  // Compared before Own(), so that setting the current pen again does not copy a shared picture.
  if (colour != surface_->penColour || width != surface_->penWidth) Own().UsePen(colour, width);
}

void Win32Bitmap::SetBrush(Colour colour) {
  if (colour != surface_->brushColour) Own().UseBrush(colour);
}

void Win32Bitmap::Rectangle(int x1, int y1, int x2, int y2) {
  ::Rectangle(Own().dc.Get(), x1, y1, x2, y2);
}

void Win32Bitmap::RoundRect(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH) {
  ::RoundRect(Own().dc.Get(), x1, y1, x2, y2, ellipseW, ellipseH);
}

COLORREF Win32Bitmap::Pixel(int x, int y) const {
  const Surface& s = *surface_;
  if (s.bits == nullptr || x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
  GdiFlush();
  // Rows are padded to 4 bytes: at width 5 the stride is 16, so pixel (2, 1) starts at byte 16 + 6
  // = 22.
  const std::uint8_t* p = s.bits + static_cast<std::size_t>(y) * s.Stride() + x * 3;
  return RGB(p[2], p[1], p[0]);  // stored blue, green, red
}

}  // namespace tmy::win32
