#pragma once

#include "uiautomation/XmlRpc.h"

#include <QObject>
#include <QString>
#include <QVariantList>

// Properties and functions of the objects that paths name, by name only.
namespace spix::values {

// The property's value as text: numbers, text, booleans ("true", "false"),
// URLs and colours as Qt writes them, points "x,y", sizes "w,h", rectangles
// "x,y,w,h", an object by its name, nothing as "".
RpcResult readProperty(QObject* object, const QString& name);
// Sets an existing, writable property from text, converted to its type
// ("true"/"false"/"1"/"0" for booleans, enumeration keys by name); a text
// that does not convert is refused. No property is ever created.
RpcResult writeProperty(QObject* object, const QString& name, const QString& value);
// Calls the object's public function, slot or invokable of that name that
// takes as many arguments, each converted to its parameter's type; its
// result comes back (nil when it has none).
RpcResult invoke(QObject* object, const QString& function, const QVariantList& arguments);

} // namespace spix::values
