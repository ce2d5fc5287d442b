// The benchmarks' clock: milliseconds from the performance counter, and the
// pause between two looks of a wait.
#pragma once

#include <windows.h>

namespace bench {

inline double NowMs() {
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / perMs;
}

// A pause of a fifth of a millisecond between two looks at a window: a
// look costs the Wine server a request, and a tight loop of them would take
// a core from the very programs being timed. Sleep cannot wait less than a
// millisecond.
inline void Breathe() {
  using DelayFn = LONG(WINAPI*)(BOOLEAN, const LARGE_INTEGER*);
  static const auto delay = reinterpret_cast<DelayFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDelayExecution")));
  LARGE_INTEGER wait;
  wait.QuadPart = -2000;  // relative, in 100 ns units
  if (delay != nullptr)
    delay(FALSE, &wait);
  else
    SwitchToThread();
}

}  // namespace bench
