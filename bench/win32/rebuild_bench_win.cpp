// The grid rebuilt at a new count: changed in the settings dialog (one
// page step of its column trackbar, clicked) until the new grid is on
// screen, then the dialog closed and the new grid shown with Alt+W. Floor:
// a bare program whose click on its shown grid draws the new picture and
// repaints.
#include "bench_driver_win.h"

#include <commctrl.h>

#include <algorithm>

#include "clock_win.h"

namespace bench {

namespace {

// The grid-count trackbar of a settings dialog: the upper of its two.
HWND ColumnTrackbar(HWND dialog) {
  HWND upper = nullptr;
  for (HWND h : desk::ChildWindows(dialog))
    if (desk::ClassOf(h) == "msctls_trackbar32" &&
        (upper == nullptr || desk::WindowRect(h).top < desk::WindowRect(upper).top))
      upper = h;
  return upper;
}

// The settings dialog, opened as a person would: "Settings" clicked in the
// tray icon's menu.
HWND OpenSettings(DWORD pid) {
  HWND dialog = nullptr;
  std::string failed;
  for (int attempt = 0; attempt < 3; ++attempt) {
    failed = desk::ChooseFromTrayMenu(desk::MenuItem::Settings);
    if (failed.empty() && WaitUntil(
                              [&] {
                                dialog = desk::FindTopLevel(pid, [](HWND h) {
                                  return IsWindowVisible(h) && ColumnTrackbar(h) != nullptr;
                                });
                                return dialog != nullptr;
                              },
                              Ms(5000)))
      return dialog;
    if (desk::VisibleMenu() != nullptr) desk::Chord({VK_ESCAPE});
  }
  Fail("the settings dialog did not open from the tray menu" +
       (failed.empty() ? std::string() : ": " + failed));
}

bool Covers(const Box& b, POINT p) {
  return p.x >= b.left && p.x < b.left + b.width && p.y >= b.top && p.y < b.top + b.height;
}

// Up to three cells of the grid a count gives, one in each of three rows,
// whose probes the screen does not show yet and no window in `covered` hides.
std::vector<Probe> NewGridProbes(int count, const std::vector<Box>& covered) {
  const Grid grid = GridOf(count);
  const ScreenPixels screen;
  std::vector<Probe> probes;
  for (int row : {1, grid.Rows() / 2, grid.Rows() - 1})
    for (int col = 0; col < grid.Columns(); ++col) {
      const Probe p = ProbeOf(grid, {col, row});
      if (screen.Shows(p) || std::any_of(covered.begin(), covered.end(), [&](const Box& b) {
            return Covers(b, p.line) || Covers(b, p.inside);
          }))
        continue;
      probes.push_back(p);
      break;
    }
  if (probes.empty()) Fail("no cell of the new grid to look at");
  return probes;
}

// Until the screen no longer shows the hidden grid of a count: X repaints
// what was beneath it when the server gets to it.
void UntilGone(int count) {
  const std::vector<Probe> probes = GridProbes(GridOf(count));
  const ScreenPixels screen;
  if (!WaitUntil([&] {
        return std::none_of(probes.begin(), probes.end(),
                            [&](const Probe& p) { return screen.Shows(p); });
      }))
    Fail("the hidden grid stayed on the screen");
}

// Until every probe shows the grid, from t0.
double UntilShown(const std::vector<Probe>& probes, double t0) {
  const ScreenPixels screen;
  if (!poll::Until(
          [&] {
            return std::all_of(probes.begin(), probes.end(),
                               [&](const Probe& p) { return screen.Shows(p); });
          },
          Ms(15000), Breathe))
    Fail("the new grid did not show");
  return NowMs() - t0;
}

// A left click where the pointer already stands, timed from the press: the
// pointer is brought there first, its echo settled.
double ClickFrom(POINT p) {
  if (!desk::MoveMouse(p)) Fail("the pointer did not stay where it was sent");
  const double t0 = NowMs();
  desk::Press(desk::Button::Left);
  desk::Release(desk::Button::Left);
  return t0;
}

struct CountRun {
  double change = 0;  // the click that changed the count, until the new grid shows
  ShowTimes show;     // then hidden, and Alt+W
};

// The grid count changed in the settings dialog by a click on the column
// trackbar's channel, beside the thumb: one page step, which rebuilds the
// shown grid. The dialog closed with its close box (the grid hides), then
// Alt+W.
CountRun ProductCount(const std::string& tilemoory, HWND front, int& from, int& to) {
  const desk::Process app = Start(wintest::Quoted(tilemoory));
  if (!WaitUntil([&] { return ProductReady(app.Id()); })) Fail("tilemoory did not start");
  const HWND overlay = desk::Overlay(app.Id());
  WaitIdle(overlay);
  const HWND dialog = OpenSettings(app.Id());
  const HWND trackbar = ColumnTrackbar(dialog);
  if (!WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }))
    Fail("no grid under the dialog");
  WaitIdle(overlay);
  WaitIdle(dialog);
  from = static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
  const int page = static_cast<int>(SendMessageA(trackbar, TBM_GETPAGESIZE, 0, 0));
  to = std::min(from + page, static_cast<int>(SendMessageA(trackbar, TBM_GETRANGEMAX, 0, 0)));
  const std::optional<Box> thumb = desk::TrackbarThumb(trackbar);
  if (!thumb) Fail("cannot read the trackbar's thumb");
  const std::vector<Probe> probes = NewGridProbes(to, {desk::WindowRect(dialog)});
  CountRun run;
  const double t0 = ClickFrom({thumb->left + thumb->width + 20, thumb->top + thumb->height / 2});
  run.change = UntilShown(probes, t0);
  const int now = static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
  if (now != to)
    Fail("the click moved the grid count from " + std::to_string(from) + " to " +
         std::to_string(now) + ", not to " + std::to_string(to));
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  if (!WaitUntil([&] { return !IsWindowVisible(dialog) && !IsWindowVisible(overlay); }))
    Fail("closing the settings left the grid up");
  WaitIdle(overlay);
  UntilGone(to);
  run.show = TimeShow(overlay, NewGridProbes(to, {}), front);
  return run;
}

