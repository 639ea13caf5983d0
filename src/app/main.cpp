#include "ApplicationSetup.h"
#include "CommandLine.h"
#include "DisplayGuard.h"
#include "ErrorBox.h"
#include "ErrorTexts.h"
#include "ScreenFit.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>

#include <memory>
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
    std::optional<app::DisplayGuard> displayGuard(std::in_place, "action-dvr-setup", argc, argv);
    const std::unique_ptr<QApplication> app =
        ui::makeApplicationThatFits(argc, argv, ui::designedWindowSize);
    displayGuard.reset();
    // Lets the desktop match the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(APP_ID));
    ui::setUpApplication();
    const app::LeftOverArguments leftOver =
        app::readLeftOverArguments(app::programArguments(argc, argv));
    if (leftOver.refusal)
        return app::refuse(*leftOver.refusal);
    config::Folder folder =
        leftOver.folder ? config::Folder::open(*leftOver.folder) : config::Folder::current();
    if (leftOver.folder && !folder.isOpen())
        return app::refuse(
            app::folderRefusal(*leftOver.folder, folder.openFailure(), folder.isMissing()));
    // The folder is held by its path from here on; the program's own current
    // folder would keep a card it is on busy, so that it could not be ejected.
    QDir::setCurrent(QDir::rootPath());
    try {
        ui::RemovableVolumes volumes;
        TForm1 Form1(ui::showErrorBox, std::move(folder), &QDateTime::currentDateTime,
                     ui::chooseFolder, volumes);
        Form1.show();
        return app->exec();
    } catch (...) {
        ui::reportError(ui::showErrorBox, {ui::currentExceptionMessage()});
        return 1;
    }
}
