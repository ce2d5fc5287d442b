#include "settings/uoptions.h"

#include <algorithm>
#include <string>

#include "forms/layout_options.h"
#include "overlay/mainunit.h"
#include "platform/registry.h"
#include "settings/hotkeys.h"
#include "tray/uStart.h"

namespace tmy {

namespace {

constexpr const char* kRunValueNotWritten =
    "The autostart entry could not be written, so Tilemoory will not load at Windows start.";

}  // namespace

// 100 * t / 255 never ends in an exact half for an integer t, so rounding
// the integer quotient up from 255/2 is the nearest integer.
std::string TransparencyText(int t) {
  return "Transparency ( " + std::to_string((200 * t + 255) / 510) + " % )";
}

std::string GridText(int c, int m) {
  return "Rows / Columns  ( " + std::to_string(c) + " X " + std::to_string(c / m) + " )";
}

Tfoptions::Tfoptions(tk::Application& app, Program& program)
    : tk::Form(app, forms::options::kCaption, tk::BorderStyle::Dialog),
      StaticText1(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      LAbelX6(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      nbc(Add<tk::TrackBar>(forms::options::kNbcMin, forms::options::kNbcMax,
                            forms::options::kNbcLineSize, forms::options::kNbcPosition)),
      StaticText2(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      ColorButton1(Add<tk::ColorButton>(forms::options::kColorButton1Colour)),
      Labelx106(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      xtr(Add<tk::TrackBar>(forms::options::kXtrMin, forms::options::kXtrMax,
                            forms::options::kXtrLineSize, forms::options::kXtrPosition)),
      cbStart(Add<tk::CheckBox>()),
      Label6(Add<tk::Control>(tk::ControlKind::Label, nullptr)),
      gridKeyLabel(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      gridKeyField(Add<tk::HotKey>()),
      gridKeyNote(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      undoKeyLabel(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      undoKeyField(Add<tk::HotKey>()),
      undoKeyNote(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      // Closes the dialog from its handler, unless a new key is refused.
      BitBtn1(Add<tk::Button>(tk::kMrNone)),
      p_(program) {
  using namespace forms::options;
  colour = forms::kDark;
  font = forms::WhiteSegoe(kFontHeight);
  centred = true;
  SetBounds(0, 0, kClientWidth, kClientHeight);

  // Every control takes the dialog's font unless it has its own.
  for (const auto& control : Controls()) control->font = font;

  forms::PlaceControl(StaticText1, kStaticText1);
  StaticText1.font.height = kStaticText1FontHeight;
  StaticText1.SetText(kStaticText1Text);

  forms::PlaceControl(LAbelX6, kLAbelX6);
  LAbelX6.rightAligned = true;

  forms::PlaceControl(nbc, kNbc);
  nbc.tabStop = false;

  forms::PlaceControl(StaticText2, kStaticText2);
  StaticText2.SetText(kStaticText2Text);

  forms::PlaceControl(ColorButton1, kColorButton1);

  forms::PlaceControl(Labelx106, kLabelx106);

  forms::PlaceControl(xtr, kXtr);
  xtr.tabStop = false;

  forms::PlaceControl(cbStart, kCbStart);
  cbStart.tabStop = false;

  forms::PlaceControl(Label6, kLabel6);
  Label6.SetText(kLabel6Text);

  forms::PlaceControl(gridKeyLabel, kGridKeyLabel);
  gridKeyLabel.SetText(kGridKeyLabelText);
  forms::PlaceControl(gridKeyField, kGridKeyField);
  forms::PlaceControl(gridKeyNote, kGridKeyNote);
  gridKeyNote.font.colour = kNoteColour;

  forms::PlaceControl(undoKeyLabel, kUndoKeyLabel);
  undoKeyLabel.SetText(kUndoKeyLabelText);
  forms::PlaceControl(undoKeyField, kUndoKeyField);
  forms::PlaceControl(undoKeyNote, kUndoKeyNote);
  undoKeyNote.font.colour = kNoteColour;

  forms::PlaceControl(BitBtn1, kBitBtn1);
  BitBtn1.SetText(kBitBtn1Text);

  OnActivate = [this] { FormActivate(); };
  OnClose = [this] { FormClose(); };
  nbc.OnChange = [this] { nbcChange(); };
  xtr.OnChange = [this] { xtrChange(); };
  ColorButton1.OnColorChanged = [this] { ColorButton1ColorChanged(); };
  cbStart.OnChange = [this] { cbStartChange(); };
  Label6.OnClick = [this] { Label6Click(); };
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
  for (const auto& [field, which] : {std::pair{&gridKeyField, Hotkey::Grid}, std::pair{&undoKeyField, Hotkey::Undo}}) {
    field->OnEnter = [this] { p_.fStart->Hotkeys().Lend(); };
    // Another program may have taken the key meanwhile.
    field->OnExit = [this] {
      p_.fStart->Hotkeys().GiveBack();
      ShowHotkeyNotes();
    };
    field->OnChange = [this, which = which] {
      refused_[which] = Refusal::None;
      ShowHotkeyNotes();
    };
  }
}

void Tfoptions::ShowHotkeys() {
  refused_ = {};
  gridKeyField.SetValue(p_.GridKey);
  undoKeyField.SetValue(p_.UndoKey);
  ShowHotkeyNotes();
}

// A key refused at OK is said until the user types another; otherwise the
// note says why the key in force is not registered.
void Tfoptions::ShowHotkeyNotes() {
  using namespace forms::options;
  const HotkeyRegistration& hotkeys = p_.fStart->Hotkeys();
  const auto note = [&](Hotkey which, const char* sameText) -> const char* {
    const Refusal refused = refused_[which] != Refusal::None ? refused_[which] : hotkeys.Refused(which);
    switch (refused) {
      case Refusal::HeldElsewhere: return kKeyTakenText;
      case Refusal::OtherHotkey: return sameText;
      case Refusal::None: break;
    }
    return "";
  };
  gridKeyNote.SetText(note(Hotkey::Grid, kKeySameAsUndoText));
  undoKeyNote.SetText(note(Hotkey::Undo, kKeySameText));
}

void Tfoptions::FitGridRange() {
  nbc.SetMin(std::clamp(p_.Desktop.MonitorCount(), forms::options::kNbcMin, forms::options::kNbcMax));
}

void Tfoptions::ShowGridCount() {
  FitGridRange();
  nbc.SetPosition(p_.GridCount);
  LAbelX6.SetText(GridText(nbc.Position(), p_.Desktop.MonitorCount()));
}

void Tfoptions::FormActivate() {
  Labelx106.SetText(TransparencyText(p_.GridTransparency));
  ShowGridCount();
  cbStart.SetChecked(p_.LoadAtStart);
  xtr.SetPosition(p_.GridTransparency);
  ColorButton1.SetButtonColor(p_.GridColor);
}

// A field that had the keyboard gives the keys back as the dialog goes; a
// key refused at OK is forgotten.
void Tfoptions::FormClose() {
  p_.fStart->Hotkeys().GiveBack();
  refused_ = {};
  TForm1& overlay = *p_.Form1;
  if (!overlay.Showing()) return;
  overlay.EndPlacement();
  overlay.Hide();
}

void Tfoptions::nbcChange() {
  p_.GridCount = nbc.Position();
  LAbelX6.SetText(GridText(nbc.Position(), p_.Desktop.MonitorCount()));
  App().ProcessMessages();
  p_.Form1->RisiMrezo();
}

void Tfoptions::xtrChange() {
  const int t = xtr.Position();
  Labelx106.SetText(TransparencyText(t));
  p_.Form1->SetAlphaBlend(p_.Form1->AlphaBlend(), 255 - t);
  p_.GridTransparency = t;
}

void Tfoptions::ColorButton1ColorChanged() {
  p_.GridColor = ColorButton1.ButtonColor();
  p_.Form1->RisiMrezo();
}

void Tfoptions::Label6Click() { cbStart.SetChecked(!cbStart.Checked()); }

// A field left without a usable key takes the default again. A key in force
// that another program held is asked for again, as it may have let go.
void Tfoptions::BitBtn1Click() {
  // Rewrites the Run value with the path of the executable running now.
  cbStartChange();
  const std::uint32_t grid = UsableOr(gridKeyField.Value(), kDefaultGridKey);
  const std::uint32_t undo = UsableOr(undoKeyField.Value(), kDefaultUndoKey);
  TfStart& tray = *p_.fStart;
  const Refusals refused = tray.ApplyHotkeys(grid, undo);
  if (!refused.Any()) {
    p_.Form1->SaveSettings();
    ShowHotkeys();
    SetModalResult(tk::kMrOk);
    return;
  }
  // The OK is not done: nothing is stored, and the dialog stays for the user
  // to read the note and choose again. A refused key keeps the old one in
  // force and stays in its field; an accepted one holds, as every change in
  // the dialog does, until the next OK stores it or the program ends.
  gridKeyField.SetValue(refused.grid != Refusal::None ? grid : p_.GridKey);
  undoKeyField.SetValue(refused.undo != Refusal::None ? undo : p_.UndoKey);
  refused_ = refused;
  ShowHotkeyNotes();
  // The keyboard goes to the field to choose again in, which lends it the
  // keys once it has it; a field that kept the keyboard has them lent now.
  SetActiveControl(refused.grid != Refusal::None ? gridKeyField : undoKeyField);
  if (gridKeyField.HasKeyboard() || undoKeyField.HasKeyboard()) tray.Hotkeys().Lend();
}

void Tfoptions::cbStartChange() {
  const bool ticked = cbStart.Checked();
  if (!ApplyRunValue(ticked)) {
    // A box left ticked would promise a start that will not happen, and the
    // next activation would tick it and fail again. Clearing it runs this
    // handler once more, which removes any older value and clears the flag.
    App().MessageBox(kRunValueNotWritten, "", tk::kMbIconWarning | tk::kMbOk);
    cbStart.SetChecked(false);
    return;
  }
  p_.LoadAtStart = ticked;
}

// A Run key that cannot be opened is no failure: nothing is written and the
// flag still follows the box. The key is closed before any message box.
bool Tfoptions::ApplyRunValue(bool ticked) {
  Registry reg(p_.registry, kKeyWrite64);
  reg.SetRootKey(kHkeyCurrentUser);
  if (!ticked) {
    if (reg.OpenKey(kRunKey, true)) reg.DeleteValue(kRunValue);
    return true;
  }
  if (!reg.OpenKey(kRunKey, false)) return true;
  try {
    // Quoted, so a path with blanks starts this program and nothing else.
    std::string quoted(1, '"');
    quoted += p_.wm.ExecutablePath();
    quoted += '"';
    reg.WriteString(kRunValue, quoted);
  } catch (const RegistryError&) {
    return false;
  }
  return true;
}

}  // namespace tmy
