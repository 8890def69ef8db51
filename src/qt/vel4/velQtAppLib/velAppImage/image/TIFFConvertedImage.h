/*
 * Holds the result of one document's export in a form that QVariant and QML can read, with
 * standard strings inside and QString properties outside.
 */
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

namespace vel::photoshop {

// One host document exported as a TIFF file on the application's request.
struct TIFFConvertedImage {
    Q_GADGET
    Q_PROPERTY(int error MEMBER error)
    Q_PROPERTY(QString originalFilePath READ originalPath)
    Q_PROPERTY(QString convertedFilePath READ convertedPath)

public:
    int error = 0; // 0: converted
    std::string originalFilePath;
    std::string convertedFilePath;

    // fromStdString decodes the bytes as UTF-8, so both paths must be stored in that encoding.
    QString originalPath() const { return QString::fromStdString(originalFilePath); }
    QString convertedPath() const { return QString::fromStdString(convertedFilePath); }
};

} // namespace vel::photoshop

Q_DECLARE_METATYPE(vel::photoshop::TIFFConvertedImage)
Q_DECLARE_METATYPE(std::vector<vel::photoshop::TIFFConvertedImage>)
