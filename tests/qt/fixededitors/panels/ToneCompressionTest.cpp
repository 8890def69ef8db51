// The tone compression of the HDR application in a bare section with its
// reset: its drag is one step of its own kind, its three method choices
// stand in order, and the reset gives every default back.
#include "PanelsFixture.h"

#include <QAbstractItemModel>
#include <QTest>

namespace fixededitors_test {
namespace {

using Command = ui::history::HistoryCommandController::CommandID;

// The button hands all four models to a single resetModels() call under one command, which is why
// the test expects one further step and not four. No item here is named "panel", so reveal() does
// nothing and whatever is clicked must fit inside the window as it stands.
const QByteArray kSection = R"(
    import QtQuick.Window
    import ui.history 1.0
    Window {
        visible: true; color: "#232323"; width: 320; height: 400
        Column {
            width: 300
            Button {
                objectName: "reset"
                text: "Reset"
                onClicked: FilterParametersControl.resetModels([
                    FilterParametersModelToneCompression.modelName(),
                    FilterParametersModelDepthRadioButtons.modelName(),
                    FilterParametersModelDetailRadioButtons.modelName(),
                    FilterParametersModelDramaRadioButtons.modelName()], Command.TONE_COMPRESSION_RESET)
            }
            ToneCompression { width: parent.width }
        }
    })";

// Runs the shared fixture as the HDR application and sets shown from its own window instead of
// calling showPanel().
class ToneCompressionTest : public PanelsFixture {
protected:
    ToneCompressionTest() : PanelsFixture(ui::common::ApplicationConfiguration::HDRLumo) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openPhotograph());
        // Built once the photograph is open. The window member owns the object and shown merely
        // points to it, so window has to be kept for as long as the helpers are used.
        window = create(widgets_test::kWidgetImports + kSection);
        shown = qobject_cast<QQuickWindow*>(window.get());
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        ASSERT_TRUE(widgets_test::activate(shown));
    }
    // The method's step sliders, top to bottom.
    std::vector<QQuickItem*> methods() const
    {
        std::vector<QQuickItem*> rows;
        QQuickItem* list = item(QStringLiteral("hdrMethodList"));
        QQuickItem* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
        // The content item can hold children that are not rows; only those with a sliderName
        // property count.
        if (content)
            for (QQuickItem* row : content->childItems())
                if (row->property("sliderName").isValid())
                    rows.push_back(row);
        // Sorted by position, because the order of child items does not prove the order on screen
        // that the test checks.
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return rows;
    }
    // Takes the text beside each slider rather than the model's selection, so a label that failed
    // to follow its model would show up.
    QStringList choices() const
    {
        QStringList shown;
        for (QQuickItem* row : methods())
            shown.append(row->property("sliderLabelRight").toString());
        return shown;
    }
    QQuickItem* strength() const { return within("toneCompression", "ToneCompression_Slider"); }
};

TEST_F(ToneCompressionTest, ADragIsOneToneCompressionStepAndTheMethodsStandInOrder)
{
    QStringList names;
    for (QQuickItem* row : methods())
        names.append(row->property("sliderName").toString());
    EXPECT_EQ(names, QStringList({"Depth", "Detail", "Drama"}));
    EXPECT_EQ(choices(), QStringList({"Normal", "Realistic", "Natural"}));

    // Keeps the render from before the drag for the comparison at the end.
    const QImage original = frame;
    const int before = steps().size();
    ASSERT_NE(strength(), nullptr);
    QQuickItem* handle = strength()->property("handle").value<QQuickItem*>();
    drag(centreOf(handle), centreOf(handle) + QPoint(50, 0));
    // The step has to be there before the command is read, or currentCommand() could still give
    // the kind of the step before it.
    ASSERT_TRUE(stepsBecome(before + 1)) << steps().join(", ").toStdString();
    EXPECT_EQ(currentCommand(), int(Command::TONE_COMPRESSION_PARAM));
    // Dragging right from the default of 0 gives a positive strength; the reset test drags left
    // and expects a negative one.
    EXPECT_GT(valueOf("FilterParametersModelToneCompression", 0).toDouble(), 0);
    EXPECT_TRUE(frameLeaves(original));
}

TEST_F(ToneCompressionTest, TheResetGivesEveryDefaultBack)
{
    QObject* control = contextObject("FilterParametersControl");
    const QImage original = frame;
    // Two other choices, as the step sliders set them.
    for (const char* model : {"FilterParametersModelDepthRadioButtons", "FilterParametersModelDramaRadioButtons"}) {
        // The pointer is typed as a plain item model, so modelName() is reached by its name
        // through the meta-object.
        auto* choices = qobject_cast<QAbstractItemModel*>(contextObject(model));
        ASSERT_NE(choices, nullptr) << model;
        QString name;
        QMetaObject::invokeMethod(choices, "modelName", Q_RETURN_ARG(QString, name));
        // The next choice, wrapping at the end: of three, index 0 gives 1 and index 2 gives 0. It
        // differs from the current one as long as the model has at least two rows.
        const int next = (choices->property("selectedIndex").toInt() + 1) % choices->rowCount();
        QMetaObject::invokeMethod(control, "setStringListModelSelectedIndex", Q_ARG(int, next), Q_ARG(QString, name));
    }
    // Makes sure the labels have left their defaults, as otherwise finding them there after the
    // reset would prove nothing.
    ASSERT_NE(choices(), QStringList({"Normal", "Realistic", "Natural"}));
    // The drag's step may be stored after its value and its render are
    // there: the reset is counted from once it is.
    const int before = steps().size() + 1;
    QQuickItem* handle = strength()->property("handle").value<QQuickItem*>();
    drag(centreOf(handle), centreOf(handle) - QPoint(50, 0));
    ASSERT_TRUE(stepsBecome(before)) << steps().join(", ").toStdString();
    // Value and render must both have moved away, so that their return below can only come from
    // the reset.
    ASSERT_LT(valueOf("FilterParametersModelToneCompression", 0).toDouble(), 0);
    ASSERT_TRUE(frameLeaves(original));

    clickOn(item(QStringLiteral("reset")));
    ASSERT_TRUE(stepsBecome(before + 1)) << steps().join(", ").toStdString();
    EXPECT_EQ(currentCommand(), int(Command::TONE_COMPRESSION_RESET));
    // Row 0 is the value the drag moved. Row 1 is not touched by the test, and its default of 50
    // shows that the reset does not simply write zeros.
    EXPECT_EQ(valueOf("FilterParametersModelToneCompression", 0).toDouble(), 0);
    EXPECT_EQ(valueOf("FilterParametersModelToneCompression", 1).toDouble(), 50);
    EXPECT_EQ(choices(), QStringList({"Normal", "Realistic", "Natural"}));
    EXPECT_TRUE(frameBecomes(original)) << "the defaults give the first render back";
}

} // namespace
} // namespace fixededitors_test
