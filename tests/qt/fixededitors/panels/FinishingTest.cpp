// The finishing adjustments of the black-and-white application: the border
// type decides which border controls are usable, the border variation is
// sent whenever it differs from the stored number, the burn-edges side
// buttons switch the sliders and their tooltips; the rows are found by their
// parameters' names in any language.
#include "PanelsFixture.h"

#include "corrections/VelCorrectionController.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

namespace fixededitors_test {
namespace {

using Command = ui::history::HistoryCommandController::CommandID;

// SetUp only opens the photograph. Each test shows the panel itself, which leaves room to install
// a language before the panel is made.
class FinishingTest : public PanelsFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openPhotograph()); }
    // Unfolds the border section and waits for the variation row to exist and be visible. A fatal
    // failure in here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void showBorders()
    {
        ASSERT_NO_FATAL_FAILURE(showPanel());
        toggle("imageBordersSwitch");
        ASSERT_TRUE(QTest::qWaitFor([&] { return varyRow() && varyRow()->isVisible(); }, 5000));
    }
    // These lookups search again on each call, so no pointer outlives a panel that is made anew.
    QQuickItem* borderTypeBox() const { return within("imageBordersSwitch", "dropDown"); }
    QQuickItem* varyRow() const { return item(QStringLiteral("varyBorderWidget")); }
    QQuickItem* varyField() const { return within("varyBorderWidget", "txtField"); }
    // Finds the row by the parameter's name, so the order of the two rows does not matter. Returns
    // -1 when neither matches.
    int varyParameterRow() const
    {
        for (int row = 0; row < 2; ++row)
            if (valueOf("FilterParametersModelNonSliders", row, "name").toString() == "borderRandom")
                return row;
        return -1;
    }
    // Passes the row on unchecked, so a test should first make sure that varyParameterRow found
    // one.
    int storedVary() const { return valueOf("FilterParametersModelNonSliders", varyParameterRow()).toInt(); }
    // Types into the border variation field and ends with the key.
    void typeVary(const QString& text, Qt::Key end = Qt::Key_Return)
    {
        // The click gives the field the focus, and Ctrl+A selects the old number so that typing
        // replaces it: "5" over "0" gives 5, not 05 or 50.
        clickOn(varyField());
        QTest::keyClick(shown, Qt::Key_A, Qt::ControlModifier);
        widgets_test::typeText(shown, text);
        QTest::keyClick(shown, end);
    }
};

TEST_F(FinishingTest, TheBorderTypeDecidesWhichBorderControlsAreUsable)
{
    ASSERT_NO_FATAL_FAILURE(showBorders());
    QQuickItem* sliders = item(QStringLiteral("imageBordersSlidersWidget"));
    ASSERT_NE(sliders, nullptr);
    ASSERT_NE(borderTypeBox(), nullptr);
    EXPECT_FALSE(sliders->isEnabled()) << "no border at first";
    EXPECT_FALSE(varyRow()->isEnabled());

    struct Case {
        const char* type;
        bool sliders;
        bool vary;
    };
    // Neighbouring cases differ in type, so each choice adds exactly one step. "Off" comes last,
    // right after a type that enables both controls, so that the undo below has to switch both
    // back on. Types 13 and 14 allow the sliders but not the variation.
    for (const Case& c : {Case{"Type 5", true, true}, Case{"Type 13", true, false}, Case{"Type 14", true, false},
                          Case{"Type 12", true, true}, Case{"Off", false, false}}) {
        SCOPED_TRACE(c.type);
        const int before = steps().size();
        ASSERT_NO_FATAL_FAILURE(choose(borderTypeBox(), QString::fromLatin1(c.type)));
        ASSERT_TRUE(stepsBecome(before + 1)) << steps().join(", ").toStdString();
        EXPECT_EQ(currentCommand(), int(Command::BORDER_TYPE));
        EXPECT_EQ(sliders->isEnabled(), c.sliders);
        EXPECT_EQ(sliders->opacity(), c.sliders ? 1.0 : 0.4);
        EXPECT_EQ(varyRow()->isEnabled(), c.vary);
    }
    // The flags follow the stored type, also back through the history.
    history().undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sliders->isEnabled() && varyRow()->isEnabled(); }, 5000))
        << "undo gives Type 12 back";
}

