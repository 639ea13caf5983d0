#pragma once

#include <QScrollArea>

namespace ui {

// A scroll area that, when Tab moves the focus to a control lying partly
// outside the view, scrolls the whole control into view. Qt's own scrolls to
// the control's text cursor, which for an edit box with its text selected is
// only the box's right end.
class WholeControlScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace ui
