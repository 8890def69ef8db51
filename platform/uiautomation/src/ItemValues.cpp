/*
 * Reads, sets and calls members of live QObjects by name through Qt's meta-object system, so the
 * bot's commands need no knowledge of concrete types. Every request checks its name first, then
 * looks the member up, and answers with an RpcResult whose fault code tells a bad argument, a
 * missing member and a refused value apart. Values leave along two routes: as plain text for a
 * property read, or as a tree of XML-RPC types for a function's result, which falls back on the
 * text form for types the protocol lacks. Nothing is kept between calls, and object pointers are
 * used without a null check, so callers must pass a live object.
 */
#include "ItemValues.h"

#include "FaultText.h"

#include <QColor>
#include <QJSEngine>
#include <QJSValue>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickItem>
#include <QWindow>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QVariantMap>
#include <array>
#include <vector>

namespace spix::values {

namespace {

constexpr qsizetype kMaxNameLength = 256;
// Tied to the ten generic[] entries that invoke() spells out in its call; raising it means
// extending that call as well.
constexpr int kMaxArguments = 10;

// The shortest digits that read back as the same double: 0.1 gives "0.1" and 3.0 gives "3".
QString number(qreal value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A QML "var" can arrive wrapped in a QJSValue, whose own type would match none of the type tests
// below; unwrapping gives the list, map or plain value inside.
QVariant unwrapped(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// The flag is set for a pointer to any QObject subclass, each of which has its own type id, so a
// switch over type ids could not catch them.
bool isObjectPointer(const QVariant& value)
{
    return value.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// An empty string means an invalid value, a null object or one without a name; nullopt means that
// the type has no text form. readProperty() turns nullopt into a fault, sendable() into "".
std::optional<QString> textOf(const QVariant& raw)
{
    const QVariant value = unwrapped(raw);
    if (!value.isValid())
        return QString();
    if (isObjectPointer(value)) {
        const QObject* object = value.value<QObject*>();
        return object ? object->objectName() : QString();
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return number(value.toDouble());
    case QMetaType::QPoint:
    // toPointF() also widens an integer point, so both kinds share this branch: (0.5, 20) gives
    // "0.5,20". Sizes and rectangles work the same way.
    case QMetaType::QPointF: {
        const QPointF p = value.toPointF();
        return number(p.x()) + u',' + number(p.y());
    }
    case QMetaType::QSize:
    case QMetaType::QSizeF: {
        const QSizeF s = value.toSizeF();
        return number(s.width()) + u',' + number(s.height());
    }
    case QMetaType::QRect:
    case QMetaType::QRectF: {
        const QRectF r = value.toRectF();
        return number(r.x()) + u',' + number(r.y()) + u',' + number(r.width()) + u',' + number(r.height());
    }
    case QMetaType::QColor: {
        const QColor c = value.value<QColor>();
        // Alpha is written only when it matters, and then first: opaque red is "#ff0000", red with
        // alpha 128 is "#80ff0000".
        return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    }
    case QMetaType::QUrl: return value.toUrl().toString();
    default: break;
    }
    // Strings, booleans and integers end up here, along with other types that Qt can convert.
    if (value.canConvert<QString>())
        return value.toString();
    return std::nullopt;
}

// A value that the XML-RPC writer can send.
QVariant sendable(const QVariant& raw, int depth = 0)
{
    const QVariant value = unwrapped(raw);
    if (isObjectPointer(value)) {
        const QObject* object = value.value<QObject*>();
        return object ? object->objectName() : QString();
    }
    // Stops the recursion: a value this deep goes out as text whatever its type, the integer 5 as
    // "5", and as "" if it has no text form. The outermost value has depth 0.
    if (depth >= xmlrpc::kMaxDepth)
        return textOf(value).value_or(QString());
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QVariant& element : value.toList())
            list.append(sendable(element, depth + 1));
        return list;
    }
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash) {
        // A copy whose values are replaced in place, keys unchanged; a hash becomes a map here
        // too.
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = sendable(it.value(), depth + 1);
        return map;
    }
    switch (value.typeId()) {
    // An invalid variant passes through as it is; this is what a function without a result leaves
    // behind.
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime: return value;
    default: return textOf(value).value_or(QString());
    }
}

bool validName(const QString& name)
{
    // The length counts UTF-16 units of the QString, not the bytes of the UTF-8 key made from it
    // later.
    return !name.isEmpty() && name.size() <= kMaxNameLength;
}

bool hasDynamicProperty(const QObject* object, const QByteArray& name)
{
    return object->dynamicPropertyNames().contains(name);
}

// QObject's own members (deleteLater, destroyed, ...) and whatever destroys
// an object are never called: a script could take a window away from
// under the running application. Signals and constructors are no functions.
bool callable(const QMetaMethod& method, int index)
{
    // Method indices run from the base class down, so QObject's own methods hold the lowest ones
    // and this single comparison excludes them.
    if (index < QObject::staticMetaObject.methodCount())
        return false;
    if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal ||
        method.methodType() == QMetaMethod::Constructor)
        return false;
    const QByteArray name = method.name();
    // Still needed after the index test: a subclass that declares a method of this name gets an
    // index above QObject's.
    return name != "destroy" && name != "deleteLater";
}

// What a window's size and an item's scale may be set to: enough for any
// screen, bounded so that a mistaken value cannot make the scene graph ask
// for gigabytes.
struct Bound {
    // Must match the property's name exactly; both limits below are inclusive.
    const char* property;
    double least;
    double most;
};
constexpr Bound kWindowBounds[] = {{"width", 0, 16384},        {"height", 0, 16384},
                                   {"minimumWidth", 0, 16384}, {"minimumHeight", 0, 16384}};
constexpr Bound kItemBounds[] = {{"scale", -64, 64}};

// Gives the refusal's text, or nullopt if the value may be tried. Properties without an entry pass
// unchecked, and their conversion is left to the write.
std::optional<QString> outOfBounds(const QObject* object, const QByteArray& name, const QString& value)
{
    // Generic because the two tables are arrays of different lengths, hence of different types.
    const auto check = [&](const auto& bounds) -> std::optional<QString> {
        for (const Bound& bound : bounds) {
            if (name != bound.property)
                continue;
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            // Text that is no number is refused here too. "nan" does parse, but fails both
            // comparisons; "16384" passes for a width and "16385" does not.
            if (isNumber && number >= bound.least && number <= bound.most)
                return std::nullopt;
            return QStringLiteral("%1 is not a value of property %2 from %3 to %4")
                .arg(quoted(value), quoted(QString::fromLatin1(name)), QString::number(bound.least),
                     QString::number(bound.most));
        }
        return std::nullopt;
    };
    if (qobject_cast<const QWindow*>(object))
        return check(kWindowBounds);
    if (qobject_cast<const QQuickItem*>(object))
        return check(kItemBounds);
    return std::nullopt;
}

// The text starts with "it" because the bot's commands put the quoted path in front of a fault.
RpcResult noProperty(const QString& name)
{
    return RpcResult::fault(fault::kNoSuchMember, QStringLiteral("it has no property %1").arg(quoted(name)));
}

} // namespace

