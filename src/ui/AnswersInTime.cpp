/*
 * Polls for answers inside a nested event loop until a deadline.
 */
#include "AnswersInTime.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace ui {

void waitForAnswers(int milliseconds, const std::function<bool()> &answered)
{
    const QDeadlineTimer deadline(milliseconds);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (answered() || deadline.hasExpired())
            loop.quit();
    });
    // The first check comes with the first tick, even when milliseconds is zero.
    poll.start(2);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace ui
