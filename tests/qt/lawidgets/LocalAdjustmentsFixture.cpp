/*
 * Drives the local adjustments of a real preview for the tests: SetUp opens a photograph and
 * fetches the controller, its proxy model and the history, on which the other helpers rely.
 * Adjustments are named by id, and each read looks up the current row again, so rows may shift
 * between calls. Gestures go to the window as mouse events, while results are read from the model,
 * the history or the rendered image. Helpers that create something wait until its widget exists.
 */
#include "LocalAdjustmentsFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>

namespace lawidgets_test {

void LocalAdjustmentsFixture::TearDown()
{
    // The base goes first, so that warnings raised while the preview is taken down are checked
    // too. A message above debug and info level that mentions a .qml file fails the test.
    PreviewFixture::TearDown();
    for (const auto& [type, text] : messages.messages())
        if (type != QtDebugMsg && type != QtInfoMsg && text.contains(QStringLiteral(".qml")))
            ADD_FAILURE() << text.toStdString();
}

void LocalAdjustmentsFixture::SetUp()
{
    preview(1000, 700);
    open(photo("1200x800"));
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    ASSERT_NE(corrections, nullptr);
    corrections->setLaTypeImpl(laType);
    adjustments = qobject_cast<ui::controlPoint::LocalAdjustmentsController*>(
        corrections->property("localAdjustmentsController").value<QObject*>());
    ASSERT_NE(adjustments, nullptr);
    model = adjustments->localAdjustmentsProxyModel();
    output = item(QStringLiteral("ImagePreviewOutputSection"));
    ASSERT_NE(output, nullptr);
    history = contextObject("HistoryCommandController");
    ASSERT_NE(history, nullptr);
}

// The kind has to be set before the adjustment is added, and is set back to None so that later
// clicks add nothing. Storing makes the addition a history step of its own, outside the steps a
// test counts afterwards.
int LocalAdjustmentsFixture::add(ui::controlPoint::Type kind, QPointF onOutput)
{
    adjustments->resetAddingLocalAdjustment(kind);
    const int id = adjustments->addLocalAdjustment(onOutput);
    adjustments->storeHistoryCommand();
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::None);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget(id) != nullptr; })) << "no widget for " << id;
    return id;
}

int LocalAdjustmentsFixture::rowOf(int id) const
{
    const int idRole = model->roleNames().key("cp_id");
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->data(model->index(row, 0), idRole).toInt() == id)
            return row;
    return -1;
}

QVariant LocalAdjustmentsFixture::data(int id, const char* role) const
{
    const int row = rowOf(id);
    return row < 0 ? QVariant() : model->data(model->index(row, 0), model->roleNames().key(role));
}

QVariant LocalAdjustmentsFixture::geometry(int id, const char* property) const
{
    const QVariant value = data(id, "cp_geometry");
    const QMetaType type = value.metaType();
    const QMetaObject* meta = type.metaObject();
    // An unknown id ends here, as its empty QVariant has no meta-object. The caller gets an
    // invalid value that reads as 0 or false, so the result can be polled.
    if (!meta)
        return {};
    const int index = meta->indexOfProperty(property);
    // The role holds a pointer to the row's geometry.
    const void* gadget = (type.flags() & QMetaType::PointerToGadget) ? *static_cast<void* const*>(value.constData())
                                                                     : value.constData();
    return index < 0 || !gadget ? QVariant() : meta->property(index).readOnGadget(gadget);
}

QQuickItem* LocalAdjustmentsFixture::widget(int id) const
{
    QQuickItem* repeater = item(QStringLiteral("LocalAdjustmentsRepeater"));
    if (!repeater)
        return nullptr;
    // The Repeater's delegates are its siblings, not its children. The isValid check matters for
    // id 0, since an item without the property would also read as 0.
    for (QQuickItem* child : repeater->parentItem()->childItems())
        if (child != repeater && child->property("controlPointId").toInt() == id &&
            child->property("controlPointId").isValid())
            return child;
    return nullptr;
}

