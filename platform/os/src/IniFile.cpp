#include "IniFile.h"

#include "os/Files.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace os {
namespace {

constexpr const char* kGeneralSection = "General";
// Far above any settings file; a bound on what a mistaken file costs.
constexpr std::size_t kMaxFileBytes = 64u << 20;

bool isPlainKeyChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
        || c == '-' || c == '.';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence starting at s[i]; advances i past it.
char32_t decodeUtf8(const std::string& s, size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
    ++i;
    while (extra-- > 0 && i < s.size()) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        ++i;
    }
    return cp;
}

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

std::string IniFile::escapeKey(const std::string& key)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < key.size();) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c == '/') {
            out += '\\';
            ++i;
        } else if (isPlainKeyChar(c)) {
            out += static_cast<char>(c);
            ++i;
        } else {
            const char32_t cp = decodeUtf8(key, i);
            if (cp <= 0xFF) {
                out += '%';
                out += hex[cp >> 4];
                out += hex[cp & 0xF];
            } else {
                // Characters outside the basic plane cannot be written by Qt either.
                const char32_t unit = cp > 0xFFFF ? 0xFFFD : cp;
                out += "%U";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += hex[(unit >> shift) & 0xF];
            }
        }
    }
    return out;
}

std::string IniFile::unescapeKey(const std::string& key)
{
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c == '\\') {
            out += '/';
        } else if (c == '%' && i + 5 < key.size() && key[i + 1] == 'U') {
            char32_t cp = 0;
            bool ok = true;
            for (size_t k = 2; k < 6; ++k) {
                const int h = hexValue(key[i + k]);
                ok = ok && h >= 0;
                cp = (cp << 4) | static_cast<char32_t>(h < 0 ? 0 : h);
            }
            if (ok) {
                appendUtf8(out, cp);
                i += 5;
            } else {
                out += c;
            }
        } else if (c == '%' && i + 2 < key.size() && hexValue(key[i + 1]) >= 0 && hexValue(key[i + 2]) >= 0) {
            appendUtf8(out, static_cast<char32_t>(hexValue(key[i + 1]) * 16 + hexValue(key[i + 2])));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> IniFile::parseValue(const std::string& raw)
{
    std::vector<std::string> items;
    std::string current;
    size_t keep = 0;       // length of current without trailing unquoted blanks
    bool inQuotes = false;
    bool started = false;  // something other than leading blanks was seen
    const auto push = [&] {
        current.resize(keep);
        items.push_back(current);
        current.clear();
        keep = 0;
        started = false;
    };
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            started = true;
            keep = current.size();
        } else if (c == '\\' && i + 1 < raw.size()) {
            const char e = raw[++i];
            switch (e) {
            case 'a': current += '\a'; break;
            case 'b': current += '\b'; break;
            case 'f': current += '\f'; break;
            case 'n': current += '\n'; break;
            case 'r': current += '\r'; break;
            case 't': current += '\t'; break;
            case 'v': current += '\v'; break;
            case 'x': {
                char32_t cp = 0;
                while (i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0)
                    cp = (cp << 4) | static_cast<char32_t>(hexValue(raw[++i]));
                appendUtf8(current, cp);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    char32_t cp = static_cast<char32_t>(e - '0');
                    while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7')
                        cp = (cp << 3) | static_cast<char32_t>(raw[++i] - '0');
                    appendUtf8(current, cp);
                } else {
                    current += e; // \" \' \\ \? and anything else stand for themselves
                }
            }
            started = true;
            keep = current.size();
        } else if (c == ',' && !inQuotes) {
            push();
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (started)
                current += c;
        } else {
            current += c;
            started = true;
            keep = current.size();
        }
    }
    push();

    if (items.size() == 1) {
        std::string& v = items.front();
        if (v.rfind("@@", 0) == 0)
            v.erase(0, 1);
        else if (v == "@Invalid()")
            v.clear();
        else if (v.rfind("@String(", 0) == 0 && v.back() == ')')
            v = v.substr(8, v.size() - 9);
    }
    return items;
}

