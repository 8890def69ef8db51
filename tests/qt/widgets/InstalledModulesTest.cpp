// What the widgets need of the system: every QML module they import, the
// dialogs' own QML fallback and the SVG image reader, each named with the
// Debian package that brings it and that the install list must hold.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace widgets_test {
namespace {

// A row pairs a QML module with its Debian package. The import text is pasted into a QML document
// without a version, and the package must equal a whole line of the list; several rows may share
// one package.
struct ModuleRow {
    const char* import;
    const char* package;
};

// Each trimmed line is one entry and # marks a comment at the start of a line alone, so a note
// after a name would become part of the name and no lookup would match it. If the file cannot be
// opened, the failure is recorded and the set comes back empty, which fails the lookups as well.
QSet<QString> listedPackages()
{
    QFile file(QStringLiteral(WIDGETS_TEST_DIR "/../../../scripts/packages.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    QSet<QString> packages;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            packages.insert(line);
    }
    return packages;
}

TEST(InstalledModules, EveryModuleTheWidgetsImportIsInstalledAndListed)
{
    const std::vector<ModuleRow> rows = {
        {"QtQml", "qml6-module-qtqml"},
        {"QtQml.Models", "qml6-module-qtqml-models"},
        {"QtQml.WorkerScript", "qml6-module-qtqml-workerscript"},
        {"QtQuick", "qml6-module-qtquick"},
        {"QtQuick.Window", "qml6-module-qtquick-window"},
        {"QtQuick.Controls", "qml6-module-qtquick-controls"},
        {"QtQuick.Controls.Basic", "qml6-module-qtquick-controls"},
        {"QtQuick.Templates", "qml6-module-qtquick-templates"},
        {"QtQuick.Layouts", "qml6-module-qtquick-layouts"},
        {"QtQuick.Dialogs", "qml6-module-qtquick-dialogs"},
        // The dialogs drawn in QML where the platform offers none.
        {"QtQuick.Dialogs.quickimpl", "qml6-module-qtquick-dialogs"},
        {"Qt.labs.folderlistmodel", "qml6-module-qt-labs-folderlistmodel"},
        {"Qt.labs.platform", "qml6-module-qt-labs-platform"},
        // The icons recoloured as they load.
        {"QtQuick.Controls.impl", "qml6-module-qtquick-controls"},
    };
    const QSet<QString> listed = listedPackages();
    QQmlEngine engine;
    // The two checks of a row do not depend on each other, and both are EXPECTs, so one run
    // reports every module that is missing from the list or from the system.
    for (const ModuleRow& row : rows) {
        SCOPED_TRACE(row.import);
        EXPECT_TRUE(listed.contains(QLatin1String(row.package)))
            << row.package << " is missing from scripts/packages.txt";
        QQmlComponent component(&engine);
        // QtQml supplies QtObject, so the document needs nothing else but the module under test.
        // An import that cannot be resolved leaves the component in error, and create() then
        // returns null with the reason in errorString().
        component.setData(QByteArray("import QtQml\nimport ") + row.import + "\nQtObject {}\n",
                          QUrl(QStringLiteral("qrc:/widgets_test/Import.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_NE(object, nullptr) << "module " << row.import << " is not installed (package " << row.package
                                   << "): " << component.errorString().toStdString();
    }
}

TEST(InstalledModules, SvgDrawingsAreRead)
{
    EXPECT_TRUE(listedPackages().contains(QStringLiteral("libqt6svg6")))
        << "libqt6svg6 is missing from scripts/packages.txt";
    // Fatal, because without the reader the decoding below could only fail with a less telling
    // message.
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("svg"))
        << "no SVG image reader (package libqt6svg6)";
    QImageReader reader(QStringLiteral(":/app/res/images/slider-handle.svg"));
    // Set before read(), as the size applies while decoding: the image must come out at exactly 22
    // by 30.
    reader.setScaledSize({22, 30});
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(22, 30));
}

} // namespace
} // namespace widgets_test
