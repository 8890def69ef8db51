// vzplaceholders <manifest> <output folder>
// Writes every image that the manifest lists below the output folder, under
// its path relative to the module root; see PlaceholderManifest.h.
#include "PlaceholderImage.h"
#include "PlaceholderManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name counts as the first argument. Wrong usage exits with 2, trouble with files
    // or the manifest with 1.
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: vzplaceholders <manifest> <output folder>\n");
        return 2;
    }
    QFile file(arguments[1]);
    // Text mode turns "\r\n" into "\n" while reading.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "vzplaceholders: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    const placeholders::Manifest manifest = placeholders::parseManifest(QString::fromUtf8(file.readAll()));
    for (const QString& error : manifest.errors)
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[1]), qPrintable(error));
    // Stops only after all errors are printed, and before the first image is written, so a faulty
    // manifest leaves the output folder untouched.
    if (!manifest.errors.isEmpty())
        return 1;

    const QDir output(arguments[2]);
    for (const placeholders::Entry& entry : manifest.entries) {
        const QString target = output.filePath(entry.path);
        // mkpath() also succeeds when the folder is already there. If it fails, no write is tried;
        // images written for earlier entries stay on disk.
        if (!QDir().mkpath(QFileInfo(target).path()) || !placeholders::writePlaceholder(entry.path, entry.size, target)) {
            std::fprintf(stderr, "vzplaceholders: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