TEST_F(FinishingTest, HoveredBorderTypesPreviewAndLeavingTheListGivesThePixelsBack)
{
    ASSERT_NO_FATAL_FAILURE(showBorders());
    const QImage original = frame;
    const int before = steps().size();
    const auto entries = openEntries(borderTypeBox());
    ASSERT_GE(entries.size(), 4u);
    for (int i = 1; i <= 3; ++i)
        QTest::mouseMove(shown, centreOf(entries[i]));
    // Wait for the preview before leaving the list; otherwise the untouched frame would already
    // satisfy the check for the original pixels.
    ASSERT_TRUE(frameLeaves(original)) << "the hovered border is on the photograph";
    EXPECT_TRUE(item(QStringLiteral("imageBordersSlidersWidget"))->isEnabled()) << "the flags follow the preview";
    QTest::mouseMove(shown, QPoint(5, shown->height() - 5));
    EXPECT_TRUE(frameBecomes(original)) << "leaving gives the same pixels back";
    EXPECT_EQ(steps().size(), before) << "previews are no steps";
    // With two rows, 1 minus the variation's row is the other one: 1 for row 0, and 0 for row 1.
    // Its number must be back at 0 after the preview.
    EXPECT_EQ(valueOf("FilterParametersModelNonSliders", 1 - varyParameterRow()).toInt(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("imageBordersSlidersWidget"))->isEnabled(); }))
        << "no border again";
}

TEST_F(FinishingTest, TheBorderVariationIsSentWheneverItDiffersFromTheStoredNumber)
{
    ASSERT_NO_FATAL_FAILURE(showBorders());
    ASSERT_NO_FATAL_FAILURE(choose(borderTypeBox(), QStringLiteral("Type 3")));
    // The field cannot be typed into until the chosen type has enabled its row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return varyRow()->isEnabled(); }, 5000));
    ASSERT_GE(varyParameterRow(), 0);
    ASSERT_EQ(storedVary(), 0);
    // Taken after the border type's own step. From a count of N, the expected number goes to N + 1
    // with the first entry, back to N with the undo, and to N + 1 again with the second entry.
    int count = steps().size();

    typeVary(QStringLiteral("5"));
    ASSERT_TRUE(stepsBecome(++count)) << steps().join(", ").toStdString();
    EXPECT_EQ(currentCommand(), int(Command::FINISHING_ADJUSTMENTS));
    EXPECT_EQ(storedVary(), 5);

    history().undo();
    --count;
    ASSERT_EQ(storedVary(), 0);
    EXPECT_EQ(varyField()->property("text").toString(), QString("0")) << "the field shows the stored number";
    // The undo put the stored number back to 0, so 5 differs from it again. A field that compared
    // with the number it last sent would drop this entry.
    typeVary(QStringLiteral("5"));
    EXPECT_TRUE(stepsBecome(++count)) << "the same number again after the undo is a new edit";
    EXPECT_EQ(storedVary(), 5);

    // Nothing to send: the stored number left as it is.
    typeVary(QStringLiteral("5"), Qt::Key_Tab);
    // Lets pending events run, so that a step sent late would be counted by the check that
    // follows.
    QCoreApplication::processEvents();
    EXPECT_EQ(steps().size(), count) << steps().join(", ").toStdString();
    EXPECT_EQ(storedVary(), 5);

    clickOn(within("varyBorderWidget", "varyButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps().size() == count + 1 || storedVary() != 5; }, 5000));
    // The button's number cannot be predicted, so only its range is checked, and the field is
    // compared with whatever was stored.
    const int drawn = storedVary();
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 9999);
    EXPECT_TRUE(QTest::qWaitFor([&] { return varyField()->property("text").toString() == QString::number(drawn); }));
}

TEST_F(FinishingTest, TheSideButtonsSwitchTheBurnEdgesSlidersAndTheirTooltips)
{
    ASSERT_NO_FATAL_FAILURE(showPanel());
    auto* control = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    ASSERT_NE(control, nullptr);
    // Each side's strength of its own.
    const std::vector<std::pair<QString, double>> sides = {
        {"BurnEdgesLeft", 10}, {"BurnEdgesTop", 20}, {"BurnEdgesRight", 30}, {"BurnEdgesBottom", 40}};
    // Four different strengths make a slider that shows the wrong side's value visible. For each
    // side the command is created before the value is set and stored after it, so each strength is
    // an edit of its own.
    for (const auto& [side, strength] : sides) {
        control->createParameterHistoryCommand(0, side, Command::FINISHING_ADJUSTMENTS, true);
        control->setValue(0, strength, side);
        control->storeHistoryCommand();
    }
    toggle("burnEdgesSwitch");
    // In the same order as the sides above, because one index serves both lists and the model's
    // selected side. Index 3, for example, means the BurnEdgesBottom button, strength 40 and a
    // tooltip ending in "Bottom".
    const QStringList words = {"Left", "Top", "Right", "Bottom"};
    // No index follows itself, so each click has to change the selection. Going out of order also
    // catches buttons that merely step to the next side.
    for (int index : {1, 3, 2, 0}) {
        const auto& [side, strength] = sides[index];
        SCOPED_TRACE(side.toStdString());
        QQuickItem* button = item(side + "Button");
        ASSERT_NE(button, nullptr);
        // A button that has just been unfolded may not have its size yet, and a click on its
        // centre would miss it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible() && button->width() > 0; }, 5000));
        clickOn(button);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return propertyOf("BurnEdgesCorrectionModel", "selectedSideIndex").toInt() == index; }, 5000));
        EXPECT_EQ(item(QStringLiteral("burnEdgesButtonsWidget"))->property("currentIndex").toInt(), index);
        QQuickItem* slider = within("burnEdgesSlidersWidget", "Strength_Slider");
        ASSERT_NE(slider, nullptr);
        // Comparing doubles exactly is fine here, since 10, 20, 30 and 40 are whole numbers that a
        // double holds without rounding.
        EXPECT_TRUE(QTest::qWaitFor([&] { return slider->property("value").toDouble() == strength; }, 5000))
            << slider->property("value").toDouble();
        EXPECT_EQ(slider->property("sliderTooltip").toString(), "Burn Edges Strength " + words[index]);
        EXPECT_EQ(within("burnEdgesSlidersWidget", "Transition_Slider")->property("sliderTooltip").toString(),
                  "Burn Edges Transition " + words[index]);
    }
}

