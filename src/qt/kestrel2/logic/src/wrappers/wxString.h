#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The string and list interface that the palette's logic is written against,
// as thin value types over Qt. Comparisons and searches are case-sensitive
// unless a name says otherwise.
namespace wrappers {

class wxMBConvUTF8;

class wxString {
public:
    wxString() = default;
    wxString(const QString& text) : m_text(text) {}
    // The converter only tells how the text came; it changes nothing.
    wxString(const QString& text, const wxMBConvUTF8&) : m_text(text) {}
    wxString(const char* utf8) : m_text(QString::fromUtf8(utf8)) {}
    wxString(const wchar_t* wide) : m_text(QString::fromWCharArray(wide)) {}

    // The character at the position as a Latin-1 byte.
    char operator[](int position) const { return m_text.at(position).toLatin1(); }

    // The part after / before the first / last occurrence of the character;
    // the whole string when it does not occur.
    wxString AfterFirst(QChar c) const;
    wxString AfterLast(QChar c) const;
    wxString BeforeFirst(QChar c) const;
    wxString BeforeLast(QChar c) const;

    // Appends and gives a copy of the result.
    wxString Append(const wxString& text);
    wxString Append(QChar c);

    int Cmp(const wxString& other) const { return QString::compare(m_text, other.m_text, Qt::CaseSensitive); }
    int CmpNoCase(const wxString& other) const { return QString::compare(m_text, other.m_text, Qt::CaseInsensitive); }
    bool StartsWith(const wxString& text) const { return m_text.startsWith(text.m_text); }
    bool EndsWith(const wxString& text) const { return m_text.endsWith(text.m_text); }

    // The position of the first occurrence from the start position; -1 when none.
    int Find(const wxString& text, int start = 0) const { return int(m_text.indexOf(text.m_text, start)); }
    int Find(QChar c, int start = 0) const { return int(m_text.indexOf(c, start)); }
    int find(const wxString& text, int start = 0) const { return Find(text, start); }

    bool IsEmpty() const { return m_text.isEmpty(); }
    bool empty() const { return m_text.isEmpty(); }
    // In UTF-16 units.
    int Length() const { return int(m_text.size()); }

    // The first / last n units; the whole string when n is negative or not smaller than the length.
    wxString Left(int n) const;
    wxString Right(int n) const;

    // Replaces every occurrence, whatever the flag, and gives how many there were.
    int Replace(const wxString& before, const wxString& after, bool all = true);

    // False for a null pointer; else the decimal value (0 when the text is
    // not a number) and whether the text was one.
    bool ToLong(long* value) const;
    bool ToDouble(double* value) const;

    const QString& toQString() const { return m_text; }
    operator const QString&() const { return m_text; }
    std::string ToUTF8() const { return m_text.toStdString(); }

    bool operator==(const wxString& other) const { return m_text == other.m_text; }

private:
    QString m_text;
};

class wxArrayString {
public:
    wxArrayString() = default;
    wxArrayString(const QStringList& items) : m_items(items) {}

    void Add(const wxString& item) { m_items.append(item.toQString()); }
    int Count() const { return int(m_items.size()); }
    int GetCount() const { return Count(); }
    void RemoveAt(int index) { m_items.removeAt(index); }
    // The range's items go in before the position, in their order.
    template <class It> void insert(int position, It first, It last)
    {
        for (It it = first; it != last; ++it)
            m_items.insert(position++, QString(*it));
    }

    wxString operator[](int index) const { return m_items.at(index); }
    const QStringList& list() const { return m_items; }
    QStringList::const_iterator begin() const { return m_items.begin(); }
    QStringList::const_iterator end() const { return m_items.end(); }

private:
    QStringList m_items;
};

class wxArrayInt {
public:
    void Add(int value) { m_items.append(value); }
    // Before the index.
    void Insert(int value, int index) { m_items.insert(index, value); }
    int operator[](int index) const { return m_items.at(index); }
    int GetCount() const { return int(m_items.size()); }
    const QList<int>& list() const { return m_items; }

private:
    QList<int> m_items;
};

class wxMBConvUTF8 {
public:
    std::string to_string(const wxString& text) const { return text.ToUTF8(); }
    std::wstring to_wstring(const wxString& text) const { return text.toQString().toStdWString(); }
    // The number of UTF-8 bytes; with a buffer, the bytes and a terminating
    // zero, cut to the capacity (the zero included).
    std::size_t WC2MB(char* out, const wxString& text, std::size_t capacity) const;
    // The number of wide characters; with a buffer, written likewise.
    std::size_t MB2WC(wchar_t* out, const wxString& text, std::size_t capacity) const;
};

} // namespace wrappers

// Splits a text at every occurrence of the whole delimiter and drops the
// empty pieces.
class wxStringTokenizer {
public:
    // The mode is taken and ignored.
    wxStringTokenizer(const wrappers::wxString& text, const wrappers::wxString& delimiter, int mode = 0);

    bool HasMoreTokens() const { return m_next < m_tokens.size(); }
    // The next token; empty once none remains.
    wrappers::wxString GetNextToken();

private:
    std::vector<QString> m_tokens;
    std::size_t m_next = 0;
};
