// The rules by which driven tests fail on a fault of the views: the one over
// an application's log and the one over the messages of the test's own
// process take the same lines, wherever the location stands before them.
#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>
#include <testsupport/QmlLogFaults.h>
#include <testsupport/QmlWarningWatch.h>

namespace {

struct Message {
    const char* what;
    const char* text; // as the message handler gets it
    bool fault;
};

// The log's line of a message: the logger's level and location before it.
std::string logLine(const char* level, const char* text)
{
    return std::string("[2027-01-01 11:37:47.202] [qt] [") + level + "] <:-1><> " + text;
}

const Message messages[] = {
    {"a QML type's warning of an object made without a source",
     "<Unknown File>: QML StateGroup: Can't apply a state change as part of a state definition.", true},
    {"a QML type's warning with nothing before it", "QML StateGroup: Can't apply a state change as part of a state definition.",
     true},
    {"a QML type's warning at its source", "qrc:/app/res/qml/Row.qml:12:5: QML Row: Cannot specify left anchor", true},
    {"a binding loop at its source", "qrc:/app/res/qml/View.qml:40:9: QML Item: Binding loop detected for property \"x\"",
     true},
    {"a text argument its format does not take", "QString::arg: Argument missing: Print size, 3", true},
    {"a layer with more samples than the renderer has", "Layer: unsupported sample count 8", true},
    {"a warning of the product's own", "Ignore dictionary because no parameters provided", false},
    {"a word QML inside a sentence", "the QML engine was made twice", false},
};

TEST(QmlFaultRules, AWarningOrAnErrorOfTheViewsIsAFaultAndTheProductsOwnIsNot)
{
    for (const Message& message : messages) {
        const QString text = QString::fromUtf8(message.text);
        for (const QtMsgType type : {QtWarningMsg, QtCriticalMsg})
            EXPECT_EQ(testsupport::QmlWarningWatch::isFault(type, text), message.fault) << message.what;
        for (const char* level : {"warning", "error", "critical"})
            EXPECT_EQ(testsupport::qmlFaultsIn(logLine(level, message.text)).size(), message.fault ? 1U : 0U)
                << message.what << " as " << level;
    }
}

TEST(QmlFaultRules, InformationAndDebugLinesAreNeverFaults)
{
    for (const Message& message : messages) {
        const QString text = QString::fromUtf8(message.text);
        for (const QtMsgType type : {QtDebugMsg, QtInfoMsg})
            EXPECT_FALSE(testsupport::QmlWarningWatch::isFault(type, text)) << message.what;
        for (const char* level : {"info", "debug"})
            EXPECT_TRUE(testsupport::qmlFaultsIn(logLine(level, message.text)).empty())
                << message.what << " as " << level;
    }
}

TEST(QmlFaultRules, TheLogRuleHandsBackEveryFaultyLineOfALogInItsOrder)
{
    const std::string log = logLine("info", messages[0].text) + "\n" + logLine("warning", messages[0].text) + "\n" +
                            logLine("warning", messages[6].text) + "\n" + logLine("error", messages[4].text) + "\n";
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(log)),
              logLine("warning", messages[0].text) + "\n" + logLine("error", messages[4].text) + "\n");
}

} // namespace
