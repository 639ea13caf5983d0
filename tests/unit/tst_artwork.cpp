// The window's picture hangs in a box 73 x 57 points from its top-left
// corner, so the rows of the 64 x 64 picture below the box are never seen: a
// gear drawn there would show cut flat at the box's edge.
#include "Artwork.h"

#include <QImage>
#include <QTest>
#include <QtMath>

class ArtworkTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pictureLiesWithinItsBox_data()
    {
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
            QTest::addRow("at %g", ratio) << ratio;
    }
    void pictureLiesWithinItsBox()
    {
        QFETCH(qreal, ratio);
        const QImage picture =
            artwork::gearWheelsPicture(ratio).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(64, 64));
        const int boxBottom = qCeil(57 * ratio);
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                QVERIFY2(y < boxBottom,
                         qPrintable(QStringLiteral("a pixel at %1, %2").arg(x).arg(y)));
                // Two blue gear wheels, on a transparent ground; the colour of
                // a pixel that scaling has left all but transparent is moot.
                if (pixel.alpha() < 128)
                    continue;
                QVERIFY2(pixel.blue() > pixel.red() && pixel.blue() > pixel.green(),
                         qPrintable(pixel.name(QColor::HexArgb)));
                ++opaque;
            }
        }
        QVERIFY(opaque > picture.width() * picture.height() / 4);
    }
};

QTEST_MAIN(ArtworkTest)
#include "tst_artwork.moc"
