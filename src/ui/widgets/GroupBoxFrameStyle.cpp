/*
 * Draws the frame of untitled group boxes from one embedded image, turned into a pixmap at
 * construction and stretched to each box; other elements go to the base style.
 */
#include "GroupBoxFrameStyle.h"

#include "GroupBoxFramePixels.h"

#include <QGroupBox>
#include <QImage>
#include <QStyleOption>
#include <qdrawutil.h>

namespace ui {
namespace {

// Where Fusion places an untitled frame, and the edges of its image that keep
// their size when the frame is stretched.
constexpr int untitledTopMargin = 3;
constexpr QMargins fixedEdges(6, 6, 6, 6);

// False for a null widget too, which leaves the drawing to the base style. A checkable box counts
// as titled even with no text.
bool isUntitled(const QWidget *widget)
{
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    return box && box->title().isEmpty() && !box->isCheckable();
}

} // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle()
    : m_frame(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(groupboxframe::pixels),
                                        groupboxframe::width, groupboxframe::height,
                                        QImage::Format_ARGB32_Premultiplied)))
{}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                       QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameGroupBox ||
        baseStyle()->name().compare(u"fusion", Qt::CaseInsensitive) != 0 || !isUntitled(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame starts below the top margin: a box 100 high gets an image 97 high from y + 3,
    // whose 6-pixel corners stay unscaled.
    qDrawBorderPixmap(painter, option->rect.adjusted(0, untitledTopMargin, 0, 0), fixedEdges,
                      m_frame);
}

} // namespace ui
