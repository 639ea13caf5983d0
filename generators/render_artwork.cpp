// Renders a vector drawing to a square picture, so that every pixel form of
// the artwork comes from its one source at build time. An OUTPUT ending in
// .argb gets the bare premultiplied ARGB32 pixels, in this machine's byte
// order, which the program shows without decoding anything; any other gets a
// PNG, for the icon theme.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: render-artwork SOURCE.svg SIDE OUTPUT.png|OUTPUT.argb\n");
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
    const QString output = QString::fromLocal8Bit(argv[3]);
    bool written = false;
    if (output.endsWith(QLatin1String(".argb"))) {
        QFile file(output);
        written = file.open(QIODevice::WriteOnly) &&
                  file.write(reinterpret_cast<const char *>(image.constBits()),
                             image.sizeInBytes()) == image.sizeInBytes();
    } else {
        written = image.save(output, "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "render-artwork: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
