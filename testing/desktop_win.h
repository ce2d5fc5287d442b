// What the desktop this process sees reports of the grid's inputs
// (testing/grid_model.h): the virtual screen, the primary work area and the
// number of monitors. Header-only and C-like, for the benchmark's floor too.
#pragma once

#include <windows.h>

#include "testing/grid_model.h"

namespace wintest {

inline gridmodel::Rect ToRect(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline gridmodel::Desktop ReadDesktop() {
  gridmodel::Desktop d;
  d.virtualScreen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                     GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  d.workArea = ToRect(work);
  d.monitors = GetSystemMetrics(SM_CMONITORS);
  return d;
}

}  // namespace wintest
