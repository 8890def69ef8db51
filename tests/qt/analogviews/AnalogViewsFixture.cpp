/*
 * Drives the main window for the analog filter tests: it opens the panel, puts one filter on,
 * moves the pointer and reads back the preview picture. A test calls start() first, which fills
 * plain and brings up the decorator that the other helpers look for. Rendering and loading go on
 * in the background, so most steps poll a condition through waitFor instead of reading a state
 * once. Pictures are compared either exactly or by their mean difference around a point.
 */
#include "AnalogViewsFixture.h"

#include "HistorySteps.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"

#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace analogviews_test {

// The cast gives null when the context object is missing or of another type. A constructor cannot
// use ASSERT, so start() checks it.
AnalogViewsFixture::AnalogViewsFixture() : RightPanelFixture(ui::common::ApplicationConfiguration::ZozuraLumo)
{
    history = qobject_cast<ui::history::HistoryCommandController*>(contextObject("HistoryCommandController"));
}

void AnalogViewsFixture::start(const QString& engineKey, int width, int height)
{
    ASSERT_NE(history, nullptr);
    openPanel(width, height);
    // Taken before the filter is added, since this is the untouched picture that later ones are
    // measured against.
    plain = current();
    ASSERT_FALSE(plain.isNull());
    addFilters({engineKey});
    ASSERT_TRUE(waitFor([&] { return stack->activeFilterEngineKey() == engineKey; }));
    hover(centreOf(outputImage()));
    // A decorator that is not null implies a loader, so the second half of the condition can use
    // it. The long message is built only on failure and copes with a missing loader itself.
    ASSERT_TRUE(waitFor([&] { return decorator() != nullptr && loader()->isVisible(); }))
        << "no decorator for " << engineKey.toStdString() << ": loader "
        << (loader() ? loader()->property("source").toString().toStdString() + " active "
                           + std::to_string(loader()->property("active").toBool()) + " state "
                           + std::to_string(loader()->property("isActiveState").toBool()) + " hovered "
                           + std::to_string(loader()->parentItem()->property("previewZoneHovered").toBool())
                     : std::string("none"));
    ASSERT_TRUE(nextFrame());
}

QQuickItem* AnalogViewsFixture::decorator() const
{
    QQuickItem* held = loader();
    // A property that holds no item converts to null, so callers see the same result for an empty
    // loader as for none.
    return held ? held->property("item").value<QQuickItem*>() : nullptr;
}

QQuickItem* AnalogViewsFixture::part(const QString& objectName) const
{
    // The loader's own item and the motion blur's arrows live side by side.
    QQuickItem* layer = loader() ? loader()->parentItem() : nullptr;
    // The search starts at the loader's parent, because a search from the loader would miss the
    // items beside it.
    return layer ? findItem(layer, objectName) : nullptr;
}

// Scales by the item's size and then maps to the scene: (0.5, 0.25) on an image item of 600 by 400
// is the local point (300, 100).
QPointF AnalogViewsFixture::onImage(QPointF relative) const
{
    const QQuickItem* image = outputImage();
    return image->mapToScene({relative.x() * image->width(), relative.y() * image->height()});
}

// The inverse of onImage. Points outside the photograph are not clamped and give values below 0 or
// above 1.
QPointF AnalogViewsFixture::toImage(QPointF scene) const
{
    const QQuickItem* image = outputImage();
    const QPointF local = image->mapFromScene(scene);
    return {local.x() / image->width(), local.y() / image->height()};
}

void AnalogViewsFixture::hover(QPointF scene)
{
    // The position is rounded to whole pixels, so a point that goes through toImage and back may
    // be slightly off.
    QTest::mouseMove(window(), scene.toPoint());
    QCoreApplication::processEvents();
}

void AnalogViewsFixture::dragHandle(QPointF from, QPointF to, int steps)
{
    hover(from);
    drag(from, to, Qt::NoModifier, steps);
    hover(to);
}

void AnalogViewsFixture::doubleClick(QPointF scene)
{
    hover(scene);
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, scene.toPoint());
}

void AnalogViewsFixture::setSlider(const char* name, float value)
{
    ASSERT_TRUE(ui::filter::dynamicActiveFilterHelper::setFilterSliderValue(*stack, QString::fromLatin1(name), value))
        << name;
}

