// Writes the pixels of the frame that the Fusion style draws around a group
// box, from the image inside Qt's own library, as a C++ header: the program
// draws the same frame without decoding an image at start-up, which would
// load every image-format plugin. Run at build time, so the pixels are always
// those of the Qt the program is built against.
#include <QFile>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake-group-box-frame OUTPUT.h\n");
        return 2;
    }
    // Qt's Widgets library holds the image among its resources.
    if (!std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("fusion")))) {
        std::fprintf(stderr, "bake-group-box-frame: this Qt has no Fusion style\n");
        return 1;
    }
    const QImage image =
        QImage(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "bake-group-box-frame: this Qt's Fusion frame image is missing\n");
        return 1;
    }
    QByteArray header =
        "// Written at build time by bake-group-box-frame from this Qt's Fusion style.\n"
        "#pragma once\n\n"
        "namespace ui::groupboxframe {\n\n";
    header += "inline constexpr int width = " + QByteArray::number(image.width()) +
              ", height = " + QByteArray::number(image.height()) + ";\n";
    header += "// Premultiplied ARGB, one value a pixel, row by row.\n"
              "inline constexpr unsigned int pixels[] = {";
    for (int y = 0; y < image.height(); ++y) {
        header += "\n   ";
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            header += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
    }
    header += "\n};\n\n} // namespace ui::groupboxframe\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size()) {
        std::fprintf(stderr, "bake-group-box-frame: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
