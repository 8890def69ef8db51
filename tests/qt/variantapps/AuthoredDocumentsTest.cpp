// The documents the three applications read, as linked into them and read
// by the application's own readers, against the table of what each must
// hold (AuthoredDocuments.json): every model with its attributes, every
// parameter with every key and value, the top-level values, the history
// categories in their order and the luminance zones.
#include <common/ApplicationConfiguration.h>
#include <history/HistoryCategories.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace variantapps_test {
namespace {

using ui::common::ApplicationConfiguration;

// Parses the table afresh on each call. A table that cannot be opened is recorded as a failure but
// does not stop the caller: the result is then an empty object, so each test asserts that its part
// is not empty, or has a fixed size, before it loops over it.
QJsonObject expectations()
{
    QFile file(QStringLiteral(AUTHORED_DOCUMENTS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AUTHORED_DOCUMENTS;
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Gives a value as compact JSON, so that a failed comparison prints both sides. A JSON document
// holds only an array or an object, hence the wrapping: the number 5 becomes [5] and the string 5
// becomes ["5"], which keeps the two types apart.
std::string text(const QJsonValue& value)
{
    // An undefined value put into an array turns into null, so without this test a missing key
    // would compare equal to a key that holds null.
    if (value.isUndefined())
        return "(absent)";
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// Each name serves twice: as the key of the table's entry and as the file name in the resources.
const char* const kModelFiles[] = {"DuvuroLumoGlobal.json", "ZozuraLumoGlobal.json", "TamberGlobal.json"};

class CorrectionModel : public testing::TestWithParam<const char*> {};

TEST_P(CorrectionModel, HoldsEveryModelParameterAndValueOfItsTable)
{
    const QString file = QString::fromLatin1(GetParam());
    // A missing key gives an empty object at each step of this chain, so a model file the table
    // does not know ends at the assertion below instead of passing with nothing compared.
    const QJsonObject expected = expectations().value("correctionModels").toObject().value(file).toObject();
    ASSERT_FALSE(expected.isEmpty()) << GetParam();
    const QJsonObject document =
        ApplicationConfiguration::readJsonDocument(":/app/res/correctionModels/" + file).object();
    ASSERT_FALSE(document.isEmpty());

    // Only the keys the table lists are looked up here. The document holds the nested models and
    // the links as well, and those are compared further down.
    const QJsonObject values = expected.value("values").toObject();
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_EQ(document.value(it.key()), it.value()) << it.key().toStdString();

    // The help links are the maker's pages, each with the product's place.
    const QJsonObject help = document.value("urls").toObject().value("helpMenu").toObject();
    for (const char* link : {"userGuideLink", "faqLink", "onlineSupportLink", "orvAcademyLink"})
        EXPECT_TRUE(help.value(link).toString().contains("%1")) << link;

    for (const QJsonValue& entry : expected.value("models").toArray()) {
        const QJsonObject model = entry.toObject();
        QJsonObject found = document;
        QString where;
        for (const QJsonValue& step : model.value("path").toArray()) {
            where += "/" + step.toString();
            // The path is walked from the document's root: the steps "a" and "b" lead to the
            // object b inside a, traced as /a/b. A step that does not exist leaves an empty
            // object, and so do the steps after it.
            found = found.value(step.toString()).toObject();
        }
        SCOPED_TRACE(where.toStdString());
        ASSERT_FALSE(found.isEmpty());
        const QJsonObject attributes = model.value("attributes").toObject();
        // The two loops together compare both ways: this one finds a wrong value or an attribute
        // the table lacks, the next one an attribute the model lacks. The parameter list is left
        // out because it is compared entry by entry below.
        for (const QString& key : found.keys()) {
            if (key != "parameters")
                EXPECT_EQ(found.value(key), attributes.value(key)) << "attribute " << key.toStdString();
        }
        for (const QString& key : attributes.keys())
            EXPECT_TRUE(found.contains(key)) << "attribute " << key.toStdString();

        // A null list: the model has no parameter list at all.
        if (model.value("parameters").isNull()) {
            EXPECT_FALSE(found.contains("parameters"));
            continue;
        }
        const QJsonArray parameters = found.value("parameters").toArray();
        const QJsonArray wanted = model.value("parameters").toArray();
        // Parameters are paired by position, not by name, so their order in the document counts as
        // well.
        ASSERT_EQ(parameters.size(), wanted.size());
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const QJsonObject have = parameters.at(i).toObject(), want = wanted.at(i).toObject();
            // The keys of both sides are joined, so a key that only one of them has is still
            // compared, as "(absent)" against its value.
            QStringList keys = have.keys() + want.keys();
            keys.removeDuplicates();
            for (const QString& key : keys)
                EXPECT_EQ(text(have.value(key)), text(want.value(key)))
                    << "parameter " << i << " " << want.value("name").toString().toStdString() << ", "
                    << key.toStdString();
        }
    }
}

// The test's name is the file name up to its first capital G: TamberGlobal.json gives Tamber.
// Googletest does not take the dot of a full file name, and the names must differ from each other.
INSTANTIATE_TEST_SUITE_P(Applications, CorrectionModel, testing::ValuesIn(kModelFiles),
                         [](const auto& info) { return QString(info.param).section('G', 0, 0).toStdString(); });

TEST(HistoryCategories, EachFileHoldsItsCategoriesAndActionsInOrder)
{
    const QJsonObject all = expectations().value("historyCategories").toObject();
    // Also catches a table that did not load, for which the loop would run no round and the test
    // would pass.
    ASSERT_EQ(all.size(), 2);
    for (const QString& application : all.keys()) {
        SCOPED_TRACE(application.toStdString());
        const QJsonArray stored =
            ApplicationConfiguration::readJsonDocument(":/app/res/history/" + application + "/HistoryCategories.json")
                .array();
        const QJsonArray wanted = all.value(application).toArray();
        ASSERT_EQ(stored.size(), wanted.size());
        // The same file is checked in two forms: the stored array shows the order of categories
        // and actions, while the reader's result is looked up by action id and gives the category
        // and label.
        const ui::history::HistoryCategories read = ui::history::readHistoryCategories(stored);
        for (qsizetype c = 0; c < wanted.size(); ++c) {
            const QString category = wanted.at(c).toObject().value("category").toString();
            EXPECT_EQ(stored.at(c).toObject().value(ui::history::kCategoryKey).toString(), category);
            const QJsonArray actions = stored.at(c).toObject().value(ui::history::kActionsKey).toArray();
            const QJsonArray wantedActions = wanted.at(c).toObject().value("actions").toArray();
            ASSERT_EQ(actions.size(), wantedActions.size()) << category.toStdString();
            for (qsizetype a = 0; a < wantedActions.size(); ++a) {
                const int id = wantedActions.at(a).toArray().at(0).toInt();
                const QJsonValue label = wantedActions.at(a).toArray().at(1);
                // The default of -1 keeps a missing id from being read as 0.
                EXPECT_EQ(actions.at(a).toObject().value(ui::history::kActionIdKey).toInt(-1), id)
                    << category.toStdString() << " #" << a;
                // Has to stop the test, since at() throws for an id the reader did not keep.
                ASSERT_EQ(read.count(id), 1u) << id;
                EXPECT_EQ(read.at(id).first, category) << id;
                // A null label is the application's own choice, never empty.
                if (label.isNull())
                    EXPECT_FALSE(read.at(id).second.isEmpty()) << id;
                else
                    EXPECT_EQ(read.at(id).second, label.toString()) << id;
            }
        }
    }
}

TEST(LuminanceZones, ElevenZonesFromBlackToWhiteWithTheirMarks)
{
    const QJsonArray wanted = expectations().value("luminanceZones").toArray();
    // The size is asserted first because two empty arrays would compare equal. The comparison
    // after it covers order and every value at once.
    ASSERT_EQ(wanted.size(), 11);
    EXPECT_EQ(ApplicationConfiguration::readJsonDocument(":/app/res/luminance/LuminanceParams.json").array(), wanted);
}

} // namespace
} // namespace variantapps_test
