/*
 * Both functions replace in a copy and leave their argument alone: "A[*]" becomes "A[*][*]", and
 * that becomes "A[*]" again.
 */
#include "LiteralTitle.h"

namespace ui {

namespace {
const QString placeholder = QStringLiteral("[*]");
const QString doubledPlaceholder = QStringLiteral("[*][*]");
} // namespace

QString titleShowing(const QString &caption)
{
    return QString(caption).replace(placeholder, doubledPlaceholder);
}

QString captionShownBy(const QString &title)
{
    return QString(title).replace(doubledPlaceholder, placeholder);
}

} // namespace ui
