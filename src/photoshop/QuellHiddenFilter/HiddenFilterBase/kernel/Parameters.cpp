/*
 * Turns bound variables into a text of keys and values and reads them back, and tells whether a
 * variable differs from its last committed bytes. A set passes one cursor and one counter through
 * its members in list order, so each search begins where the previous member stopped. Unnamed
 * parameters take their key from the counter, so reading needs the same active members, order and
 * starting counter as writing did. Buffers are sized with TextLength before anything is written,
 * which ties the length functions to the writers.
 */
#include "Parameters.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VEL_STD {

namespace {

bool needsEscape(unsigned char c) { return c == '\\' || c == '"'; }

// Must count exactly what writeQuoted emits between the quotation marks for the same escapeZero,
// because buffers are sized from it.
size_t escapedLength(const unsigned char* bytes, size_t n, bool escapeZero)
{
    size_t length = 0;
    for (size_t i = 0; i < n; ++i)
        length += (needsEscape(bytes[i]) || (escapeZero && bytes[i] == 0)) ? 2 : 1;
    return length;
}

// Writes the quoted, escaped value and returns the position after it.
char* writeQuoted(char* at, const unsigned char* bytes, size_t n, bool escapeZero)
{
    *at++ = '"';
    for (size_t i = 0; i < n; ++i) {
        // A raw zero byte would end the text early, so binary values store it as a backslash and
        // the digit 0.
        if (escapeZero && bytes[i] == 0) {
            *at++ = '\\';
            *at++ = '0';
        } else {
            if (needsEscape(bytes[i]))
                *at++ = '\\';
            *at++ = static_cast<char>(bytes[i]);
        }
    }
    *at++ = '"';
    return at;
}

// The cast matters because isalnum is undefined for negative char values.
bool isKeyCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The first place where the key stands as a whole word: "Parameter3" is not
// found inside "Parameter34", nor "Parameter2" inside "Parameter2147483648".
const char* findWholeKey(const char* text, const char* key)
{
    const size_t length = std::strlen(key);
    // After a partial match the search resumes one character further on, so overlapping candidates
    // are still seen.
    for (const char* found = std::strstr(text, key); found; found = std::strstr(found + 1, key)) {
        const bool startsWord = found == text || !isKeyCharacter(found[-1]);
        // At the end of the text found[length] is the terminator, which is no key character, so a
        // key standing last still matches.
        if (startsWord && !isKeyCharacter(found[length]))
            return found;
    }
    return nullptr;
}

} // namespace

// The committed copy starts as zeros, so a variable with non-zero content counts as modified until
// the first Commit.
cParameter::cParameter(void* variable, size_t length, bool active, const char* name, void** allocateOnRead)
    : active_(active), name_(name), variable_(variable), allocateOnRead_(allocateOnRead), length_(length),
      committed_(new unsigned char[length]())
{
}

cParameter::~cParameter() { delete[] committed_; }

bool cParameter::IsModified() const
{
    return variable_ && std::memcmp(variable_, committed_, length_) != 0;
}

void cParameter::Commit()
{
    if (variable_)
        std::memcpy(committed_, variable_, length_);
}

void cParameter::MakeKey(int32_t counter, char (&key)[64]) const
{
    // A key is cut to 63 characters, in the same way for writing and reading.
    if (name_)
        std::snprintf(key, sizeof key, "%s", name_);
    else
        std::snprintf(key, sizeof key, "%s%i%s", "Parameter", counter, "");
}

const char* cParameter::FindKey(const char* text, const char*& cursor, int32_t& counter) const
{
    // Resetting the cursor first means a missing key does not move the place where the next
    // parameter starts searching.
    cursor = text;
    if (!active_)
        return nullptr;
    char key[64];
    MakeKey(counter, key);
    // The counter advances even if the key is not found, so later unnamed parameters keep their
    // numbers.
    ++counter;
    const char* found = findWholeKey(text, key);
    return found ? found + std::strlen(key) : nullptr;
}

