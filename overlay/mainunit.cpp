#include "overlay/mainunit.h"

#include <algorithm>
#include <stdexcept>

#include "overlay/key_highlight.h"
#include "overlay/ufakeokno.h"
#include "settings/settings_store.h"
#include "tray/uStart.h"

namespace tmy {
namespace {

// A grid's picture: the background inside a dark border `height` high,
// then the first `count` cells of the table outlined in the grid colour,
// their corners rounded.
void DrawGrid(tk::Bitmap& bmp, const Program& p, const std::vector<CellRecord>& table, int count,
              int height) {
  bmp.SetPen(0x1F1F1F, 1);
  bmp.SetBrush(p.GridBackColor);
  bmp.Rectangle(0, 0, bmp.Width(), height);
  bmp.SetPen(p.GridColor, 1);
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const Rect c = GridGeometry::Drawn(table[i]);
    bmp.RoundRect(c.left, c.top, c.right, c.bottom, 10, 10);
  }
}

}  // namespace

TForm1::TForm1(tk::Application& app, Program& program)
    : tk::Form(app, "Tile Moor", tk::BorderStyle::None),
      Edit1(Add<tk::Control>(tk::ControlKind::Edit, nullptr)),
      pAll(Add<tk::Control>(tk::ControlKind::Panel, nullptr)),
      Tabla(Add<tk::Image>(&pAll)),
      Timer1(app.Widgets(), 250, true),
      Timer10(app.Widgets(), 65, false),
      p_(program),
      placement_(program.wm),
      resultCheck_(program, *this) {
  colour = 0x3A3A3A;
  // In the topmost band from its showing on, so that a dialog shown over it
  // stands in front of it; the tracking tick puts it back there should
  // another program take it out.
  stayOnTop = true;
  SetAlphaBlend(true, 8);
  Edit1.SetBounds(144, 148, 80, 23);
  Edit1.SetText("Edit1");
  pAll.SetAlignClient(true);
  Tabla.SetAlignClient(true);

  OnCreate = [this] { FormCreate(); };
  OnResize = [this] { FormResize(); };
  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };
  OnKeyDown = [this](unsigned key, unsigned shift) { return FormKeyDown(key, shift); };
  OnActivate = [this] { FormActivate(); };
  OnClose = [this] { FormClose(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  Tabla.OnMouseDown = [this](tk::MouseButton b, int x, int y) { TablaMouseDown(b, x, y); };
  Tabla.OnMouseMove = [this](int x, int y) { TablaMouseMove(x, y); };
  Tabla.OnMouseUp = [this](tk::MouseButton b, int x, int y) { TablaMouseUp(b, x, y); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer10.OnTimer = [this] { Timer10Timer(); };
}

// ---- Creation, size and picture -------------------------------------------

void TForm1::FormCreate() {
  p_.UndoIndex = 0;
  LoadSettings();
  App().SetTitle("");
  p_.GridBitmap = std::make_unique<tk::Bitmap>(App().Widgets());
  p_.CellTable.assign(kCellTableSize, CellRecord{});
  const Rect bounds = p_.Desktop.CoverBounds(p_.GridEach);
  SetHeight(bounds.Height());
  SetWidth(bounds.Width());
  SetTop(bounds.top);
  SetLeft(bounds.left);
}

void TForm1::FormResize() { RisiMrezo(); }

void TForm1::RisiMrezo() {
  if (rebuildHolds_ > 0) {
    rebuildPending_ = true;
    return;
  }
  // Cells picked from the keyboard were cells of the old grid.
  DropKeyCells();
  // The image lets go of the old pictures first, so a rebuild never holds two
  // desktop-sized pictures at once. Nothing is painted before nalozislike
  // gives it the new ones: the rebuild runs no message loop.
  Tabla.ClearPicture();
  p_.MonitorBitmaps.clear();
  p_.GridBitmap = std::make_unique<tk::Bitmap>(App().Widgets());
  ShapeCover();
  if (p_.GridEach) {
    DrawMonitorGrids();
    nalozislike();
    return;
  }
  tk::Bitmap& bmp = *p_.GridBitmap;
  bmp.SetSize(Tabla.Width(), Tabla.Height());

  // A grid larger than the table holds makes the table grow.
  const GridGeometry grid({0, 0, bmp.Width(), bmp.Height()}, p_.Desktop.Columns(p_.GridCount),
                          p_.Desktop.Rows(p_.GridCount));
  p_.Grid = grid;
  p_.GridColumns = grid.Columns();
  p_.GridRows = grid.Rows();
  grid.Fill(p_.CellTable);
  p_.CellCount = grid.CellCount();

  DrawGrid(bmp, p_, p_.CellTable, p_.CellCount, Height());
  nalozislike();
}

// Each monitor's cells in a picture of its work area's size, inside the
// band's dark border. Between work areas the window shows nothing (it has
// their shape, ShapeCover), so no picture is held there: on monitors of
// different sizes the pictures hold the monitors' pixels, not the pixels of
// the rectangle around them.
void TForm1::DrawMonitorGrids() {
  MonitorGrids& grids = p_.Grids;
  grids = MonitorGrids(p_.Desktop, p_.GridCount);
  // A drag on a monitor taken away ended as the change hid the grid; its
  // number goes to the primary's, so every lookup finds a grid.
  if (p_.CellsMonitor >= grids.Count()) p_.CellsMonitor = 0;
  // The band's table holds no cells meanwhile.
  p_.Grid = GridGeometry();
  p_.GridColumns = p_.GridRows = p_.Desktop.Rows(p_.GridCount);
  p_.CellCount = 0;
  for (int m = 0; m < grids.Count(); ++m) {
    const Rect& area = grids.Area(m);
    tk::Bitmap& bmp = p_.MonitorBitmaps.emplace_back(App().Widgets());
    bmp.SetSize(area.Width(), area.Height());
    DrawGrid(bmp, p_, grids.Table(m), grids.Grid(m).CellCount(), area.Height());
  }
}

// The monitors' work areas in the overlay's pixels, in the monitors' order.
std::vector<Rect> TForm1::AreasInCover() const {
  const Rect cover = p_.Desktop.EachBounds();
  std::vector<Rect> areas;
  for (const Monitor& m : p_.Desktop.Monitors()) {
    const Rect a = DesktopLayout::GridArea(m);
    areas.push_back({a.left - cover.left, a.top - cover.top, a.right - cover.left,
                     a.bottom - cover.top});
  }
  return areas;
}

// With a grid on each monitor the window takes the work areas' shape, so
// nothing outside them is covered; back on the band it has none again.
void TForm1::ShapeCover() {
  if (!p_.GridEach && !shaped_) return;
  shaped_ = p_.GridEach;
  p_.wm.SetRectRegion(Handle(), shaped_ ? AreasInCover() : std::vector<Rect>{});
}

void TForm1::CoverDesktop() {
  const RebuildBatch oneRebuild(*this);
  const Rect bounds = p_.Desktop.CoverBounds(p_.GridEach);
  SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
  RisiMrezo();
}

void TForm1::nalozislike() {
  if (p_.MonitorBitmaps.empty()) {
    Tabla.SetPicture(*p_.GridBitmap);
    return;
  }
  const std::vector<Rect> areas = AreasInCover();
  std::vector<tk::Image::Placed> pictures;
  for (std::size_t m = 0; m < areas.size(); ++m)
    pictures.push_back({p_.MonitorBitmaps.at(m), areas[m].left, areas[m].top});
  Tabla.SetPictures(pictures);
}

int TForm1::GetCellX(int X, int) const { return p_.Grid.ColumnAt(p_.CellTable, X); }

int TForm1::GetCelly(int, int Y) const { return p_.Grid.RowAt(p_.CellTable, Y); }

// ---- The drag --------------------------------------------------------------

void TForm1::TablaMouseDown(tk::MouseButton button, int X, int Y) {
  if (button != tk::MouseButton::Left) DropKeyCells();
  if (button == tk::MouseButton::Right) {
    Close();
    return;
  }
  if (button != tk::MouseButton::Left) return;
  // The press takes over from the keys; it shows the frame itself.
  keyCells_.Clear();
  if (p_.KeyHighlight->Showing()) p_.KeyHighlight->Hide();
  const int history = p_.UndoIndex;
  CopyUndo();
  placement_.Press(!GetTargetTitle().empty(), p_.TargetWindow, history);
  if (p_.GridEach) {
    const Rect cover = p_.Desktop.EachBounds();
    p_.CellsMonitor = p_.Grids.MonitorAt(X + cover.left, Y + cover.top);
  }
  const GridCell start = CellUnder(X, Y);
  p_.StartCol = start.col;
  p_.StartRow = start.row;
  p_.fakeOkno->Show();
}

// Only a move over the shown grid places: the release hides the grid before
// it processes messages, where a move still queued for the overlay (the
// system sends one when the capture ends) would otherwise take the target
// off the cells the button went up on.
void TForm1::TablaMouseMove(int X, int Y) {
  const GridCell cur = CellUnder(X, Y);
  p_.CurCol = cur.col;
  p_.CurRow = cur.row;
  if (placement_.FollowsPointer() && Showing()) Timer10Timer();
}

// With a grid on each monitor the pointer picks cells of the press's monitor
// only: over another monitor, its cell nearest to the pointer.
GridCell TForm1::CellUnder(int X, int Y) const {
  if (!p_.GridEach) return {GetCellX(X, Y), GetCelly(X, Y)};
  if (p_.Grids.Count() == 0) return {};
  const Rect cover = p_.Desktop.EachBounds();
  return p_.Grids.CellAt(p_.CellsMonitor, X + cover.left, Y + cover.top);
}

// Two stages, each guarded: an error ends its stage only. Every value is
// local, so a placement nested inside the message processing at the end
// cannot disturb the one that is finishing.
void TForm1::Timer10Timer() {
  const WindowHandle target = p_.TargetWindow;
  try {
    placement_.Restore(target);
  } catch (...) {
  }

  try {
    if (!GetTargetTitle().empty()) {
      const Rect r = CellsRect({p_.StartCol, p_.StartRow}, {p_.CurCol, p_.CurRow});
      PlaceFrame(r);
      if (placement_.LiveMove()) placement_.Move(target, r);
    }
  } catch (...) {
  }
  SyncPlacementTick();
  App().ProcessMessages();
}

void TForm1::EndPlacement() {
  placement_.End();
  SyncPlacementTick();
}

// The cells of the picture as drawn, not of the desktop now: the system
// reports a new desktop a moment before its message comes, and a move in
// between still lands on the cells drawn. Cell edges are overlay
// coordinates; the overlay starts at the virtual screen's left edge, left of
// 0 when a monitor is there.
Rect TForm1::CellsRect(GridCell from, GridCell to) {
  if (p_.GridEach) return p_.Grids.Block(p_.CellsMonitor, from, to);
  Rect r = p_.Grid.Block(from, to);
  r.left += Left();
  r.right += Left();
  return r;
}

void TForm1::PlaceFrame(const Rect& r) {
  TfakeOkno& frame = *p_.fakeOkno;
  const tk::Form::BoundsBatch oneMove(frame);
  frame.SetWidth(r.Width());
  frame.SetHeight(r.Height());
  frame.SetLeft(r.left);
  frame.SetTop(r.top);
}

void TForm1::TablaMouseUp(tk::MouseButton button, int, int) {
  p_.fakeOkno->Hide();
  // After Esc: the restore would take a maximised target's state again.
  if (button == tk::MouseButton::Left && placement_.ReleaseAfterCancel()) return;
  if (button == tk::MouseButton::Left) {
    placement_.Release();
    SyncPlacementTick();
    Hide();
  }
  FinishPlacement(placement_.Showings());
}

// The placed window, not the hidden overlay, has the keyboard: hiding the
// grid gave it back. A quick Alt+W can show the grid again while the restore
// lets messages through; that showing, and the drag begun on it, keep the
// keyboard and LiveMove, or the grid would stand there ignoring its keys and
// its pointer.
void TForm1::FinishPlacement(unsigned showing) {
  if (!p_.wm.IsWindowVisible(p_.TargetWindow)) return;
  p_.wm.ShowWindow(p_.TargetWindow, kSwRestore);
  App().ProcessMessages();
  if (placement_.Showings() != showing) return;
  resultCheck_.Watch(placement_, p_.TargetWindow);
  EndPlacement();
  RisiMrezo();
}

// Once per showing, whether or not the showing activates the overlay (a
// hidden overlay can be the active window already, after a drag). The box
// runs from the message loop, after the show and its activation are done, so
// neither the box's closing nor the tracking tick's topmost step, which
// activate the overlay again, comes back here.
void TForm1::FormShow() {
  placement_.GridShown();
  // A grid on each monitor fits every monitor: nothing to warn of.
  if (p_.MonitorsDiffer && !p_.GridEach) App().QueueAsyncCall([this] { WarnMonitorsDiffer(); });
}

void TForm1::FormActivate() { Tabla.SetHint("Active window: " + GetTargetTitle()); }

// One box at a time; after it the overlay, its owner, is in front again to
// take the drag.
void TForm1::WarnMonitorsDiffer() {
  warning_.Run([this] { return Showing(); },
               [this] {
                 // The overlay owns the box even when its activation is still
                 // on its way: the box then stands above it and takes the keys.
                 App().MessageBox(
                     "Primary and secondary monitors screen resolutions are different.\r\r"
                     "Different screens resolutions can produce errors.",
                     "", tk::kMbIconWarning | tk::kMbOk, this);
               });
}

void TForm1::FormClose() { EndPlacement(); }

void TForm1::FormCloseQuery(bool&) {}

// Whatever hid the overlay (Alt+W, Esc, a right press, the tray, the screen
// saver, a release), the cells picked from the keyboard go with it, and the
// window that was in front before it takes the keyboard again.
void TForm1::FormHide() {
  DropKeyCells();
  placement_.Release();
  ReturnToTarget();
}

// Left to the system when the target has gone, or while a dialog or a box
// of the program's takes the input.
void TForm1::ReturnToTarget() {
  if (App().ModalForm() != nullptr || !Enabled()) return;
  const WindowHandle target = p_.TargetWindow;
  if (target == 0 || !p_.wm.IsWindowVisible(target)) return;
  if (p_.wm.GetForegroundWindow() != target) p_.wm.SetForegroundWindow(target);
}

// ---- The grid from the keyboard ---------------------------------------------

// Keys with Ctrl or Alt are left to others; a hidden overlay takes none.
bool TForm1::FormKeyDown(unsigned key, unsigned shift) {
  if (!Showing() || (shift & (tk::kCtrlKey | tk::kAltKey)) != 0) return false;
  const bool corner = (shift & tk::kShiftKey) != 0;
  if (placement_.ButtonHeld()) {
    switch (key) {
      case tk::kVkEscape: CancelDrag(); return true;
      case tk::kVkReturn:
      case tk::kVkLeft:
      case tk::kVkRight:
      case tk::kVkUp:
      case tk::kVkDown: return true;
      default: return false;
    }
  }
  switch (key) {
    case tk::kVkEscape:
      // The frame goes first, as at a release.
      DropKeyCells();
      p_.fStart->ToggleGrid(true);
      return true;
    case tk::kVkReturn:
      if (keyCells_.Active() || monitorKeys_.Active()) PlaceKeyCells();
      return true;
    case tk::kVkTab:
      if (!p_.GridEach) return false;
      StepMonitor((shift & tk::kShiftKey) != 0 ? -1 : 1);
      return true;
    case tk::kVkLeft: StepKeyCells(-1, 0, corner); return true;
    case tk::kVkRight: StepKeyCells(1, 0, corner); return true;
    case tk::kVkUp: StepKeyCells(0, -1, corner); return true;
    case tk::kVkDown: StepKeyCells(0, 1, corner); return true;
    default: return false;
  }
}

// The first arrow, Shift or not, selects one cell; the later ones move the
// selection or, with Shift, its far corner. The frame and the highlight
// follow at once.
void TForm1::StepKeyCells(int dx, int dy, bool corner) {
  if (p_.GridEach) {
    if (!monitorKeys_.Active())
      StartMonitorKeys();
    else if (corner)
      monitorKeys_.Extend(dx, dy);
    else
      monitorKeys_.Move(p_.Grids, dx, dy);
    ShowKeyCells();
    return;
  }
  if (!keyCells_.Active()) {
    KeySelection::CellTest onScreen = CellsOnScreen();
    const GridCell first = FirstKeyCell(onScreen);
    keyCells_.Start(first, p_.GridColumns, p_.GridRows, std::move(onScreen));
  } else if (corner) {
    keyCells_.Extend(dx, dy);
  } else {
    keyCells_.Move(dx, dy);
  }
  ShowKeyCells();
}

// Tab and Shift+Tab: the same cells on the next or the previous monitor; the
// first press selects the first cell, as the first arrow does.
void TForm1::StepMonitor(int step) {
  if (!monitorKeys_.Active())
    StartMonitorKeys();
  else
    monitorKeys_.Next(p_.Grids, step);
  ShowKeyCells();
}

void TForm1::ShowKeyCells() {
  const bool each = p_.GridEach;
  if (each ? !monitorKeys_.Active() : !keyCells_.Active()) return;
  Rect r;
  try {
    if (each) p_.CellsMonitor = monitorKeys_.Monitor();
    r = each ? CellsRect(monitorKeys_.Anchor(), monitorKeys_.Corner())
             : CellsRect(keyCells_.Anchor(), keyCells_.Corner());
  } catch (const std::exception&) {
    DropKeyCells();
    return;
  }
  PlaceFrame(r);
  p_.fakeOkno->Show();
  p_.KeyHighlight->Cover(r);
}

// The cell under the pointer on the monitor it is over; else the cell under
// the middle of the target's visible frame; else the primary's first cell.
void TForm1::StartMonitorKeys() {
  const MonitorGrids& grids = p_.Grids;
  if (grids.Count() == 0) return;
  int x = 0, y = 0;
  int m = p_.wm.GetCursorPos(x, y) ? grids.MonitorHolding(x, y) : -1;
  if (m < 0 && TargetMiddle(x, y)) m = grids.MonitorHolding(x, y);
  if (m < 0)
    monitorKeys_.Start(grids, 0, {0, 0});
  else
    monitorKeys_.Start(grids, m, grids.CellAt(m, x, y));
}

bool TForm1::TargetMiddle(int& x, int& y) {
  Rect r;
  if (p_.TargetWindow == 0 || !p_.wm.GetWindowRect(p_.TargetWindow, r)) return false;
  const Margins b = p_.wm.GetFrameMargins(p_.TargetWindow);
  x = r.left + b.left + (r.Width() - b.left - b.right) / 2;
  y = r.top + b.top + (r.Height() - b.top - b.bottom) / 2;
  return true;
}

// A cell a monitor of the grid's desktop shows, under its middle. The desktop
// is taken once, for the whole selection.
KeySelection::CellTest TForm1::CellsOnScreen() {
  return [this, desktop = p_.Desktop](GridCell cell) {
    try {
      return desktop.ShowsMiddleOf(CellsRect(cell, cell));
    } catch (const std::exception&) {
      return false;
    }
  };
}

// The cell under the pointer when it is over the grid; else the cell under
// the middle of the target's visible frame; else the first cell, in rows
// from the top left, that a monitor shows.
GridCell TForm1::FirstKeyCell(const KeySelection::CellTest& onScreen) {
  const auto onGrid = [this](int x, int y) {
    return x >= Left() && x < Left() + Width() && y >= Top() && y < Top() + Height();
  };
  const auto cellAt = [this](int x, int y) {
    return GridCell{GetCellX(x - Left(), y - Top()), GetCelly(x - Left(), y - Top())};
  };
  int x = 0, y = 0;
  if (p_.wm.GetCursorPos(x, y) && onGrid(x, y) && onScreen(cellAt(x, y))) return cellAt(x, y);
  if (TargetMiddle(x, y) && onGrid(x, y) && onScreen(cellAt(x, y))) return cellAt(x, y);
  for (int row = 0; row < p_.GridRows; ++row)
    for (int col = 0; col < p_.GridColumns; ++col)
      if (onScreen({col, row})) return {col, row};
  return {0, 0};
}

void TForm1::DropKeyCells() {
  if (!keyCells_.Active() && !monitorKeys_.Active()) return;
  keyCells_.Clear();
  monitorKeys_.Clear();
  p_.fakeOkno->Hide();
  p_.KeyHighlight->Hide();
}

// Esc while the button is held: the target goes back to where and how the
// press found it, the undo history to what it was before the press (its
// entry goes; entries undone meanwhile come back: nothing but the press adds
// one while the button is held), and the grid hides as Esc hides it. The
// release that follows finds nothing to place.
void TForm1::CancelDrag() {
  p_.fakeOkno->Hide();
  p_.UndoIndex = placement_.Cancel();
  p_.fStart->ToggleGrid(true);
}

// Enter does what a press on the anchor, a move to the far corner and a
// release would: one undo entry, the target placed, the frame and the grid
// hidden and the target's show state restored. Pointer moves its message
// processing lets through place nothing: the keys drive this placement. A
// grid hidden and shown again meanwhile (a second Alt+W, a held key's
// repeat) stays shown.
void TForm1::PlaceKeyCells() {
  const bool each = p_.GridEach;
  const GridCell anchor = each ? monitorKeys_.Anchor() : keyCells_.Anchor();
  const GridCell corner = each ? monitorKeys_.Corner() : keyCells_.Corner();
  if (each) p_.CellsMonitor = monitorKeys_.Monitor();
  DropKeyCells();
  CopyUndo();
  placement_.Begin(!GetTargetTitle().empty(), Placement::Driver::Keys);
  const unsigned showing = placement_.Showings();
  p_.StartCol = anchor.col;
  p_.StartRow = anchor.row;
  p_.CurCol = corner.col;
  p_.CurRow = corner.row;
  Timer10Timer();
  p_.fakeOkno->Hide();
  if (placement_.Showings() == showing) Hide();
  FinishPlacement(showing);
}

// ---- The target window -----------------------------------------------------

void TForm1::Timer1Timer() {
  Timer3();
  p_.fStart->tic.SetHint(GetTargetTitle());
  if (Showing()) SetActiveControl(Edit1);
}

// The step decides; closing the overlay and taking the target are the
// form's, in that order, so the close handler still sees the old target.
void TForm1::Timer3() {
  WindowManager& wm = p_.wm;
  const TrackStep step = TrackTarget(wm, p_.TargetWindow, p_.fStart->Handle(), Handle());
  if (step.closeOverlay) Close();
  p_.TargetWindow = step.target;

  if (Visible() && wm.IsWindowVisible(Handle()) && !IsTopMostWindow(Handle()))
    wm.SetTopmost(Handle());

  App().ProcessMessages();
  App().ProcessMessages();
}

std::string TForm1::GetTargetTitle() {
  return p_.TargetWindow == 0 ? std::string() : p_.wm.GetWindowText(p_.TargetWindow);
}

bool TForm1::IsTopMostWindow(WindowHandle window) {
  return (p_.wm.GetExStyle(window) & kWsExTopmost) != 0;
}

bool TForm1::IsScreenSaverRunning() { return p_.wm.IsScreenSaverRunning(); }

// ---- The undo history ------------------------------------------------------

void TForm1::CopyUndo() {
  if (GetTargetTitle().empty()) return;
  if (p_.UndoIndex >= kUndoCapacity) return;
  Rect r;
  // The window can vanish between the title and the rectangle: record nothing.
  if (!p_.wm.GetWindowRect(p_.TargetWindow, r)) return;
  const auto i = static_cast<std::size_t>(p_.UndoIndex);
  p_.UndoHandle[i] = p_.TargetWindow;
  p_.UndoLeft[i] = r.left;
  p_.UndoWidth[i] = r.right - r.left;
  p_.UndoTop[i] = r.top;
  p_.UndoHeight[i] = r.bottom - r.top;
  ++p_.UndoIndex;
}

void TForm1::PopUndo() {
  if (p_.UndoIndex <= 0) return;
  const auto i = static_cast<std::size_t>(p_.UndoIndex - 1);
  p_.wm.MoveWindow(p_.UndoHandle[i], p_.UndoLeft[i], p_.UndoTop[i], p_.UndoWidth[i],
                   p_.UndoHeight[i]);
  --p_.UndoIndex;
}

// ---- The settings ----------------------------------------------------------

// The grid count is made for the monitors attached now.
void TForm1::LoadSettings() {
  p_.TakeDesktop(DesktopLayout::Read(p_.wm));
  LoadStoredSettings(p_, SettingGroup::Others);
  SetAlphaBlend(true, 255 - p_.GridTransparency);
}

void TForm1::SaveSettings() { SaveStoredSettings(p_); }

}  // namespace tmy
