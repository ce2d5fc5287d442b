#include "toolkit/win32/widgetset_win.h"

#include <commctrl.h>
#include <commdlg.h>

#include "toolkit/win32/bitmap_win.h"
#include "toolkit/win32/form_win.h"
#include "toolkit/win32/hint_win.h"
#include "toolkit/win32/tray_win.h"
#include "toolkit/win32/window_win.h"

namespace tmy::win32 {

// Message-only, so no close from outside reaches it: the timers tick here
// and the queued calls run here.
class TimersAndCallsWindow final : public Window {
 public:
  explicit TimersAndCallsWindow(Win32WidgetSet& widgets) : Window(widgets) {
    Create(kHiddenClass, 0, WS_POPUP, "", HWND_MESSAGE, nullptr);
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_TIMER) {
      Widgets().Tick(wParam);
      return 0;
    }
    if (msg == QueuedCalls::kMessage) {
      Widgets().Queued().RunNext();
      return 0;
    }
    return DefaultHandling(msg, wParam, lParam);
  }
};

// Top-level and never shown: the owner of the forms without a taskbar button.
class HiddenOwnerWindow final : public Window {
 public:
  explicit HiddenOwnerWindow(Win32WidgetSet& widgets) : Window(widgets) {
    Create(kHiddenClass, 0, WS_POPUP, "", nullptr, nullptr);
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // A polite close of the whole process (taskkill) reaches every top-level
    // window; this one's would destroy the forms it owns before the main
    // form could end the program.
    if (msg == WM_CLOSE) return 0;
    return DefaultHandling(msg, wParam, lParam);
  }
};

bool IsSystemBox(HWND window) {
  char name[16] = {};
  return GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, "#32770") == 0;
}

namespace {

class TimerPeer final : public tk::TimerPeer {
 public:
  TimerPeer(Win32WidgetSet& widgets, tk::Timer& timer)
      : widgets_(widgets), id_(widgets.AddTimer(timer)) {}
  ~TimerPeer() override {
    KillTimer(widgets_.TimersAndCalls(), id_);
    widgets_.RemoveTimer(id_);
  }
  TimerPeer(const TimerPeer&) = delete;
  TimerPeer& operator=(const TimerPeer&) = delete;

  void Set(bool enabled, unsigned intervalMs) override {
    if (enabled)
      SetTimer(widgets_.TimersAndCalls(), id_, intervalMs, nullptr);
    else
      KillTimer(widgets_.TimersAndCalls(), id_);
  }

 private:
  Win32WidgetSet& widgets_;
  UINT_PTR id_;
};

// Once per process: a class outlives any one widget set, and a second widget
// set (in the tests) finds it registered already.
void RegisterClasses(HINSTANCE instance, HICON icon) {
  const struct {
    const char* name;
    HICON icon;
  } classes[] = {{kFormClass, icon},
                 {kControlClass, nullptr},
                 {kHiddenClass, nullptr},
                 {kHintClass, nullptr}};
  for (const auto& c : classes) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExA(instance, c.name, &existing)) continue;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Window::Proc;
    wc.hInstance = instance;
    wc.hIcon = c.icon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = c.name;
    RegisterClassExA(&wc);
  }
}

BOOL CALLBACK CloseIfSystemBox(HWND window, LPARAM) {
  if (IsSystemBox(window)) PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

Win32WidgetSet::Win32WidgetSet(HINSTANCE instance, int iconId)
    : instance_(instance), thread_(GetCurrentThreadId()) {
  icon_ = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
  if (icon_ == nullptr) icon_ = LoadIconA(nullptr, IDI_APPLICATION);

  RegisterClasses(instance, icon_);
  timersAndCalls_ = std::make_unique<TimersAndCallsWindow>(*this);
  ownerWindow_ = std::make_unique<HiddenOwnerWindow>(*this);
  hint_ = std::make_unique<HintWindow>(*this);
}

Win32WidgetSet::~Win32WidgetSet() = default;

std::unique_ptr<tk::FormPeer> Win32WidgetSet::CreateForm(tk::Form& form) {
  return std::make_unique<FormWindow>(*this, form);
}

std::unique_ptr<tk::TimerPeer> Win32WidgetSet::CreateTimer(tk::Timer& timer) {
  return std::make_unique<TimerPeer>(*this, timer);
}

std::unique_ptr<tk::TrayPeer> Win32WidgetSet::CreateTray(tk::TrayIcon& tray) {
  return std::make_unique<TrayWindow>(*this, tray);
}

std::unique_ptr<tk::BitmapPeer> Win32WidgetSet::CreateBitmap() {
  return std::make_unique<Win32Bitmap>();
}

void Win32WidgetSet::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) Deliver(msg);
}

