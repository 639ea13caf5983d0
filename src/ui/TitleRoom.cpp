#include "TitleRoom.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace ui {

void makeRoomForTitle(QMessageBox &box)
{
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // The icon and each of the buttons take about a line of the title font.
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 4 * metrics.height();
    // The box takes its width from its layout's minimum, once it is shown.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace ui
