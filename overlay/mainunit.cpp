#include "overlay/mainunit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "overlay/key_highlight.h"
#include "overlay/ufakeokno.h"
#include "tray/uStart.h"

namespace tmy {
namespace {

constexpr const char* kSettingsKey = "Software\\Tilemoor";

// The highest "GridV" the settings dialog can produce; a stored value above
// it, or one that gives no rows, is brought into 1..40.
constexpr int kMaxStoredColumns = 40;

// Every pixel coordinate is the nearest integer, halves to the even
// neighbour (341.5 gives 342, 1024.5 gives 1024). A value no int can hold
// is an error, which the placement step's guards catch.
int Round(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw std::range_error("coordinate out of range");
  return static_cast<int>(r);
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
  const Rect bounds = p_.Desktop.OverlayBounds();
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
  // The image lets go of the old picture first, so a rebuild never holds two
  // desktop-sized pictures at once. Nothing is painted before nalozislike
  // gives it the new one: the rebuild runs no message loop.
  Tabla.ClearPicture();
  p_.GridBitmap = std::make_unique<tk::Bitmap>(App().Widgets());
  tk::Bitmap& bmp = *p_.GridBitmap;
  bmp.SetSize(Tabla.Width(), Tabla.Height());

  // A grid larger than the table holds makes the table grow.
  p_.GridColumns = p_.Desktop.Columns(p_.GridCount);
  p_.GridRows = p_.Desktop.Rows(p_.GridCount);
  const auto needed = static_cast<std::size_t>(p_.GridColumns) * p_.GridRows;
  if (p_.CellTable.size() < needed) p_.CellTable.resize(needed);

  const double cellWidth = static_cast<double>(bmp.Width()) / p_.GridColumns;
  const double cellHeight = static_cast<double>(bmp.Height()) / p_.GridRows;
  p_.CellCount = 0;
  double x = 0.0;
  double y = 0.0;

  bmp.SetPen(0x1F1F1F, 1);
  bmp.SetBrush(p_.GridBackColor);
  bmp.Rectangle(0, 0, bmp.Width(), Height());
  bmp.SetPen(p_.GridColor, 1);

  // x and y are running sums, so a cell's right edge is exactly the double
  // its neighbour starts at.
  for (int r = 0; r < p_.GridRows; ++r) {
    for (int c = 0; c < p_.GridColumns; ++c) {
      bmp.RoundRect(Round(x), Round(y), Round(x + cellWidth), Round(y + cellHeight), 10, 10);
      CellRecord& rec = p_.CellTable[static_cast<std::size_t>(p_.CellCount)];
      rec.ColIndex = c;
      rec.RowIndex = r;
      rec.LeftEdge = Round(x);
      rec.TopEdge = y;
      rec.RightEdge = x + cellWidth;
      rec.BottomEdge = y + cellHeight;
      x += cellWidth;
      ++p_.CellCount;
    }
    p_.CellTable[static_cast<std::size_t>(r)].RowTop = y;
    x = 0.0;
    y += cellHeight;
  }
  nalozislike();
}

void TForm1::nalozislike() { Tabla.SetPicture(*p_.GridBitmap); }

// A pointer on a cell's edge or outside the grid (a drag goes on past the
// overlay's border) matches no cell; it then takes the last column whose
// left edge it has reached, or column 0 left of the grid, so a drag past the
// edge selects up to the edge cell and every result indexes the table.
int TForm1::GetCellX(int X, int) const {
  int match = -1;
  int reached = 0;
  for (int i = 0; i < p_.CellCount; ++i) {
    const CellRecord& rec = p_.CellTable[static_cast<std::size_t>(i)];
    const int col = static_cast<int>(rec.ColIndex);
    if (Round(rec.LeftEdge) < X && X < Round(rec.RightEdge)) match = col;
    if (Round(rec.LeftEdge) <= X) reached = std::max(reached, col);
  }
  return match >= 0 ? match : reached;
}

int TForm1::GetCelly(int, int Y) const {
  int match = -1;
  int reached = 0;
  for (int i = 0; i < p_.CellCount; ++i) {
    const CellRecord& rec = p_.CellTable[static_cast<std::size_t>(i)];
    const int row = static_cast<int>(rec.RowIndex);
    if (Round(rec.TopEdge) < Y && Y < Round(rec.BottomEdge)) match = row;
    if (Round(rec.TopEdge) <= Y) reached = std::max(reached, row);
  }
  return match >= 0 ? match : reached;
}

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
  p_.StartCol = GetCellX(X, Y);
  p_.StartRow = GetCelly(X, Y);
  p_.fakeOkno->Show();
}

// Only a move over the shown grid places: the release hides the grid before
// it processes messages, where a move still queued for the overlay (the
// system sends one when the capture ends) would otherwise take the target
// off the cells the button went up on.
void TForm1::TablaMouseMove(int X, int Y) {
  p_.CurCol = GetCellX(X, Y);
  p_.CurRow = GetCelly(X, Y);
  if (placement_.FollowsPointer() && Showing()) Timer10Timer();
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

// The block of cells spanned by two corner cells, in either order. A column
// is the picture's width over the columns, a row its height over the rows;
// the edges come from the table as it is now, so a block it no longer holds
// is an error.
Rect TForm1::CellsRect(GridCell from, GridCell to) {
  const int leftCol = std::min(from.col, to.col), rightCol = std::max(from.col, to.col);
  const int topRow = std::min(from.row, to.row), bottomRow = std::max(from.row, to.row);
  if (p_.GridColumns <= 0 || p_.GridRows <= 0 || !p_.GridBitmap) throw std::logic_error("no grid");
  if (leftCol < 0 || rightCol >= p_.GridColumns || topRow < 0 || bottomRow >= p_.GridRows)
    throw std::out_of_range("selection outside the grid");
  // The width of the picture the cells were drawn for, not the desktop's
  // now: the system reports a new desktop a moment before its message
  // comes, and a move in between still lands on the cells drawn.
  const double columnWidth = static_cast<double>(p_.GridBitmap->Width()) / p_.GridColumns;
  const double rowHeight = static_cast<double>(p_.GridBitmap->Height()) / p_.GridRows;
  const double w = (rightCol - leftCol) * columnWidth + columnWidth;
  const double h = (bottomRow - topRow) * rowHeight + rowHeight;
  // Cell edges are overlay coordinates; the overlay starts at the virtual
  // screen's left edge, left of 0 when a monitor is there.
  const int left = Round(p_.CellTable[static_cast<std::size_t>(leftCol)].LeftEdge) + Left();
  const int top = Round(p_.CellTable[static_cast<std::size_t>(topRow)].RowTop);
  return {left, top, left + Round(w), top + Round(h)};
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
  if (p_.MonitorsDiffer) App().QueueAsyncCall([this] { WarnMonitorsDiffer(); });
}

void TForm1::FormActivate() { Tabla.SetHint("Active window: " + GetTargetTitle()); }

// One box at a time; after it the overlay is in front again to take the drag.
void TForm1::WarnMonitorsDiffer() {
  warning_.Run([this] { return Showing(); },
               [this] {
                 // The overlay owns the box even when its activation is still
                 // on its way: the box then stands above it and takes the keys.
                 App().MessageBox(
                     "Primary and secondary monitors screen resolutions are different.\r\r"
                     "Different screens resolutions can produce errors.",
                     "", tk::kMbIconWarning | tk::kMbOk, this);
                 if (Showing()) BringToFront();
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
      if (keyCells_.Active()) PlaceKeyCells();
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
  if (!keyCells_.Active()) {
    KeySelection::CellTest onScreen = CellsOnScreen();
    const GridCell first = FirstKeyCell(onScreen);
    keyCells_.Start(first, p_.GridColumns, p_.GridRows, std::move(onScreen));
  } else if (corner) {
    keyCells_.Extend(dx, dy);
  } else {
    keyCells_.Move(dx, dy);
  }
  if (!keyCells_.Active()) return;
  Rect r;
  try {
    r = CellsRect(keyCells_.Anchor(), keyCells_.Corner());
  } catch (const std::exception&) {
    DropKeyCells();
    return;
  }
  PlaceFrame(r);
  p_.fakeOkno->Show();
  p_.KeyHighlight->Cover(r);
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
  Rect r;
  if (p_.TargetWindow != 0 && p_.wm.GetWindowRect(p_.TargetWindow, r)) {
    const Margins b = p_.wm.GetFrameMargins(p_.TargetWindow);
    x = r.left + b.left + (r.Width() - b.left - b.right) / 2;
    y = r.top + b.top + (r.Height() - b.top - b.bottom) / 2;
    if (onGrid(x, y) && onScreen(cellAt(x, y))) return cellAt(x, y);
  }
  for (int row = 0; row < p_.GridRows; ++row)
    for (int col = 0; col < p_.GridColumns; ++col)
      if (onScreen({col, row})) return {col, row};
  return {0, 0};
}

void TForm1::DropKeyCells() {
  if (!keyCells_.Active()) return;
  keyCells_.Clear();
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
  const GridCell anchor = keyCells_.Anchor(), corner = keyCells_.Corner();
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

void TForm1::Timer3() {
  WindowManager& wm = p_.wm;
  bool blocked = false;

  for (const char* title : BlockedTitles)
    if (wm.FindWindowByTitle(title) == wm.GetForegroundWindow()) blocked = true;

  WindowHandle candidate = wm.GetForegroundWindow();
  if (wm.GetWindowText(candidate).empty()) candidate = p_.TargetWindow;

  const std::string title = wm.GetWindowText(candidate);
  if (title.empty()) blocked = true;
  if (GetTargetTitle() == "Tilemoor") blocked = true;
  if (candidate == p_.fStart->Handle()) blocked = true;
  if (candidate == Handle()) blocked = true;
  // No window of this process is ever the target: the settings dialog and
  // the About box carry titles no table entry names.
  if (candidate != 0 && wm.WindowProcessId(candidate) == wm.CurrentProcessId()) blocked = true;

  if (title == "Tilemoor") candidate = p_.TargetWindow;

  if (!blocked && candidate != 0) {
    if (IsScreenSaverRunning()) Close();
    p_.TargetWindow = candidate;
  }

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
  p_.Desktop = DesktopLayout::Read(p_.wm);
  p_.GridColor = 0xFFFFFF;
  p_.GridBackColor = 0;
  p_.GridCount = p_.Desktop.GridCount(12);
  p_.GridTransparency = 200;
  p_.LoadAtStart = true;

  Registry reg(p_.registry, kKeyRead | kKeyWow64_64Key);
  reg.SetRootKey(kHkeyCurrentUser);
  if (reg.KeyExists(kSettingsKey)) {
    reg.OpenKey(kSettingsKey, true);
    // A value of another type or size is taken as missing: start-up must
    // never stop on what the registry holds.
    auto read = [&reg](const char* name, auto&& apply) {
      if (!reg.ValueExists(name)) return;
      try {
        apply(reg.ReadInteger(name));
      } catch (const RegistryError&) {
      }
    };
    read("Gridcolor", [&](std::int32_t v) { p_.GridColor = v & 0xFFFFFF; });
    read("GridV", [&](std::int32_t v) {
      p_.GridCount = p_.Desktop.GridCount(std::clamp(v, 1, kMaxStoredColumns));
    });
    read("GridT", [&](std::int32_t v) { p_.GridTransparency = std::clamp(v, 0, 255); });
    read("GridL", [&](std::int32_t v) { p_.LoadAtStart = v != 0; });
  }
  reg.CloseKey();

  SetAlphaBlend(true, 255 - p_.GridTransparency);
}

void LoadHotkeys(Program& program) {
  program.GridKey = kDefaultGridKey;
  program.UndoKey = kDefaultUndoKey;
  Registry reg(program.registry, kKeyRead | kKeyWow64_64Key);
  reg.SetRootKey(kHkeyCurrentUser);
  if (!reg.KeyExists(kSettingsKey) || !reg.OpenKey(kSettingsKey, false)) return;
  program.GridKey = ReadHotkey(reg, kGridKeyValueName, kDefaultGridKey);
  program.UndoKey = ReadHotkey(reg, kUndoKeyValueName, kDefaultUndoKey);
}

void TForm1::SaveSettings() {
  const std::int32_t v = p_.Desktop.PerMonitor(p_.GridCount);
  Registry reg(p_.registry, kKeyWrite64);
  reg.SetRootKey(kHkeyCurrentUser);
  if (!reg.OpenKey(kSettingsKey, true)) return;
  reg.WriteInteger("Gridcolor", p_.GridColor);
  reg.WriteInteger("GridV", v);
  reg.WriteInteger("GridT", p_.GridTransparency);
  reg.WriteBool("GridL", p_.LoadAtStart);
  reg.WriteInteger(kGridKeyValueName, static_cast<std::int32_t>(p_.GridKey));
  reg.WriteInteger(kUndoKeyValueName, static_cast<std::int32_t>(p_.UndoKey));
  reg.CloseKey();
}

}  // namespace tmy
