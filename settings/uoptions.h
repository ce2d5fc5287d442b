// The settings dialog and the start-at-logon entry.
#pragma once

#include <string>

#include "app/program.h"
#include "settings/hotkeys.h"
#include "toolkit/controls.h"

namespace tmy {

inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "Tilemoor";

// "Transparency ( p % )" for a transparency t in 0..255.
std::string TransparencyText(int t);
// "Rows / Columns  ( c X c div m )" for a position c and m monitors.
std::string GridText(int c, int m);

class Tfoptions : public tk::Form {
 public:
  Tfoptions(tk::Application& app, Program& program);

  tk::Control& StaticText1;
  tk::Control& LAbelX6;
  tk::TrackBar& nbc;
  tk::Control& StaticText2;
  tk::ColorButton& ColorButton1;
  tk::Control& Labelx106;
  tk::TrackBar& xtr;
  tk::CheckBox& cbStart;
  tk::Control& Label6;
  tk::Control& gridKeyLabel;
  tk::HotKey& gridKeyField;
  tk::Control& gridKeyNote;
  tk::Control& undoKeyLabel;
  tk::HotKey& undoKeyField;
  tk::Control& undoKeyNote;
  tk::Button& BitBtn1;

  void FormActivate();
  void FormClose();
  void nbcChange();
  void xtrChange();
  void ColorButton1ColorChanged();
  void Label6Click();
  void BitBtn1Click();
  void cbStartChange();

  // Keeps nbc at no fewer columns than monitors, so every grid has a row.
  // A position below the new limit moves up to it, with nbcChange.
  void FitGridRange();
  // Puts nbc on GridCount within that range and the grid text after it,
  // counting the monitors attached now.
  void ShowGridCount();
  // The hotkey fields show the keys in use, and the notes under them which
  // of those another program holds.
  void ShowHotkeys();
  void ShowHotkeyNotes();

 private:
  // The keys refused at the last OK, each said under its field, which still
  // shows it, until the user types another there or the dialog closes.
  Refusals refused_;
  // Writes or deletes the Run value to match the box; false when the write
  // failed.
  bool ApplyRunValue(bool ticked);
  Program& p_;
};

}  // namespace tmy
