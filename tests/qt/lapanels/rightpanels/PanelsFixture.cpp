/*
 * Opens the fixed-section right panel and lets tests click its parts, read its models and history,
 * and compare its renders. Tests call openPanel first: it waits until the panel is at rest and
 * stores the unedited picture that later renders are measured against. Changes go through the
 * correction controller, while values are read back from the models published in the panel's
 * context, so a check covers the path between them. Helpers that assert return only from
 * themselves on a failure, which is why calls to them are wrapped in ASSERT_NO_FATAL_FAILURE.
 */
#include "PanelsFixture.h"

#include "ControllerServices.h"
#include "HistorySteps.h"

#include <testsupport/QuickItems.h>

#include <QAbstractItemModel>
#include <QTest>

namespace lapanels_test {

namespace {

// Finds the role number by its name, as QML does. A null object or one that is no item model gives
// an invalid variant, which the callers turn into 0.
QVariant roleOf(QObject* object, int row, const char* role)
{
    auto* model = qobject_cast<QAbstractItemModel*>(object);
    if (!model)
        return {};
    return model->index(row, 0).data(model->roleNames().key(role));
}

// Called while the base class's argument is evaluated, so the fixed panel is chosen before the
// base constructor runs. The type passes through unchanged.
ui::common::ApplicationConfiguration::ApplicationType withFixedRightPanel(
    ui::common::ApplicationConfiguration::ApplicationType type)
{
    corrections_test::showFixedRightPanel(true);
    return type;
}

} // namespace

PanelsFixture::PanelsFixture(ui::common::ApplicationConfiguration::ApplicationType type)
    : RightPanelFixture(withFixedRightPanel(type))
{
}

// Takes back the process-wide choice made in the constructor, so that a later fixture does not
// inherit it.
PanelsFixture::~PanelsFixture()
{
    corrections_test::showFixedRightPanel(false);
}

// Part names repeat from header to header, so the search starts at the header. A hidden part is
// passed over and gives null like an absent one, which lets tests assert that a header shows no
// box.
QQuickItem* PanelsFixture::partOf(const QString& header, const char* part) const
{
    const QString wanted = QString::fromLatin1(part);
    return testsupport::firstBelow(item(header), [&](QQuickItem* below) {
        return below->objectName() == wanted && below->isVisible();
    });
}

void PanelsFixture::openPanel()
{
    ASSERT_NO_FATAL_FAILURE(RightPanelFixture::openPanel(1100, 800));
    // The local-adjustment managers load after the panel; their section then
    // grows and brings itself into view.
    ASSERT_TRUE(waitFor([&] {
        // Both loaders must be ready, whichever kind of adjustment is in use, since either can
        // still change the panel's layout.
        for (const char* loader : {"localAdjustmentsLoader", "newLocalAdjustmentsLoader"}) {
            QQuickItem* found = item(QString::fromLatin1(loader));
            if (!found || found->property("status").toInt() != 1)
                return false;
        }
        return sectionsOpened(panel());
    }));
    ASSERT_TRUE(settled(scrollView()->property("contentItem").value<QQuickItem*>()));
    // Taken before a test makes an edit. It must not be null, because two null images compare
    // equal and would make later comparisons pass on nothing.
    original = shownRender();
    ASSERT_FALSE(original.isNull());
}

void PanelsFixture::clickPart(const QString& header, const char* part)
{
    QQuickItem* target = partOf(header, part);
    ASSERT_NE(target, nullptr) << header.toStdString() << " has no " << part;
    // A part scrolled out of view cannot be hit by a click at its place, so the scroll comes
    // first.
    ASSERT_NO_FATAL_FAILURE(bringIntoView(target));
    ASSERT_NO_FATAL_FAILURE(click(target));
}

void PanelsFixture::toggle(const QString& header)
{
    QQuickItem* target = item(header);
    ASSERT_NE(target, nullptr) << header.toStdString();
    ASSERT_NO_FATAL_FAILURE(bringIntoView(target));
    ASSERT_NO_FATAL_FAILURE(click(target));
}

// A header that is not found also reads as folded.
bool PanelsFixture::expanded(const QString& header) const
{
    QQuickItem* found = item(header);
    return found && found->property("checked").toBool();
}

ui::history::HistoryCommandController& PanelsFixture::history() const
{
    auto* found = qobject_cast<ui::history::HistoryCommandController*>(contextObject("HistoryCommandController"));
    EXPECT_NE(found, nullptr);
    return *found;
}

QStringList PanelsFixture::steps() const
{
    return parameditors_test::historySteps(history());
}

double PanelsFixture::value(const char* model, int row) const
{
    return roleOf(contextObject(model), row, "currentValue").toDouble();
}

double PanelsFixture::defaultValue(const char* model, int row) const
{
    return roleOf(contextObject(model), row, "defaultValue").toDouble();
}

bool PanelsFixture::enabled(const char* model) const
{
    QObject* found = contextObject(model);
    return found && found->property("correctionEnabled").toBool();
}

// The controller knows a model by its modelName, so that is asked for first. The command is
// created before the value changes and stored after it, which makes the change one step.
void PanelsFixture::edit(const char* model, int row, double to)
{
    QString name;
    QMetaObject::invokeMethod(contextObject(model), "modelName", Q_RETURN_ARG(QString, name));
    corrections->createParameterHistoryCommand(row, name, ui::history::HistoryCommandController::FILTER_PARAM, true);
    corrections->setValue(row, to, name);
    corrections->storeHistoryCommand();
}

QImage PanelsFixture::shownRender() const
{
    return served(provider->output());
}

bool PanelsFixture::renderBecomes(const QImage& expected)
{
    return waitFor([&] { return shownRender() == expected; });
}

// A null picture does not count as another render, so the wait goes on until there is an image
// that differs.
bool PanelsFixture::renderLeaves(const QImage& left)
{
    return waitFor([&] {
        const QImage now = shownRender();
        return !now.isNull() && now != left;
    });
}

ui::controlPoint::LocalAdjustmentsController* PanelsFixture::adjustments() const
{
    return qobject_cast<ui::controlPoint::LocalAdjustmentsController*>(
        corrections->property("localAdjustmentsController").value<QObject*>());
}

// Gives an empty list when the controller or the output is missing, so callers check the count.
std::vector<int> PanelsFixture::addAdjustments(int count, ui::controlPoint::Type kind)
{
    auto* in = adjustments();
    QQuickItem* output = outputImage();
    std::vector<int> ids;
    if (!in || !output)
        return ids;
    for (int at = 0; at < count; ++at) {
        in->resetAddingLocalAdjustment(kind);
        // Spreads the points evenly at half height and away from the edges: with a width of 400
        // and a count of 3 they lie at 100, 200 and 300.
        ids.push_back(in->addLocalAdjustment(QPointF(output->width() * (at + 1) / (count + 1), output->height() / 2)));
        in->storeHistoryCommand();
        in->resetAddingLocalAdjustment(ui::controlPoint::None);
    }
    return ids;
}

// A set, so the order of the rows does not matter when a test compares the selection.
std::set<int> PanelsFixture::selectedAdjustments() const
{
    std::set<int> ids;
    QAbstractItemModel* model = adjustments()->localAdjustmentsProxyModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(model->roleNames().key("cp_selected")).toBool())
            ids.insert(index.data(model->roleNames().key("cp_id")).toInt());
    }
    return ids;
}

int PanelsFixture::adjustmentCount() const
{
    return adjustments()->localAdjustmentsProxyModel()->rowCount();
}

} // namespace lapanels_test
