/*
 * Answers the packaging tests' questions about hotkeys, manifests, registry values and shortcuts
 * by asking Windows directly. Window creations arrive through a system callback, which finds its
 * counter in a map shared by the watchers and keyed by hook; the counts move only while the
 * watching thread handles messages. The readers mostly give an empty optional when something is
 * absent or cannot be read, while the registry writers and deleters report nothing, so a failure
 * there shows only in a later read.
 */
#include "install_harness_win.h"

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace inst {

// --------------------------------------------------------------- windows

namespace {

// Keyed by hook because the callback is given the hook and no pointer to its watcher. There is no
// lock: out-of-context events are delivered on the thread that set the hook, so watchers must stay
// on one thread.
std::map<HWINEVENTHOOK, int>& CreatedCounts() {
  static std::map<HWINEVENTHOOK, int> counts;
  return counts;
}

void CALLBACK OnCreated(HWINEVENTHOOK hook, DWORD, HWND window, LONG object, LONG child, DWORD,
                        DWORD) {
  // Creation is also announced for objects inside a window, such as a caret; only the window
  // itself counts. Child windows pass this test too.
  if (window != nullptr && object == OBJID_WINDOW && child == CHILDID_SELF) {
    // Looked up with find, so that an event for a hook with no entry adds none.
    auto it = CreatedCounts().find(hook);
    if (it != CreatedCounts().end()) ++it->second;
  }
}

}  // namespace

// Thread 0 means every thread of the process. Only windows created after this point are announced,
// so the watch must begin before the process makes its first.
WindowsCreated::WindowsCreated(DWORD pid)
    : hook_(SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, &OnCreated, pid, 0,
                            WINEVENT_OUTOFCONTEXT)) {
  if (hook_ != nullptr) CreatedCounts()[hook_] = 0;
}

WindowsCreated::~WindowsCreated() {
  if (hook_ != nullptr) {
    // Unhooked before its counter is erased, and on the thread that set the hook, as Windows
    // requires.
    UnhookWinEvent(hook_);
    CreatedCounts().erase(hook_);
  }
}

int WindowsCreated::Count() {
  // The announcements come as messages to this thread.
  poll::DispatchMessages();
  // A failed hook also gives 0; Watching() tells that from a process that made no window.
  return hook_ != nullptr ? CreatedCounts()[hook_] : 0;
}

ActivationContext::ActivationContext(const std::string& file, const char* resource) {
  ACTCTXA request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = file.c_str();
  request.lpResourceName = resource;
  context_.Reset(CreateActCtxA(&request));
  if (!context_) error_ = GetLastError();
}

std::optional<std::wstring> ActivationContext::Setting(const wchar_t* space,
                                                       const wchar_t* name) const {
  wchar_t value[256] = {};
  SIZE_T written = 0;
  // The buffer holds 255 characters and the terminator; a longer value gives nullopt, just as a
  // missing setting does.
  if (!Made() || !QueryActCtxSettingsW(0, context_.Get(), space, name, value, 256, &written))
    return std::nullopt;
  return std::wstring(value);
}

std::optional<ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION> ActivationContext::RunLevel() const {
  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
  SIZE_T size = 0;
  if (!Made() || !QueryActCtxW(0, context_.Get(), nullptr,
                               RunlevelInformationInActivationContext, &level, sizeof level,
                               &size))
    return std::nullopt;
  return level;
}

std::vector<std::wstring> ActivationContext::Assemblies() const {
  std::vector<std::wstring> out;
  if (!Made()) return out;
  // Each answer is sized first: it carries its strings behind it.
  const auto query = [&](DWORD* index, ULONG what) {
    // This call is expected to fail for want of a buffer; only the size it reports matters.
    SIZE_T size = 0;
    QueryActCtxW(0, context_.Get(), index, what, nullptr, 0, &size);
    std::vector<char> answer(size);
    if (size == 0 || !QueryActCtxW(0, context_.Get(), index, what, answer.data(), size, &size))
      answer.clear();
    return answer;
  };
  const std::vector<char> details = query(nullptr, ActivationContextDetailedInformation);
  if (details.empty()) return out;
  const DWORD count =
      reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(details.data())
          ->ulAssemblyCount;
  // Assemblies are numbered from 1, so a count of 2 asks for 1 and 2. The identity points into the
  // answer and is copied out before that buffer goes.
  for (DWORD index = 1; index <= count; ++index) {
    const std::vector<char> assembly =
        query(&index, AssemblyDetailedInformationInActivationContext);
    if (!assembly.empty())
      out.emplace_back(
          reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(assembly.data())
              ->lpAssemblyEncodedAssemblyIdentity);
  }
  return out;
}

