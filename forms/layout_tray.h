// The tray form and its menu. The form is never shown, so only its caption
// and border matter.
#pragma once

namespace tmy::forms::tray {

inline constexpr const char* kCaption = "Tile Moor";
inline constexpr int kTop = -5000;

// PopUp1, in menu order. The two shortcut texts name the hotkeys in use;
// these are the defaults'.
inline constexpr int kFsGridIndex = 0;
inline constexpr int kPUndoIndex = 2;
inline constexpr const char* kFsGridCaption = "Show Grid";
inline constexpr const char* kFsGridShortcut = "Alt+W";
inline constexpr const char* kPUndoCaption = "&Undo";
inline constexpr const char* kPUndoShortcut = "Ctrl+U";
inline constexpr const char* kMenuItem5Caption = "Settings";
inline constexpr const char* kMenuItem3Caption = "Help";
inline constexpr const char* kMenuItem1Caption = "About";
inline constexpr const char* kMenuItem2Caption = "Exit";
inline constexpr const char* kSeparator = "-";

}  // namespace tmy::forms::tray
