#include "toolkit/win32/controls_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "toolkit/win32/bitmap_win.h"
#include "toolkit/win32/form_win.h"
#include "toolkit/win32/hint_win.h"
#include "toolkit/win32/widgetset_win.h"

namespace tmy::win32 {
namespace {

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD kChildExStyle = WS_EX_NOPARENTNOTIFY;
// The program's forms are all dark: text whose font leaves the colour at its
// default draws white.
constexpr COLORREF kDefaultText = RGB(255, 255, 255);

HFONT MakeFont(const tk::FontSpec& wanted) {
  LOGFONTA base{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(base), &base);
  // A face the system lacks ("Segoe UI" under Wine) is mapped to the nearest.
  const char* face = wanted.face.empty() ? base.lfFaceName : wanted.face.c_str();
  const int height = wanted.height > 0 ? -wanted.height : base.lfHeight;  // negative: character height
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, wanted.underline ? TRUE : FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

bool SameFont(const tk::FontSpec& a, const tk::FontSpec& b) {
  return a.face == b.face && a.height == b.height && a.underline == b.underline;
}

tk::MouseButton XButton(WPARAM wParam) {
  return GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? tk::MouseButton::Extra1 : tk::MouseButton::Extra2;
}

// ---- Windows of the backend's own class ------------------------------------

class PanelWindow final : public ControlWindow {
 public:
  PanelWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeOwn(WS_CLIPCHILDREN);
  }

 protected:
  // A panel holds controls too, and passes their notifications on.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    if (RouteToControl(msg, wParam, lParam, result)) return result;
    return ControlWindow::HandleMessage(msg, wParam, lParam);
  }

  void PaintContent(HDC dc, const RECT& rect) override { Look().PaintPanel(dc, rect); }
};

// Label and StaticText: text on what the control sits on; a click raises the
// control's click.
class TextWindow final : public ControlWindow {
 public:
  TextWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeOwn();
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && Control().handCursor) {
          SetCursor(LoadCursorA(nullptr, IDC_HAND));
          return TRUE;
        }
        break;
      case WM_LBUTTONDOWN:
        pressed_ = true;
        SetCapture(Hwnd());
        return 0;
      case WM_LBUTTONUP: {
        // A click is a press and a release both on the control.
        RECT rect{};
        GetClientRect(Hwnd(), &rect);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const bool click = pressed_ && PtInRect(&rect, at);
        pressed_ = false;
        ReleaseCapture();
        if (click) RunHandler([this] { Control().DoClick(); });
        return 0;
      }
      case WM_CAPTURECHANGED: pressed_ = false; break;
      default: break;
    }
    return ControlWindow::HandleMessage(msg, wParam, lParam);
  }

  void PaintContent(HDC dc, const RECT& rect) override { Look().PaintText(dc, rect); }

 private:
  bool pressed_ = false;
};