namespace {

// Nothing means that the search goes on with the items below. The other two end it.
enum class Reach { Target, Blocked, Nothing };

// Walks the scene from the top down at the point: the target (or a part of
// it) comes first, or an item that takes mouse buttons and lies over it.
// Drawn items that take no input (a picture over a button) let the press through.
Reach reachAt(QQuickItem* at, QPointF scene, QQuickItem* target, QQuickItem** blocking = nullptr)
{
    // An invisible or fully transparent item hides its children too, so the whole branch is
    // skipped.
    if (!at->isVisible() || at->opacity() <= 0)
        return Reach::Nothing;
    // Children may reach beyond their parent, so being outside ends the search here only if the
    // item clips.
    const bool inside = at->contains(at->mapFromScene(scene));
    if (at->clip() && !inside)
        return Reach::Nothing;
    QList<QQuickItem*> children = at->childItems();
    // Siblings with equal z are drawn in child order, which the stable sort keeps. With A and B at
    // z 0 and C at z -1 the order becomes C, A, B, and the reversed loop tries B first.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        if (const Reach found = reachAt(*child, scene, target, blocking); found != Reach::Nothing)
            return found;
    if (!inside)
        return Reach::Nothing;
    // The topmost item is often a part of the target, such as a label in a button, so its parents
    // are searched as well.
    for (const QQuickItem* up = at; up; up = up->parentItem())
        if (up == target)
            return Reach::Target;
    // The popups' layer passes a press on (closing what it closes); the
    // popups themselves are its children.
    if (at->acceptedMouseButtons() == Qt::NoButton || at->isAncestorOf(target) || at->inherits("QQuickOverlay"))
        return Reach::Nothing;
    if (blocking)
        *blocking = at;
    return Reach::Blocked;
}

} // namespace

void AnalogViewsFixture::click(QQuickItem* target, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(settled(target));
    QQuickItem* blocking = nullptr;
    // The middle is worked out anew at each poll, because the item can still move while sections
    // open.
    ASSERT_TRUE(waitFor([&] {
        return reachAt(window()->contentItem(), centreOf(target), target, &blocking) == Reach::Target;
    })) << target->objectName().toStdString() << " stays under "
        << (blocking ? blocking->metaObject()->className() + std::string(" ") + blocking->objectName().toStdString()
                     : std::string("nothing that takes the press"));
    clickAt(centreOf(target), modifiers);
}

void AnalogViewsFixture::panelSettled()
{
    // A loader with status 2 keeps the wait going. Any other status, or no such loader at all,
    // lets it pass.
    ASSERT_TRUE(waitFor([&] {
        for (QQuickItem* loader : panel()->findChildren<QQuickItem*>())
            if (loader->objectName().startsWith(QStringLiteral("filterItemsListLoader"))
                && loader->property("status").toInt() == 2)
                return false;
        return true;
    }));
    // Rows without a section item are skipped, and the others must each stand still.
    for (int row = 0; row < stack->filtersCount(); ++row)
        if (QQuickItem* section = item(QStringLiteral("dynamicFilter%1").arg(row)))
            ASSERT_TRUE(settled(section));
}

QStringList AnalogViewsFixture::steps() const
{
    return parameditors_test::historySteps(*history);
}

void AnalogViewsFixture::undo()
{
    history->undo();
}

void AnalogViewsFixture::redo()
{
    history->redo();
}

QImage AnalogViewsFixture::current() const
{
    return served(provider->output());
}

QImage AnalogViewsFixture::waitForPicture(const std::function<bool(const QImage&)>& condition)
{
    QImage now;
    const bool met = waitFor([&] {
        now = current();
        return !now.isNull() && condition(now);
    });
    // ASSERT needs a function that returns void, so this is an EXPECT, and after a timeout the
    // last picture seen is still returned.
    EXPECT_TRUE(met) << "the preview never showed the picture waited for; the middle differs from the photograph by "
                     << differenceAt(now, plain, {0.5, 0.5}) << ", a corner by " << differenceAt(now, plain, {0.25, 0.3});
    return now;
}

QImage AnalogViewsFixture::settledPicture()
{
    // Starts null, so the first round can never match and at least two renders are needed. After
    // 20 rounds without two equal pictures in a row, or when a render does not finish, the result
    // is a null image.
    QImage last;
    for (int round = 0; round < 20; ++round) {
        // Each render starts with a coarse picture: on a loaded machine two
        // of them in a row could agree and pass for the state's picture.
        if (!waitForFinalPicture([&] { corrections->updateEngineParameters(nullptr); }, 60000))
            return {};
        const QImage now = current();
        if (!now.isNull() && now == last)
            return now;
        last = now;
    }
    return {};
}

bool AnalogViewsFixture::showsAgain(const QImage& picture)
{
    return waitFor([&] { return current() == picture; });
}

double differenceAt(const QImage& a, const QImage& b, QPointF relative, int r)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    // The second picture is scaled to the size of the first, so that both can be read at the same
    // pixel.
    const QImage y = b.convertToFormat(QImage::Format_RGB888).scaled(x.size());
    const int cx = int(relative.x() * x.width());
    const int cy = int(relative.y() * x.height());
    double sum = 0;
    int count = 0;
    // The square is cut off at the picture's edges. With r = 6 it has 13 by 13 pixels inside the
    // picture, but only 7 by 7 around the corner (0, 0).
    for (int row = std::max(0, cy - r); row <= std::min(x.height() - 1, cy + r); ++row)
        for (int col = std::max(0, cx - r); col <= std::min(x.width() - 1, cx + r); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            // Three channels per pixel: (10, 20, 30) against (13, 20, 24) adds 9 to the sum and 3
            // to the count, a mean of 3 on the scale of 0 to 255.
            count += 3;
        }
    // A null first picture or a square wholly outside leaves no pixels and gives 0, the same as
    // two equal pictures.
    return count ? sum / count : 0;
}

} // namespace analogviews_test
