#pragma once

namespace ui {

// A plain top-level widget reads as a filler to a screen reader, which
// announces a window only for a frame: this makes the main window one.
void installAccessibleWindowFactory();

} // namespace ui