bool cParameter::WriteKey(char*& cursor, int32_t& counter) const
{
    if (!active_)
        return false;
    char key[64];
    MakeKey(counter, key);
    ++counter;
    // The buffer needs room for TextLength() characters and a terminator, as ToText allocates.
    cursor += std::sprintf(cursor, "%s%s%s", " ", key, " ");
    return true;
}

void cParameter::Read(const char* text, const char*& cursor, int32_t& counter)
{
    const char* afterKey = FindKey(text, cursor, counter);
    if (!afterKey)
        return;
    const char* quote = std::strchr(afterKey, '"');
    if (!quote) {
        cursor = afterKey;
        return;
    }
    // Decode once to learn the length, then into the variable.
    size_t decoded = 0;
    const char* p = quote + 1;
    // An escape pair counts as one decoded byte, and an escaped quotation mark does not end the
    // value. A backslash directly before the terminator stands for itself.
    for (; *p && *p != '"'; ++p, ++decoded)
        if (*p == '\\' && p[1])
            ++p;
    // Happens on the first read of a parameter that has no variable yet. An empty value still
    // requests one byte, while length_ stays 0. The destructor does not release this calloc
    // memory, so whoever holds the pointer must free it.
    if (!variable_ && allocateOnRead_) {
        variable_ = *allocateOnRead_ = std::calloc(decoded ? decoded : 1, 1);
        delete[] committed_;
        length_ = decoded;
        committed_ = new unsigned char[length_]();
    }
    auto* out = static_cast<unsigned char*>(variable_);
    size_t written = 0;
    for (p = quote + 1; *p && *p != '"'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' && p[1]) {
            ++p;
            // Backslash and 0 give a zero byte; another escaped character gives itself.
            c = *p == '0' ? 0 : static_cast<unsigned char>(*p);
        }
        // Bytes beyond the variable are dropped but still parsed, so the cursor ends after the
        // whole value. A shorter value leaves the remaining bytes unchanged.
        if (out && written < length_)
            out[written++] = c;
    }
    // Steps over the closing quotation mark, but not past the terminator if the mark is missing.
    cursor = *p ? p + 1 : p;
}

void cParameter::Write(char* buffer, char*& cursor, int32_t& counter)
{
    cursor = buffer;
    if (!WriteKey(cursor, counter))
        return;
    // A parameter without a variable writes an empty quoted value.
    cursor = writeQuoted(cursor, static_cast<const unsigned char*>(variable_), variable_ ? length_ : 0, true);
    *cursor++ = ' ';
    *cursor = 0;
}

size_t cParameter::TextLength() const
{
    if (!active_)
        return 0;
    // The constants cover the key, quotation marks and spaces: an unnamed key with the longest
    // counter needs 25 characters around the value, below 40.
    size_t base = name_ ? std::strlen(name_) + 20 : 40;
    return base + escapedLength(static_cast<const unsigned char*>(variable_), variable_ ? length_ : 0, true);
}

cIntParameter::cIntParameter(int32_t* variable, bool active, const char* name)
    : cParameter(variable, sizeof(int32_t), active, name), value_(variable)
{
}

void cIntParameter::Read(const char* text, const char*& cursor, int32_t& counter)
{
    const char* number = FindKey(text, cursor, counter);
    if (!number)
        return;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const long long value = std::strtoll(number, &end, 10);
    // A number beyond 32 bits is no value of the parameter: it keeps the one
    // it had, which the next text written records again.
    if (errno != ERANGE && value >= INT32_MIN && value <= INT32_MAX)
        *value_ = static_cast<int32_t>(value);
    // The cursor passes the digits even when the number was out of range.
    cursor = end;
}

void cIntParameter::Write(char* buffer, char*& cursor, int32_t& counter)
{
    cursor = buffer;
    // Integers are written without quotation marks, for example " Parameter3 42 ".
    if (WriteKey(cursor, counter))
        cursor += std::sprintf(cursor, "%i%s", *value_, " ");
}

