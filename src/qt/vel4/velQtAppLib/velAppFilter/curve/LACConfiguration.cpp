/*
 * Loads a correction model from the compiled Qt resources as a JSON object. The given name is
 * first reduced to a bare file name and the path is then built again, so the file read lies
 * directly in the models' folder.
 */
#include "curve/LACConfiguration.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace ui::curve {

namespace {

const QString kModelsFolder = QStringLiteral("app/res/correctionModels/");

// The file name inside the compiled models' folder; empty for a name outside it.
QString modelFileName(QString name)
{
    // Each prefix is optional, but the order matters: "qrc:/app/res/correctionModels/a.json" loses
    // "qrc:", then the slash, then the folder, and "a.json" is left.
    if (name.startsWith(QLatin1String("qrc:")))
        name.remove(0, 4);
    if (name.startsWith(QLatin1Char(':')))
        name.remove(0, 1);
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (name.startsWith(kModelsFolder))
        name.remove(0, kModelsFolder.size());
    // A separator still present here means some other folder, as in "sub/a.json", and the name is
    // refused.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    return name;
}

} // namespace

// Each failure is logged and gives an empty object, the same result as a file that holds just {}.
QJsonObject readLACConfiguration(const QString& name)
{
    const QString fileName = modelFileName(name);
    if (fileName.isEmpty()) {
        qWarning().noquote() << "Levels-and-curves configuration \"" + name +
                                    "\" is not one of the compiled correction models; not read";
        return {};
    }
    QFile file(QStringLiteral(":/") + kModelsFolder + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Levels-and-curves configuration \"" + name + "\" does not exist";
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse error gives a null document, so this test covers broken JSON as well as a top-level
    // array.
    if (!document.isObject()) {
        qWarning().noquote() << "Levels-and-curves configuration \"" + name +
                                    "\" is no JSON object: " + error.errorString();
        return {};
    }
    return document.object();
}

} // namespace ui::curve