// Shows copies of pictures, each unscaled at its place, and reports the
// mouse. The mouse is captured from a press to its release, so moves beyond
// the control still arrive, in signed client coordinates.
class ImageWindow final : public ControlWindow {
 public:
  ImageWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeOwn();
  }

  void SetPictures(const std::vector<tk::PlacedPeer>& pictures) override {
    pictures_.clear();
    for (const tk::PlacedPeer& p : pictures)
      pictures_.push_back({static_cast<const Win32Bitmap&>(*p.picture).Copy(), p.left, p.top});
    InvalidateRect(Hwnd(), nullptr, FALSE);
  }
  void ClearPicture() override {
    pictures_.clear();
    InvalidateRect(Hwnd(), nullptr, FALSE);
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_LBUTTONDOWN: return Down(tk::MouseButton::Left, lParam);
      case WM_RBUTTONDOWN: return Down(tk::MouseButton::Right, lParam);
      case WM_MBUTTONDOWN: return Down(tk::MouseButton::Middle, lParam);
      case WM_XBUTTONDOWN: Down(XButton(wParam), lParam); return TRUE;
      case WM_LBUTTONUP: return Up(tk::MouseButton::Left, lParam);
      case WM_RBUTTONUP: return Up(tk::MouseButton::Right, lParam);
      case WM_MBUTTONUP: return Up(tk::MouseButton::Middle, lParam);
      case WM_XBUTTONUP: Up(XButton(wParam), lParam); return TRUE;
      case WM_MOUSEMOVE: {
        if (!Image().Moves().Take(MessageTime(), GetTickCount64())) return 0;
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        RunHandler([this, x, y] { Image().DoMouseMove(x, y); });
        return 0;
      }
      default: break;
    }
    return ControlWindow::HandleMessage(msg, wParam, lParam);
  }

 private:
  tk::Image& Image() const { return static_cast<tk::Image&>(Control()); }

  static std::uint32_t MessageTime() { return static_cast<std::uint32_t>(GetMessageTime()); }

  LRESULT Down(tk::MouseButton button, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    Image().Moves().Restart(MessageTime(), GetTickCount64());
    SetCapture(Hwnd());
    RunHandler([this, button, x, y] { Image().DoMouseDown(button, x, y); });
    return 0;
  }

  LRESULT Up(tk::MouseButton button, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    ReleaseCapture();
    RunHandler([this, button, x, y] { Image().DoMouseUp(button, x, y); });
    return 0;
  }

  // Only what needs painting, in bands: the window's pixels have another
  // format than the pictures' 24 bits, and GDI converts a blit's whole
  // source first, which for a desktop-sized grid would be a passing 8 MB.
  void PaintContent(HDC dc, const RECT& rect) override {
    RECT clip{};
    const bool any = GetClipBox(dc, &clip) != NULLREGION;
    for (const Placed& p : pictures_) {
      const int x = p.left, y = p.top;
      const RECT whole{x, y, x + p.picture->Width(), y + p.picture->Height()};
      RECT dirty{};
      if (any && IntersectRect(&dirty, &clip, &whole)) {
        constexpr LONG kBandRows = 64;
        for (LONG row = dirty.top; row < dirty.bottom; row += kBandRows)
          BitBlt(dc, dirty.left, row, dirty.right - dirty.left,
                 std::min(kBandRows, dirty.bottom - row), p.picture->DC(), dirty.left - x,
                 row - y, SRCCOPY);
      }
      ExcludeClipRect(dc, whole.left, whole.top, whole.right, whole.bottom);
    }
    // What the pictures leave uncovered shows what the image sits on.
    FillRect(dc, &rect, Look().ParentBrush());
  }

  struct Placed {
    std::unique_ptr<Win32Bitmap> picture;
    int left, top;
  };
  std::vector<Placed> pictures_;
};

// The program's icon at 32 x 32.
class IconWindow final : public ControlWindow {
 public:
  IconWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeOwn();
  }

 protected:
  void PaintContent(HDC dc, const RECT& rect) override {
    Look().PaintIcon(dc, rect, Widgets().MainIcon());
  }
};

// ---- The system's controls --------------------------------------------------

// The system's plain text field: the program's only one is the overlay's,
// which the grid hides, and common controls 6 would load comctl32 at every
// start for it.
class EditWindow final : public ControlWindow {
 public:
  EditWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakePlain("EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  }
};

// The position is the portable trackbar's: setting it here raises nothing,
// and a move by the user is handed to the trackbar, which raises the change.
class TrackBarWindow final : public ControlWindow {
 public:
  TrackBarWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeSystem(TRACKBAR_CLASSA, TBS_HORZ | TBS_NOTICKS);
  }

  void SetRange(int min, int max, int lineSize) override {
    SendMessageA(Hwnd(), TBM_SETRANGEMIN, FALSE, min);
    SendMessageA(Hwnd(), TBM_SETRANGEMAX, TRUE, max);
    SendMessageA(Hwnd(), TBM_SETLINESIZE, 0, lineSize);
  }
  void SetPosition(int position) override { SendMessageA(Hwnd(), TBM_SETPOS, TRUE, position); }

  void OnScroll() override {
    const int position = static_cast<int>(SendMessageA(Hwnd(), TBM_GETPOS, 0, 0));
    RunHandler([this, position] { static_cast<tk::TrackBar&>(Control()).DoUserPosition(position); });
  }
};

