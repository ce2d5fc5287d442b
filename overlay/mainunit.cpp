#include "overlay/mainunit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "overlay/ufakeokno.h"
#include "tray/uStart.h"

namespace tmy {
namespace {

constexpr const char* kSettingsKey = "Software\\Tilemoor";

// A grid larger than the table holds makes the table grow; the bound keeps a
// grid count that outlived a change of monitors from asking for millions of
// cells (400 x 400 records are about 9 MB).
constexpr int kMaxGridLines = 400;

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
      p_(program) {
  colour = 0x3A3A3A;
  SetAlphaBlend(true, 8);
  Edit1.SetBounds(144, 148, 80, 23);
  Edit1.SetText("Edit1");
  pAll.SetAlignClient(true);
  Tabla.SetAlignClient(true);

  OnCreate = [this] { FormCreate(); };
  OnResize = [this] { FormResize(); };
  OnShow = [this] { FormShow(); };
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
  const Rect work = p_.wm.GetWorkArea();
  SetHeight(work.bottom - work.top);
  SetWidth(p_.wm.VirtualScreenWidth());
  SetTop(0);
  SetLeft(p_.wm.VirtualScreenLeft());
}

void TForm1::FormResize() { RisiMrezo(); }

void TForm1::RisiMrezo() {
  // The image lets go of the old picture first, so a rebuild never holds two
  // desktop-sized pictures at once. Nothing is painted before nalozislike
  // gives it the new one: the rebuild runs no message loop.
  Tabla.ClearPicture();
  p_.GridBitmap = std::make_unique<tk::Bitmap>(App().Widgets());
  tk::Bitmap& bmp = *p_.GridBitmap;
  bmp.SetSize(Tabla.Width(), Tabla.Height());

  // At least one row and one column, so a count below the number of
  // monitors never divides by zero.
  const int monitors = p_.MonitorCount();
  p_.GridColumns = std::clamp(p_.GridCount, 1, kMaxGridLines);
  p_.GridRows = std::clamp(p_.GridCount / monitors, 1, kMaxGridLines);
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
  if (button == tk::MouseButton::Right) {
    Close();
    return;
  }
  if (button != tk::MouseButton::Left) return;
  CopyUndo();
  if (!GetTargetTitle().empty()) p_.LiveMove = true;
  p_.StartCol = GetCellX(X, Y);
  p_.StartRow = GetCelly(X, Y);
  p_.fakeOkno->Show();
}

void TForm1::TablaMouseMove(int X, int Y) {
  p_.CurCol = GetCellX(X, Y);
  p_.CurRow = GetCelly(X, Y);
  if (p_.LiveMove) Timer10Timer();
}

// Four stages, each guarded: an error ends its stage only. A stage whose
// values were never computed leaves the later stages that need them idle.
// Every value is local, so a placement nested inside the message processing
// at the end cannot disturb the one that is finishing.
void TForm1::Timer10Timer() {
  bool haveSelection = false, haveColumnWidth = false, haveSize = false;
  int selLeftCol = 0, selRightCol = 0, selTopRow = 0, selBottomRow = 0;
  double columnWidth = 0, w = 0, h = 0;

  try {
    selLeftCol = std::min(p_.StartCol, p_.CurCol);
    selRightCol = std::max(p_.StartCol, p_.CurCol);
    selTopRow = std::min(p_.StartRow, p_.CurRow);
    selBottomRow = std::max(p_.StartRow, p_.CurRow);
    haveSelection = true;
  } catch (...) {
  }

  try {
    p_.wm.ShowWindow(p_.TargetWindow, kSwShowNormal);
    if (p_.GridColumns <= 0) throw std::logic_error("no grid");
    columnWidth = static_cast<double>(p_.wm.VirtualScreenWidth()) / p_.GridColumns;
    haveColumnWidth = true;
  } catch (...) {
  }

  try {
    if (haveSelection && haveColumnWidth) {
      if (p_.GridRows <= 0 || !p_.GridBitmap) throw std::logic_error("no grid");
      const double rowHeight = static_cast<double>(p_.GridBitmap->Height()) / p_.GridRows;
      w = (selRightCol - selLeftCol) * columnWidth + columnWidth;
      h = (selBottomRow - selTopRow) * rowHeight + rowHeight;
      haveSize = true;
    }
  } catch (...) {
  }

  try {
    if (haveSize && !GetTargetTitle().empty()) {
      // The edges come from the table as it is now; a selection it no longer
      // holds places nothing.
      if (selLeftCol < 0 || selLeftCol >= p_.CellCount || selTopRow < 0 ||
          selTopRow >= p_.CellCount)
        throw std::out_of_range("selection outside the grid");
      // Cell edges are overlay coordinates; the overlay starts at the
      // virtual screen's left edge, left of 0 when a monitor is there.
      const int left = Round(p_.CellTable[static_cast<std::size_t>(selLeftCol)].LeftEdge) + Left();
      const int top = Round(p_.CellTable[static_cast<std::size_t>(selTopRow)].RowTop);
      const int width = Round(w);
      const int height = Round(h);
      TfakeOkno& frame = *p_.fakeOkno;
      {
        const tk::Form::BoundsBatch oneMove(frame);
        frame.SetWidth(width);
        frame.SetHeight(height);
        frame.SetLeft(left);
        frame.SetTop(top);
      }
      if (p_.LiveMove) {
        // Invisible resize borders (Windows 10 and later) count in the
        // window's rectangle: widen it by them, so the frame the user sees
        // covers the cells. Asked here, after the restore above.
        const Margins b = p_.wm.GetFrameMargins(p_.TargetWindow);
        p_.wm.MoveWindow(p_.TargetWindow, frame.Left() - b.left, frame.Top() - b.top,
                         frame.Width() + b.left + b.right, frame.Height() + b.top + b.bottom);
      }
    }
  } catch (...) {
  }
  App().ProcessMessages();
}

void TForm1::TablaMouseUp(tk::MouseButton button, int, int) {
  p_.fakeOkno->Hide();
  if (button == tk::MouseButton::Left) {
    Timer10.SetEnabled(false);
    Hide();
  }
  if (p_.wm.IsWindowVisible(p_.TargetWindow)) {
    p_.wm.ShowWindow(p_.TargetWindow, kSwRestore);
    App().ProcessMessages();
    BringToFront();
    p_.LiveMove = false;
    RisiMrezo();
    Timer10.SetEnabled(false);
  }
}

// Once per showing, whether or not the showing activates the overlay (a
// hidden overlay can be the active window already, after a drag). The box
// runs from the message loop, after the show and its activation are done, so
// neither the box's closing nor the tracking tick's topmost step, which
// activate the overlay again, comes back here.
void TForm1::FormShow() {
  if (p_.MonitorsDiffer) App().QueueAsyncCall([this] { WarnMonitorsDiffer(); });
}

void TForm1::FormActivate() { Tabla.SetHint("Active window: " + GetTargetTitle()); }

// One box at a time; after it the overlay is in front again to take the drag.
void TForm1::WarnMonitorsDiffer() {
  if (!Showing() || warningOpen_) return;
  warningOpen_ = true;
  App().MessageBox(
      "Primary and secondary monitors screen resolutions are different.\r\r"
      "Different screens resolutions can produce errors.",
      "", tk::kMbIconWarning | tk::kMbOk);
  warningOpen_ = false;
  if (Showing()) BringToFront();
}

void TForm1::FormClose() {
  p_.LiveMove = false;
  Timer10.SetEnabled(false);
}

void TForm1::FormCloseQuery(bool&) {}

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

void TForm1::LoadSettings() {
  const int monitors = p_.MonitorCount();
  p_.GridColor = 0xFFFFFF;
  p_.GridBackColor = 0;
  p_.GridCount = 12 * monitors;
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
      p_.GridCount = std::clamp(v, 1, kMaxStoredColumns) * p_.MonitorCount();
    });
    read("GridT", [&](std::int32_t v) { p_.GridTransparency = std::clamp(v, 0, 255); });
    read("GridL", [&](std::int32_t v) { p_.LoadAtStart = v != 0; });
  }
  reg.CloseKey();

  SetAlphaBlend(true, 255 - p_.GridTransparency);
}

void TForm1::SaveSettings() {
  const std::int32_t v = p_.GridCount / p_.MonitorCount();
  Registry reg(p_.registry, kKeyWrite64);
  reg.SetRootKey(kHkeyCurrentUser);
  if (!reg.OpenKey(kSettingsKey, true)) return;
  reg.WriteInteger("Gridcolor", p_.GridColor);
  reg.WriteInteger("GridV", v);
  reg.WriteInteger("GridT", p_.GridTransparency);
  reg.WriteBool("GridL", p_.LoadAtStart);
  reg.CloseKey();
}

}  // namespace tmy
