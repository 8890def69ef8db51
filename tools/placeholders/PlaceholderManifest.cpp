/*
 * Turns the text of a manifest into a list of image paths with sizes, in one pass over its lines.
 * The current size is carried from line to line, so the order of lines matters. A bad line adds a
 * message and parsing goes on, so one run reports every fault; the caller has to look at the
 * errors before it uses the entries.
 */
#include "PlaceholderManifest.h"

#include <QRegularExpression>

namespace placeholders {

namespace {

const QSize kDefaultSize(24, 24);
constexpr int kMaximumSide = 4096;

// Splits at "/" and refuses empty, "." and ".." parts: "a/b.png" passes, while "a//b.png", "a/"
// and "../b.png" fail. Backslashes are refused because they separate folders on Windows.
bool isSafeRelativePath(const QString& path)
{
    if (path.startsWith(u'/') || path.contains(u'\\'))
        return false;
    const QStringList parts = path.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

} // namespace

Manifest parseManifest(const QString& text)
{
    static const QRegularExpression sizeLine(QStringLiteral(R"(^\[(\d+)x(\d+)\]$)"));
    static const QRegularExpression imageSuffix(QStringLiteral(R"(\.(svg|png|jpg)$)"));
    Manifest manifest;
    QSize size = kDefaultSize;
    const QStringList lines = text.split(u'\n');
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const auto error = [&](const QString& what) {
            // The two-argument arg() fills both places in one pass, so a "%1" inside the line
            // itself stays as it is.
            manifest.errors.append(QStringLiteral("line %1: %2: %3").arg(number).arg(what, line));
        };
        if (line.startsWith(u'[')) {
            const auto match = sizeLine.match(line);
            // toInt() gives 0 for a number too large for int, so such a line ends in the same
            // error as "[0x5]". The earlier size then stays in force.
            const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
            const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
            if (width < 1 || height < 1 || width > kMaximumSide || height > kMaximumSide)
                error(QStringLiteral("not a size"));
            else
                size = QSize(width, height);
            continue;
        }
        if (!isSafeRelativePath(line))
            error(QStringLiteral("not a relative path inside the module"));
        else if (!imageSuffix.match(line).hasMatch())
            error(QStringLiteral("not an .svg, .png or .jpg file"));
        else
            manifest.entries.push_back({line, size});
    }
    return manifest;
}

} // namespace placeholders