size_t cIntParameter::TextLength() const
{
    if (!IsActive())
        return 0;
    return Name() ? std::strlen(Name()) + 100 : 119;
}

cStringParameter::cStringParameter(char* variable, size_t capacity, bool active, const char* name)
    : cParameter(variable, capacity, active, name), string_(variable), capacity_(capacity)
{
}

const char* cStringParameter::Unescape(const char* from, char* out, size_t outSize)
{
    size_t written = 0;
    for (; *from && *from != '"'; ++from) {
        // Unlike cParameter::Read, this takes an escaped 0 as the digit; the string writer does
        // not produce that escape.
        if (*from == '\\' && from[1])
            ++from;
        // Keeps one place for the terminator; surplus characters are skipped so that the returned
        // position is still right.
        if (written + 1 < outSize)
            out[written++] = *from;
    }
    if (outSize)
        out[written] = 0;
    return *from ? from + 1 : from;
}

void cStringParameter::Read(const char* text, const char*& cursor, int32_t& counter)
{
    const char* afterKey = FindKey(text, cursor, counter);
    if (!afterKey)
        return;
    const char* quote = std::strchr(afterKey, '"');
    cursor = quote ? Unescape(quote + 1, string_, capacity_) : afterKey;
}

void cStringParameter::Write(char* buffer, char*& cursor, int32_t& counter)
{
    cursor = buffer;
    if (!WriteKey(cursor, counter))
        return;
    // The length is bounded by the capacity, in case the terminator is absent.
    const size_t n = strnlen(string_, capacity_);
    if (n == 0) {
        cursor += std::sprintf(cursor, "%s", "\"\" ");
        return;
    }
    cursor = writeQuoted(cursor, reinterpret_cast<const unsigned char*>(string_), n, false);
    *cursor++ = ' ';
    *cursor = 0;
}

size_t cStringParameter::TextLength() const
{
    if (!IsActive())
        return 0;
    size_t base = Name() ? std::strlen(Name()) + 10 : 30;
    return base + escapedLength(reinterpret_cast<const unsigned char*>(string_), strnlen(string_, capacity_), false) +
           10;
}

cParameterSet::~cParameterSet()
{
    for (cAbstractParameter* member : members_)
        member->Delete();
}

void cParameterSet::Remove(const void* address)
{
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        // A nested set answers false to IsBoundTo, so its members are not searched.
        if ((*it)->IsBoundTo(address)) {
            (*it)->Delete();
            members_.erase(it);
            // Leaving at once matters because the erased iterator cannot be advanced.
            return;
        }
    }
}

bool cParameterSet::IsModified() const
{
    for (const cAbstractParameter* member : members_)
        if (member->IsModified())
            return true;
    return false;
}

void cParameterSet::Commit()
{
    for (cAbstractParameter* member : members_)
        member->Commit();
}

void cParameterSet::Read(const char* text, const char*& cursor, int32_t& counter)
{
    cursor = text;
    // The text argument is passed by value, so the member may reset the cursor to its start and
    // then move it on.
    for (cAbstractParameter* member : members_)
        member->Read(cursor, cursor, counter);
}

void cParameterSet::Write(char* buffer, char*& cursor, int32_t& counter)
{
    cursor = buffer;
    for (cAbstractParameter* member : members_)
        member->Write(cursor, cursor, counter);
}

size_t cParameterSet::TextLength() const
{
    size_t length = 0;
    for (const cAbstractParameter* member : members_)
        length += member->TextLength();
    return length;
}

char* cParameterSet::ToText(int32_t& counter)
{
    // The extra zeroed character makes the text of an empty set a valid empty string.
    char* text = new char[TextLength() + 1]();
    char* cursor = text;
    Write(text, cursor, counter);
    return text;
}

} // namespace VEL_STD
