// The frame of an untitled group box comes from pixels built into the
// program; it must stay Fusion's own, pixel for pixel, at every pixel ratio,
// so that a Qt whose Fusion draws another frame turns this red.
#include "widgets/GroupBoxFrameStyle.h"

#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace {

QImage drawn(QStyle *style, const QString &title, qreal ratio)
{
    QGroupBox box(title);
    box.setStyle(style);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, QColor(166, 202, 240));
    box.setPalette(palette);
    box.resize(385, 49);
    QImage image(box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    box.render(&image);
    return image;
}

} // namespace

class GroupBoxFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameAsFusion_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
            QTest::addRow("untitled at %g", ratio) << QString() << ratio;
        // Left to Fusion itself.
        QTest::addRow("titled at 1") << QStringLiteral("Motion Detection") << 1.0;
    }
    void sameAsFusion()
    {
        QFETCH(QString, title);
        QFETCH(qreal, ratio);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        ui::GroupBoxFrameStyle builtIn;
        QCOMPARE(builtIn.baseStyle()->name().toLower(), QStringLiteral("fusion"));
        const QImage expected = drawn(fusion.get(), title, ratio);
        const QImage actual = drawn(&builtIn, title, ratio);
        // The frame is there at all: its left edge is not the inside of the box.
        const int middle = expected.height() / 2;
        QVERIFY(expected.pixel(qRound(ratio), middle) !=
                expected.pixel(expected.width() / 2, middle));
        QCOMPARE(actual, expected);
    }
};

QTEST_MAIN(GroupBoxFrame)
#include "tst_group_box_frame.moc"
