// The settings dialog: a fixed dialog frame in the dark theme, Segoe UI 12.
// Texts "sized to their text" get a box that holds their longest text.
#pragma once

#include "forms/layout_common.h"

namespace tmy::forms::options {

inline constexpr const char* kCaption = "Tilemoory";
inline constexpr int kClientWidth = 621;
inline constexpr int kClientHeight = 467;
inline constexpr int kFontHeight = 12;

inline constexpr Place kStaticText1{40, 16, 110, 36};
inline constexpr const char* kStaticText1Text = "Settings";
inline constexpr int kStaticText1FontHeight = 27;

// Right-aligned; its longest text is "Rows / Columns  ( 40 X 40 )".
inline constexpr Place kLAbelX6{40, 120, 180, 17};

inline constexpr Place kNbc{32, 136, 241, 40};
inline constexpr int kNbcMin = 2;
inline constexpr int kNbcMax = 40;
inline constexpr int kNbcLineSize = 2;
inline constexpr int kNbcPosition = 16;

inline constexpr Place kStaticText2{352, 120, 65, 17};
inline constexpr const char* kStaticText2Text = "Grid Color";

inline constexpr Place kColorButton1{352, 144, 75, 30};
inline constexpr Colour kColorButton1Colour = 0xEEEEEE;

// Its longest text is "Transparency ( 100 % )".
inline constexpr Place kLabelx106{40, 232, 150, 17};

inline constexpr Place kXtr{32, 248, 241, 40};
inline constexpr int kXtrMin = 0;
inline constexpr int kXtrMax = 255;
inline constexpr int kXtrLineSize = 2;
inline constexpr int kXtrPosition = 204;

inline constexpr Place kCbStart{40, 400, 20, 19};

// 117 wide in Segoe UI; the room beyond it keeps a wider fallback font from
// cutting the text short.
inline constexpr Place kLabel6{64, 402, 150, 15};
inline constexpr const char* kLabel6Text = "Load at Windows start";

// The hotkey fields stand in the right column, under the colour button and
// above OK; each has its text above it and a note under it, empty unless its
// key is held by another program.
inline constexpr Place kGridKeyLabel{352, 200, 200, 17};
inline constexpr const char* kGridKeyLabelText = "Show or hide the grid";
inline constexpr Place kGridKeyField{352, 218, 200, 24};
inline constexpr Place kGridKeyNote{352, 244, 240, 17};

inline constexpr Place kUndoKeyLabel{352, 280, 200, 17};
inline constexpr const char* kUndoKeyLabelText = "Undo the last move";
inline constexpr Place kUndoKeyField{352, 298, 200, 24};
inline constexpr Place kUndoKeyNote{352, 324, 240, 17};

inline constexpr const char* kKeyTakenText = "in use by another program";
inline constexpr const char* kKeySameText = "already the key to show or hide the grid";
inline constexpr const char* kKeySameAsUndoText = "already the key to undo the last move";
// Amber on the dark background, apart from the white texts.
inline constexpr Colour kNoteColour = 0x3CC8FF;

inline constexpr Place kBitBtn1{472, 400, 107, 30};
inline constexpr const char* kBitBtn1Text = "OK";

}  // namespace tmy::forms::options
