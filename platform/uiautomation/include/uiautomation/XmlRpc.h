#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

// XML-RPC documents: the calls a client sends and the answers it gets back.
// Values are QVariants: int (i4/int), qlonglong (i8), bool, double, QString,
// QByteArray (base64), QDateTime (dateTime.iso8601), QVariantList (array),
// QVariantMap (struct) and an invalid QVariant (nil).
namespace spix {

// One call as the client made it.
struct RpcCall {
    QString method;
    QVariantList params;
};

// What a call answers: a value, or a fault with its code and text.
struct RpcResult {
    QVariant value;
    bool isFault = false;
    int faultCode = 0;
    QString faultText;

    static RpcResult ok(QVariant value) { return {std::move(value), false, 0, {}}; }
    static RpcResult fault(int code, QString text) { return {{}, true, code, std::move(text)}; }
};

// The fault codes the bot answers with.
namespace fault {
constexpr int kUnknownMethod = -32601;
constexpr int kBadArguments = -32602;
constexpr int kNoSuchItem = 1;
constexpr int kNoSuchMember = 2;
constexpr int kValueNotAccepted = 3;
constexpr int kFileRefused = 4;
constexpr int kNotPossible = 5;
} // namespace fault

namespace xmlrpc {

// Nested arrays and structs deeper than this are refused.
constexpr int kMaxDepth = 32;

// A methodCall document; nothing, with the reason, when it is not a
// well-formed one (a document type declaration or entity is never read).
std::optional<RpcCall> parseCall(const QByteArray& document, QString* error = nullptr);
QByteArray writeCall(const RpcCall& call);

// A methodResponse document: the value, or the fault.
std::optional<RpcResult> parseResponse(const QByteArray& document, QString* error = nullptr);
QByteArray writeResponse(const RpcResult& result);

} // namespace xmlrpc
} // namespace spix

Q_DECLARE_METATYPE(spix::RpcCall)
Q_DECLARE_METATYPE(spix::RpcResult)
