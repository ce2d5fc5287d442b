// What the harness's parts share inside: window enumeration, and memory in
// another process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "e2e_harness_win.h"

namespace e2e::detail {

// Lambdas do not convert to the 32-bit system's stdcall callbacks.
inline BOOL CALLBACK CollectWindow(HWND h, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
  return TRUE;
}

template <typename F>
void ForEachTopLevel(F&& f) {
  std::vector<HWND> all;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  for (HWND h : all) f(h);
}

// Memory inside another process, for the messages whose argument is a
// pointer the other side writes through.
class RemoteBuffer {
 public:
  RemoteBuffer(DWORD pid, size_t size)
      : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                             pid)),
        size_(size) {
    if (process_) {
      memory_ =
          VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
  }
  ~RemoteBuffer() {
    if (memory_ != nullptr) VirtualFreeEx(process_.Get(), memory_, 0, MEM_RELEASE);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool Ok() const { return memory_ != nullptr; }
  char* At(size_t offset) const { return static_cast<char*>(memory_) + offset; }
  bool Write(size_t offset, const void* data, size_t n) const {
    return offset + n <= size_ &&
           WriteProcessMemory(process_.Get(), At(offset), data, n, nullptr) != 0;
  }
  bool Read(size_t offset, void* data, size_t n) const {
    return offset + n <= size_ &&
           ReadProcessMemory(process_.Get(), At(offset), data, n, nullptr) != 0;
  }

 private:
  UniqueHandle process_;
  size_t size_;
  void* memory_ = nullptr;
};

inline std::string Narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n) - 1);
  return out;
}

}  // namespace e2e::detail
