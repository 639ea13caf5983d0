#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

// Shows one error box's text to the user; tests put a recorder in its place
// so that no modal box blocks them.
using ErrorReporter = std::function<void(const QString &text)>;

// The one way to an error box: each message on a line of its own, with a
// full stop appended when its last character sorts after ".", so that "(2)"
// or "done." get none.
void reportError(const ErrorReporter &reporter, const QStringList &messages);

// The title of every error box: the executable's file name without folder,
// cut at its first dot, with everything after the first character lower-cased.
QString applicationTitle(const QString &executablePath);

// The real reporter: a critical message box with one OK button, wide enough
// for its whole title.
void showErrorBox(const QString &text);

} // namespace ui
