// The small pieces every Windows-side test and benchmark program needs:
// paths and command lines as Windows takes them, a bitmap header for screen
// pixels, a key sent as the keyboard would send it, and a key of the user's
// registry opened. Handles are held by the owners of
// platform/win32/scoped_win.h.
#pragma once

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/win32/scoped_win.h"

namespace wintest {

// Z: is the Unix root in every Wine prefix, so a build path is reachable
// from the Windows side by this name.
inline std::string WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

// The text in double quotes, as a command line or the Run value has a path.
inline std::string Quoted(const std::string& text) {
  // Appended piece by piece: GCC 12 warns falsely on "..." + std::string.
  std::string out(1, '"');
  out.append(text).push_back('"');
  return out;
}

// 32 bits per pixel, the first row on top: 0x00RRGGBB as GetDIBits gives it.
inline BITMAPINFOHEADER TopDown32(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  return header;
}

// Writes width x height pixels laid out as TopDown32 says as a .bmp file.
inline bool SaveTopDown32Bmp(const std::string& path, int width, int height, const void* pixels) {
  const BITMAPINFOHEADER header = TopDown32(width, height);
  const DWORD bytes = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + bytes;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(static_cast<const char*>(pixels), bytes);
  return static_cast<bool>(out);
}

// A key going down or up, with its scan code, through SendInput.
inline void SendKey(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof in);
}

// A key under HKEY_CURRENT_USER, or none if it cannot be opened so.
inline tmy::win32::UniqueKey OpenUserKey(const char* key, REGSAM access) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, access, &h) != ERROR_SUCCESS) return {};
  return tmy::win32::UniqueKey(h);
}

}  // namespace wintest
