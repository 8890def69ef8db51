// The four modules as the engine of an application finds them, through the
// import path "qrc:/" alone: each qmldir, every type it declares and the
// views loaded by URL compile under the offscreen platform.
#include "settings/Settings.h"
#include "ui/UiController.h"

#include <velControls/PopupController.h>

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct Declaration {
    QString name;
    QString file;
    bool singleton;
};

// Lines keep their order in both lists, which the header comparison depends on.
struct Qmldir {
    QStringList header; // the lines before the declarations
    std::vector<Declaration> declarations;
};

Qmldir readQmldir(const QString& uri)
{
    // "singleton Foo 254.0 qml/Foo.qml" gives the name "Foo", the file "qml/Foo.qml" and a
    // captured first group; without the leading word that group stays uncaptured. A declaration
    // with another version doesn't match, lands in the header and so fails the header test.
    static const QRegularExpression declaration(QStringLiteral(R"(^(singleton )?(\w+) 254\.0 (\S.*)$)"));
    QFile file(":/" + uri + "/qmldir");
    Qmldir qmldir;
    // A qmldir that can't be opened comes back empty, and the comparison of its header then fails.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return qmldir;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const auto match = declaration.match(line);
        if (match.hasMatch())
            qmldir.declarations.push_back({match.captured(2), match.captured(3), match.hasCaptured(1)});
        else
            qmldir.header.append(line);
    }
    return qmldir;
}

QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty when the component has no errors, so it can be streamed into a message without a check.
QString errorsOf(const QQmlComponent& component)
{
    QStringList texts;
    for (const QQmlError& error : component.errors())
        texts.append(error.toString());
    return texts.join('\n');
}

class QmlModulesTest : public testing::Test {
protected:
    // The native types and the popup queue as the application registers them before any view.
    QmlModulesTest()
    {
        // Lets "import app" find its module at qrc:/app/qmldir.
        engine.addImportPath(QStringLiteral("qrc:/"));
        ui::UiController::registerCommonQmlTypes();
        ui::settings::Settings::registerGroupType();
        ui::velControls::PopupController::instance().registerContextProperty(&engine, QStringLiteral("PopupController"));
    }

    // Compiles the source text without creating its object.
    void expectCompiles(const QString& source, const std::string& what)
    {
        // setData() compiles at once, so the state can be read on the next line. The URL names no
        // real file; it only gives relative references and error messages a base inside the
        // resources.
        QQmlComponent component(&engine);
        component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/smoke/Probe.qml")));
        EXPECT_TRUE(component.isReady()) << what << ":\n" << errorsOf(component).toStdString();
    }

    QQmlEngine engine;
};

struct ModuleCase {
    const char* uri;
    QString typeinfo;
    // Paths relative to the module's root, written as a qmldir would write them.
    QStringList loadedByUrl; // files of the module that are not declared
};

// Gives two panels for each of the four names, eight paths in all.
QStringList applicationPanels()
{
    QStringList panels;
    for (const QString app : {"zozuraLumo", "colorLumo", "duvuroLumo", "tamber"})
        panels << "res/qml/VelLeftPanel/" + app + "/LeftPanel.qml" << "res/qml/VelRightPanel/" + app + "/RightPanel.qml";
    return panels;
}

void PrintTo(const ModuleCase& param, std::ostream* out)
{
    *out << param.uri;
}

// Joins the shared engine setup with a module as parameter, so each of the tests below runs once
// per module.
class ModuleTest : public QmlModulesTest, public testing::WithParamInterface<ModuleCase> {};

TEST_P(ModuleTest, QmldirNamesTheModuleAndPrefersItsResources)
{
    const QString uri = QString::fromLatin1(GetParam().uri);
    const Qmldir qmldir = readQmldir(uri);
    // Compares the whole list, so an extra, missing or reordered line fails too.
    EXPECT_EQ(qmldir.header, (QStringList{"module " + uri, "typeinfo " + GetParam().typeinfo, "prefer :/" + uri + "/"}));
}

