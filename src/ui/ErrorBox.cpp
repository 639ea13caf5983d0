#include "ErrorBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace ui {
namespace {

// Widens a message box so that a window manager's title bar shows its whole
// title. Qt allows for the title only as its own sub-window title bar would
// draw it, in the box's font with 50 pixels to spare; a window manager draws
// it bold, in its own larger font, beside an icon and three buttons.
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

} // namespace

QString applicationTitle(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

void reportError(const ErrorReporter &reporter, const QStringList &messages)
{
    QStringList sentences;
    for (const QString &message : messages)
        sentences.append(!message.isEmpty() && message.back() > u'.' ? message + u'.' : message);
    reporter(sentences.join(u'\n'));
}

void showErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical,
                    applicationTitle(QCoreApplication::applicationFilePath()), text,
                    QMessageBox::Ok);
    // The text holds folder names, which must never be taken for markup.
    box.setTextFormat(Qt::PlainText);
    makeRoomForTitle(box);
    box.exec();
}

} // namespace ui
