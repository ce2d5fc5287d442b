// The program as one object: its forms, reached through references of their
// own names, and the process-wide variables the forms share. Exactly one
// Program exists in the real process; tests make a fresh one per case over
// the simulated desktop and registry.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "overlay/desktop_layout.h"
#include "overlay/grid_geometry.h"
#include "overlay/monitor_grids.h"
#include "platform/registry.h"
#include "platform/window_manager.h"
#include "settings/hotkeys.h"
#include "toolkit/controls.h"

namespace tmy {

class TSplash;
class TfStart;
class TForm1;
class Tfoptions;
class TfakeOkno;
class TAbout;
class TKeyHighlight;

inline constexpr int kCellTableSize = 2551;
inline constexpr int kUndoCapacity = 1000;
inline constexpr int kUndoArraySize = 1004;

struct Program {
  Program(tk::WidgetSet& widgets, WindowManager& wm, RegistryApi& registry);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Start-up up to the main loop: title, splash, the pause, the forms in order.
  void Start();
  // The main loop, until Exit.
  void Run();

  tk::WidgetSet& widgets;
  WindowManager& wm;
  RegistryApi& registry;

  // Settings, at their defaults from the store's table (settings/settings_store.h)
  // until the load.
  Colour GridColor = 0;
  Colour GridBackColor = 0;
  std::int32_t GridCount = 0;
  std::int32_t GridTransparency = 0;
  bool LoadAtStart = false;
  // Every monitor has a grid of its own over its work area, in place of one
  // band across the desktop.
  bool GridEach = false;
  // The global hotkeys, read when the tray form registers them.
  std::uint32_t GridKey = 0;
  std::uint32_t UndoKey = 0;

  // The grid.
  std::vector<CellRecord> CellTable;  // sized once, when the overlay is created
  std::int32_t GridColumns = 0;
  std::int32_t GridRows = 0;
  std::int32_t CellCount = 0;
  std::unique_ptr<tk::Bitmap> GridBitmap;
  // The cells the table and the picture were made for, in the picture's pixels.
  GridGeometry Grid;
  // With GridEach: every monitor's grid, and its picture over its work
  // area, both built by each rebuild; GridBitmap then stays empty, and on
  // the band the pictures are none.
  MonitorGrids Grids;
  std::vector<tk::Bitmap> MonitorBitmaps;

  // The placement's cells: the press's or the anchor, and the pointer's or
  // the far corner.
  std::int32_t StartCol = 0, StartRow = 0, CurCol = 0, CurRow = 0;
  // With GridEach: the monitor whose grid they are cells of, the press's or
  // the keys'.
  std::int32_t CellsMonitor = 0;

  // The target window and the undo history.
  WindowHandle TargetWindow = 0;
  std::array<WindowHandle, kUndoArraySize> UndoHandle{};
  std::array<std::int32_t, kUndoArraySize> UndoLeft{};
  std::array<std::int32_t, kUndoArraySize> UndoWidth{};
  std::array<std::int32_t, kUndoArraySize> UndoTop{};
  std::array<std::int32_t, kUndoArraySize> UndoHeight{};
  std::int32_t UndoIndex = 0;

  bool MonitorsDiffer = false;
  // The monitors, resolution or work area changed since the overlay last
  // took the desktop; the next showing takes it anew.
  bool DesktopChanged = false;
  // The desktop the overlay, its grid and GridCount were made for.
  DesktopLayout Desktop;
  // The desktop taken: `Desktop` and the warning it gives, no change
  // pending. The monitor list is read (DesktopLayout::Read) where it is
  // asked anew: the load, and a showing of the grid or of the dialog
  // (TfStart::AskDesktop); everything else asks `Desktop`.
  void TakeDesktop(DesktopLayout now);

  // The forms; the application owns them.
  TSplash* Splash = nullptr;
  TfStart* fStart = nullptr;
  TForm1* Form1 = nullptr;
  Tfoptions* foptions = nullptr;
  TfakeOkno* fakeOkno = nullptr;
  TAbout* About = nullptr;
  // The keyboard selection's highlight over the grid.
  TKeyHighlight* KeyHighlight = nullptr;

  // Last, so that the forms go before the variables they use.
  tk::Application Application;
};

}  // namespace tmy
