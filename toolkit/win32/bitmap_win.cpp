#include "toolkit/win32/bitmap_win.h"

#include <cstring>

namespace tmy::win32 {

void Win32Bitmap::SetSize(int width, int height) {
  dibSelected_.reset();
  dib_.Reset();
  bits_ = nullptr;
  width_ = height_ = 0;
  // GDI makes no DIB of an empty size; the DC keeps its stock bitmap then.
  if (width <= 0 || height <= 0) return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row 0 first in memory
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib_) return;
  bits_ = static_cast<std::uint8_t*>(bits);
  width_ = width;
  height_ = height;
  dibSelected_.emplace(dc_.Get(), dib_.Get());
}

void Win32Bitmap::SetPen(Colour colour, int width) {
  if (colour == penColour_ && width == penWidth_) return;
  penSelected_.reset();
  pen_.Reset(CreatePen(PS_SOLID, width, ToColorRef(colour)));
  penSelected_.emplace(dc_.Get(), pen_.Get());
  penColour_ = colour;
  penWidth_ = width;
}

void Win32Bitmap::SetBrush(Colour colour) {
  if (colour == brushColour_) return;
  brushSelected_.reset();
  brush_.Reset(CreateSolidBrush(ToColorRef(colour)));
  brushSelected_.emplace(dc_.Get(), brush_.Get());
  brushColour_ = colour;
}

void Win32Bitmap::Rectangle(int x1, int y1, int x2, int y2) {
  ::Rectangle(dc_.Get(), x1, y1, x2, y2);
}

void Win32Bitmap::RoundRect(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH) {
  ::RoundRect(dc_.Get(), x1, y1, x2, y2, ellipseW, ellipseH);
}

std::unique_ptr<Win32Bitmap> Win32Bitmap::Copy() const {
  auto copy = std::make_unique<Win32Bitmap>();
  copy->CopyFrom(*this);
  return copy;
}

void Win32Bitmap::CopyFrom(const Win32Bitmap& other) {
  if (other.width_ != width_ || other.height_ != height_ || bits_ == nullptr)
    SetSize(other.width_, other.height_);
  if (other.bits_ != nullptr && bits_ != nullptr) {
    GdiFlush();  // GDI may still be drawing into either picture
    std::memcpy(bits_, other.bits_, static_cast<std::size_t>(Stride()) * height_);
  }
  SetPen(other.penColour_, other.penWidth_);
  SetBrush(other.brushColour_);
}

COLORREF Win32Bitmap::Pixel(int x, int y) const {
  if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  GdiFlush();
  const std::uint8_t* p = bits_ + static_cast<std::size_t>(y) * Stride() + x * 3;
  return RGB(p[2], p[1], p[0]);  // stored blue, green, red
}

}  // namespace tmy::win32
