// The clock box's sunken border is drawn by hand where a point is one device
// pixel; it must stay the very pixels of Qt's own sunken panel there, and be
// Qt's panel at every other pixel ratio.
#include "widgets/SunkenEditStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QTest>
#include <qdrawutil.h>

#include <functional>

namespace {

const QRect clockBox(0, 0, 337, 37);

QImage drawn(qreal ratio, QPoint offset, const std::function<void(QPainter *)> &draw)
{
    QImage image((clockBox.size() + QSize(offset.x(), offset.y())) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(offset);
    draw(&painter);
    return image;
}

} // namespace

class SunkenEditStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameAsQtsPanel_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("offset");
        QTest::addRow("at 1") << 1.0 << QPoint();
        // Inside a window, as the clock box is painted.
        QTest::addRow("at 1, moved") << 1.0 << QPoint(56, 168);
        QTest::addRow("at 1.5") << 1.5 << QPoint();
        QTest::addRow("at 2") << 2.0 << QPoint();
    }
    void sameAsQtsPanel()
    {
        QFETCH(qreal, ratio);
        QFETCH(QPoint, offset);
        const QPalette palette = QApplication::palette();
        const QBrush background = palette.base();
        const QImage expected = drawn(ratio, offset, [&](QPainter *painter) {
            qDrawWinPanel(painter, clockBox, palette, true, &background);
        });
        ui::SunkenEditStyle style;
        QStyleOptionFrame option;
        option.rect = clockBox;
        option.palette = palette;
        const QImage actual = drawn(ratio, offset, [&](QPainter *painter) {
            style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, painter);
        });
        QCOMPARE(actual, expected);
    }
};

QTEST_MAIN(SunkenEditStyle)
#include "tst_sunken_edit_style.moc"