// A box without caption. Its state is the portable checkbox's: the button
// does not toggle itself, a click asks the checkbox to.
class CheckBoxWindow final : public ControlWindow {
 public:
  CheckBoxWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeSystem("BUTTON", BS_CHECKBOX);
  }

  void SetChecked(bool checked) override {
    SendMessageA(Hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) RunHandler([this] { Control().DoClick(); });
  }
};

// An owner-drawn button: a border of 2 around the face and a 16-pixel swatch
// of its colour. A click opens the colour chooser through the portable side.
class ColorButtonWindow final : public ControlWindow {
 public:
  ColorButtonWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeSystem("BUTTON", WS_TABSTOP | BS_OWNERDRAW);
  }

  void SetColour(Colour colour) override {
    colour_ = colour;
    InvalidateRect(Hwnd(), nullptr, FALSE);
  }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) RunHandler([this] { Control().DoClick(); });
  }
  void OnDrawItem(const DRAWITEMSTRUCT& item) override {
    Draw(item.hDC, item.rcItem, item.itemState);
  }

 private:
  static constexpr int kBorder = 2;
  static constexpr int kSwatch = 16;

  void Draw(HDC dc, RECT rect, UINT state) {
    const bool pushed = (state & ODS_SELECTED) != 0;
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &rect, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);  // 2 pixels wide

    const std::string& text = Control().Text();
    const int shift = pushed ? 1 : 0;
    const int top = (rect.top + rect.bottom - kSwatch) / 2 + shift;
    const int left = text.empty() ? (rect.left + rect.right - kSwatch) / 2 + shift
                                  : rect.left + kBorder + 4 + shift;
    RECT swatch{left, top, left + kSwatch, top + kSwatch};
    FillRect(dc, &swatch, swatch_.Get(colour_));
    InflateRect(&swatch, 1, 1);
    FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    if (!text.empty()) {
      RECT textRect{swatch.right + 4, rect.top, rect.right - kBorder, rect.bottom};
      OffsetRect(&textRect, 0, shift);
      SelectScope font(dc, Look().Font());
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, text.c_str(), -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    if ((state & ODS_FOCUS) != 0) {
      RECT focus = rect;
      InflateRect(&focus, -(kBorder + 2), -(kBorder + 2));
      DrawFocusRect(dc, &focus);
    }
  }

  Colour colour_ = 0;
  BrushCache swatch_;
};

class PushButtonWindow final : public ControlWindow {
 public:
  PushButtonWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeSystem("BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
  }

  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) RunHandler([this] { Control().DoClick(); });
  }
};

// The system's hotkey field. Its value is handed to the portable field at
// every change and once more when the focus leaves, so the portable side
// always holds what the field shows.
class HotKeyWindow final : public ControlWindow {
 public:
  HotKeyWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
      : ControlWindow(widgets, form, control) {
    MakeSystem(HOTKEY_CLASSA, WS_TABSTOP, WS_EX_CLIENTEDGE);
    // A key alone or with Shift alone would hold it for every program: the
    // field puts Ctrl+Alt in their place, as the portable field does.
    SendMessageA(Hwnd(), HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
  }

  void SetHotKey(unsigned value) override { SendMessageA(Hwnd(), HKM_SETHOTKEY, value, 0); }
  void OnCommand(WORD code) override {
    if (code == EN_CHANGE) HandValue();
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = ControlWindow::HandleMessage(msg, wParam, lParam);
    if (msg == WM_SETFOCUS) RunHandler([this] { Field().DoEnter(); });
    if (msg == WM_KILLFOCUS) {
      HandValue();
      RunHandler([this] { Field().DoExit(); });
    }
    return result;
  }

 private:
  tk::HotKey& Field() const { return static_cast<tk::HotKey&>(Control()); }
  void HandValue() {
    const auto value = static_cast<unsigned>(SendMessageA(Hwnd(), HKM_GETHOTKEY, 0, 0) & 0xFFFF);
    RunHandler([this, value] { Field().DoUserValue(value); });
  }
};

bool IsSystemKind(tk::ControlKind kind) {
  switch (kind) {
    case tk::ControlKind::HotKey:
    case tk::ControlKind::Edit:
    case tk::ControlKind::TrackBar:
    case tk::ControlKind::CheckBox:
    case tk::ControlKind::ColorButton:
    case tk::ControlKind::Button: return true;
    default: return false;
  }
}

}  // namespace

