#include "bench_driver_win.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "testing/desktop_win.h"

namespace bench {

using tmy::win32::UniqueFind;
using tmy::win32::UniqueHandle;

Grid GridOf(int perMonitor) {
  const gridmodel::Desktop desktop = wintest::ReadDesktop();
  return Grid(perMonitor * desktop.monitors, desktop);
}

void Fail(const std::string& what) { throw std::runtime_error(what); }

bool WaitUntil(const std::function<bool()>& condition, Ms limit) {
  return poll::Until(condition, limit, [] { Sleep(5); });
}

void Print(const char* key, const char* side, const Samples& samples) {
  std::printf("RESULT %s %s", key, side);
  for (double v : samples) std::printf(" %.4f", v);
  std::printf("\n");
  std::fflush(stdout);
}

desk::Process Start(const std::string& commandLine) {
  desk::Process p;
  if (!poll::Until([&] { return (p = desk::Process::Start(commandLine)).Started(); }, Ms(1500),
                   [] { Sleep(100); }))
    Fail("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
  return p;
}

void WaitIdle(HWND window) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &result))
    Fail("the program did not answer within 15 s");
}

void WaitTracked(HWND front, const std::vector<HWND>& tipsBefore) {
  const std::string title = desk::Title(front);
  const bool tracked = WaitUntil([&] {
    for (HWND tip : desk::TrayToolTips())
      if (std::find(tipsBefore.begin(), tipsBefore.end(), tip) == tipsBefore.end() &&
          desk::ToolTipText(tip) == title)
        return true;
    return false;
  });
  if (!tracked) Fail("the program did not take \"" + title + "\" as its target");
}

void TakeEmptyTray() {
  // An icon of a program ended just before goes a little later: the tray
  // counts as drawn once its pixels have not changed for a second.
  constexpr Ms kQuiet{1000};
  // Asking for the desktop window makes Wine start the desktop and its
  // shell; a mere window search would not.
  GetDesktopWindow();
  std::vector<unsigned> before;
  auto changed = std::chrono::steady_clock::now();
  if (!WaitUntil([&] {
        if (!IsWindowVisible(desk::Taskbar())) return false;
        std::vector<unsigned> now = desk::TrayIconPixels();
        if (!now.empty() && now == before)
          return std::chrono::steady_clock::now() - changed >= kQuiet;
        before = std::move(now);
        changed = std::chrono::steady_clock::now();
        return false;
      }))
    Fail("the taskbar did not settle");
  if (desk::EmptyTrayPixels() != before) Fail("the taskbar changed while the empty tray was taken");
}

std::string Scene(HWND target) {
  POINT cursor{};
  GetCursorPos(&cursor);
  const auto describe = [](HWND window) { return desk::Describe({window}).substr(3); };
  return "notepad " + describe(target) + "; in front " + describe(GetForegroundWindow()) +
         "; pointer at (" + std::to_string(cursor.x) + ", " + std::to_string(cursor.y) + ")";
}

// --------------------------------------------------------------- notepad

namespace {

constexpr Box kHome{210, 170, 430, 290};

}  // namespace

Notepad::Notepad() : desk::Notepad("tilemoory-bench") {
  if (!Ready()) Fail("notepad did not open");
}

void Notepad::GoHome() {
  if (!Place(kHome)) Fail("notepad did not go home");
}

// ---------------------------------------------------------------- CPU time

// Under Wine, GetProcessTimes of another process does not advance: it reads
// the figures a process keeps of itself. The kernel's own account of the
// process is in /proc, which Wine shows as Z:\proc: every thread's time on
// a core, in nanoseconds.

namespace {

std::string ReadAll(const std::string& path) {
  UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  return text;
}

// The entries of a directory whose names begin with a digit.
std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const UniqueFind search(FindFirstFileA((directory + "\\*").c_str(), &found));
  if (!search) return names;
  do {
    if (found.cFileName[0] >= '0' && found.cFileName[0] <= '9') names.push_back(found.cFileName);
  } while (FindNextFileA(search.Get(), &found));
  return names;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// Wine puts the Windows path a process was started from as its command line.
std::string UnixProcess(const std::string& exe) {
  for (const std::string& pid : Entries("Z:\\proc")) {
    const std::string line = ReadAll("Z:\\proc\\" + pid + "\\cmdline");
    if (lstrcmpiA(line.c_str(), exe.c_str()) == 0) return "Z:\\proc\\" + pid;
  }
  Fail("no Unix process for " + exe);
}

double CpuMs(const std::string& unixProcess) {
  double ns = 0;
  for (const std::string& task : Entries(unixProcess + "\\task"))
    ns += std::strtod(ReadAll(unixProcess + "\\task\\" + task + "\\schedstat").c_str(), nullptr);
  return ns / 1e6;
}

CpuAccount CpuByName(const std::vector<std::pair<std::string, std::string>>& names) {
  CpuAccount ms;
  for (const std::string& pid : Entries("Z:\\proc")) {
    std::string line = ReadAll("Z:\\proc\\" + pid + "\\cmdline");
    line = Lower(line.substr(0, line.find('\0')));
    for (const auto& [name, text] : names)
      if (line.find(Lower(text)) != std::string::npos) {
        ms[name] += CpuMs("Z:\\proc\\" + pid);
        break;
      }
  }
  return ms;
}

}  // namespace bench
