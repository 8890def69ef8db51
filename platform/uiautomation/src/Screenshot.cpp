/*
 * Renders a Qt Quick window, cuts out the part that an item covers and stores it as a PNG file.
 * The file name is judged first, then the window and the item, and only then is a frame grabbed,
 * cropped, encoded and written. The first check that fails ends the call with a fault, so the disk
 * is not written to before the whole PNG is in memory. The PNG is put together here from zlib
 * output and hand-made chunks.
 */
#include "Screenshot.h"

#include "FaultText.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

#include <optional>

namespace spix {

namespace {

// A PNG chunk: its length, type, data and the CRC over type and data.
void appendChunk(QByteArray& png, const char type[4], const QByteArray& data)
{
    char length[4];
    qToBigEndian(static_cast<quint32>(data.size()), length);
    png.append(length, 4);
    // Taken after the length field, which the CRC leaves out: for IHDR the length says 13 and the
    // CRC runs over 17 bytes. It is an offset, not a pointer, because the appends may move the
    // buffer.
    const qsizetype start = png.size();
    png.append(type, 4).append(data);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.constData() + start),
                            static_cast<uInt>(png.size() - start));
    char crcBytes[4];
    qToBigEndian(static_cast<quint32>(crc), crcBytes);
    png.append(crcBytes, 4);
}

// The frame as an 8-bit RGB PNG whose rows are stored unfiltered and lightly
// compressed: the drivers that read screenshots back are scripts, which undo
// no filter quickly, and the grab of a window is opaque.
std::optional<QByteArray> unfilteredPng(const QImage& frame)
{
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    // Only the pixel bytes of a row, without the padding that QImage adds to reach a multiple of
    // 4: a width of 5 gives 15 here, while the scan line takes 16.
    const qsizetype stride = qsizetype(rgb.width()) * 3;
    QByteArray raw;
    raw.reserve((stride + 1) * rgb.height());
    // Each row starts with its filter type, 0 for none, so 2 rows of width 5 make 32 bytes.
    for (int y = 0; y < rgb.height(); ++y)
        raw.append('\0').append(reinterpret_cast<const char*>(rgb.constScanLine(y)), stride);
    // The bound holds even for data that does not shrink. compress2 then replaces packedSize with
    // the size really used, and the buffer is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.constData()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return std::nullopt;
    packed.truncate(static_cast<qsizetype>(packedSize));

    // IHDR holds the width at byte 0 and the height at byte 4, both big-endian, then five single
    // bytes.
    QByteArray header(13, '\0');
    qToBigEndian(static_cast<quint32>(rgb.width()), header.data());
    qToBigEndian(static_cast<quint32>(rgb.height()), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB; compression, filter method and interlacing stay 0
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

// A bad name or folder gets this code, while failures to render, compress or write get
// kNotPossible, so a caller can tell them apart.
RpcResult refused(const QString& text)
{
    return RpcResult::fault(fault::kFileRefused, text);
}

// The file's place inside the folder, or why it has none there.
std::optional<QString> placeInFolder(const QString& file, const QString& folder, QString& error)
{
    // Checked first, so that the later messages quote a name of limited length. A name of exactly
    // kMaxPathLength characters passes.
    if (file.isEmpty() || file.size() > kMaxPathLength) {
        error = QStringLiteral("the file name is empty or longer than %1 characters").arg(kMaxPathLength);
        return std::nullopt;
    }
    // Whole path parts are compared: "a/../b.png" is refused, while "a..b.png" passes.
    if (file.split(u'/').contains(QStringLiteral(".."))) {
        error = QStringLiteral("%1 holds \"..\"").arg(quoted(file));
        return std::nullopt;
    }
    if (!file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        error = QStringLiteral("%1 does not end in .png").arg(quoted(file));
        return std::nullopt;
    }
    // The canonical path has its links resolved and is empty when nothing exists there. Both sides
    // of the comparison below need this form.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (folder.isEmpty() || root.isEmpty() || !QFileInfo(root).isDir()) {
        error = QStringLiteral("the screenshot folder %1 does not exist").arg(quoted(folder));
        return std::nullopt;
    }
    const QFileInfo requested(QDir::isAbsolutePath(file) ? file : folder + u'/' + file);
    // Only the parent is resolved, because the file itself need not exist yet. A subfolder that is
    // a link shows its real place here and is judged by that.
    const QString parent = QFileInfo(requested.absolutePath()).canonicalFilePath();
    if (parent.isEmpty()) {
        error = QStringLiteral("the folder of %1 does not exist").arg(quoted(file));
        return std::nullopt;
    }
    // The added slash keeps out neighbours with a longer name: for the root /tmp/shots, the parent
    // /tmp/shots2 is refused.
    if (parent != root && !parent.startsWith(root + u'/')) {
        error = QStringLiteral("%1 is not inside the screenshot folder %2").arg(quoted(file), quoted(folder));
        return std::nullopt;
    }
    const QString target = parent + u'/' + requested.fileName();
    const QFileInfo existing(target);
    // The link test stands on its own because exists() follows links and is false for one whose
    // target is missing.
    if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
        error = QStringLiteral("%1 exists and is not a plain file").arg(quoted(file));
        return std::nullopt;
    }
    return target;
}

} // namespace