// ---- Common to every control -------------------------------------------------

ControlWindow::ControlWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
    : Window(widgets), form_(form), control_(control), look_(control) {
  form_.Register(control_, *this);
}

ControlWindow::~ControlWindow() {
  form_.Unregister(control_);
  // The window goes before the font and the brush it draws with.
  Destroy();
}

// Controls the portable side lists later lie above earlier ones where they
// overlap: the overlay's edit field sits hidden under the grid yet can hold
// the focus.
void ControlWindow::MakeOwn(DWORD extraStyle) {
  Create(kControlClass, kChildExStyle, kChildStyle | extraStyle, "",
         form_.ContainerFor(control_.Parent()), nullptr);
  SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ControlWindow::MakeSystem(const char* className, DWORD extraStyle, DWORD extraExStyle) {
  const CommonControls look;
  MakePlain(className, extraStyle, extraExStyle);
}

void ControlWindow::MakePlain(const char* className, DWORD extraStyle, DWORD extraExStyle) {
  CreateSystem(className, kChildExStyle | extraExStyle, kChildStyle | extraStyle,
               form_.ContainerFor(control_.Parent()), nullptr);
  SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ControlWindow::SetBounds(int left, int top, int width, int height) {
  HandFont();
  MoveWindow(Hwnd(), left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

void ControlWindow::SetVisible(bool visible) {
  HandFont();
  ShowWindow(Hwnd(), visible ? SW_SHOWNA : SW_HIDE);
}

void ControlWindow::SetText(const std::string& text) {
  HandFont();
  SetWindowTextA(Hwnd(), text.c_str());
  InvalidateRect(Hwnd(), nullptr, FALSE);
}

// The hint box reads the portable control's hint when it shows.
void ControlWindow::SetHint(const std::string&) { Widgets().Hint().Changed(Hwnd()); }

// The focus moves within the active form only: focusing a control of another
// form would activate that form, taking the front from a dialog. A form gives
// the focus to its active control when it is next activated.
void ControlWindow::SetFocus() {
  if (GetAncestor(Hwnd(), GA_ROOT) == GetActiveWindow()) ::SetFocus(Hwnd());
}

// The kinds of the backend's own class paint the whole client area in
// WM_PAINT, so nothing erases it first (no flicker).
LRESULT ControlWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A click focuses a control too; the form keeps track.
  if (msg == WM_SETFOCUS && !RunHandler([this] { control_.Owner().DoFocus(control_); })) return 0;
  if (!IsSystemKind(control_.Kind())) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
      PaintDC dc(Hwnd());
      RECT rect{};
      GetClientRect(Hwnd(), &rect);
      PaintContent(dc.Get(), rect);
      return 0;
    }
  }
  return DefaultHandling(msg, wParam, lParam);
}

HBRUSH ControlWindow::OnCtlColor(HDC dc) {
  SetTextColor(dc, Look().TextColour());
  SetBkColor(dc, ToColorRef(Look().ParentColour()));
  return Look().ParentBrush();
}

void ControlWindow::HandFont() {
  if (!IsSystemKind(control_.Kind()) || Hwnd() == nullptr) return;
  HFONT font = Look().Font();
  if (font == fontHanded_) return;
  SendMessageA(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  fontHanded_ = font;
}

std::unique_ptr<ControlWindow> MakeControl(Win32WidgetSet& widgets, FormWindow& form,
                                           tk::Control& control) {
  switch (control.Kind()) {
    case tk::ControlKind::Panel: return std::make_unique<PanelWindow>(widgets, form, control);
    case tk::ControlKind::Image: return std::make_unique<ImageWindow>(widgets, form, control);
    case tk::ControlKind::Icon: return std::make_unique<IconWindow>(widgets, form, control);
    case tk::ControlKind::Edit: return std::make_unique<EditWindow>(widgets, form, control);
    case tk::ControlKind::Label:
    case tk::ControlKind::StaticText: return std::make_unique<TextWindow>(widgets, form, control);
    case tk::ControlKind::TrackBar: return std::make_unique<TrackBarWindow>(widgets, form, control);
    case tk::ControlKind::CheckBox: return std::make_unique<CheckBoxWindow>(widgets, form, control);
    case tk::ControlKind::ColorButton:
      return std::make_unique<ColorButtonWindow>(widgets, form, control);
    case tk::ControlKind::Button: return std::make_unique<PushButtonWindow>(widgets, form, control);
    case tk::ControlKind::HotKey: return std::make_unique<HotKeyWindow>(widgets, form, control);
  }
  return std::make_unique<PanelWindow>(widgets, form, control);
}

bool RouteToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: child = reinterpret_cast<HWND>(lParam); break;
    case WM_DRAWITEM: child = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem; break;
    default: return false;
  }
  auto* control = dynamic_cast<ControlWindow*>(Window::FromHandle(child));
  if (control == nullptr) return false;
  switch (msg) {
    case WM_COMMAND:
      control->OnCommand(HIWORD(wParam));
      result = 0;
      break;
    case WM_HSCROLL:
      control->OnScroll();
      result = 0;
      break;
    case WM_DRAWITEM:
      control->OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      result = TRUE;
      break;
    default:
      result = reinterpret_cast<LRESULT>(control->OnCtlColor(reinterpret_cast<HDC>(wParam)));
      break;
  }
  return true;
}

