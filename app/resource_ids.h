// Resource ids shared by the resource script and the code that loads them.
// Plain macros, since the resource compiler reads this file too.
#pragma once

#define IDI_MAIN 1  // the program's icon: the executable's, the forms' and the tray's
