// What the toolkit's Win32 files share on top of the platform's owners:
// colour values as GDI takes them, and a brush that follows a colour.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/win32/scoped_win.h"

// The toolkit has methods named MessageBox; here the ANSI call is always
// spelled out, so the macro must not rename them.
#undef MessageBox

namespace tmy::win32 {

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