TEST_P(ModuleTest, EveryDeclaredTypeIsItsFileAndCompiles)
{
    const QString uri = QString::fromLatin1(GetParam().uri);
    for (const Declaration& type : readQmldir(uri).declarations) {
        const QByteArray text = resourceBytes(":/" + uri + "/" + type.file);
        EXPECT_FALSE(text.isEmpty()) << type.file.toStdString();
        // For "res/qml/Foo.qml" the last path section is "Foo.qml" and the part before its first
        // dot "Foo", which must be the declared name.
        EXPECT_EQ(type.name, type.file.section('/', -1).section('.', 0, 0)) << type.file.toStdString();
        const bool script = type.file.endsWith(QStringLiteral(".js"));
        EXPECT_EQ(type.singleton, !script && text.contains("pragma Singleton")) << type.file.toStdString();
        // Scripts and singletons are reached through the module's qualifier.
        const QString use = script || type.singleton
                                ? QStringLiteral("QtObject { property var probe: M.%1 }").arg(type.name)
                                : QStringLiteral("M.%1 {}").arg(type.name);
        // Both values go into one arg() call, so a "%" sequence in the first could not be taken
        // for a marker by a second replacement.
        expectCompiles(QStringLiteral("import QtQml\nimport %1 254.0 as M\n%2\n").arg(uri, use),
                       type.name.toStdString());
    }
}

// A file of the module is either declared or one of the views loaded by URL.
TEST_P(ModuleTest, OnlyTheViewsLoadedByUrlAreNotDeclared)
{
    const QString uri = QString::fromLatin1(GetParam().uri);
    QStringList declared;
    for (const Declaration& type : readQmldir(uri).declarations)
        declared.append(type.file);
    const QString root = ":/" + uri + "/";
    QDirIterator files(root, {"*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // Cuts off the root, so ":/app/res/qml/MainView.qml" becomes "res/qml/MainView.qml", the
        // form used in the qmldir and in loadedByUrl.
        const QString file = files.next().mid(root.size());
        // Two booleans that must differ: a file in both lists fails just as one in neither does. A
        // new QML or script file therefore needs an entry in exactly one of them.
        EXPECT_NE(declared.contains(file), GetParam().loadedByUrl.contains(file)) << file.toStdString();
    }
}

TEST_P(ModuleTest, ImportsWithItsVersion)
{
    expectCompiles(QStringLiteral("import QtQml\nimport %1 254.0\nQtObject {}\n").arg(QString::fromLatin1(GetParam().uri)),
                   GetParam().uri);
}

// The module's name becomes part of the test's name, where googletest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Modules, ModuleTest,
                         testing::Values(ModuleCase{"app", "app.qmltypes",
                                                    applicationPanels() << "res/qml/aboutMain.qml"
                                                                        << "res/qml/noUImain.qml"
                                                                        << "res/qml/MainView.qml"},
                                         ModuleCase{"multi_app", "vel5.hdr.qmltypes",
                                                    {"res/qml/main.qml", "res/qml/dialogMain.qml",
                                                     "res/qml/MainView.qml"}},
                                         ModuleCase{"commonQml", "commonQml.qmltypes", {}},
                                         ModuleCase{"velControls", "velControls.qmltypes", {}}),
                         [](const auto& info) { return std::string(info.param.uri); });

TEST_F(QmlModulesTest, ViewsLoadedByUrlCompile)
{
    for (const QString url : {"qrc:/multi_app/res/qml/main.qml", "qrc:/multi_app/res/qml/dialogMain.qml",
                              "qrc:/multi_app/res/qml/MainView.qml", "qrc:/app/res/qml/aboutMain.qml",
                              "qrc:/app/res/qml/MainView.qml",
                              "qrc:/app/res/qml/noUImain.qml", "qrc:/app/res/qml/VelWidgets/SplashScreenWindow.qml"}) {
        // Unlike the probes above, this loads the real file by its URL, so relative references
        // resolve from its own folder. Nothing is created: the views need only compile.
        QQmlComponent component(&engine, QUrl(url));
        EXPECT_TRUE(component.isReady()) << url.toStdString() << ":\n" << errorsOf(component).toStdString();
    }
}

} // namespace
