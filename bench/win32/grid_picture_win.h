// The grid picture as the program draws it, with bare GDI: a 24-bit bitmap
// filled with the background inside a dark one-pixel border, then every
// cell as a rounded rectangle on the shared grid model's edges. The floors
// draw it.
#pragma once

#include <windows.h>

#include "testing/grid_model.h"

namespace bench {

// A top-down 24-bit DIB section, as the program's picture is; null when it
// cannot be made.
inline HBITMAP MakePicture(HDC dc, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Draws the grid into the bitmap selected into `dc`; the DC's pen and brush
// are put back afterwards.
inline void DrawGrid(HDC dc, int width, int height, int columns, int rows, COLORREF line,
                     COLORREF back) {
  const HBRUSH brush = CreateSolidBrush(back);
  const HPEN border = CreatePen(PS_SOLID, 1, RGB(0x1F, 0x1F, 0x1F));
  const HPEN pen = CreatePen(PS_SOLID, 1, line);
  const HGDIOBJ oldBrush = SelectObject(dc, brush);
  const HGDIOBJ oldPen = SelectObject(dc, border);
  Rectangle(dc, 0, 0, width, height);
  SelectObject(dc, pen);
  const gridmodel::Grid<> grid(columns, rows, {0, 0, width, height});
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Columns(); ++c)
      RoundRect(dc, grid.ColumnEdge(c), grid.RowEdge(r), grid.ColumnEdge(c + 1),
                grid.RowEdge(r + 1), 10, 10);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(border);
  DeleteObject(brush);
  GdiFlush();
}

}  // namespace bench
