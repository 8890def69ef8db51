// The analog-effects panel: one filter at a time, and Vary, whose strength
// follows the keys held at the press.

#include "RightPanelFixture.h"

#include "history/HistoryCommandController.h"

#include <QAbstractItemModel>
#include <QTest>
#include <QUrl>
#include <functional>
#include <string>

namespace rightpanel_test {
namespace {

// Runs the right panel under the ZozuraLumo configuration, pressing its QML items by object name
// and reading the outcome back from the filter stack, the filter models and the context
// controllers. Each test opens the panel first, since the items it looks up belong to it. Effects
// that arrive late are polled with waitFor, while a state that has to hold at once is read
// directly after the click. Filters are named by engine key, and a key's place in stackOrder() is
// also the index of its section.
class AnalogTest : public RightPanelFixture {
protected:
    AnalogTest() : RightPanelFixture(ui::common::ApplicationConfiguration::ZozuraLumo) {}
    // The index is looked up afresh on each call, so the result follows the stack as filters come
    // and go. A key that is not stacked gives -1, which is handed on to section().
    QQuickItem* sectionOf(const QString& engineKey) const
    {
        return section(static_cast<int>(stackOrder().indexOf(engineKey)));
    }
};

TEST_F(AnalogTest, VaryTakesItsStrengthFromTheExactKeysHeld)
{
    openPanel();
    QQuickItem* vary = item(QStringLiteral("varyButton"));
    ASSERT_NE(vary, nullptr);
    // levelFor is called on the item three parents above the button, so this climb depends on the
    // nesting in the QML: a wrapper added or taken away there has to be matched here.
    QQuickItem* bar = vary->parentItem()->parentItem()->parentItem();
    struct Case {
        Qt::KeyboardModifiers keys;
        int level; // Light, Medium, Strong, Full
    };
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    // Shift or Alt counts only when held alone: Shift gives 2, but Shift with Alt gives 0, the
    // same as no key. Level 3 needs all three keys, and Meta on top of them changes nothing.
    for (const Case c : {Case{Qt::NoModifier, 0}, Case{Qt::ShiftModifier, 2}, Case{Qt::AltModifier, 1},
                         Case{Qt::ControlModifier, 0}, Case{Qt::ShiftModifier | Qt::AltModifier, 0},
                         Case{Qt::ShiftModifier | Qt::ControlModifier, 0}, Case{all, 3},
                         Case{all | Qt::MetaModifier, 3}}) {
        QVariant level;
        // The function is found by name at run time and takes and returns QVariant, as untyped QML
        // functions do. A failed lookup makes invokeMethod return false, so the assertion stops
        // the test before an unset level is compared.
        ASSERT_TRUE(QMetaObject::invokeMethod(bar, "levelFor", Q_RETURN_ARG(QVariant, level),
                                              Q_ARG(QVariant, static_cast<int>(c.keys))));
        EXPECT_EQ(level.toInt(), c.level) << c.keys;
    }

}

TEST_F(AnalogTest, VaryActsOnThePressAndFullReplacesTheStack)
{
    openPanel();
    addFilters({QStringLiteral("FerrikBurnEdges")});
    ASSERT_TRUE(stack->uniqueFilterMode());
    const QStringList stacked = stackOrder();
    QQuickItem* vary = item(QStringLiteral("varyButton"));
    ASSERT_NE(vary, nullptr);
    // The filter's first group, as its editor receives it.
    auto* filters = qobject_cast<QAbstractItemModel*>(contextObject("DynamicFiltersModel"));
    // The parameters lie two models down: the filter's row yields a model of groups, and the first
    // group's row yields the model of its elements. Roles are resolved by name, so their numbers
    // may change freely.
    auto* groups = filters->index(static_cast<int>(stacked.indexOf(QStringLiteral("FerrikBurnEdges"))), 0)
                       .data(filters->roleNames().key("modelRole"))
                       .value<QAbstractItemModel*>();
    ASSERT_NE(groups, nullptr);
    auto* params = groups->index(0, 0).data(groups->roleNames().key("elemsModel")).value<QAbstractItemModel*>();
    ASSERT_NE(params, nullptr);
    const int role = params->roleNames().key("currentValue");
    // Takes a fresh snapshot of every row's current value on each call, so that two calls can be
    // compared.
    const auto values = [&] {
        QVariantList all;
        for (int row = 0; row < params->rowCount(); ++row)
            all << params->index(row, 0).data(role);
        return all;
    };
    const QVariantList before = values();
    ASSERT_TRUE(settled(vary));
    // Press and release are sent separately, so the wait for changed values ends while the button
    // is still down. A single click could not tell a change on the press from one on the release.
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, centreOf(vary).toPoint());
    EXPECT_TRUE(vary->property("checked").toBool()) << "pressed look while held";
    EXPECT_TRUE(waitFor([&] { return values() != before; })) << "varied on the press";
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, centreOf(vary).toPoint());
    EXPECT_FALSE(vary->property("checked").toBool());
    // Without modifiers only the values vary; the stack keeps the same filters in the same order.
    EXPECT_EQ(stackOrder(), stacked);

    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    click(vary, all);
    EXPECT_TRUE(waitFor([&] { return stackOrder() != stacked; })) << stackOrder().join(",").toStdString();
    // An emptied stack would also differ from the old order and end the wait above, so it is ruled
    // out here.
    EXPECT_FALSE(stackOrder().isEmpty());
}

