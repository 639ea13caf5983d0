// The toolkit floor for the clock: the floor's window with a plain line edit
// at the clock box's place, its text replaced every second, as the utility's
// is, by seven spaces and the date-time stamp.
#include "FloorWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bench::FloorWindow window;
    auto *clock = new QLineEdit(QStringLiteral("   "), &window);
    clock->setGeometry(56, 168, 337, 37);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, clock, [clock] {
        clock->setText(QStringLiteral("       ") + QDateTime::currentDateTime().toString(
                                                       QStringLiteral("yyyy-MM-dd@HH:mm:ss")));
    });
    timer.start(1000);
    window.show();
    return app.exec();
}
