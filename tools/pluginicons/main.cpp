// vzpluginicons <svg> <group name> <output.cpp> <size>...
// Draws the SVG as square 32-bit PNG images of the sizes and writes a C++
// source that places them in the binary it is built into as one icon group
// (the ".vz_icons" section that os::readIconGroup reads).
#include <os/EmbeddedResources.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Renders the SVG into a square image in memory and returns the encoded PNG bytes. The drawing
// fills the whole square, so the picture is scaled afresh from the vectors for each size.
std::vector<std::uint8_t> drawn(QSvgRenderer& svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; without the fill, areas the SVG leaves open would
    // show random content.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    // Painting ends before the image is saved, so that nothing is still drawing on it when it is
    // read.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {png.begin(), png.end()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Program name, three fixed arguments and at least one size make five.
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: vzpluginicons <svg> <group name> <output.cpp> <size>...\n");
        return 2;
    }
    QSvgRenderer svg(arguments[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "vzpluginicons: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    os::IconGroup group;
    group.name = arguments[2].toStdString();
    for (qsizetype i = 4; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments[i].toInt(&ok);
        // toInt() reports text such as "16px" through ok. The upper bound also keeps the cast to
        // 16 bits below from losing digits.
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "vzpluginicons: %s is no icon size\n", qPrintable(arguments[i]));
            return 2;
        }
        // Images keep the order of the arguments, and a size given twice is stored twice.
        group.images.push_back({static_cast<std::uint16_t>(size), drawn(svg, size)});
    }
    const std::vector<std::uint8_t> bytes = os::encodeIconGroup(group);
    QByteArray source = "// Written by vzpluginicons from " + arguments[1].toUtf8() + ".\n"
                        "#include <os/EmbeddedResources.h>\n\n"
                        "VZ_EMBEDDED_SECTION(\".vz_icons\") const unsigned char vz_embedded_icons[] = {";
    // Writes sixteen decimal values per line; at i = 0 the line break also moves the first value
    // off the line with the brace. The comma after the last value is allowed in a C++ initialiser.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        source += (i % 16 == 0 ? "\n    " : " ") + QByteArray::number(bytes[i]) + ",";
    source += "\n};\n";
    QFile output(arguments[3]);
    // A write that takes fewer bytes than the source holds counts as a failure too.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(source) != source.size()) {
        std::fprintf(stderr, "vzpluginicons: cannot write %s\n", qPrintable(arguments[3]));
        return 1;
    }
    return 0;
}