RpcResult readProperty(QObject* object, const QString& name)
{
    if (!validName(name))
        return RpcResult::fault(fault::kBadArguments, QStringLiteral("the property name is empty or too long"));
    const QByteArray key = name.toUtf8();
    // Existence is checked first because property() gives an invalid variant for an unknown name,
    // which textOf() would report as an empty string.
    if (object->metaObject()->indexOfProperty(key.constData()) < 0 && !hasDynamicProperty(object, key))
        return noProperty(name);
    const QVariant value = object->property(key.constData());
    if (const auto text = textOf(value))
        return RpcResult::ok(*text);
    return RpcResult::fault(fault::kValueNotAccepted, QStringLiteral("property %1 (%2) cannot be read as text")
                                                          .arg(quoted(name), QString::fromLatin1(value.typeName())));
}

RpcResult writeProperty(QObject* object, const QString& name, const QString& value)
{
    if (!validName(name))
        return RpcResult::fault(fault::kBadArguments, QStringLiteral("the property name is empty or too long"));
    const QByteArray key = name.toUtf8();
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(key.constData());
    if (index < 0) {
        if (!hasDynamicProperty(object, key))
            return noProperty(name);
        // Reached only for a dynamic property that exists, since setProperty() would otherwise
        // create it. The text is stored unconverted. The return value is no test of success: Qt
        // returns false for dynamic properties.
        object->setProperty(key.constData(), value);
        return RpcResult::ok(true);
    }
    const QMetaProperty property = meta->property(index);
    if (!property.isWritable())
        return RpcResult::fault(fault::kValueNotAccepted, QStringLiteral("property %1 is read-only").arg(quoted(name)));
    // Comes before the write, so a refused value leaves the object untouched.
    if (const auto refusal = outOfBounds(object, key, value))
        return RpcResult::fault(fault::kValueNotAccepted, *refusal);
    QVariant converted(value);
    if (property.metaType() == QMetaType::fromType<bool>()) {
        // Any other text would convert to true.
        const QString flag = value.trimmed().toLower();
        // Case and outer spaces have been dropped by now, so " TRUE " is accepted as true.
        if (flag != u"true" && flag != u"false" && flag != u"1" && flag != u"0")
            return RpcResult::fault(fault::kValueNotAccepted,
                                    QStringLiteral("%1 is not a boolean (true, false, 1, 0)").arg(quoted(value)));
        converted = flag == u"true" || flag == u"1";
    }
    // Except for booleans the value is still a string here; write() converts it to the property's
    // type, looking enumeration keys up by name, and returns false if it can't.
    if (!property.write(object, converted))
        return RpcResult::fault(fault::kValueNotAccepted, QStringLiteral("%1 is not a value of property %2 (%3)")
                                                              .arg(quoted(value), quoted(name),
                                                                   QString::fromLatin1(property.typeName())));
    return RpcResult::ok(true);
}

