#include "RightPanelFixture.h"

#include "image/ImageContainerUIController.h"
#include "preset/FiltersDBController.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <algorithm>

namespace rightpanel_test {

namespace {

const QString kEditors = QStringLiteral("qrc:/app/res/qml/VelWidgets/dynamicFilters/");

} // namespace

QUrl EditorRedirect::intercept(const QUrl& url, DataType type)
{
    // A loader's source is resolved as a URL text first.
    if (!redirecting || (type != QmlFile && type != UrlString))
        return url;
    const QString text = url.toString();
    if (text == kEditors + QStringLiteral("SlidersList.qml"))
        return QUrl::fromLocalFile(QStringLiteral(RIGHTPANEL_EDITORS_DIR "/TestSlidersEditor.qml"));
    if (text == kEditors + QStringLiteral("ColorPicker.qml"))
        return QUrl::fromLocalFile(QStringLiteral(RIGHTPANEL_EDITORS_DIR "/NotBuilt.qml"));
    return url;
}

RightPanelFixture::RightPanelFixture(ui::common::ApplicationConfiguration::ApplicationType type,
                                     std::shared_ptr<ui::UiController::UiControllerFactory> factory)
    : PreviewFixture(type, std::move(factory))
{
    takeControllers();
}

RightPanelFixture::RightPanelFixture(ui::common::ApplicationConfiguration::ApplicationType type, ControllerMaker make)
    : PreviewFixture(type, std::move(make))
{
    takeControllers();
}

EditorRedirect& EditorRedirect::instance()
{
    static EditorRedirect redirect;
    return redirect;
}

void RightPanelFixture::takeControllers()
{
    engine->addUrlInterceptor(&EditorRedirect::instance());
    // Editors the start-up looked for already are looked for again.
    engine->trimComponentCache();
    corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    stack = corrections ? corrections->getDynamicFilterList().get() : nullptr;
}

void RightPanelFixture::restart()
{
    PreviewFixture::restart();
    takeControllers();
}

RightPanelFixture::~RightPanelFixture() = default;

void RightPanelFixture::openPanel(int width, int height)
{
    ASSERT_NE(preview(width, height), nullptr);
    ASSERT_TRUE(waitFor([&] { return panel() != nullptr && scrollView() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return sectionsOpened(panel()); }));
    // The first pictures may be coarse previews: the photograph is open once
    // the picture of the engine's final render is on screen.
    ASSERT_TRUE(waitForFinalPicture([&] { open(photo("480x320")); }));
    // A notice the opening raised took the activation, as a window manager gives it back.
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
}

void RightPanelFixture::addFilters(const QStringList& engineKeys)
{
    ASSERT_TRUE(corrections && stack);
    const auto filters = corrections->getFiltersDBController();
    const int before = stack->filtersCount();
    // A person adds filters with a press: only after one do the new sections
    // bring themselves into view. The group's caption takes it harmlessly.
    clickAt(centreOf(item(QStringLiteral("pinLoupeAndHistogram"))));
    for (const QString& key : engineKeys) {
        ASSERT_TRUE(waitFor([&] { return filters->findBasicInfo(key).has_value(); })) << key.toStdString();
        stack->filterButtonClicked(*filters->findBasicInfo(key));
    }
    const int count = before + static_cast<int>(engineKeys.size());
    ASSERT_EQ(stack->filtersCount(), count);
    ASSERT_TRUE(waitFor([&] { return section(count - 1) != nullptr; }));
    // Until then the new sections grow under their neighbours and scroll the panel.
    ASSERT_TRUE(waitFor([&] { return sectionsOpened(panel()); }));
    ASSERT_TRUE(settled(scrollView()->property("contentItem").value<QQuickItem*>()));
}

QStringList RightPanelFixture::stackOrder() const
{
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("DynamicFiltersModel"));
    QStringList keys;
    if (!model)
        return keys;
    const int role = model->roleNames().key("engine_key");
    for (int row = 0; row < model->rowCount(); ++row)
        keys << model->index(row, 0).data(role).toString();
    return keys;
}

