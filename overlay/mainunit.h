// The grid overlay: the form, its grid picture and cell table, the drag that
// places the target window, the tracking tick, the undo history, and the
// load and save of the settings.
#pragma once

#include <string>

#include "app/program.h"
#include "overlay/key_selection.h"
#include "overlay/monitor_selection.h"
#include "overlay/monitor_warning.h"
#include "overlay/placement.h"
#include "overlay/placement_check.h"
#include "overlay/target_tracker.h"
#include "toolkit/controls.h"

namespace tmy {

class TForm1 : public tk::Form {
 public:
  TForm1(tk::Application& app, Program& program);

  tk::Control& Edit1;
  tk::Control& pAll;
  tk::Image& Tabla;
  tk::Timer Timer1;   // the tracking tick
  // The placement tick: while the target's restore has not taken effect,
  // the placement step runs again, so the target gets the borders of its
  // normal window once it has.
  tk::Timer Timer10;

  // Creation, size and picture.
  void FormCreate();
  void FormResize();
  void RisiMrezo();
  // While one lives, the grid is rebuilt at most once, when the last ends:
  // a change of desktop resizes the overlay and moves the settings dialog's
  // count, and each would rebuild it.
  class RebuildBatch {
   public:
    explicit RebuildBatch(TForm1& form) : form_(form) { ++form_.rebuildHolds_; }
    ~RebuildBatch() noexcept(false) {
      if (--form_.rebuildHolds_ == 0 && form_.rebuildPending_) {
        form_.rebuildPending_ = false;
        form_.RisiMrezo();
      }
    }
    RebuildBatch(const RebuildBatch&) = delete;
    RebuildBatch& operator=(const RebuildBatch&) = delete;

   private:
    TForm1& form_;
  };
  // The overlay takes the desktop's cover for the mode chosen (the band, or
  // a grid on each monitor) and its grid is rebuilt once.
  void CoverDesktop();
  void nalozislike();
  int GetCellX(int X, int Y) const;
  int GetCelly(int X, int Y) const;

  // The drag.
  void TablaMouseDown(tk::MouseButton button, int X, int Y);
  void TablaMouseMove(int X, int Y);
  void TablaMouseUp(tk::MouseButton button, int X, int Y);
  // The placement step: the target restored, the frame on the cells from
  // (StartCol, StartRow) to (CurCol, CurRow), and on a live placement the
  // target there too.
  void Timer10Timer();
  Placement& Placing() { return placement_; }
  // What became of the latest placement the user finished.
  PlacementCheck& ResultCheck() { return resultCheck_; }
  // LiveMove ends and the placement tick stops, whatever drove it.
  void EndPlacement();
  // The one place that switches the placement tick: on while the session
  // needs it.
  void SyncPlacementTick() { Timer10.SetEnabled(placement_.NeedsTick()); }
  void FormShow();
  void FormHide();
  void FormActivate();
  void FormClose();
  void FormCloseQuery(bool& canClose);

  // The grid from the keyboard: Esc hides it; the arrows select cells, with
  // Shift the far corner; Enter places the target on them. While the left
  // button is held, Esc cancels the drag and the other grid keys do nothing.
  bool FormKeyDown(unsigned key, unsigned shift);
  const KeySelection& KeyCells() const { return keyCells_; }
  const MonitorSelection& MonitorKeys() const { return monitorKeys_; }

  // The target window.
  void Timer1Timer();
  void Timer3();
  std::string GetTargetTitle();
  bool IsTopMostWindow(WindowHandle window);
  bool IsScreenSaverRunning();

  // The undo history.
  void CopyUndo();
  void PopUndo();

  // The settings.
  void LoadSettings();
  void SaveSettings();

 private:
  void WarnMonitorsDiffer();
  void DrawMonitorGrids();
  void ShapeCover();
  std::vector<Rect> AreasInCover() const;
  // The cell a pointer at (X, Y) on the grid picks.
  GridCell CellUnder(int X, int Y) const;
  // Where the placement puts the block of cells, on the screen; throws when
  // the grid has no such cells.
  Rect CellsRect(GridCell from, GridCell to);
  void PlaceFrame(const Rect& r);
  void StepKeyCells(int dx, int dy, bool corner);
  void StepMonitor(int step);
  void StartMonitorKeys();
  // The frame and the highlight on the cells the keys selected.
  void ShowKeyCells();
  // The middle of the target's visible frame, on the screen.
  bool TargetMiddle(int& x, int& y);
  GridCell FirstKeyCell(const KeySelection::CellTest& onScreen);
  KeySelection::CellTest CellsOnScreen();
  void DropKeyCells();
  void PlaceKeyCells();
  // After a placement begun at `showing` (the grid hidden, which gave the
  // target the keyboard): the target's show state restored, the placement
  // ended and the grid rebuilt; nothing when the target is gone, and only the
  // restore when the grid was shown again since.
  void FinishPlacement(unsigned showing);
  void CancelDrag();
  // The window that was in front before the grid takes the keyboard again.
  void ReturnToTarget();

  Program& p_;
  int rebuildHolds_ = 0;
  bool rebuildPending_ = false;
  MonitorWarning warning_;
  KeySelection keyCells_;
  MonitorSelection monitorKeys_;
  // The window has the shape of the work areas (a grid on each monitor).
  bool shaped_ = false;
  Placement placement_;
  PlacementCheck resultCheck_;
};

}  // namespace tmy
