// The grid overlay: the form, its grid picture and cell table, the drag that
// places the target window, the target tracker, the undo history, and the
// load and save of the settings.
#pragma once

#include <string>

#include "app/program.h"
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
  void FormActivate();
  void FormClose();
  void FormCloseQuery(bool& canClose);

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

  Program& p_;
  bool warningOpen_ = false;
};

// The window titles the tracker never takes as its target, in the order tested.
inline const char* const BlockedTitles[5] = {"Program Manager", "apptitle", "Tilemoor",
                                             "Start menu", ""};

}  // namespace tmy