// Picks a method by name and argument count, converts the arguments into local storage, calls it
// synchronously and converts what it returns. Any failure before the call means that the object's
// function has not run.
RpcResult invoke(QObject* object, const QString& function, const QVariantList& arguments)
{
    if (!validName(function))
        return RpcResult::fault(fault::kBadArguments, QStringLiteral("the function name is empty or too long"));
    if (arguments.size() > kMaxArguments)
        return RpcResult::fault(fault::kBadArguments, QStringLiteral("a function takes at most %1 arguments")
                                                          .arg(kMaxArguments));
    const QByteArray name = function.toUtf8();
    const QMetaObject* meta = object->metaObject();
    std::optional<QMetaMethod> method;
    QList<int> counts;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod candidate = meta->method(i);
        if (candidate.name() != name || !callable(candidate, i))
            continue;
        // Counts are gathered even where they don't fit, so that the fault can say "takes 1 or 2
        // arguments, not 3", and so that an empty list means no such function.
        counts.append(candidate.parameterCount());
        // The last match wins. As inherited methods come first, a subclass's method replaces a
        // base class's with the same name and count.
        if (candidate.parameterCount() == arguments.size())
            method = candidate;
    }
    if (counts.isEmpty())
        return RpcResult::fault(fault::kNoSuchMember, QStringLiteral("it has no function %1").arg(quoted(function)));
    if (!method) {
        QStringList takes;
        for (const int count : counts)
            takes.append(QString::number(count));
        return RpcResult::fault(fault::kBadArguments, QStringLiteral("%1 takes %2 arguments, not %3")
                                                          .arg(quoted(function), takes.join(QStringLiteral(" or ")))
                                                          .arg(arguments.size()));
    }

    // Storage for the arguments in their parameters' types.
    std::vector<QVariant> values(arguments.size());
    // Both vectors have their full size from the start: generic keeps raw pointers into them,
    // which growth would leave dangling.
    std::vector<QJSValue> scriptValues(arguments.size());
    // Entries beyond the given arguments stay empty, which ends the argument list for
    // QMetaMethod::invoke().
    std::array<QGenericArgument, kMaxArguments> generic{};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QMetaType type = method->parameterMetaType(static_cast<int>(i));
        if (type == QMetaType::fromType<QVariant>()) {
            values[i] = arguments[i];
            // The parameter is itself a QVariant, so the pointer goes to the variant and not, as
            // in the last branch, to the data inside it.
            generic[i] = QGenericArgument("QVariant", &values[i]);
        } else if (type == QMetaType::fromType<QJSValue>()) {
            // Null for an object that no QML engine knows; without an engine no script value can
            // be made.
            QJSEngine* engine = qjsEngine(object);
            if (!engine)
                return RpcResult::fault(fault::kNotPossible, QStringLiteral("%1 needs a script engine").arg(quoted(function)));
            scriptValues[i] = engine->toScriptValue(arguments[i]);
            generic[i] = QGenericArgument("QJSValue", &scriptValues[i]);
        } else {
            values[i] = arguments[i];
            // Converts in place, so that constData() then points at an object of exactly the
            // parameter's type: "12" for an int parameter becomes the int 12.
            if (!type.isValid() || !values[i].convert(type))
                return RpcResult::fault(fault::kValueNotAccepted, QStringLiteral("argument %1 of %2 cannot be a %3")
                                                                      .arg(i + 1)
                                                                      .arg(quoted(function), QString::fromLatin1(type.name())));
            generic[i] = QGenericArgument(type.name(), values[i].constData());
        }
    }

    const QMetaType returnType = method->returnMetaType();
    QVariant result;
    QJSValue scriptResult;
    QGenericReturnArgument returned;
    if (returnType == QMetaType::fromType<QVariant>()) {
        returned = QGenericReturnArgument("QVariant", &result);
    } else if (returnType == QMetaType::fromType<QJSValue>()) {
        returned = QGenericReturnArgument("QJSValue", &scriptResult);
    } else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        // A default-constructed value of the return type gives the callee somewhere to write. For
        // a void function neither this nor a return argument is set, and result stays invalid.
        result = QVariant(returnType);
        returned = QGenericReturnArgument(returnType.name(), result.data());
    }
    // A direct connection runs the function before this returns. The arguments and the result live
    // in local variables, so a queued call would not do.
    if (!method->invoke(object, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                        generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]))
        return RpcResult::fault(fault::kNotPossible, QStringLiteral("%1 could not be called").arg(quoted(function)));
    // The script value is filled only by the call, so it can't be converted any earlier.
    if (returnType == QMetaType::fromType<QJSValue>())
        result = scriptResult.toVariant();
    return RpcResult::ok(sendable(result));
}

} // namespace spix::values
