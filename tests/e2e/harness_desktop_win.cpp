// Screen pixels: grid lines found in a row, and screenshots kept for a
// failure.
#include "e2e_harness_win.h"

#include <algorithm>
#include <cctype>

namespace e2e {

using tmy::win32::UniqueFind;
using wintest::WindowsPath;

// ----------------------------------------------------------------- screen

namespace {

std::string ShotDirectory() { return WindowsPath(E2E_SHOT_DIR); }

}  // namespace

// Both ends are clamped to the shot and `to` is exclusive: from -5 to 2000 on a shot 800 wide
// scans columns 0 to 799.
std::set<int> BrightColumns(const Screenshot& shot, int y, int from, int to, int threshold) {
  std::set<int> out;
  for (int x = std::max(from, 0); x < std::min(to, shot.Width()); ++x)
    if (Brightness(shot.At(x, y)) > threshold) out.insert(x);
  return out;
}

void ClearScreens() {
  const std::string dir = ShotDirectory();
  WIN32_FIND_DATAA found{};
  const UniqueFind search(FindFirstFileA((dir + "\\*.bmp").c_str(), &found));
  if (!search) return;
  do {
    // The search yields bare file names, so the directory is put in front again.
    DeleteFileA((dir + "\\" + found.cFileName).c_str());
  } while (FindNextFileA(search.Get(), &found));
}

std::string SaveScreen(const std::string& name) {
  std::string file;
  // The cast keeps isalnum defined for negative chars. "Grid/Starts.0" becomes "Grid_Starts_0", so
  // a slash in a test name cannot point into another directory.
  for (char c : name) file += (isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  const std::string dir = ShotDirectory();
  // Fails without effect when the directory is already there.
  CreateDirectoryA(dir.c_str(), nullptr);
  const std::string path = dir + "\\" + file + ".bmp";
  return Screenshot::Take().SaveBmp(path) ? path : std::string();
}

}  // namespace e2e
