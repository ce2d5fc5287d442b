// The About box: a dialog frame in the dark theme.
#pragma once

#include "forms/layout_common.h"

namespace tmy::forms::about {

inline constexpr const char* kCaption = "Tilemoory";
inline constexpr int kClientWidth = 444;
inline constexpr int kClientHeight = 315;

inline constexpr Place kLabel1{42, 24, 80, 28};
inline constexpr const char* kLabel1Text = "About";
inline constexpr int kLabel1FontHeight = 21;

inline constexpr Place kLabel2{42, 88, 170, 15};
inline constexpr const char* kLabel2Text = "Tilemoory - version 2.0";

// Ends short of Button1, whatever address the build puts after "Website:".
inline constexpr Place kLabel5{42, 282, 280, 17};
inline constexpr const char* kLabel5Prefix = "Website:  ";
inline constexpr int kLabel5FontHeight = 12;

inline constexpr Place kButton1{328, 272, 75, 25};
inline constexpr const char* kButton1Text = "Ok";

}  // namespace tmy::forms::about
