#include "ErrorBox.h"
#include "ErrorTexts.h"
#include "PlatformError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <new>

class ErrorReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullStop_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QStringList{"Cannot open file Save Config.txt"}
                                << "Cannot open file Save Config.txt.";
        QTest::newRow("closing parenthesis")
            << QStringList{"List index out of bounds (2)"} << "List index out of bounds (2)";
        QTest::newRow("full stop already") << QStringList{"Done."} << "Done.";
        QTest::newRow("digit sorts after the full stop") << QStringList{"Error 5"} << "Error 5.";
        QTest::newRow("empty") << QStringList{""} << "";
        QTest::newRow("each line its own")
            << QStringList{"Could not save Save Config.txt in /card: Disk full",
                           "setting.txt was saved; Save Config.txt was not changed"}
            << "Could not save Save Config.txt in /card: Disk full.\n"
               "setting.txt was saved; Save Config.txt was not changed.";
    }
    void fullStop()
    {
        QFETCH(QStringList, messages);
        QString shown;
        ui::reportError([&shown](const QString &text) { shown = text; }, messages);
        QTEST(shown, "shown");
    }

    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("installed name") << "/usr/bin/action-dvr-setup"
                                        << "action-dvr-setup";
        QTest::newRow("upper case with suffix") << "C:/Tools/SETUP.EXE"
                                                << "Setup";
        QTest::newRow("cut at the first dot") << "/opt/DVR.Setup.bin"
                                              << "Dvr";
    }
    void title()
    {
        QFETCH(QString, path);
        QTEST(ui::applicationTitle(path), "title");
    }

    void messageOfEveryKindOfError_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("platform error") << 0 << "List index out of bounds (0)";
        QTest::newRow("standard exception") << 1 << "std::bad_alloc";
        QTest::newRow("anything else") << 2 << "Unknown error";
    }
    void messageOfEveryKindOfError()
    {
        QFETCH(int, kind);
        QString message;
        try {
            if (kind == 0)
                throw config::PlatformError::listIndexOutOfBounds(0);
            if (kind == 1)
                throw std::bad_alloc();
            throw 42;
        } catch (...) {
            message = ui::currentExceptionMessage();
        }
        QTEST(message, "message");
    }

    // The box the user meets, read while it is open: markup in a folder's
    // name must show as it is, not be rendered, and the title comes from the
    // name the program was started under.
    void realBox()
    {
        const QString text =
            QStringLiteral("Could not save setting.txt in /media/<h1>All saved<!--: "
                           "Is a directory.");
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        QString title, shown;
        QList<QMessageBox::StandardButton> buttons;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            icon = box->icon();
            format = box->textFormat();
            title = box->windowTitle();
            shown = box->text();
            for (QAbstractButton *button : box->buttons())
                buttons.append(box->standardButton(button));
            box->accept();
        });
        ui::showErrorBox(text);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(format, Qt::PlainText);
        // Renamed copies of this test say which title their name gives.
        QCOMPARE(title,
                 qEnvironmentVariable("EXPECTED_BOX_TITLE", QStringLiteral("tst_error_report")));
        QCOMPARE(shown, text);
        QCOMPARE(buttons, QList{QMessageBox::Ok});
    }
};

QTEST_MAIN(ErrorReport)
#include "tst_error_report.moc"
