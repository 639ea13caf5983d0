#include "ApplicationSetup.h"
#include "ErrorBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class ErrorBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::setUpApplication(); }

    // A window manager draws the title bold in its own font, beside an icon
    // and three buttons about as wide as the bar is high: a box narrower than
    // that shows its title cut short. Here the title is longer than the text.
    void boxHasRoomForItsWholeTitle()
    {
        const QString title = ui::applicationTitle(QCoreApplication::applicationFilePath());
        QString shownTitle;
        int width = 0;
        QTimer::singleShot(0, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shownTitle = box->windowTitle();
                width = box->width();
                box->accept();
            }
        });
        ui::showErrorBox(QStringLiteral("Done."));
        QCOMPARE(shownTitle, title);

        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        const QFontMetrics metrics(titleFont);
        QVERIFY2(width >= metrics.horizontalAdvance(title) + 4 * metrics.height(),
                 qPrintable(QString::number(width)));
    }
};

QTEST_MAIN(ErrorBox)
#include "tst_error_box.moc"
