// What the packaging tests need of Windows, seen from outside the program:
// starting processes (the desktop driver's) and counting the windows they
// make, hotkeys, manifests, the registry and the user's folders.
//
// Everything waits by polling a condition with a deadline: under Wine a
// process or a file appears when the other side gets to it.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "testing/basics_win.h"
#include "testing/desktop_driver_win.h"
#include "testing/poll_win.h"

namespace inst {

using poll::Ms;
// Long enough for a slow Wine; a condition that holds returns at once.
inline constexpr Ms kPatience{20000};

// Polls `condition`, handling this thread's messages in between, until it
// holds or `limit` has passed. True when it held.
inline bool WaitUntil(const std::function<bool()>& condition, Ms limit = kPatience) {
  return poll::Until(condition, limit, poll::HandleMessages);
}

using tmy::win32::UniqueHandle;
using wintest::Quoted;
using wintest::WindowsPath;

// Processes and the program's windows are the desktop driver's.
using desk::Launch;
using desk::MainForm;
using desk::Process;
using desk::StartUpOver;
using desk::TopLevelWindows;

// Counts the windows one process creates, every one from its first on, as
// the system announces them (EVENT_OBJECT_CREATE).
class WindowsCreated {
 public:
  explicit WindowsCreated(DWORD pid);
  ~WindowsCreated();
  WindowsCreated(const WindowsCreated&) = delete;
  WindowsCreated& operator=(const WindowsCreated&) = delete;

  bool Watching() const { return hook_ != nullptr; }
  // Handles the announcements that have arrived, then gives the count.
  int Count();

 private:
  HWINEVENTHOOK hook_;
};

// The activation context the loader makes from a program file's manifest;
// a manifest it cannot read stops the program from starting at all.
class ActivationContext {
 public:
  // From the manifest resource `resource` of the program file `file`.
  explicit ActivationContext(const std::string& file,
                             const char* resource = CREATEPROCESS_MANIFEST_RESOURCE_ID);

  bool Made() const { return static_cast<bool>(context_); }
  DWORD Error() const { return error_; }
  std::optional<std::wstring> Setting(const wchar_t* space, const wchar_t* name) const;
  std::optional<ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION> RunLevel() const;
  // The assemblies it binds, as "name,attribute=\"value\",..." identities.
  std::vector<std::wstring> Assemblies() const;

 private:
  tmy::win32::UniqueActCtx context_;
  DWORD error_ = 0;
};

// True when some program holds the hotkey: registering it here fails so.
// The probe holds a free hotkey for a moment, and a program that registers
// it in that moment runs without it: ask only once no start-up is under way.
bool HotKeyTaken(UINT modifiers, UINT vk);
// Alt+W and Ctrl+U, Tilemoory's hotkeys, are held.
bool HotKeysTaken();

// The per-user registry.
std::optional<std::string> ReadString(const char* key, const char* name);
bool KeyExists(const char* key);
void WriteString(const char* key, const char* name, const std::string& value);
void WriteDword(const char* key, const char* name, DWORD value);
void DeleteValue(const char* key, const char* name);
void DeleteKey(const char* key);

// A folder of the user's profile (CSIDL_LOCAL_APPDATA, CSIDL_PROGRAMS).
std::string UserFolder(int csidl);
bool FileExists(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path);
// Where a shortcut (.lnk) leads.
std::optional<std::string> ShortcutTarget(const std::string& lnk);

}  // namespace inst
