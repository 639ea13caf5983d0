#pragma once

class QMessageBox;

namespace ui {

// Widens a message box so that a window manager's title bar shows its whole
// title. Qt allows for the title only as its own sub-window title bar would
// draw it, in the box's font with 50 pixels to spare; a window manager draws
// it bold, in its own larger font, beside an icon and three buttons.
void makeRoomForTitle(QMessageBox &box);

} // namespace ui
