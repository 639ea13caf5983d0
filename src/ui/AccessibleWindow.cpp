/*
 * Registers a factory that gives widgets with the class name TForm1 the window role.
 */
#include "AccessibleWindow.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace ui {
namespace {

QAccessibleInterface *accessibleWindow(const QString &className, QObject *object)
{
    if (className == u"TForm1" && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    // Null lets Qt go on to its other factories.
    return nullptr;
}

} // namespace

void installAccessibleWindowFactory()
{
    QAccessible::installFactory(accessibleWindow);
}

} // namespace ui
