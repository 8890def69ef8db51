// The user-interface-only list of a correction model (the border types).
#include "DescriptionFixtures.h"

#include <filter/UICorrectionParameterModel.h>
#include <testsupport/QtMessageCapture.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

using descriptions_test::parse;

// Translates one text in the model's context, as a catalogue would.
class OneTranslation : public QTranslator {
public:
    // A null QString means "no translation here", so Qt falls back to the source text. With this
    // translator installed, "Type 1" becomes "Typ 1" while "Off" stays as it is.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QByteArray(context) == "UICorrectionParameterModel" && QByteArray(source) == "Type 1"
                   ? QStringLiteral("Typ 1")
                   : QString();
    }
    // No catalogue is loaded, so the base class would report itself as empty and installTranslator
    // would not count the installation as a success.
    bool isEmpty() const override { return false; }
};

TEST(UiModel, EntriesKeepTheirOrderAndTypes)
{
    testsupport::QtMessageCapture capture;
    const auto rows = getUIModleInfo(parse(R"({"parameters":[
        {"uiname":"Off","defaultValue":0,"specialUIbehavior":true},
        {"defaultValue":3},
        {"uiname":"Type 1","defaultValue":1},
        {"uiname":"Text","defaultValue":"7"},
        {"uiname":"Fraction","defaultValue":2.7},
        {"uiname":"None"}]})"));
    // Six entries give five rows: the one without a uiname is skipped. 2.7 becomes 0 rather than
    // 2, because a JSON number that is not whole has no int value and the default is used; a
    // missing defaultValue also gives 0.
    const std::vector<UICorrectionParameterModel::ModelData> expected{
        {"Off", 0, true}, {"Type 1", 1, false}, {"Text", QString("7"), false}, {"Fraction", 0, false}, {"None", 0, false}};
    EXPECT_EQ(rows, expected);
    // The text "7" has to stay a string and must not turn into the number 7.
    EXPECT_EQ(rows[2].value.typeId(), QMetaType::QString);
    EXPECT_TRUE(capture.contains(QtDebugMsg, R"(Failed to readout parameter from config value [{"defaultValue":3}] skipping it)"));
    // A description without a parameters array is an empty list, not an error.
    EXPECT_TRUE(getUIModleInfo(parse(R"({"name":"x"})")).empty());
}

TEST(UiModel, RolesPublishedNameAndTranslatedLabel)
{
    OneTranslation translation;
    QCoreApplication::installTranslator(&translation);
    // The translator is installed before the model is built and removed after the last label is
    // read, so the test holds whether labels are translated at construction or on reading.
    UICorrectionParameterModel model(parse(R"({"parameters":[{"uiname":"Off","defaultValue":0,"specialUIbehavior":true},
                                                             {"uiname":"Type 1","defaultValue":1}]})"),
                                     "borderType");
    ASSERT_EQ(model.rowCount(), 2);
    const QHash<int, QByteArray> names = model.roleNames();
    // Qt::UserRole is 256, so the four roles run from UserRole + 1 to UserRole + 4. The numbers
    // are written out because the data() calls below use them directly.
    EXPECT_EQ(names.value(257), "engineKey");
    EXPECT_EQ(names.value(258), "label");
    EXPECT_EQ(names.value(259), "value");
    EXPECT_EQ(names.value(260), "specialUIbehavior");
    const QModelIndex second = model.index(1, 0);
    // The key stays untranslated while the label of the same row is translated, so code that
    // compares keys does not depend on the language.
    EXPECT_EQ(model.data(second, 257).toString(), "Type 1");
    EXPECT_EQ(model.data(second, 258).toString(), "Typ 1");
    EXPECT_EQ(model.data(second, 259).toInt(), 1);
    EXPECT_TRUE(model.data(model.index(0, 0), 260).toBool());
    // Both reads lie one past the end: 261 follows the last role, and row 2 follows the last of
    // the two rows. Each gives an invalid QVariant.
    EXPECT_FALSE(model.data(second, 261).isValid());
    EXPECT_FALSE(model.data(model.index(2, 0), 257).isValid());
    QCoreApplication::removeTranslator(&translation);

    QQmlEngine engine;
    model.registerQMLProperties(engine);
    // The context property name is derived from the model name: "borderType" gets a capital first
    // letter and the suffix "UIModel". The property holds the model itself, not a copy.
    EXPECT_EQ(engine.rootContext()->contextProperty("BorderTypeUIModel").value<QObject*>(), &model);
    EXPECT_EQ(model.modelName(), "borderType");
    EXPECT_EQ(UICorrectionParameterModel(parse("{}"), "x").rowCount(), 0);
}

} // namespace