RpcResult takeScreenshot(const Target& target, const QString& file, const QString& folder)
{
    QString error;
    const auto path = placeInFolder(file, folder, error);
    if (!path)
        return refused(error);

    // The cast gives null for a null window as well as for one that is not a Qt Quick window.
    auto* window = qobject_cast<QQuickWindow*>(target.window.data());
    if (!window || !window->isVisible())
        return RpcResult::fault(fault::kNotPossible, QStringLiteral("its window is not a shown Qt Quick window"));
    QQuickItem* item = nullptr;
    // When the target is the window itself, item stays null and the whole frame is taken below.
    if (target.object != window) {
        item = target.item();
        if (!item)
            return RpcResult::fault(fault::kNotPossible, QStringLiteral("it is not an item"));
        if (!item->isVisible())
            return RpcResult::fault(fault::kNotPossible, QStringLiteral("it is not visible"));
    }
    // The grab lays out what waits for its polish (a resized window's rows)
    // before it renders: the item's place is read from that frame.
    const QImage frame = window->grabWindow();
    if (frame.isNull())
        return RpcResult::fault(fault::kNotPossible, QStringLiteral("the window could not be rendered"));
    const QRectF whole(QPointF(0, 0), window->size());
    const QRectF place = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : whole;
    const QRectF area = place & whole;
    const qreal ratio = frame.devicePixelRatio();
    // Item and window are measured in logical units, the frame in pixels. The rectangle is rounded
    // outwards to keep partly covered pixels: at a ratio of 1.5, an item at x 11 and 21 wide spans
    // 16.5 to 48 and takes pixels 16 to 47. The cut with the frame drops what rounding adds beyond
    // its edge.
    const QRect pixels =
        QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & QRect(QPoint(0, 0), frame.size());
    // Reached by an item without area or one wholly outside the window; the message gives its
    // place before the cut, so that the reason can be seen.
    if (pixels.isEmpty()) {
        return RpcResult::fault(fault::kNotPossible, QStringLiteral("it shows no pixels in its window: it lies at "
                                                                    "%1,%2 %3x%4 in a window of %5x%6")
                                                         .arg(place.x())
                                                         .arg(place.y())
                                                         .arg(place.width())
                                                         .arg(place.height())
                                                         .arg(window->width())
                                                         .arg(window->height()));
    }

    const std::optional<QByteArray> png = unfilteredPng(frame.copy(pixels));
    if (!png)
        return RpcResult::fault(fault::kNotPossible, QStringLiteral("%1 could not be compressed").arg(quoted(file)));
    QSaveFile out(*path);
    // The bytes go to a temporary file that commit() moves into place. After a failed or short
    // write commit() is not reached, and an earlier file of that name stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(*png) != png->size() || !out.commit())
        return RpcResult::fault(fault::kNotPossible, QStringLiteral("%1 could not be written: %2")
                                                         .arg(quoted(file), out.errorString()));
    return RpcResult::ok(true);
}

} // namespace spix