QQuickItem* RightPanelFixture::section(int row) const
{
    QQuickItem* dropArea = item(QStringLiteral("dynamicFilter%1").arg(row));
    if (!dropArea)
        return nullptr;
    for (QQuickItem* child : dropArea->childItems())
        for (QQuickItem* inner : child->childItems())
            if (inner->objectName().endsWith(QStringLiteral("FilterSection%1").arg(row)))
                return inner;
    return nullptr;
}

QQuickItem* RightPanelFixture::pinBox() const
{
    QQuickItem* header = item(QStringLiteral("pinLoupeAndHistogram"));
    if (!header)
        return nullptr;
    for (QQuickItem* child : header->childItems())
        if (QByteArray(child->metaObject()->className()).contains("CheckBox"))
            return child;
    return nullptr;
}

void RightPanelFixture::click(QQuickItem* target, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NE(target, nullptr);
    // Two frames alike can also be the first two of a slide (a section above
    // starting to close): an item of the panel's scrolled content is pressed
    // once it is drawn on top at its centre as well, not under the top row,
    // or, should something of its own lie over its centre, once it rests.
    // A person also waits for a control that is still disabled (the
    // application busy after a save or an opening) before pressing it.
    QQuickItem* view = scrollView();
    if (view && view->isAncestorOf(target))
        (void)waitFor([&] { return settled(target) && onTop(target) && target->isEnabled(); }, 20000);
    else
        (void)waitFor([&] { return target->isEnabled(); }, 20000);
    ASSERT_TRUE(settled(target));
    clickAt(centreOf(target), modifiers);
}

void RightPanelFixture::bringIntoView(QQuickItem* target)
{
    QQuickItem* view = scrollView();
    if (!view || !view->isAncestorOf(target))
        return;
    const QRectF place = target->mapRectToItem(view, QRectF(0, 0, target->width(), target->height()));
    // A press reaches the item while its centre can be seen.
    if (place.center().y() >= 0 && place.center().y() <= view->height())
        return;
    qreal shift = 0;
    if (place.top() < 0)
        shift = place.top();
    else if (place.bottom() > view->height())
        shift = std::min(place.bottom() - view->height(), place.top());
    const qreal from = view->property("contentY").toReal();
    const qreal end = std::max<qreal>(0, view->property("contentHeight").toReal() - view->height());
    const qreal to = std::clamp<qreal>(from + shift, 0, end);
    if (qAbs(to - from) < 0.5)
        return;
    ASSERT_NO_FATAL_FAILURE(scrollTo(to));
    ASSERT_TRUE(settled(target));
}

namespace {

// Whether a behaviour declared on the object is animating a change.
bool behaviourRuns(const QObject* owner)
{
    if (!owner)
        return false;
    for (const QObject* child : owner->children()) {
        if (QByteArray(child->metaObject()->className()) != "QQuickBehavior")
            continue;
        const auto* animation = child->property("animation").value<QObject*>();
        if (animation && animation->property("running").toBool())
            return true;
    }
    return false;
}

} // namespace

bool RightPanelFixture::scrolling() const
{
    return behaviourRuns(scrollView());
}

bool RightPanelFixture::growing(QQuickItem* section) const
{
    return section && behaviourRuns(findItem(section, QStringLiteral("accordionContent")));
}

bool RightPanelFixture::settled(QQuickItem* target)
{
    QRectF last;
    for (int frames = 0; frames < 600; ++frames) {
        const QRectF now(target->mapToScene(QPointF(0, 0)), target->size());
        if (now == last && !scrolling())
            return true;
        last = now;
        // No frame at all in the wait: nothing is moving.
        if (!nextFrame())
            return QRectF(target->mapToScene(QPointF(0, 0)), target->size()) == last && !scrolling();
    }
    return false;
}

