// The undo step of a parameter edit: its text and the value text the history
// list shows, by the parameter's name and the command id.
#include "dynamicFilters/DynamicFilterParameterCommand.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using ui::history::DynamicFilterParameterCommand;
using ui::history::HistoryCommandController;

// Marks every text of the drop-down context, so that a test sees what was translated.
class MarkingTranslator : public QTranslator {
public:
    // The installation lasts as long as the object, so the marks do not leak into tests outside
    // this fixture.
    MarkingTranslator() { QCoreApplication::installTranslator(this); }
    ~MarkingTranslator() override { QCoreApplication::removeTranslator(this); }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // For other contexts a null string tells Qt that there is no translation here, and their
        // texts stay unmarked.
        if (QByteArray(context) != "ui::dynamicFilter::VelDropDownElement")
            return {};
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }
    // No translation file is loaded, so the base class would report itself as empty, which Qt
    // checks during installation.
    bool isEmpty() const override { return false; }
};

class ParameterCommand : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the marks are in place before its body
    // runs.
    MarkingTranslator translator;
};

TEST_F(ParameterCommand, TextsTranslateTheirFirstBracketOrThemselves)
{
    struct Case {
        QVariant value;
        QVariant expected;
    };
    // The part inside the first brackets is translated, and a blank is put before whatever
    // follows. Without an opening bracket the text up to the closing one is translated, and empty
    // brackets make the whole text count. A text with "[developer]" becomes empty, and numbers
    // pass through unchanged.
    for (const Case& c : {
             Case{"Soft [Warm]Glow", "Soft [<Warm>] Glow"},
             Case{"Soft [Warm]", "Soft [<Warm>]"},
             Case{"Glow]", "<Glow>]"},
             Case{"[]", "<[]>"},
             Case{"[A] and [B]", "[<A>]  and [B]"}, // the blank is added even before another
             Case{"Warm", "<Warm>"},
             Case{"Grain [developer] only", ""},
             Case{3, 3},
             Case{0.5, 0.5},
         }) {
        const QVariant text = DynamicFilterParameterCommand::valueToString(c.value);
        EXPECT_EQ(text, c.expected) << c.value.toString().toStdString();
        // Numeric variants of different types can compare equal, so the type is checked
        // separately: 3 must stay an integer and 0.5 a double.
        EXPECT_EQ(text.typeId(), c.expected.typeId());
    }
}

TEST_F(ParameterCommand, ValueTextsFollowTheNameThenTheId)
{
    struct Case {
        const char* modelName;
        HistoryCommandController::CommandID id;
        QVariant value;
        const char* units;
        QString expected;
    };
    const QVariantList angleAndStrength{30, 0.5};
    // The name alone does not settle the text. Center Position shows 0.25 and 1.0 as 25 and 100,
    // but 2.0 as it is; Layout shows 0 as 1 for FILTER_PARAM, yet gives angle and strength for a
    // blur id. The scale id skips the middle of its three numbers, and COLOR_SELECTED drops the
    // number but keeps the units. Words that are no number, such as "far", are translated even
    // under a numeric name.
    for (const Case& c : {
             Case{"Center Position", HistoryCommandController::FILTER_PARAM, 0.25, "%", "25%"},
             Case{"Center Position", HistoryCommandController::FILTER_PARAM, 2.0, "", "2"},
             Case{"Center Position", HistoryCommandController::FILTER_PARAM, 1.0, "", "100"},
             Case{"Center Position", HistoryCommandController::BLUR_POINT, 12345678.0, "", "1.23457e+07"},
             Case{"Transition", HistoryCommandController::FILTER_PARAM, 0.5, "", "50"},
             Case{"Edge Transition", HistoryCommandController::FILTER_PARAM, 2.2, "", "20"},
             Case{"Exposure Scale", HistoryCommandController::FILTER_PARAM, 1.234, "", "123"},
             Case{"Protect Center", HistoryCommandController::FILTER_PARAM, QVariantList{1, "40%"}, "", "1, 40"},
             Case{"Protect Center", HistoryCommandController::FILTER_PARAM, 0.4, "", "0"},
             // A text is one value, not the list of its characters.
             Case{"Protect Center", HistoryCommandController::PROTECT_CENTER, QStringLiteral("36"), "%", "<36>%"},
             Case{"Bokeh Style", HistoryCommandController::FILTER_PARAM, 0, "", "<Ellipse>"},
             Case{"Bokeh Style", HistoryCommandController::FILTER_PARAM, 1, "", "<Tilt shift>"},
             Case{"Layout", HistoryCommandController::FILTER_PARAM, 0, "", "1"},
             Case{"Layout", HistoryCommandController::BLUR_MAIN_ANGLE_STRENGTH, angleAndStrength, "",
                  QString::fromUtf8("30\u00B0, 0.5")},
             Case{"Angle", HistoryCommandController::RESET_BLUR_POINT_ANGLE_STRENGTH, angleAndStrength, "",
                  QString::fromUtf8("30\u00B0, 0.5")},
             Case{"Angle", HistoryCommandController::BLUR_POINT_ANGLE_STRENGTH, QVariantList{}, "", ""},
             Case{"Scale", HistoryCommandController::SCALE_SUBIMAGE, QVariantList{2, 45, 3}, "", "2 3"},
             Case{"Scale", HistoryCommandController::RESET_SCALE_SUBIMAGE, 1.5, "", "1.5"},
             Case{"Rotation", HistoryCommandController::RESET_SUBIMAGE_ROTATION, 90, "", "90"},
             Case{"Color", HistoryCommandController::COLOR_SELECTED, 12, "px", "px"},
             Case{"Point", HistoryCommandController::BLUR_POINT, 12, "", ""},
             Case{"Mood", HistoryCommandController::FILTER_PARAM, "Warm", "", "<Warm>"},
             Case{"Mood", HistoryCommandController::FILTER_PARAM, 3, "%", "3%"},
             Case{"Center Position", HistoryCommandController::FILTER_PARAM, "far", "", "<far>"},
         }) {
        // The command starts with an empty value so that the text checked comes from setValue, as
        // when a later edit updates a step.
        DynamicFilterParameterCommand command("Glow", c.modelName, c.units, {}, {}, {}, nullptr, c.id, QVariant());
        command.setValue(c.value);
        EXPECT_EQ(command.value().toString(), c.expected) << c.modelName << " " << c.id;
    }
}

TEST_F(ParameterCommand, TheTextIsTheTranslatedNameAndTheCategoryUpperCase)
{
    // Here the value goes in through the constructor, which has to produce the display text 4 just
    // as setValue would. The parameter name follows the same bracket rule as value texts, while
    // the category is put in upper case without a translation mark.
    const DynamicFilterParameterCommand command("Glow", "Soft [Warm]Glow", "", {}, {}, {}, nullptr,
                                                HistoryCommandController::FILTER_PARAM, 4);
    EXPECT_EQ(command.displayText(), "Soft [<Warm>] Glow");
    EXPECT_EQ(command.getCategory(), "GLOW");
    EXPECT_EQ(command.value().toString(), "4");
    EXPECT_EQ(command.id(), HistoryCommandController::FILTER_PARAM);
}

} // namespace
} // namespace dynamicfilters_test
