/*
 * Expands a format string by walking it once with a cursor kept in the object, so progress
 * survives between calls. Literal runs, looked-up arguments and error markers leave through
 * appendPiece, which the buffer variant collects in a stream. Arguments must be added before the
 * first result is asked for, since text already passed is not expanded again.
 */
#include "velText/TextFormat.h"

#include "velText/TextUtils.h"

#include <cctype>
#include <cstring>

namespace vel::text {

void StringTextFormat::format()
{
    std::size_t counter = 0;
    // A reference to the member, so a later run starts where this one stopped.
    const char*& p = position_;
    while (*p) {
        const char* percent = std::strchr(p, '%');
        if (!percent) {
            appendPiece(p);
            p += std::strlen(p);
            return;
        }
        if (percent != p)
            appendPiece(std::string_view(p, static_cast<std::size_t>(percent - p)));
        p = percent + 1;
        if (*p == '%') {
            appendPiece("%");
            ++p;
            continue;
        }
        if (*p == '(') {
            const char* close = std::strchr(p, ')');
            if (!close) {
                appendPiece("(ERR CLAMP MISSING IN FORMAT)");
                p += std::strlen(p);
                return;
            }
            p = close + 1;
        }
        std::size_t index = 0; // 0-based
        if (*p == '*') {
            index = counter;
            ++p;
        } else if (std::isdigit(static_cast<unsigned char>(*p))) {
            std::size_t number = 0;
            while (std::isdigit(static_cast<unsigned char>(*p)))
                number = number * 10 + static_cast<std::size_t>(*p++ - '0');
            // References count from 1, so "%0" adds no text; going on would wrap the subtraction
            // below.
            if (number == 0)
                continue;
            index = number - 1;
        } else {
            // The character stays as ordinary text.
            appendPiece("(ERR ARG INDEX EXPECTED");
            continue;
        }
        if (index >= arguments_.size()) {
            appendPiece("(ERR INVALID ARG INDEX)");
            continue;
        }
        appendPiece(arguments_[index].view());
        counter = std::max(counter, index) + 1;
    }
}

FastString StringBufferTextFormat::result()
{
    // Asking again returns the same text, because the cursor is already at the end.
    format();
    return FastString(stream_.str());
}

Format Format::arg(long long value) const
{
    return arg(toText(value));
}

} // namespace vel::text
