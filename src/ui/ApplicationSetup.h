#pragma once

namespace ui {

// What the application object is given before the window is made, by the
// program and by the tests that drive its window alike: the application font,
// and the way a screen reader sees the main window.
void setUpApplication();

} // namespace ui