TEST_F(AnalogTest, OneFilterAtATimeCannotBeDraggedOrRemoved)
{
    openPanel();
    // The application starts with its one filter, which must stay.
    const QStringList stacked = stackOrder();
    ASSERT_EQ(stacked.size(), 1);
    ASSERT_TRUE(waitFor([&] { return section(0) != nullptr; }));
    QQuickItem* remove = findItem(section(0), QStringLiteral("removeButton"));
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(stack->removeFilterBlocked());
    EXPECT_LT(remove->opacity(), 1.0);
    click(remove);
    EXPECT_EQ(stackOrder(), stacked);
    QObject* drag = section(0)->findChild<QObject*>(QStringLiteral("filterDragHandler"));
    ASSERT_NE(drag, nullptr);
    EXPECT_FALSE(drag->property("enabled").toBool());
    EXPECT_NE(findItem(section(0), QStringLiteral("commonSectionEffectToggle")), nullptr);
    // With the header's handlers off, a tap is the check box's own click: one toggle.
    QQuickItem* header = section(0)->property("switcherItem").value<QQuickItem*>();
    const bool wasOpen = header->property("checked").toBool();
    // Two clicks must flip the state and flip it back. If a header starts open, the first click
    // expects closed; a tap that toggled twice would leave it open and fail there.
    for (const bool open : {!wasOpen, wasOpen}) {
        click(header);
        EXPECT_EQ(header->property("checked").toBool(), open);
    }
}

// The decorations of the special filters are put back when their filter is
// reset from its header or removed.
TEST_F(AnalogTest, ResetAndRemovalPutTheSpecialFiltersDecorationsBack)
{
    openPanel();
    QObject* motion = contextObject("MotionBlurDecorationController");
    QObject* exposure = contextObject("DoubleExposureController");
    QObject* lenses = contextObject("MultilensController");
    ASSERT_TRUE(motion && exposure && lenses);
    const QUrl second = QUrl::fromLocalFile(QString::fromStdString(photo("480x320").string()));
    struct Case {
        const char* engineKey;
        const char* button;
        std::function<void()> change;
        // Tells whether the decoration is back at its initial state; it must be false after change
        // and is polled after the click.
        std::function<bool()> putBack;
    };
    const auto motionShown = [&] { return motion->property("decorationVisible").toBool(); };
    const Case cases[] = {
        {"MultiDirectionalBlur", "resetButton", [&] { motion->setProperty("decorationVisible", false); }, motionShown},
        {"MultiDirectionalBlur", "removeButton", [&] { motion->setProperty("decorationVisible", false); }, motionShown},
        {"DoubleExposure", "resetButton",
         [&] {
             exposure->setProperty("secondExposureUrl", second);
             exposure->setProperty("isSecondExposureSelected", true);
         },
         [&] { return exposure->property("secondExposureUrl").toUrl().isEmpty(); }},
        {"DoubleExposure", "removeButton", [&] { exposure->setProperty("activeDecorationType", 1); },
         [&] { return exposure->property("activeDecorationType").toInt() == 0; }},
        {"Multilens", "removeButton", [&] { lenses->setProperty("selectedLayout", 2); },
         [&] { return lenses->property("selectedLayout").toInt() == 0; }},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.engineKey);
        const std::string what = std::string(c.engineKey) + " " + c.button;
        addFilters({key});
        ASSERT_EQ(stack->activeFilterIndex(), stackOrder().indexOf(key)) << what;
        c.change();
        // Without this check, a change that had no effect would let the later wait succeed at once
        // and prove nothing.
        ASSERT_FALSE(c.putBack()) << what;
        QQuickItem* button = nullptr;
        // Section and button are looked up again on every poll, as they may not exist yet just
        // after the filter is added; the last lookup leaves the button in the variable.
        ASSERT_TRUE(waitFor([&] { return (button = findItem(sectionOf(key), QString::fromLatin1(c.button))); }))
            << what << " in " << (sectionOf(key) ? sectionOf(key)->objectName().toStdString() : "no section");
        click(button);
        EXPECT_TRUE(waitFor(c.putBack)) << what;
        // A reset leaves its filter stacked, so it is taken out here; after a removal there may be
        // nothing left to do.
        if (stackOrder().contains(key))
            stack->removeFilter(static_cast<int>(stackOrder().indexOf(key)));
        // The next case starts only when a single filter is left and the second section's item is
        // gone too, so its lookups cannot hit an item from this round.
        ASSERT_TRUE(waitFor([&] { return !stackOrder().contains(key) && stack->filtersCount() == 1
                                          && item(QStringLiteral("dynamicFilter1")) == nullptr; })) << what;
    }
}

} // namespace
} // namespace rightpanel_test
