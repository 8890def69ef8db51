#pragma once

// The side panels of the main view show whole or not at all: checked on
// every frame made while the application starts on a photograph.

#include "RightPanelFixture.h"

#include <QImage>
#include <QSet>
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

// What moves by itself at or below the object among what is shown: the
// running animations of behaviours, transitions and animations of their
// own, and the highlights of lists and grids on their way to the current
// item, each named by the item that holds it.
inline void collectMoving(QObject* object, QStringList& moving, QSet<const QObject*>& seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (auto* item = qobject_cast<QQuickItem*>(object); item && !item->isVisible())
        return;
    const auto owner = [&] {
        QString name;
        for (QObject* up = object->parent(); up && name.isEmpty(); up = up->parent())
            if (qobject_cast<QQuickItem*>(up) && !up->objectName().isEmpty())
                name = up->objectName();
        return QString::fromLatin1(object->parent() ? object->parent()->metaObject()->className() : "") + " in " + name;
    };
    const QByteArray type = object->metaObject()->className();
    // A list or grid moves a highlight of its own after its current item,
    // drawn or not: each step of that slide is one more frame of the window.
    if (object->inherits("QQuickItemView") && object->property("highlightFollowsCurrentItem").toBool()) {
        const auto* highlight = object->property("highlightItem").value<QQuickItem*>();
        const auto* current = object->property("currentItem").value<QQuickItem*>();
        if (highlight && current
            && QRectF(highlight->position(), highlight->size()) != QRectF(current->position(), current->size()))
            moving << "highlight of " + QString::fromLatin1(type) + " " + object->objectName() + " in " + owner();
    }
    if (type == "QQuickBehavior") {
        const auto* animation = object->property("animation").value<QObject*>();
        if (animation && animation->property("running").toBool())
            moving << "behaviour of " + owner();
    } else if (object->inherits("QQuickTransition")) {
        if (object->property("running").toBool())
            moving << "transition of " + owner();
        return;
    } else if (object->inherits("QQuickAbstractAnimation")) {
        const QObject* up = object->parent();
        const bool held = up && (up->inherits("QQuickAbstractAnimation") || up->inherits("QQuickBehavior"));
        if (!held && object->property("running").toBool())
            moving << QString::fromLatin1(type) + " of " + owner();
        return;
    }
    for (QObject* child : object->children())
        collectMoving(child, moving, seen);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems())
            collectMoving(child, moving, seen);
}

inline QStringList movingParts(QObject* under)
{
    QStringList moving;
    QSet<const QObject*> seen;
    collectMoving(under, moving, seen);
    return moving;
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
    // every panel must be whole on the first frame that shows it, nothing in
    // either may move by itself while nobody has pressed anything,
    // and the window must say at the end that it is finished, after which
    // the screen stays as it is.
    void startAndCheckThePanels()
    {
        QQuickWindow* shown = nullptr;
        for (QObject* root : engine->rootObjects())
            if (auto* candidate = qobject_cast<QQuickWindow*>(root); candidate && candidate->objectName() == "ApplicationWindow")
                shown = candidate;
        ASSERT_NE(shown, nullptr);
        const QString panels[] = {QStringLiteral("obj-leftPanel-loader"), QStringLiteral("rightPanelLoader")};
        std::map<QString, QStringList> missingWhenFirstSeen;
        // What first moved by itself in each panel in sight: nobody has
        // pressed anything, so nothing there may slide.
        std::map<QString, QStringList> firstMoving;
        // Every size the preview is laid out at: each new one costs a whole
        // new render of the photograph and moves it on the screen.
        QStringList previewSizes;
        QObject frames;
        // Looked at as the frame takes the scene, after whatever the views
        // decide as it is about to be made (a panel's watch among them, made
        // after this look was set up): what is found is what the frame shows.
        // A render thread of its own would call this while the GUI thread waits.
        QObject::connect(shown, &QQuickWindow::beforeSynchronizing, &frames, [&] {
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
                if (loader && seen(loader) && firstMoving[name].isEmpty())
                    firstMoving[name] = movingParts(loader);
            }
        }, Qt::DirectConnection);
        openPanel();
        EXPECT_TRUE(waitFor([&] { return shown->property("finished").toBool(); }, 60000))
            << "the window never said it was finished";
        // The screen stays as the finished window showed it: the next frames
        // have nothing moving and look the same.
        const QImage finishedLook = shown->grabWindow();
        for (int frame = 0; frame < 5; ++frame) {
            ASSERT_TRUE(nextFrame());
            EXPECT_EQ(movingParts(shown->contentItem()).join("\n").toStdString(), "") << "frame " << frame;
            EXPECT_TRUE(shown->grabWindow() == finishedLook) << "frame " << frame << " differs";
        }
        EXPECT_EQ(previewSizes.size(), 1) << "the preview was laid out at " << previewSizes.join(", ").toStdString();
        for (const QString& name : panels) {
            SCOPED_TRACE(name.toStdString());
            // An application without that panel has none to show.
            QQuickItem* loader = findItem(shown->contentItem(), name);
            if (!loader || !loader->property("item").value<QObject*>())
                continue;
            ASSERT_TRUE(missingWhenFirstSeen.count(name)) << "never shown";
            EXPECT_EQ(missingWhenFirstSeen[name].join("\n").toStdString(), "");
            EXPECT_EQ(firstMoving[name].join("\n").toStdString(), "") << "moved by itself in sight";
        }
    }
};

} // namespace rightpanel_test
