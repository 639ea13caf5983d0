// Renders a vector drawing to a square picture, so that every pixel form of
// the artwork comes from its one source at build time. An OUTPUT ending in
// .argb gets the bare premultiplied ARGB32 pixels, in this machine's byte
// order, which the program shows without decoding anything; one ending in .ico
// gets a Windows icon with a PNG for each of the comma-separated SIDEs, for
// the program file's own icon; any other gets a PNG, for the icon theme.
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>

namespace {

QImage render(QSvgRenderer &renderer, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Qt writes an icon file of one picture only; Windows picks the size it shows
// from several, and has read them as PNG since Vista.
QByteArray icon(QSvgRenderer &renderer, const QList<int> &sides)
{
    QList<QByteArray> pictures;
    for (const int side : sides)
        pictures << png(render(renderer, side));
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << quint16(0) << quint16(1) << quint16(sides.size());
    quint32 offset = 6 + 16 * quint32(sides.size());
    for (qsizetype i = 0; i < sides.size(); ++i) {
        // A side of 256 is written as 0; no colour table; one plane of 32 bits.
        const auto side = quint8(sides[i] % 256);
        stream << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
               << quint32(pictures[i].size()) << offset;
        offset += quint32(pictures[i].size());
    }
    for (const QByteArray &picture : pictures)
        stream.writeRawData(picture.constData(), int(picture.size()));
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(
            stderr,
            "usage: render-artwork SOURCE.svg SIDE[,SIDE...] OUTPUT.png|OUTPUT.argb|OUTPUT.ico\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QList<int> sides;
    for (const QByteArray &side : QByteArray(argv[2]).split(','))
        sides << side.toInt();
    QSvgRenderer renderer(source);
    if (!renderer.isValid() ||
        std::any_of(sides.begin(), sides.end(), [](int side) { return side <= 0 || side > 256; })) {
        std::fprintf(stderr, "render-artwork: cannot render %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[3]);
    QFile file(output);
    QByteArray bytes;
    if (output.endsWith(QLatin1String(".ico"))) {
        bytes = icon(renderer, sides);
    } else {
        const QImage image = render(renderer, sides.front());
        bytes =
            output.endsWith(QLatin1String(".argb"))
                ? QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes())
                : png(image);
    }
    // An empty result is a PNG that could not be encoded.
    const bool written =
        !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (!written) {
        std::fprintf(stderr, "render-artwork: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
