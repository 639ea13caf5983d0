#include "AccessibleWindow.h"
#include "DialogFont.h"
#include "DisplayGuard.h"
#include "ErrorReport.h"
#include "GroupBoxFrameStyle.h"
#include "Unit1.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    std::optional<ui::DisplayGuard> displayGuard(std::in_place, "action-dvr-setup");
    QApplication app(argc, argv);
    displayGuard.reset();
    // Lets the desktop match the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(APP_ID));
    QApplication::setStyle(new ui::GroupBoxFrameStyle);
    // The window's font is every control's starting point and the error
    // boxes' font, so no other font has to be loaded.
    QApplication::setFont(ui::dialogFont(11));
    ui::installAccessibleWindowFactory();
    try {
        TForm1 Form1(ui::showErrorBox, QDir(), &QDateTime::currentDateTime);
        Form1.show();
        app.exec();
        return 0;
    } catch (...) {
        ui::showErrorBox(ui::errorBoxText(ui::currentExceptionMessage()));
        return 1;
    }
}
