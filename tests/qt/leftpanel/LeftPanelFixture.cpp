/*
 * Brings up an application's main window with its left panel and gives tests the steps to find,
 * click, reload and wait for its parts. The constructor switches the panel on before the base
 * fixture is built and then counts the thumbnails the engine delivers; the destructor undoes both.
 * Lookups start from panel(), which asks for the item anew, so they follow a panel that has been
 * reloaded. Clicks wait for a frame, and settled() waits for the sections to stop moving.
 */
#include "LeftPanelFixture.h"

#include "ControllerServices.h"
#include "IGeneralProcessingEngine.h"
#include "ProcessingResults.h"

#include <QQmlContext>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

namespace leftpanel_test {

namespace {

// Called inside the base's initialiser, so the switch is set before PreviewFixture's constructor
// runs; the constructor's own body would come after it.
Type withLeftPanel(Type type)
{
    corrections_test::showLeftPanel(true);
    return type;
}

} // namespace

LeftPanelFixture::LeftPanelFixture(Type type) : PreviewFixture(withLeftPanel(type))
{
    auto* processing = engine->rootContext()
                           ->contextProperty(QStringLiteral("ProcessingEngine"))
                           .value<vel::plugin::logic::IGeneralProcessingEngine*>();
    // Without an engine nothing is connected and the render counts stay empty.
    if (processing)
        results = processing->resultReady.connect([this](const vel::plugin::logic::ProcessingResults& result) {
            const QString id = QUrl::fromPercentEncoding(QByteArray::fromStdString(result.id));
            static const QString prefix = QStringLiteral("thumbnail-image_");
            // The prefix is 16 characters long, and the name starts after the next underscore:
            // "thumbnail-image_7_Warm_Sun" counts for "Warm_Sun". Results without pixels are not
            // counted.
            if (id.startsWith(prefix) && result.pixelData)
                ++renders[id.mid(id.indexOf(QLatin1Char('_'), prefix.size()) + 1)];
        });
}

LeftPanelFixture::~LeftPanelFixture()
{
    // The callback writes into this object's map, so it is cut off before the members are
    // destroyed.
    results.disconnect();
    corrections_test::showLeftPanel(false);
}

QQuickItem* LeftPanelFixture::showPanel(int width, int height)
{
    if (!preview(width, height))
        return nullptr;
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(settled());
    return panel();
}

QQuickItem* LeftPanelFixture::panel() const
{
    return item(QStringLiteral("VelPanelLeft"));
}

QQuickItem* LeftPanelFixture::inPanel(const QString& objectName) const
{
    return testsupport::findItem(panel(), objectName);
}

QQuickItem* LeftPanelFixture::firstPresetCell() const
{
    QQuickItem* presets = inPanel(QStringLiteral("grid"));
    QQuickItem* first = nullptr;
    (void)QTest::qWaitFor([&] {
        if (!presets)
            presets = inPanel(QStringLiteral("grid"));
        // Other children of the content item have no preset properties, and a missing index would
        // read as 0. The check for a valid name keeps them from passing as the first cell.
        for (QQuickItem* cell : presets ? presets->property("contentItem").value<QQuickItem*>()->childItems()
                                        : QList<QQuickItem*>())
            if (cell->property("presetIndex").toInt() == 0 && cell->property("presetName").isValid())
                first = cell;
        return first != nullptr;
    });
    return first;
}

QQuickItem* LeftPanelFixture::reloadPanel()
{
    QQuickItem* loader = item(QStringLiteral("obj-leftPanel-loader"));
    if (!loader)
        return nullptr;
    const QVariant source = loader->property("source");
    // The old panel must be gone before the source is set back, or loaded() could be satisfied by
    // it.
    loader->setProperty("source", QUrl());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel() == nullptr; }));
    loader->setProperty("source", source);
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(settled());
    return panel();
}

bool LeftPanelFixture::loaded()
{
    // The panel is made asynchronously: its items exist before they are complete.
    return QTest::qWaitFor(
        [&] {
            QQuickItem* loader = item(QStringLiteral("obj-leftPanel-loader"));
            // Status 1 is the loader's Ready. Comparing its item with the panel found by name
            // makes sure that both mean the same, finished object.
            return loader && loader->property("status").toInt() == 1 && panel() &&
                   loader->property("item").value<QQuickItem*>() == panel();
        },
        30000);
}

bool LeftPanelFixture::sectionOpen(const QString& switchName) const
{
    QQuickItem* header = inPanel(switchName);
    // A header that does not exist counts as closed.
    return header && header->property("checked").toBool();
}

void LeftPanelFixture::click(QQuickItem* target, Qt::KeyboardModifiers modifiers)
{
    // A failed assertion here leaves just this function; the calling test records the failure and
    // goes on.
    ASSERT_NE(target, nullptr);
    // Layouts place what just appeared when the next frame is made.
    ASSERT_TRUE(nextFrame());
    const QPoint centre = centreOf(target).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, modifiers, centre);
    QTest::mouseRelease(window(), Qt::LeftButton, modifiers, centre);
}

void LeftPanelFixture::clickHeader(const QString& switchName)
{
    ASSERT_TRUE(settled()) << switchName.toStdString();
    click(inPanel(switchName));
}

void LeftPanelFixture::type(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}

bool LeftPanelFixture::settled()
{
    QQuickItem* list = inPanel(QStringLiteral("accordionList"));
    // False when there is no list, or when it still moves after ten seconds.
    return list && QTest::qWaitFor([&] { return !list->property("isAnimationRunning").toBool(); }, 10000);
}

} // namespace leftpanel_test