// A language in which the section's texts and the parameters' own names
// are translated apart.
class ApartTranslator : public QTranslator {
public:
    // The context decides between the two translations: "Vary Border" becomes "Rand variieren" in
    // the FinishingAdjustments context and "Variante" in any other. A row looked up by comparing
    // displayed texts would therefore not be found.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        const bool panel = QByteArray(context) == "FinishingAdjustments";
        if (text == "Image Borders")
            return panel ? QStringLiteral("Bildränder") : QStringLiteral("Rahmen");
        if (text == "Vary Border")
            return panel ? QStringLiteral("Rand variieren") : QStringLiteral("Variante");
        // A null string means that this translator has no entry, so Qt asks the next translator
        // and finally falls back to the source text.
        return {};
    }
    // A QTranslator with no file loaded reports itself as empty, and installTranslator then
    // returns false and sends no language change event.
    bool isEmpty() const override { return false; }
};

TEST_F(FinishingTest, TheBorderRowsAreFoundInALanguageThatTranslatesTheirTextsApart)
{
    // If an assertion leaves the test early, the destructor of QTranslator still removes it from
    // the application.
    ApartTranslator language;
    QCoreApplication::installTranslator(&language);
    // QML texts already evaluated do not pick up a new translator by themselves. This comes before
    // the panel is shown, so its rows are looked up in the new language from the start.
    engine->retranslate();
    ASSERT_NO_FATAL_FAILURE(showBorders());
    QQuickItem* title = within("imageBordersSwitch", "sectionText");
    ASSERT_NE(title, nullptr);
    // Shows that the translation has taken effect; in English the lookups below would prove
    // nothing.
    EXPECT_EQ(title->property("text").toString(), QString("Bildränder")) << "the language is in use";
    EXPECT_NE(borderTypeBox(), nullptr) << "the border type drop-down";
    ASSERT_NE(varyRow(), nullptr);
    EXPECT_TRUE(varyRow()->isVisible()) << "the variation row";
    EXPECT_EQ(within("varyBorderWidget", "varyLabel")->property("text").toString(), QString("Rand variieren"));
    if (borderTypeBox()) {
        // Goes one step further than finding the controls: a choice in the box must still enable
        // the variation row.
        ASSERT_NO_FATAL_FAILURE(choose(borderTypeBox(), QStringLiteral("Type 2")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return varyRow()->isEnabled(); }, 5000));
    }
    QCoreApplication::removeTranslator(&language);
}

} // namespace
} // namespace fixededitors_test