// Counts the steps up to the current one: index 0 gives 1, and the empty history's 500 gives 501 %
// 501 = 0.
unsigned LocalAdjustmentsFixture::historySteps() const
{
    // An empty history reads as the limit, 500.
    return (history->property("currentIndex").toUInt() + 1) % 501;
}

std::set<int> LocalAdjustmentsFixture::selectedIds() const
{
    std::set<int> ids;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (model->data(index, model->roleNames().key("cp_selected")).toBool())
            ids.insert(model->data(index, model->roleNames().key("cp_id")).toInt());
    }
    return ids;
}

// An empty set leaves nothing selected.
void LocalAdjustmentsFixture::select(const std::set<int>& ids)
{
    adjustments->deselectAllLocalAdjustments();
    for (const int id : ids)
        adjustments->selectLocalAdjustment(id, true, ui::controlPoint::LocalAdjustmentSelectTypeClass::AddSelect);
}

void LocalAdjustmentsFixture::press(QPointF at, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(window(), Qt::LeftButton, modifiers, at.toPoint());
}

void LocalAdjustmentsFixture::moveTo(QPointF at, Qt::KeyboardModifiers modifiers)
{
    // The left button is passed as held, so this is a drag move and belongs between press and
    // release. The position keeps its fraction, while those two round to whole pixels.
    QMouseEvent move(QEvent::MouseMove, at, window()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(window(), &move);
    QCoreApplication::processEvents();
}

void LocalAdjustmentsFixture::release(QPointF at, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(window(), Qt::LeftButton, modifiers, at.toPoint());
}

// The url must be taken before the change that causes the render. Each round waits for an output
// newer than the last and skips the coarse ones; a timeout or 40 outputs without a full-size one
// fails the test and returns a null image.
QImage LocalAdjustmentsFixture::fullRenderAfter(const QString& url, QSize fullSize)
{
    QString last = url;
    for (int i = 0; i < 40; ++i) {
        if (!waitForOutputAfter(last))
            break;
        last = provider->output();
        const QImage image = served(last);
        if (image.size() == fullSize)
            return image;
    }
    ADD_FAILURE() << "no full-size render after " << url.toStdString();
    return {};
}

double LocalAdjustmentsFixture::meanGrey(const QImage& image, QRectF fraction)
{
    // At least one pixel each way keeps the division below from dividing by zero. On an image 1200
    // wide, an x of 0.25 and a width of 0.5 cover columns 300 to 899.
    const QRect r(int(fraction.x() * image.width()), int(fraction.y() * image.height()),
                  std::max(1, int(fraction.width() * image.width())),
                  std::max(1, int(fraction.height() * image.height())));
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (r.width() * r.height());
}

void LocalAdjustmentsFixture::clickOnImage(QPointF onOutput, Qt::KeyboardModifiers modifiers)
{
    // Coming from 2 to the right makes the second move a real change of position, even if the
    // pointer already rests on the spot.
    QTest::mouseMove(window(), onImage(onOutput + QPointF(2, 0)).toPoint());
    QTest::mouseMove(window(), onImage(onOutput).toPoint());
    press(onImage(onOutput), modifiers);
    release(onImage(onOutput), modifiers);
}

int LocalAdjustmentsFixture::startPolygon(QPointF first)
{
    // The antenna's rows would lie over some corners.
    adjustments->setProperty("showAntenna", false);
    // The kind stays set after the first corner, unlike in add, so that further clicks can
    // continue the polygon.
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::PositivePolygon);
    const int rows = model->rowCount();
    clickOnImage(first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == rows + 1; }));
    // The new adjustment is expected in the last row, whose index is the old row count.
    const int id = model->data(model->index(rows, 0), model->roleNames().key("cp_id")).toInt();
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget(id) != nullptr; }));
    return id;
}

// Needs at least one point. The closing click lands 3 right of and 3 below the first corner, near
// enough to complete the shape: three points take four clicks.
int LocalAdjustmentsFixture::drawPolygon(const std::vector<QPointF>& points)
{
    const int id = startPolygon(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        clickOnImage(points[i]);
    clickOnImage(points.front() + QPointF(3, 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return geometry(id, "complete").toBool(); }));
    return id;
}

} // namespace lawidgets_test
