// The off-screen picture: a 24-bit top-down DIB section selected into its own
// memory DC, drawn on with real GDI. The pen and the brush are made once per
// change of colour or width, not per figure, so a grid of thousands of cells
// is drawn with two pens and one brush.
//
// A copy shares the pixels of its original until either is drawn on, as a
// picture put into an image does: the desktop-sized grid is then held once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "toolkit/widgetset.h"
#include "toolkit/win32/gdi_win.h"

namespace tmy::win32 {

class Win32Bitmap final : public tk::BitmapPeer {
 public:
  Win32Bitmap() : surface_(std::make_shared<Surface>()) {}
  void SetSize(int width, int height) override;
  void SetPen(Colour colour, int width) override;
  void SetBrush(Colour colour) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void RoundRect(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH) override;
  std::unique_ptr<tk::BitmapPeer> Clone() const override { return Copy(); }

  std::unique_ptr<Win32Bitmap> Copy() const { return std::make_unique<Win32Bitmap>(*this); }
  int Width() const { return surface_->width; }
  int Height() const { return surface_->height; }
  // The DC the picture is selected into, for BitBlt.
  HDC DC() const { return surface_->dc.Get(); }
  // One pixel as a COLORREF, CLR_INVALID outside the picture.
  COLORREF Pixel(int x, int y) const;
  // Whether two pictures hold the same pixels, not copies of them.
  bool SharesPixelsWith(const Win32Bitmap& other) const { return surface_ == other.surface_; }

 private:
  struct Surface {
    void Resize(int width, int height);
    void UsePen(Colour colour, int width);
    void UseBrush(Colour colour);
    // A surface without pixels that draws with this one's pen and brush.
    std::shared_ptr<Surface> SameTools() const;
    int Stride() const { return (width * 3 + 3) & ~3; }

    // Declared in the order of making; each selection goes before its object.
    MemoryDC dc;
    GdiObject<HBITMAP> dib;
    std::optional<SelectScope> dibSelected;
    GdiObject<HPEN> pen;
    std::optional<SelectScope> penSelected;
    GdiObject<HBRUSH> brush;
    std::optional<SelectScope> brushSelected;

    std::uint8_t* bits = nullptr;
    int width = 0, height = 0;
    // A fresh DC draws with a black pen of width 1 and a white brush.
    Colour penColour = 0;
    int penWidth = 1;
    Colour brushColour = 0xFFFFFF;
  };

  // The surface to draw on: this picture's own, copied first when shared.
  Surface& Own();

  std::shared_ptr<Surface> surface_;
};

}  // namespace tmy::win32
