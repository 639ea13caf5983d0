#include "ApplicationSetup.h"

#include "DialogFont.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

namespace ui {
namespace {

// A plain top-level widget reads as a filler to a screen reader, which
// announces a window only for a frame: this makes the main window one.
QAccessibleInterface *accessibleWindow(const QString &className, QObject *object)
{
    if (className == u"TForm1" && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void setUpApplication()
{
    // The window's font is every control's starting point and the error
    // boxes' font, so no other font has to be loaded.
    QApplication::setFont(dialogFont(11));
    QAccessible::installFactory(accessibleWindow);
}

} // namespace ui
