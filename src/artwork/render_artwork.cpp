// Renders a vector drawing to a square PNG, so that every pixel form of the
// artwork comes from its one source at build time.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: render-artwork SOURCE.svg SIDE OUTPUT.png\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const int side = QByteArray(argv[2]).toInt();
    QSvgRenderer renderer(source);
    if (!renderer.isValid() || side <= 0) {
        std::fprintf(stderr, "render-artwork: cannot render %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "render-artwork: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
