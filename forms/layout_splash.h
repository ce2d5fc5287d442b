// The splash screen: a borderless dark panel with the name and the icon.
#pragma once

#include "forms/layout_common.h"

namespace tmy::forms::splash {

inline constexpr const char* kCaption = "Splash";
inline constexpr int kClientWidth = 437;
inline constexpr int kClientHeight = 248;

inline constexpr Place kPanel1{0, 0, 437, 222};
inline constexpr const char* kPanel1Text = "Tilemoory";
inline constexpr int kPanel1FontHeight = 48;

// On Panel1.
inline constexpr Place kLabel1{24, 24, 70, 22};
inline constexpr const char* kLabel1Text = "Kestrow";
inline constexpr int kLabel1FontHeight = 16;

// On Panel1: the program's 32 x 32 icon.
inline constexpr Place kImage1{48, 96, 32, 32};

inline constexpr Place kPanel2{0, 222, 437, 26};

}  // namespace tmy::forms::splash
