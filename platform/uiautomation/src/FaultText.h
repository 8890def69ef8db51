#pragma once

#include <QString>

namespace spix {

// How a fault quotes a text the caller sent (a path, a name, a value): in
// quotes, at most its first characters, so that an answer never grows with
// what was sent.
inline QString quoted(const QString& text)
{
    constexpr qsizetype kQuotedLength = 80;
    if (text.size() <= kQuotedLength)
        return u'"' + text + u'"';
    return u'"' + text.left(kQuotedLength) + QStringLiteral("...\" (%1 characters)").arg(text.size());
}

} // namespace spix
