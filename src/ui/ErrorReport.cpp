/*
 * Prepares the title and text of an error box and shows it, blocking until the user closes it. The
 * text functions touch no shared state.
 */
#include "ErrorReport.h"

#include "TitleRoom.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace ui {

QString applicationTitle(const QString &executablePath)
{
    // "/opt/TOOL.v2.exe" gives "TOOL" here and "Tool" as the title.
    const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString currentExceptionMessage()
{
    try {
        // Rethrows the exception being handled to learn its type; with none, this would end the
        // program.
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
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