// The floor: its grid shown with Alt+W, a click on it draws the grid anew at
// the second count and repaints; hidden and shown again with Alt+W.
CountRun FloorCount(const std::string& floor, int from, int to, HWND front) {
  const auto lines = [](int count) {
    const Grid g = GridOf(count);
    return std::to_string(g.Columns()) + " " + std::to_string(g.Rows());
  };
  const desk::Process app =
      Start(wintest::Quoted(floor) + " show " + lines(from) + " " + lines(to));
  HWND grid = nullptr;
  if (!WaitUntil([&] { return (grid = FloorGrid(app.Id())) != nullptr; }))
    Fail("no grid window from the floor");
  WaitIdle(grid);
  TimeShow(grid, GridProbes(GridOf(from)), front);
  AltW();
  if (!WaitUntil([&] { return IsWindowVisible(grid) && GetForegroundWindow() == grid; }))
    Fail("the floor's grid did not come up");
  WaitIdle(grid);
  const std::vector<Probe> probes = NewGridProbes(to, {});
  CountRun run;
  const Box whole = desk::WindowRect(grid);
  const double t0 = ClickFrom({whole.left + whole.width / 2, whole.top + whole.height / 2});
  run.change = UntilShown(probes, t0);
  AltW();
  if (!WaitUntil([&] { return !IsWindowVisible(grid); })) Fail("the floor's grid stayed up");
  WaitIdle(grid);
  UntilGone(to);
  run.show = TimeShow(grid, NewGridProbes(to, {}), front);
  return run;
}

}  // namespace

int Count(const std::string& tilemoory, const std::string& floor, int reps) {
  TakeEmptyTray();
  Notepad notepad;
  notepad.GoHome();
  Samples product[3], bare[3];
  const auto add = [](Samples* to, const CountRun& run) {
    to[0].push_back(run.change);
    to[1].push_back(run.show.pixels);
    to[2].push_back(run.show.ready);
  };
  for (int rep = 0; rep < reps; ++rep) {
    std::fprintf(stderr, "count: repetition %d of %d\n", rep + 1, reps);
    int from = 0, to = 0;
    add(product, Attempt("tilemoory count", notepad.Window(), [&] {
          return ProductCount(tilemoory, notepad.Window(), from, to);
        }));
    add(bare, Attempt("floor count", notepad.Window(),
                      [&] { return FloorCount(floor, from, to, notepad.Window()); }));
  }
  const char* keys[] = {"count_change", "count_show_pixels", "count_show_ready"};
  for (int i = 0; i < 3; ++i) {
    Print(keys[i], "product", product[i]);
    Print(keys[i], "floor", bare[i]);
  }
  return 0;
}

}  // namespace bench
