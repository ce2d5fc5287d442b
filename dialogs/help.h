// The help box's text. Lines are joined by a single CR; the message box
// turns each into a line end. The trailing blanks are part of the text.
#pragma once

#include <string>

namespace tmy {

// Names the hotkeys in use, "Alt+W" and "Ctrl+U" by default.
inline std::string HelpText(const std::string& gridKey, const std::string& undoKey) {
  return "Tilemoory Help\r"
         " \r"
         "1 - Press the keyboard shortcut combination \"" + gridKey +
         "\" or click on the icon in the system tray            \r"
         "2 - Press left mouse button on a desktop grid. \r"
         "3 - Move over cells and transform the position and size of the current window.     \r"
         "4 - Release the mouse button. \r"
         " \r"
         "    Press the keyboard shortcut \"" + undoKey + "\" to undo moving\r"
         " ";
}

}  // namespace tmy