// ---- How the backend's own kinds look ----------------------------------------

Colour ControlLook::ParentColour() const {
  const tk::Control* parent = control_.Parent();
  return parent != nullptr ? parent->colour : control_.Owner().colour;
}

tk::FontSpec ControlLook::EffectiveFont() const {
  tk::FontSpec wanted = control_.font;
  const tk::FontSpec& inherited = control_.Owner().font;
  if (wanted.face.empty()) wanted.face = inherited.face;
  if (wanted.height <= 0) wanted.height = inherited.height;
  if (wanted.colour == 0) wanted.colour = inherited.colour;
  return wanted;
}

HFONT ControlLook::Font() {
  const tk::FontSpec wanted = EffectiveFont();
  if (!font_ || !SameFont(wanted, fontSpec_)) {
    font_.Reset(MakeFont(wanted));
    fontSpec_ = wanted;
  }
  return font_.Get();
}

COLORREF ControlLook::TextColour() const {
  const Colour colour = EffectiveFont().colour;
  return colour != 0 ? ToColorRef(colour) : kDefaultText;
}

void ControlLook::PaintPanel(HDC dc, const RECT& rect) {
  FillRect(dc, &rect, own_.Get(control_.colour));
  const std::string& text = control_.Text();
  if (text.empty()) return;
  SelectScope font(dc, Font());
  SetTextColor(dc, TextColour());
  SetBkMode(dc, TRANSPARENT);
  RECT textRect = rect;
  DrawTextA(dc, text.c_str(), -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void ControlLook::PaintText(HDC dc, const RECT& rect) {
  FillRect(dc, &rect, ParentBrush());
  SelectScope font(dc, Font());
  SetTextColor(dc, TextColour());
  SetBkMode(dc, TRANSPARENT);
  const UINT align = control_.rightAligned ? DT_RIGHT : DT_LEFT;
  RECT textRect = rect;
  DrawTextA(dc, control_.Text().c_str(), -1, &textRect, align | DT_NOPREFIX | DT_EXPANDTABS);
}

void ControlLook::PaintIcon(HDC dc, const RECT& rect, HICON icon) {
  FillRect(dc, &rect, ParentBrush());
  DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
}

// ---- Drawn on a form that takes no input -------------------------------------

namespace {

// Where a control lies in its form's client area.
RECT OnForm(const tk::Control& control) {
  RECT at{control.Left(), control.Top(), control.Left() + std::max(control.Width(), 0),
          control.Top() + std::max(control.Height(), 0)};
  for (const tk::Control* p = control.Parent(); p != nullptr; p = p->Parent())
    OffsetRect(&at, p->Left(), p->Top());
  return at;
}

}  // namespace

DrawnControl::DrawnControl(FormWindow& form, const tk::Control& control, HICON icon)
    : form_(form), control_(control), look_(control), icon_(icon) {
  form_.Draw(*this);
}

DrawnControl::~DrawnControl() { form_.Undraw(*this); }

bool DrawnControl::Drawable(tk::ControlKind kind) {
  return kind == tk::ControlKind::Panel || kind == tk::ControlKind::Label ||
         kind == tk::ControlKind::StaticText || kind == tk::ControlKind::Icon;
}

void DrawnControl::Changed() { form_.Redraw(); }

void DrawnControl::Paint(HDC dc) {
  const RECT at = OnForm(control_);
  RECT shown = at;
  for (const tk::Control* c = &control_; c != nullptr; c = c->Parent()) {
    const RECT within = OnForm(*c);
    if (!c->Visible() || !IntersectRect(&shown, &shown, &within)) return;
  }
  const SavedDC saved(dc);
  IntersectClipRect(dc, shown.left, shown.top, shown.right, shown.bottom);
  SetViewportOrgEx(dc, at.left, at.top, nullptr);
  const RECT rect{0, 0, at.right - at.left, at.bottom - at.top};
  switch (control_.Kind()) {
    case tk::ControlKind::Panel: look_.PaintPanel(dc, rect); break;
    case tk::ControlKind::Icon: look_.PaintIcon(dc, rect, icon_); break;
    default: look_.PaintText(dc, rect); break;
  }
}

// ---- A control whose form's window waits ------------------------------------

DeferredControl::DeferredControl(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control)
    : widgets_(widgets), form_(form), control_(control) {
  form_.Defer(*this);
}

DeferredControl::~DeferredControl() {
  if (!window_) form_.Forget(*this);
}

void DeferredControl::Make() {
  window_ = MakeControl(widgets_, form_, control_);
  for (const auto& call : asked_) call(*window_);
  asked_.clear();
}

void DeferredControl::Do(std::function<void(tk::ControlPeer&)> call) {
  if (window_)
    call(*window_);
  else
    asked_.push_back(std::move(call));
}

void DeferredControl::SetBounds(int left, int top, int width, int height) {
  Do([=](tk::ControlPeer& p) { p.SetBounds(left, top, width, height); });
}
void DeferredControl::SetVisible(bool visible) {
  Do([=](tk::ControlPeer& p) { p.SetVisible(visible); });
}
void DeferredControl::SetText(const std::string& text) {
  Do([=](tk::ControlPeer& p) { p.SetText(text); });
}
void DeferredControl::SetHint(const std::string& hint) {
  Do([=](tk::ControlPeer& p) { p.SetHint(hint); });
}
// A form without a window is not active: its window gives the active control
// the focus when it is activated.
void DeferredControl::SetFocus() {
  if (window_) window_->SetFocus();
}
void DeferredControl::SetRange(int min, int max, int lineSize) {
  Do([=](tk::ControlPeer& p) { p.SetRange(min, max, lineSize); });
}
void DeferredControl::SetPosition(int position) {
  Do([=](tk::ControlPeer& p) { p.SetPosition(position); });
}
void DeferredControl::SetChecked(bool checked) {
  Do([=](tk::ControlPeer& p) { p.SetChecked(checked); });
}
void DeferredControl::SetColour(Colour colour) {
  Do([=](tk::ControlPeer& p) { p.SetColour(colour); });
}
void DeferredControl::SetHotKey(unsigned value) {
  Do([=](tk::ControlPeer& p) { p.SetHotKey(value); });
}
// Kept as copies: the bitmaps may change or go before the window is made.
void DeferredControl::SetPictures(const std::vector<tk::PlacedPeer>& pictures) {
  if (window_) {
    window_->SetPictures(pictures);
    return;
  }
  std::vector<std::pair<std::shared_ptr<const tk::BitmapPeer>, POINT>> copies;
  for (const tk::PlacedPeer& p : pictures) copies.push_back({p.picture->Clone(), {p.left, p.top}});
  Do([copies](tk::ControlPeer& peer) {
    std::vector<tk::PlacedPeer> placed;
    for (const auto& [copy, at] : copies) placed.push_back({copy.get(), at.x, at.y});
    peer.SetPictures(placed);
  });
}
void DeferredControl::ClearPicture() {
  Do([](tk::ControlPeer& p) { p.ClearPicture(); });
}

}  // namespace tmy::win32