void Win32WidgetSet::HandleMessage() {
  MSG msg;
  if (GetMessageA(&msg, nullptr, 0, 0) == -1) return;
  Deliver(msg);
}

void Win32WidgetSet::Deliver(MSG& msg) {
  // WM_QUIT ends nothing by itself: the application's terminated flag does.
  if (msg.message == WM_QUIT) return;
  hint_->See(msg);
  if (HandleDialogKey(msg)) return;
  // A box of the system's is a dialog whose own loop this one can stand in
  // for (a tracking tick lets messages through under the monitor warning):
  // its keys go through the dialog manager here too, or Enter on its
  // button would be lost.
  if (HWND root = GetAncestor(msg.hwnd, GA_ROOT);
      root != nullptr && IsSystemBox(root) && IsDialogMessageA(root, &msg))
    return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

// A key goes to the focused control's form first, as in the system's
// dialogs: the form moves the focus, presses buttons and steps trackbars, and
// what it uses never reaches the control.
bool Win32WidgetSet::HandleDialogKey(const MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!down && msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) return false;
  auto* form = dynamic_cast<FormWindow*>(Window::FromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
  if (form == nullptr) return false;
  tk::Form& target = form->Form();
  const auto key = static_cast<unsigned>(msg.wParam);
  bool used = false;
  if (!down) {
    Dispatch([&target, key, &used] { used = target.DoKeyUp(key); });
    return used;
  }
  // Bit 30: the key was down already, an auto-repeat.
  const bool repeat = (msg.lParam & (1L << 30)) != 0;
  unsigned shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= tk::kShiftKey;
  if (GetKeyState(VK_CONTROL) < 0) shift |= tk::kCtrlKey;
  if (GetKeyState(VK_MENU) < 0) shift |= tk::kAltKey;
  Dispatch([&target, key, shift, repeat, &used] { used = target.DoKeyDown(key, shift, repeat); });
  return used;
}

void Win32WidgetSet::WakeUp() { PostThreadMessageA(thread_, WM_NULL, 0, 0); }

void Win32WidgetSet::Sleep(unsigned ms) { ::Sleep(ms); }

// One message per call, so the calls keep their place among the messages
// posted around them.
void Win32WidgetSet::QueueCall(std::function<void()> call) {
  queuedCalls_.Post(TimersAndCalls(), std::move(call));
}

HWND Win32WidgetSet::BoxOwner(tk::Form* owner) {
  return owner != nullptr ? reinterpret_cast<HWND>(owner->Handle()) : GetActiveWindow();
}

int Win32WidgetSet::MessageBox(tk::Form* owner, const std::string& text,
                               const std::string& caption, unsigned flags) {
  const std::string shown = caption.empty() ? ApplicationTitle() : caption;
  const CommonControls look;
  return MessageBoxA(BoxOwner(owner), WithCrLf(text).c_str(), shown.c_str(),
                     flags | MB_TOPMOST | MB_SETFOREGROUND);
}

// The system's boxes are dialogs of the thread; a close to each ends its
// loop as its close box would (a message box with only OK gives OK, the
// colour chooser cancels). A box under another ends once the one above it
// has returned.
void Win32WidgetSet::CloseSystemBoxes() {
  EndMenu();
  EnumThreadWindows(thread_, &CloseIfSystemBox, 0);
}

tk::Form* Win32WidgetSet::ActiveForm() {
  auto* form = dynamic_cast<FormWindow*>(Window::FromHandle(GetActiveWindow()));
  return form != nullptr ? &form->Form() : nullptr;
}

// An empty title stands for the executable's name without its extension.
std::string Win32WidgetSet::ApplicationTitle() const {
  if (!title_.empty()) return title_;
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name(path, length < MAX_PATH ? length : 0);
  name.erase(0, name.find_last_of("\\/") + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

namespace {

// Made once, from the program file's resource; none in a program without it
// (a test program), whose controls are then those its own manifest binds.
const UniqueActCtx& CommonControlsContext() {
  static const UniqueActCtx context = [] {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ACTCTXA request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = length > 0 && length < MAX_PATH ? path : nullptr;
    request.hModule = GetModuleHandleA(nullptr);
    request.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
    return UniqueActCtx(CreateActCtxA(&request));
  }();
  return context;
}

// Loaded when the first system control or box is made, not
// imported: under Wine, loading comctl32 with its theming takes about as
// long as the whole rest of the way to the tray icon. Loaded inside the
// context, it is common controls 6.
void LoadCommonControls() {
  static const bool loaded = [] {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const HMODULE comctl = LoadLibraryA("comctl32.dll");
    const auto init = comctl ? reinterpret_cast<InitFn>(reinterpret_cast<void*>(
                                   GetProcAddress(comctl, "InitCommonControlsEx")))
                             : nullptr;
    if (init == nullptr) return false;
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_BAR_CLASSES | ICC_HOTKEY_CLASS;  // trackbar, hotkey field
    return init(&icc) != FALSE;
  }();
  (void)loaded;
}

}  // namespace

CommonControls::CommonControls() {
  if (const UniqueActCtx& context = CommonControlsContext())
    active_ = ActivateActCtx(context.Get(), &cookie_) != FALSE;
  LoadCommonControls();
}

CommonControls::~CommonControls() {
  if (active_) DeactivateActCtx(0, cookie_);
}

// comdlg32 is loaded when the chooser first opens: under Wine it brings the
// printing stack with it, which every start would otherwise pay for.
bool Win32WidgetSet::ChooseColour(tk::Form* owner, Colour initial, Colour& chosen) {
  using ChooseColorFn = BOOL(WINAPI*)(LPCHOOSECOLORA);
  static const HMODULE comdlg = LoadLibraryA("comdlg32.dll");
  const auto chooseColor =
      comdlg ? reinterpret_cast<ChooseColorFn>(reinterpret_cast<void*>(GetProcAddress(comdlg, "ChooseColorA")))
             : nullptr;
  if (chooseColor == nullptr) return false;
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = BoxOwner(owner);
  cc.rgbResult = ToColorRef(initial);
  cc.lpCustColors = customColours_.data();
  cc.Flags = CC_FULLOPEN | CC_RGBINIT;
  const CommonControls look;
  if (!chooseColor(&cc)) return false;
  chosen = static_cast<Colour>(cc.rgbResult & 0xFFFFFF);
  return true;
}

void Win32WidgetSet::Dispatch(const std::function<void()>& handler) {
  if (app_ != nullptr)
    app_->Dispatch(handler);
  else
    handler();
}

HWND Win32WidgetSet::TimersAndCalls() const { return timersAndCalls_->Hwnd(); }

HWND Win32WidgetSet::OwnerWindow() const { return ownerWindow_->Hwnd(); }

UINT_PTR Win32WidgetSet::AddTimer(tk::Timer& timer) {
  const UINT_PTR id = nextTimerId_++;
  timers_[id] = &timer;
  return id;
}

void Win32WidgetSet::RemoveTimer(UINT_PTR id) { timers_.erase(id); }

// Looked up at each tick: a handler may have destroyed the timer since.
void Win32WidgetSet::Tick(UINT_PTR id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  tk::Timer* timer = it->second;
  Dispatch([timer] { timer->DoTick(); });
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
  }
  return out;
}

}  // namespace tmy::win32