bool HotKeyTaken(UINT modifiers, UINT vk) {
  constexpr int kProbeId = 0xB001;
  // A known value first, so that an error left by an earlier call cannot be taken for the answer.
  // A failure for another reason counts as not taken.
  SetLastError(0xdeadbeef);
  if (RegisterHotKey(nullptr, kProbeId, modifiers, vk)) {
    UnregisterHotKey(nullptr, kProbeId);
    return false;
  }
  return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
}

// False as soon as one of the two is not held, so its negation does not mean that both are free.
bool HotKeysTaken() { return HotKeyTaken(MOD_ALT, 'W') && HotKeyTaken(MOD_CONTROL, 'U'); }

// -------------------------------------------------------------- registry

using tmy::win32::UniqueKey;
using wintest::OpenUserKey;

std::optional<std::string> ReadString(const char* key, const char* name) {
  UniqueKey k = OpenUserKey(key, KEY_QUERY_VALUE);
  DWORD type = 0, size = 0;
  // Strings of other types, REG_EXPAND_SZ included, give nullopt. An empty REG_SZ gives an empty
  // string.
  if (!k || RegQueryValueExA(k.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::nullopt;
  std::string value(size, '\0');
  if (RegQueryValueExA(k.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                       &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The registry counts the terminator but does not guarantee one: "2.0" stored with it reads as 4
  // bytes and is trimmed to 3.
  value.resize(std::min<size_t>(size, value.size()));
  while (!value.empty() && value.back() == '\0') value.pop_back();
  return value;
}

bool KeyExists(const char* key) { return static_cast<bool>(OpenUserKey(key, KEY_QUERY_VALUE)); }

void WriteString(const char* key, const char* name, const std::string& value) {
  HKEY h = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                      nullptr, &h, nullptr) != ERROR_SUCCESS)
    return;
  UniqueKey k(h);
  // The size includes the terminator: "other.exe" is written as 10 bytes.
  RegSetValueExA(k.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
}

void WriteDword(const char* key, const char* name, DWORD value) {
  HKEY h = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                      nullptr, &h, nullptr) != ERROR_SUCCESS)
    return;
  UniqueKey k(h);
  RegSetValueExA(k.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void DeleteValue(const char* key, const char* name) {
  if (UniqueKey k = OpenUserKey(key, KEY_SET_VALUE)) RegDeleteValueA(k.Get(), name);
}

void DeleteKey(const char* key) {
  // RegDeleteKeyA refuses a key that has subkeys, so the tree goes first. A missing key is no
  // error here.
  RegDeleteTreeA(HKEY_CURRENT_USER, key);
  RegDeleteKeyA(HKEY_CURRENT_USER, key);
}

// ---------------------------------------------------------------- files

std::string UserFolder(int csidl) {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

bool FileExists(const std::string& path) {
  // True for folders as well as files.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> ReadFile(const std::string& path) {
  // Binary, so that line ends stay as stored and programs can be compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> ShortcutTarget(const std::string& lnk) {
  // Declared first, so destroyed last: both interfaces are released before COM is closed.
  const tmy::win32::ComScope com;
  tmy::win32::ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(link.Put()))))
    return std::nullopt;
  tmy::win32::ComPtr<IPersistFile> file;
  // The same object seen through another interface: the file is loaded through this one and the
  // target then read through the link.
  if (FAILED(link.Get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))))
    return std::nullopt;
  std::wstring wide(MAX_PATH, L'\0');
  // The count includes the terminator: "a.lnk" gives 6 and leaves 5. A failed conversion gives 0,
  // which max keeps from becoming a huge size.
  wide.resize(static_cast<size_t>(
      std::max(MultiByteToWideChar(CP_ACP, 0, lnk.c_str(), -1, wide.data(), MAX_PATH) - 1, 0)));
  if (FAILED(file.Get()->Load(wide.c_str(), STGM_READ))) return std::nullopt;
  char target[MAX_PATH] = {};
  // Reads the stored path without checking that it exists. A link that holds no path succeeds with
  // an empty string.
  if (FAILED(link.Get()->GetPath(target, MAX_PATH, nullptr, 0))) return std::nullopt;
  return std::string(target);
}

}  // namespace inst
