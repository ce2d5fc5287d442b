// The off-screen picture: a 24-bit top-down DIB section selected into its own
// memory DC, drawn on with real GDI. The pen and the brush are made once per
// change of colour or width, not per figure, so a grid of thousands of cells
// is drawn with two pens and one brush.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "toolkit/widgetset.h"
#include "toolkit/win32/scoped_win.h"

namespace tmy::win32 {

class Win32Bitmap final : public tk::BitmapPeer {
 public:
  Win32Bitmap() = default;
  void SetSize(int width, int height) override;
  void SetPen(Colour colour, int width) override;
  void SetBrush(Colour colour) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void RoundRect(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH) override;
  std::unique_ptr<tk::BitmapPeer> Clone() const override { return Copy(); }

  std::unique_ptr<Win32Bitmap> Copy() const;
  // Takes the other picture's pixels, keeping its own memory when the sizes
  // match: a fresh copy of a desktop-sized picture costs more in new pages
  // than in copying.
  void CopyFrom(const Win32Bitmap& other);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The DC the picture is selected into, for BitBlt.
  HDC DC() const { return dc_.Get(); }
  // One pixel as a COLORREF, CLR_INVALID outside the picture.
  COLORREF Pixel(int x, int y) const;

 private:
  int Stride() const { return (width_ * 3 + 3) & ~3; }

  // Declared in the order of making; each selection goes before its object.
  MemoryDC dc_;
  GdiObject<HBITMAP> dib_;
  std::optional<SelectScope> dibSelected_;
  GdiObject<HPEN> pen_;
  std::optional<SelectScope> penSelected_;
  GdiObject<HBRUSH> brush_;
  std::optional<SelectScope> brushSelected_;

  std::uint8_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
  // A fresh DC draws with a black pen of width 1 and a white brush.
  Colour penColour_ = 0;
  int penWidth_ = 1;
  Colour brushColour_ = 0xFFFFFF;
};

}  // namespace tmy::win32
