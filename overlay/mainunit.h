// The grid overlay: the form, its grid picture and cell table, the drag that
// places the target window, the target tracker, the undo history, and the
// load and save of the settings.
#pragma once

#include <string>

#include "app/program.h"
#include "overlay/key_selection.h"
#include "toolkit/controls.h"

namespace tmy {

class TForm1 : public tk::Form {
 public:
  TForm1(tk::Application& app, Program& program);

  tk::Control& Edit1;
  tk::Control& pAll;
  tk::Image& Tabla;
  tk::Timer Timer1;   // the tracking tick
  tk::Timer Timer10;  // the placement step; nothing enables it

  // Creation, size and picture.
  void FormCreate();
  void FormResize();
  void RisiMrezo();
  void nalozislike();
  int GetCellX(int X, int Y) const;
  int GetCelly(int X, int Y) const;

  // The drag.
  void TablaMouseDown(tk::MouseButton button, int X, int Y);
  void TablaMouseMove(int X, int Y);
  void TablaMouseUp(tk::MouseButton button, int X, int Y);
  void Timer10Timer();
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
  // Where the placement puts the block of cells, on the screen; throws when
  // the grid has no such cells.
  Rect CellsRect(GridCell from, GridCell to);
  void PlaceFrame(const Rect& r);
  void StepKeyCells(int dx, int dy, bool corner);
  GridCell FirstKeyCell(const KeySelection::CellTest& onScreen);
  KeySelection::CellTest CellsOnScreen();
  void DropKeyCells();
  void PlaceKeyCells();
  void CancelDrag();
  // The window that was in front before the grid takes the keyboard again.
  void ReturnToTarget();

  Program& p_;
  bool warningOpen_ = false;
  KeySelection keyCells_;
  // Enter's placement is under way: pointer moves it lets through must not
  // place the target on the cell under the pointer.
  bool placingKeyCells_ = false;
  // The left button went down on the grid and has not come up.
  bool buttonHeld_ = false;
  // The undo history's length before the held button's press.
  int pressUndoIndex_ = 0;
};

// Reads the two hotkeys from the settings key into the program's variables;
// the tray form does so before it registers them, before the overlay loads
// the rest. A missing or unusable value leaves the default.
void LoadHotkeys(Program& program);

// The window titles the tracker never takes as its target, in the order tested.
inline const char* const BlockedTitles[5] = {"Program Manager", "apptitle", "Tilemoor",
                                             "Start menu", ""};

}  // namespace tmy
