/*
 * Implements the string type's cutting, replacing and number parsing over QString, along with the
 * buffer conversions and the tokenizer. The cutting methods return new strings and leave the
 * object alone, while Append and Replace change it. The tokenizer does its splitting in the
 * constructor; GetNextToken only moves an index through the stored pieces.
 */
#include "wrappers/wxString.h"

#include <algorithm>
#include <cstring>

namespace wrappers {

wxString wxString::AfterFirst(QChar c) const
{
    // With "a/b/c" and "/", AfterFirst gives "b/c", AfterLast "c", BeforeFirst "a" and BeforeLast
    // "a/b".
    const qsizetype at = m_text.indexOf(c);
    return at < 0 ? m_text : m_text.mid(at + 1);
}

wxString wxString::AfterLast(QChar c) const
{
    const qsizetype at = m_text.lastIndexOf(c);
    return at < 0 ? m_text : m_text.mid(at + 1);
}

wxString wxString::BeforeFirst(QChar c) const
{
    const qsizetype at = m_text.indexOf(c);
    return at < 0 ? m_text : m_text.left(at);
}

wxString wxString::BeforeLast(QChar c) const
{
    const qsizetype at = m_text.lastIndexOf(c);
    return at < 0 ? m_text : m_text.left(at);
}

wxString wxString::Append(const wxString& text)
{
    m_text.append(text.m_text);
    return *this;
}

wxString wxString::Append(QChar c)
{
    m_text.append(c);
    return *this;
}

wxString wxString::Left(int n) const
{
    return n < 0 || n >= m_text.size() ? m_text : m_text.left(n);
}

wxString wxString::Right(int n) const
{
    return n < 0 || n >= m_text.size() ? m_text : m_text.right(n);
}

int wxString::Replace(const wxString& before, const wxString& after, bool)
{
    // An empty search text would match at every position, so it replaces nothing.
    if (before.m_text.isEmpty())
        return 0;
    // Counted first, since the replacement may itself contain the search text.
    const int count = int(m_text.count(before.m_text));
    m_text.replace(before.m_text, after.m_text);
    return count;
}

bool wxString::ToLong(long* value) const
{
    if (!value)
        return false;
    // A number too large for long also fails, with the value 0.
    bool ok = false;
    *value = m_text.toLong(&ok, 10);
    return ok;
}

bool wxString::ToDouble(double* value) const
{
    if (!value)
        return false;
    bool ok = false;
    *value = m_text.toDouble(&ok);
    return ok;
}

std::size_t wxMBConvUTF8::WC2MB(char* out, const wxString& text, std::size_t capacity) const
{
    const QByteArray bytes = text.toQString().toUtf8();
    if (out && capacity > 0) {
        // One place is kept for the zero. "hello" with capacity 4 is written as "hel", yet 5 is
        // returned, so a result not below the capacity means the text was cut.
        const std::size_t n = std::min<std::size_t>(std::size_t(bytes.size()), capacity - 1);
        std::memcpy(out, bytes.constData(), n);
        out[n] = '\0';
    }
    return std::size_t(bytes.size());
}

std::size_t wxMBConvUTF8::MB2WC(wchar_t* out, const wxString& text, std::size_t capacity) const
{
    const std::wstring wide = text.toQString().toStdWString();
    if (out && capacity > 0) {
        const std::size_t n = std::min(wide.size(), capacity - 1);
        std::copy_n(wide.data(), n, out);
        out[n] = L'\0';
    }
    return wide.size();
}

} // namespace wrappers

wxStringTokenizer::wxStringTokenizer(const wrappers::wxString& text, const wrappers::wxString& delimiter, int)
{
    const QString& whole = text.toQString();
    const QString& separator = delimiter.toQString();
    // Splitting at an empty separator would break the text into characters; here it stays one
    // token, or none if empty.
    if (separator.isEmpty()) {
        if (!whole.isEmpty())
            m_tokens.push_back(whole);
        return;
    }
    for (const QString& piece : whole.split(separator, Qt::SkipEmptyParts))
        m_tokens.push_back(piece);
}

wrappers::wxString wxStringTokenizer::GetNextToken()
{
    return m_next < m_tokens.size() ? wrappers::wxString(m_tokens[m_next++]) : wrappers::wxString();
}
