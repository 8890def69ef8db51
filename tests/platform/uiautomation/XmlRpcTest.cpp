// XML-RPC documents: values survive a call and an answer unchanged, the
// documents a standard client writes are read, and anything else is
// refused with a reason instead of being half read.
#include <uiautomation/XmlRpc.h>

#include <QDateTime>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

using namespace spix;

// Each value goes through the writer and back through the parser, first all together as the
// parameters of one call, then one by one as the value of an answer.
TEST(XmlRpc, ValuesCrossACallAndAnAnswerUnchanged)
{
    // The list holds the edges. The smallest int is written as a subtraction because 2147483648
    // alone does not fit an int, and 1LL << 40 needs more than 32 bits. An XML parser turns a raw
    // carriage return and line feed into a line feed, so "\r\n" comes back whole only if the
    // return is escaped. The byte array gives its length, 4, because its first byte is zero and
    // would otherwise end it.
    const QVariantList values{
        0,
        -2147483647 - 1,
        QVariant::fromValue<qlonglong>(1LL << 40),
        true,
        false,
        -0.1,
        1e300,
        QString(),
        QStringLiteral("a & b < c > d \"e\" 'f'\r\n\ttab"),
        QStringLiteral("Grüße, 写真 and 📷"),
        QByteArray("\x00\x01\xfe\xff", 4),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)),
        QVariant(),
        QVariantList{1, QStringLiteral("two"), QVariantList{3.5}},
        QVariantMap{{QStringLiteral("x"), 1}, {QStringLiteral("nested"), QVariantMap{{QStringLiteral("y"), true}}}},
    };
    QString error;
    const auto call = xmlrpc::parseCall(xmlrpc::writeCall({QStringLiteral("invokeMethod"), values}), &error);
    ASSERT_TRUE(call) << error.toStdString();
    EXPECT_EQ(call->method, QStringLiteral("invokeMethod"));
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(call->params.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        EXPECT_EQ(call->params[i], values[i]) << "value " << i << ": " << values[i].toString().toStdString();
        // QVariant compares numbers across types, so an int 1 that came back as a double 1.0 would
        // still pass as equal. The type is therefore checked on its own.
        EXPECT_EQ(call->params[i].typeId(), values[i].typeId()) << "value " << i;
    }
    for (const QVariant& value : values) {
        const auto answer = xmlrpc::parseResponse(xmlrpc::writeResponse(RpcResult::ok(value)), &error);
        ASSERT_TRUE(answer) << error.toStdString();
        EXPECT_FALSE(answer->isFault);
        EXPECT_EQ(answer->value, value);
    }
}

TEST(XmlRpc, AFaultCarriesItsCodeAndText)
{
    // The text has quotes and angle brackets, which would break the document if the writer put
    // them in unescaped.
    const auto answer = xmlrpc::parseResponse(
        xmlrpc::writeResponse(RpcResult::fault(fault::kNoSuchItem, QStringLiteral("no item \"x\" <here>"))));
    // The answer is dereferenced below, so a failed parse has to end the test here.
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isFault);
    EXPECT_EQ(answer->faultCode, fault::kNoSuchItem);
    EXPECT_EQ(answer->faultText, QStringLiteral("no item \"x\" <here>"));
}

TEST(XmlRpc, ReadsTheCallsOfAStandardClient)
{
    // As Python's xmlrpc.client writes them, with a value without a type.
    const QByteArray document = R"(<?xml version='1.0'?>
<methodCall>
<methodName>getStringProperty</methodName>
<params>
<param>
<value><string>ApplicationWindow</string></value>
</param>
<param>
<value>untyped &amp; text</value>
</param>
<param>
<value><i4>-7</i4></value>
</param>
<param>
<value><array><data>
<value><int>1</int></value>
<value><string>x</string></value>
</data></array></value>
</param>
<param>
<value><struct>
<member>
<name>k</name>
<value><nil/></value></member>
</struct></value>
</param>
<param>
<value><base64>
AAE=
</base64></value>
</param>
</params>
</methodCall>
)";
    QString error;
    const auto call = xmlrpc::parseCall(document, &error);
    ASSERT_TRUE(call) << error.toStdString();
    EXPECT_EQ(call->method, QStringLiteral("getStringProperty"));
    // The value without a type is read as a string with its entity resolved, i4 gives a plain int,
    // and nil gives an invalid QVariant that still keeps its key k. The line breaks around the
    // base64 text are skipped: AAE= decodes to the two bytes 00 01. Line breaks between elements
    // add nothing to the values.
    EXPECT_EQ(call->params, (QVariantList{QStringLiteral("ApplicationWindow"), QStringLiteral("untyped & text"), -7,
                                          QVariantList{1, QStringLiteral("x")},
                                          QVariantMap{{QStringLiteral("k"), QVariant()}}, QByteArray("\x00\x01", 2)}));
    // A call without parameters.
    const auto bare = xmlrpc::parseCall("<methodCall><methodName>quit</methodName></methodCall>");
    // Leaving out the params element is allowed and gives an empty list, not an error.
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->params.isEmpty());
}