std::string IniFile::formatValue(const std::string& value)
{
    std::string body;
    bool quote = !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' '
                                    || value.back() == '\t');
    if (!value.empty() && value.front() == '@')
        body += '@';
    static const char* hex = "0123456789abcdef";
    // Readers take every hex digit after \x, so a digit that follows such an
    // escape is escaped too (as Qt does).
    bool afterHexEscape = false;
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (afterHexEscape && hexValue(static_cast<char>(c)) >= 0) {
            body += "\\x";
            body += hex[c >> 4];
            body += hex[c & 0xF];
            continue;
        }
        afterHexEscape = false;
        switch (c) {
        case '"': body += "\\\""; quote = true; break;
        case '\\': body += "\\\\"; break;
        case '\n': body += "\\n"; break;
        case '\r': body += "\\r"; break;
        case '\t': body += "\\t"; break;
        case ',': case ';': case '=': case '#':
            body += static_cast<char>(c);
            quote = true;
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                body += "\\x";
                body += hex[c >> 4];
                body += hex[c & 0xF];
                afterHexEscape = true;
            } else {
                body += static_cast<char>(c);
            }
        }
    }
    return quote ? "\"" + body + "\"" : body;
}

bool IniFile::load(const fs::path& file)
{
    m_raw.clear();
    // Read through a check for a regular file: a FIFO in the store's place
    // would otherwise hold the reader until something writes to it.
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!files::readRegularFile(file.string(), kMaxFileBytes, bytes, error))
        return false;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string section;
    std::string line;
    while (std::getline(in, line)) {
        // A backslash at the end of a line continues the value on the next one.
        while (!line.empty() && line.back() == '\\' && in.peek() != EOF) {
            std::string next;
            std::getline(in, next);
            line.pop_back();
            line += next;
        }
        const std::string t = trim(line);
        if (t.empty() || t.front() == ';' || t.front() == '#')
            continue;
        if (t.front() == '[') {
            const auto close = t.find(']');
            std::string name = close == std::string::npos ? t.substr(1) : t.substr(1, close - 1);
            name = trim(name);
            if (name == kGeneralSection)
                section.clear();
            else if (name == std::string("%") + kGeneralSection)
                section = kGeneralSection;
            else
                section = unescapeKey(name);
            continue;
        }
        const auto eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = unescapeKey(trim(t.substr(0, eq)));
        if (key.empty())
            continue;
        m_raw[section.empty() ? key : section + "/" + key] = trim(t.substr(eq + 1));
    }
    return true;
}

bool IniFile::save(const fs::path& file) const
{
    // Group the entries by section; top-level keys first, as [General].
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
    for (const auto& [key, raw] : m_raw) {
        const auto slash = key.find('/');
        if (slash == std::string::npos)
            sections[""].emplace_back(key, raw);
        else
            sections[key.substr(0, slash)].emplace_back(key.substr(slash + 1), raw);
    }
    std::ostringstream out;
    bool first = true;
    for (const auto& [name, entries] : sections) {
        if (!first)
            out << '\n';
        first = false;
        if (name.empty())
            out << '[' << kGeneralSection << "]\n";
        else if (name == kGeneralSection)
            out << "[%" << kGeneralSection << "]\n";
        else
            out << '[' << escapeKey(name) << "]\n";
        for (const auto& [key, raw] : entries)
            out << escapeKey(key) << '=' << raw << '\n';
    }

    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::string error;
    return files::replaceFile(file.string(), out.str(), error);
}

std::optional<std::string> IniFile::value(const std::string& key) const
{
    const auto it = m_raw.find(key);
    if (it == m_raw.end())
        return std::nullopt;
    const auto items = parseValue(it->second);
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i)
        joined += (i ? ", " : "") + items[i];
    return joined;
}

void IniFile::setValue(const std::string& key, const std::string& value)
{
    m_raw[key] = formatValue(value);
}

bool IniFile::hasGroup(const std::string& group) const
{
    const std::string prefix = group + "/";
    const auto it = m_raw.lower_bound(prefix);
    return it != m_raw.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> IniFile::keys() const
{
    std::vector<std::string> out;
    for (const auto& entry : m_raw)
        out.push_back(entry.first);
    return out;
}

bool IniFile::removeGroup(const std::string& group)
{
    const std::string prefix = group + "/";
    auto it = m_raw.lower_bound(prefix);
    bool removed = false;
    while (it != m_raw.end() && it->first.compare(0, prefix.size(), prefix) == 0) {
        it = m_raw.erase(it);
        removed = true;
    }
    return removed;
}

void IniFile::renameGroup(const std::string& from, const std::string& to)
{
    removeGroup(to);
    const std::string prefix = from + "/";
    std::vector<std::pair<std::string, std::string>> moved;
    for (auto it = m_raw.lower_bound(prefix); it != m_raw.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
    {
        moved.emplace_back(to + "/" + it->first.substr(prefix.size()), it->second);
        it = m_raw.erase(it);
    }
    for (auto& [key, raw] : moved)
        m_raw[key] = std::move(raw);
}

} // namespace os
