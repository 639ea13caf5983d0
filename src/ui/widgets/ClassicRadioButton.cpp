/*
 * Moves focus and the check together to a sibling button on an arrow key, and has the parent
 * repaint when focus comes or goes.
 */
#include "ClassicRadioButton.h"

#include <QKeyEvent>

namespace ui {

bool ClassicRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void ClassicRadioButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        checkNeighbour(1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        checkNeighbour(-1);
        break;
    default:
        QRadioButton::keyPressEvent(event);
    }
}

void ClassicRadioButton::focusInEvent(QFocusEvent *event)
{
    QRadioButton::focusInEvent(event);
    // The parent paints the ring, so repainting this button alone would not show it.
    parentWidget()->update();
}

void ClassicRadioButton::focusOutEvent(QFocusEvent *event)
{
    QRadioButton::focusOutEvent(event);
    parentWidget()->update();
}

// The group's buttons in the order they were made, which is their tab order.
void ClassicRadioButton::checkNeighbour(int step)
{
    const QList<QRadioButton *> group =
        parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    // Adding the size keeps the sum from going below zero: of three buttons, Left on index 0 gives
    // (0 - 1 + 3) % 3 = 2.
    const qsizetype next = (group.indexOf(this) + step + group.size()) % group.size();
    QRadioButton *neighbour = group[next];
    neighbour->setFocus(Qt::TabFocusReason);
    neighbour->setChecked(true);
}

} // namespace ui
