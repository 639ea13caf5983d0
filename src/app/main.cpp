#include "AccessibleWindow.h"
#include "CommandLine.h"
#include "DialogFont.h"
#include "DisplayGuard.h"
#include "ErrorReport.h"
#include "GroupBoxFrameStyle.h"
#include "Unit1.h"

#include <QApplication>

#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

int main(int argc, char *argv[])
{
    if (const auto status = app::answerHelpOrVersion(argc, argv))
        return *status;
#ifdef Q_OS_UNIX
    // A write past the user's file size limit must fail like any other, and be
    // reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    std::optional<ui::DisplayGuard> displayGuard(std::in_place, "action-dvr-setup");
    QApplication app(argc, argv);
    displayGuard.reset();
    if (const auto status = app::refuseLeftOverArguments(argc, argv))
        return *status;
    // Lets the desktop match the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(APP_ID));
    QApplication::setStyle(new ui::GroupBoxFrameStyle);
    // The window's font is every control's starting point and the error
    // boxes' font, so no other font has to be loaded.
    QApplication::setFont(ui::dialogFont(11));
    ui::installAccessibleWindowFactory();
    try {
        TForm1 Form1(ui::showErrorBox, config::Folder::current(), &QDateTime::currentDateTime);
        Form1.show();
        return app.exec();
    } catch (...) {
        ui::showErrorBox(ui::errorBoxText(ui::currentExceptionMessage()));
        return 1;
    }
}