TEST(XmlRpc, TextThatXmlCannotCarryIsReplacedSoThatTheAnswerStaysReadable)
{
    const QString text = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xD800) + QStringLiteral("c");
    const auto answer = xmlrpc::parseResponse(xmlrpc::writeResponse(RpcResult::ok(text)));
    ASSERT_TRUE(answer);
    // Each of the two is replaced by one U+FFFD and the letters around them stay, so five UTF-16
    // units go in and five come out.
    EXPECT_EQ(answer->value.toString(), QStringLiteral("a\uFFFDb\uFFFDc"));
}

// One document that parseCall must refuse. The name becomes part of the test's name, so it has to
// be unique in the list and made of letters and digits.
struct BadDocument {
    const char* name;
    QByteArray document;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages. Without
// it, the raw bytes of the struct would be printed.
void PrintTo(const BadDocument& c, std::ostream* out)
{
    *out << c.name;
}

class BadDocumentTest : public testing::TestWithParam<BadDocument> {};

TEST_P(BadDocumentTest, IsRefusedWithAReason)
{
    // The string starts empty, so text in it afterwards can only come from the refused parse.
    QString error;
    EXPECT_FALSE(xmlrpc::parseCall(GetParam().document, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Wraps parameters in an otherwise valid call, so that a case is refused for its own defect and
// not for the frame around it. The caller supplies the param elements.
QByteArray call(const QByteArray& params)
{
    return "<methodCall><methodName>m</methodName><params>" + params + "</params></methodCall>";
}

// Builds from the inside out: depth 0 is a bare int, and depth 2 is an array holding an array
// holding that int. Only the arrays are counted.
QByteArray nestedArrays(int depth)
{
    QByteArray value = "<value><int>1</int></value>";
    for (int i = 0; i < depth; ++i)
        value = "<value><array><data>" + value + "</data></array></value>";
    return "<param>" + value + "</param>";
}

// A case should break one rule only, or its refusal proves nothing about the rule it is named for.
// IntOutOfRange is one above the largest 32-bit int, 2147483647. In EntityExpansion c stands for
// ten b and each b for ten a of ten letters, so one short reference would grow to 1000 characters.
// TooDeep goes one array past the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDocumentTest,
    testing::Values(
        BadDocument{"NotXml", "hello"},
        BadDocument{"Empty", ""},
        BadDocument{"EntityExpansion", R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>
<methodCall><methodName>m</methodName><params><param><value>&c;</value></param></params></methodCall>)"},
        BadDocument{"ExternalEntity", R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY x SYSTEM "file:///etc/passwd">]>
<methodCall><methodName>m</methodName><params><param><value>&x;</value></param></params></methodCall>)"},
        BadDocument{"UndeclaredEntity", call("<param><value>&nope;</value></param>")},
        BadDocument{"ProcessingInstruction", "<?php x?><methodCall><methodName>m</methodName></methodCall>"},
        BadDocument{"OtherRoot", "<methodResponse><params/></methodResponse>"},
        BadDocument{"NoMethodName", "<methodCall><params/></methodCall>"},
        BadDocument{"MethodNameWithSpace", "<methodCall><methodName>a b</methodName></methodCall>"},
        BadDocument{"TextBetweenElements", call("junk<param><value>1</value></param>")},
        BadDocument{"TwoValuesInOne", call("<param><value><int>1</int><int>2</int></value></param>")},
        BadDocument{"TwoValuesInAParam", call("<param><value>1</value><value>2</value></param>")},
        BadDocument{"TextBesideAType", call("<param><value>x<int>1</int></value></param>")},
        BadDocument{"IntOutOfRange", call("<param><value><int>2147483648</int></value></param>")},
        BadDocument{"IntWithFraction", call("<param><value><int>1.5</int></value></param>")},
        BadDocument{"BooleanTwo", call("<param><value><boolean>2</boolean></value></param>")},
        BadDocument{"DoubleText", call("<param><value><double>much</double></value></param>")},
        BadDocument{"BadBase64", call("<param><value><base64>*</base64></value></param>")},
        BadDocument{"BadDate", call("<param><value><dateTime.iso8601>yesterday</dateTime.iso8601></value></param>")},
        BadDocument{"UnknownType", call("<param><value><float>1</float></value></param>")},
        BadDocument{"ElementInsideAString", call("<param><value><string>a<b/></string></value></param>")},
        BadDocument{"MemberTwice", call("<param><value><struct><member><name>a</name><value>1</value></member>"
                                        "<member><name>a</name><value>2</value></member></struct></value></param>")},
        BadDocument{"MemberWithoutName", call("<param><value><struct><member><value>1</value></member></struct>"
                                              "</value></param>")},
        BadDocument{"ArrayWithoutData", call("<param><value><array><value>1</value></array></value></param>")},
        BadDocument{"NilWithText", call("<param><value><nil>x</nil></value></param>")},
        BadDocument{"TooDeep", call(nestedArrays(xmlrpc::kMaxDepth + 1))},
        BadDocument{"Unclosed", "<methodCall><methodName>m</methodName><params>"},
        BadDocument{"ContentAfterTheEnd", "<methodCall><methodName>m</methodName></methodCall><x/>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the TooDeep case: exactly kMaxDepth arrays are read and one more is refused,
// which pins the limit from both sides.
TEST(XmlRpc, NestingUpToTheLimitIsRead)
{
    EXPECT_TRUE(xmlrpc::parseCall(call(nestedArrays(xmlrpc::kMaxDepth))));
}

} // namespace
