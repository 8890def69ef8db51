// The command ids as QML editors write them.
#include "HistoryFixture.h"

#include <QMetaEnum>
#include <QQmlComponent>

namespace history_test {
namespace {

// Looks the ids up through the meta-object, by name text, as QML does. QMetaEnum lists enumerators
// in declaration order, so the ids have to be declared in ascending order for the loop to pass.
TEST(CommandId, EnumeratorsInValueOrder)
{
    const QMetaEnum ids = QMetaEnum::fromType<Command>();
    ASSERT_EQ(ids.keyCount(), 133);
    // Each id is compared with the one before it, hence the start at 1. The comparison is strict,
    // so two names sharing one value fail as well as a wrong order.
    for (int i = 1; i < ids.keyCount(); ++i)
        EXPECT_LT(ids.value(i - 1), ids.value(i)) << ids.key(i);

    struct Case {
        const char* name;
        int value;
    };
    // Names are matched letter by letter, so the table has to spell each one exactly as the
    // enumerator does.
    for (const Case& c : {Case{"NONE", -1}, Case{"CP_DIAMETER", 0}, Case{"FILTER_PARAM", 13}, Case{"INITIAL_STATE", 15},
                          Case{"ORIGINAL_IMAGE", 18}, Case{"TONNING_PRESET", 32}, Case{"LAST_EDIT", 36},
                          Case{"RESTORED_STATE", 46}, Case{"POSITON_SUBIMAGE", 73},
                          Case{"PREVIOUS_IMAGE_PARAMETERS", 76}, Case{"RESET_BLUR_POINT_ANGLE_STRENGTH", 90},
                          Case{"LM_REFERENCE_COLOR", 99}, Case{"CP_OUTER_LINE_POSITION", 102},
                          Case{"INVERT_MASK", 104}, Case{"U_MASK_MODE", 106}, Case{"MIDDLE_EXPOSURE", 121},
                          Case{"ARTIFACT_REDUCTION_ENABLE", 140}, Case{"DEBANDING_PARAM", 142},
                          Case{"HSL_RESET_CHANNEL", 200}, Case{"HSL_ENABLE", 202}, Case{"HSL_RESET", 203},
                          Case{"DELETE_DOT", 220}, Case{"CP_POLYGON_CHANGED", 300},
                          Case{"DYNAMIC_FILTER_ENABLE", 10002}, Case{"DYNAMIC_FILTER_OPACITY", 10003},
                          Case{"DYNAMIC_FILTER_ADD", 10100}, Case{"DYNAMIC_FILTER_COPY_PAST_CPS", 10108}}) {
        SCOPED_TRACE(c.name);
        bool known = false;
        // keyToValue() returns -1 for a name it does not find, which is also the value of NONE.
        // Only the flag tells the two apart.
        EXPECT_EQ(ids.keyToValue(c.name, &known), c.value);
        EXPECT_TRUE(known);
    }
    // Between the runs nothing is assigned.
    for (int unassigned : {91, 98, 100, 103, 122, 139, 143, 199, 204, 219, 221, 299, 301, 10001, 10004, 10099, 10109})
        EXPECT_EQ(ids.valueToKey(unassigned), nullptr) << unassigned;
}

TEST(CommandId, QmlReadsTheIdsAndCreatesNoCommand)
{
    // The type has to be registered before a component is loaded, because both documents below
    // import ui.history.
    HistoryCommandController::registerQmlType();
    EXPECT_TRUE(QMetaType::fromName("ui::history::HistoryCommandController::CommandID").isValid());
    QQmlEngine engine;
    QQmlComponent reader(&engine);
    reader.setData("import QtQml 2.15\nimport ui.history 1.0\n"
                   "QtObject { property int param: Command.FILTER_PARAM; property int none: Command.NONE;"
                   " property int paste: Command.DYNAMIC_FILTER_COPY_PAST_CPS }",
                   QUrl());
    // create() returns null when the document does not compile, and the caller owns what it
    // returns. The object is declared after the engine and so is destroyed before it.
    std::unique_ptr<QObject> read(reader.create());
    ASSERT_TRUE(read) << reader.errorString().toStdString();
    // A missing property would read as 0, so none of the three expected numbers can come from a
    // failed lookup.
    EXPECT_EQ(read->property("param").toInt(), 13);
    EXPECT_EQ(read->property("none").toInt(), -1);
    EXPECT_EQ(read->property("paste").toInt(), 10108);

    QQmlComponent creator(&engine);
    creator.setData("import ui.history 1.0\nCommand {}", QUrl());
    std::unique_ptr<QObject> created(creator.create());
    EXPECT_FALSE(created);
    EXPECT_TRUE(creator.errorString().contains("Can not create CommandID in QML"))
        << creator.errorString().toStdString();
}

} // namespace
} // namespace history_test