bool RightPanelFixture::resting()
{
    QQuickItem* view = scrollView();
    if (!view)
        return false;
    const auto place = [&] {
        return std::make_pair(view->property("contentHeight").toReal(), view->property("contentY").toReal());
    };
    const auto still = [&] {
        return !scrolling() && !testsupport::firstBelow(panel(), [](QQuickItem* under) {
            return under->objectName() == QStringLiteral("accordionContent") && behaviourRuns(under);
        });
    };
    auto last = place();
    int alike = 0;
    for (int frames = 0; frames < 600 && alike < 3; ++frames) {
        // No frame at all in the wait: nothing is moving.
        if (!nextFrame())
            return place() == last && still();
        const auto now = place();
        alike = now == last && still() ? alike + 1 : 0;
        last = now;
    }
    return alike >= 3;
}

namespace {

// Whether an open popup of the window is modal: the popups' layer then takes
// every press outside it, drawn over it or not.
bool modalPopupOpen(const QQuickWindow& window)
{
    const QList<QObject*> objects = window.findChildren<QObject*>();
    return std::any_of(objects.begin(), objects.end(), [](const QObject* object) {
        return object->inherits("QQuickPopup") && object->property("modal").toBool() &&
               object->property("visible").toBool();
    });
}

// The topmost visible item drawn at the scene point under `root`, children
// above their parent and in stacking order; a clipping item hides what lies
// outside it. The popups' layer spans the window while any popup is open
// (a tooltip over another part of it): the layer itself covers only while a
// popup is modal, its popups and dimmers cover where they are drawn.
QQuickItem* topmostUnder(QQuickItem* root, QPointF scene, bool modal)
{
    if (!root->isVisible() || root->opacity() <= 0)
        return nullptr;
    const bool inside = root->contains(root->mapFromScene(scene));
    if (root->clip() && !inside)
        return nullptr;
    QList<QQuickItem*> children = root->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        if (QQuickItem* found = topmostUnder(*child, scene, modal))
            return found;
    if (!modal && root->inherits("QQuickOverlay"))
        return nullptr;
    return inside ? root : nullptr;
}

} // namespace

bool RightPanelFixture::sectionsOpened(QQuickItem* under) const
{
    if (!under)
        return false;
    if (under->objectName() == QStringLiteral("accordionContent")) {
        QQuickItem* header = under->parentItem()->property("switcherItem").value<QQuickItem*>();
        if (!header || (header->property("checked").toBool() && !under->property("heightBehaviourOn").toBool()))
            return false;
    }
    const QList<QQuickItem*> children = under->childItems();
    return std::all_of(children.begin(), children.end(), [this](QQuickItem* child) { return sectionsOpened(child); });
}

QQuickItem* RightPanelFixture::topmostAt(QPointF scene) const
{
    return topmostUnder(window()->contentItem(), scene, modalPopupOpen(*window()));
}

bool RightPanelFixture::onTop(QQuickItem* target) const
{
    for (QQuickItem* at = topmostAt(centreOf(target)); at; at = at->parentItem())
        if (at == target)
            return true;
    return false;
}

void RightPanelFixture::clickAt(QPointF scene, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(window(), Qt::LeftButton, modifiers, scene.toPoint());
}

void RightPanelFixture::scrollTo(qreal contentY)
{
    QQuickItem* view = scrollView();
    ASSERT_NE(view, nullptr);
    // After any scroll the panel runs by itself (a section bringing itself into view).
    auto* content = view->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(resting());
    view->setProperty("contentY", contentY);
    ASSERT_TRUE(waitFor([&] { return qAbs(view->property("contentY").toReal() - contentY) < 0.5; }))
        << "at " << view->property("contentY").toReal() << " for " << contentY << " of "
        << view->property("contentHeight").toReal() << " in " << view->height();
    ASSERT_TRUE(settled(content));
}

bool RightPanelFixture::saveNonDestructive(const std::filesystem::path& file)
{
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    if (!images)
        return false;
    images->setNonDestrWorkflow(true);
    images->save(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    return waitFor([&] { return std::filesystem::exists(file) && images->isIdle(); }, 60000);
}

} // namespace rightpanel_test
