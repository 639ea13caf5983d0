#pragma once

#include <QString>

#include <functional>

namespace ui {

// Shows one error to the user; tests put a recorder in its place so that no
// modal box blocks them.
using ErrorReporter = std::function<void(const QString &text)>;

// The title of every error box: the executable's file name without folder,
// cut at its first dot, with everything after the first character lower-cased.
QString applicationTitle(const QString &executablePath);

// The error's message as the box shows it: with a full stop appended when its
// last character sorts after ".", so that "(2)" or "done." get none.
QString errorBoxText(const QString &message);

// The message of the exception being handled; call only inside a catch block.
QString currentExceptionMessage();

// The real reporter: a critical message box with one OK button, wide enough
// for its whole title.
void showErrorBox(const QString &text);

} // namespace ui
