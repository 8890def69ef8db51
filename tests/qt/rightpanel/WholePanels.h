#pragma once

// The side panels of the main view show whole or not at all: checked on
// every frame made while the application starts on a photograph.

#include "RightPanelFixture.h"

#include <QStringList>
#include <map>

namespace rightpanel_test {

// What of the items below is not there yet: loaders still loading, and
// pictures with a source that are not drawn.
inline QStringList missingParts(QQuickItem* item)
{
    QStringList missing;
    if (!item->isVisible())
        return missing;
    constexpr int kReady = 1, kLoading = 2;
    const int status = item->property("status").toInt();
    const QString name = QString::fromLatin1(item->metaObject()->className()) + " " + item->objectName();
    if (item->inherits("QQuickLoader") && status == kLoading)
        missing << "loading " + name;
    if (item->inherits("QQuickImageBase") && !item->property("source").toUrl().isEmpty() && status != kReady)
        missing << "no picture " + name + " " + item->property("source").toString();
    for (QQuickItem* child : item->childItems())
        missing << missingParts(child);
    return missing;
}

class WholePanelsFixture : public RightPanelFixture {
protected:
    using RightPanelFixture::RightPanelFixture;

    // A person sees the item: it has its content, and neither it nor any
    // item around it is hidden.
    static bool seen(QQuickItem* loader)
    {
        if (!loader->isVisible() || !loader->property("item").value<QObject*>())
            return false;
        for (QQuickItem* up = loader; up; up = up->parentItem())
            if (up->opacity() == 0)
                return false;
        return true;
    }

    // Starts on the photograph, looking at each frame before it is made;
    // every panel must be whole on the first frame that shows it, and the
    // window must say at the end that it is finished.
    void startAndCheckThePanels()
    {
        QQuickWindow* shown = nullptr;
        for (QObject* root : engine->rootObjects())
            if (auto* candidate = qobject_cast<QQuickWindow*>(root); candidate && candidate->objectName() == "ApplicationWindow")
                shown = candidate;
        ASSERT_NE(shown, nullptr);
        const QString panels[] = {QStringLiteral("obj-leftPanel-loader"), QStringLiteral("rightPanelLoader")};
        std::map<QString, QStringList> missingWhenFirstSeen;
        // Every size the preview is laid out at: each new one costs a whole
        // new render of the photograph and moves it on the screen.
        QStringList previewSizes;
        QObject frames;
        QObject::connect(shown, &QQuickWindow::afterAnimating, &frames, [&] {
            if (QQuickItem* preview = findItem(shown->contentItem(), QStringLiteral("ImagePreviewSection"));
                preview && preview->width() > 0 && preview->height() > 0) {
                const QString size = QStringLiteral("%1x%2").arg(preview->width()).arg(preview->height());
                if (previewSizes.isEmpty() || previewSizes.last() != size)
                    previewSizes << size;
            }
            for (const QString& name : panels) {
                QQuickItem* loader = findItem(shown->contentItem(), name);
                if (loader && !missingWhenFirstSeen.count(name) && seen(loader))
                    missingWhenFirstSeen[name] = missingParts(loader);
            }
        });
        openPanel();
        EXPECT_TRUE(waitFor([&] { return shown->property("finished").toBool(); }, 60000))
            << "the window never said it was finished";
        EXPECT_EQ(previewSizes.size(), 1) << "the preview was laid out at " << previewSizes.join(", ").toStdString();
        for (const QString& name : panels) {
            SCOPED_TRACE(name.toStdString());
            // An application without that panel has none to show.
            QQuickItem* loader = findItem(shown->contentItem(), name);
            if (!loader || !loader->property("item").value<QObject*>())
                continue;
            ASSERT_TRUE(missingWhenFirstSeen.count(name)) << "never shown";
            EXPECT_EQ(missingWhenFirstSeen[name].join("\n").toStdString(), "");
        }
    }
};

} // namespace rightpanel_test
