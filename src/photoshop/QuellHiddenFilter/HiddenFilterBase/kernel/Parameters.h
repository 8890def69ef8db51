#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

namespace VEL_STD {

// A value that a pipeline node observes (IsModified/Commit) and, when
// active, writes to and reads from the recorded parameter text.
class cAbstractParameter {
public:
    virtual ~cAbstractParameter() = default;
    virtual void Delete() { delete this; }
    virtual bool IsModified() const = 0;
    virtual void Commit() = 0;
    virtual bool IsBoundTo(const void* address) const = 0;
    // Reads from text on; cursor ends where the next parameter's search starts.
    virtual void Read(const char* text, const char*& cursor, int32_t& counter) = 0;
    virtual void Write(char* buffer, char*& cursor, int32_t& counter) = 0;
    virtual size_t TextLength() const = 0;
};

// A variable of n bytes bound by address, with a committed copy.
class cParameter : public cAbstractParameter {
public:
    // allocateOnRead: where the variable is allocated on its first read (or null).
    cParameter(void* variable, size_t length, bool active, const char* name = nullptr,
               void** allocateOnRead = nullptr);
    ~cParameter() override;
    cParameter(const cParameter&) = delete;
    cParameter& operator=(const cParameter&) = delete;

    bool IsModified() const override;
    void Commit() override;
    bool IsBoundTo(const void* address) const override { return address == variable_; }
    void Read(const char* text, const char*& cursor, int32_t& counter) override;
    void Write(char* buffer, char*& cursor, int32_t& counter) override;
    size_t TextLength() const override;
    bool IsActive() const { return active_; }

protected:
    // The key: the name, or "Parameter" and the counter.
    void MakeKey(int32_t counter, char (&key)[64]) const;
    // Counts an active parameter and finds its key from text on: the first
    // character after the key, or null (cursor := text in every case).
    const char* FindKey(const char* text, const char*& cursor, int32_t& counter) const;
    // Counts an active parameter and writes " key " at the cursor; false when inactive.
    bool WriteKey(char*& cursor, int32_t& counter) const;
    const char* Name() const { return name_; }
    void* Variable() const { return variable_; }
    size_t Length() const { return length_; }

private:
    static constexpr char escapes_[4] = {'\\', '"', '0', 0};
    bool active_;
    const char* name_;
    void* variable_;
    void** allocateOnRead_;
    size_t length_;
    unsigned char* committed_;
};

class cIntParameter : public cParameter {
public:
    cIntParameter(int32_t* variable, bool active, const char* name = nullptr);
    void Read(const char* text, const char*& cursor, int32_t& counter) override;
    void Write(char* buffer, char*& cursor, int32_t& counter) override;
    size_t TextLength() const override;

private:
    int32_t* value_;
};

// A zero-terminated string of at most capacity - 1 characters.
class cStringParameter : public cParameter {
public:
    cStringParameter(char* variable, size_t capacity, bool active, const char* name = nullptr);
    void Read(const char* text, const char*& cursor, int32_t& counter) override;
    void Write(char* buffer, char*& cursor, int32_t& counter) override;
    size_t TextLength() const override;
    // Decodes from the character after the opening quotation mark into out
    // (at most outSize - 1 characters); returns the first character after the value.
    static const char* Unescape(const char* from, char* out, size_t outSize);

private:
    char* string_;
    size_t capacity_;
};

// An ordered list of owned parameters.
class cParameterSet : public cAbstractParameter {
public:
    cParameterSet() = default;
    ~cParameterSet() override;
    cParameterSet(const cParameterSet&) = delete;
    cParameterSet& operator=(const cParameterSet&) = delete;

    void Add(cAbstractParameter* parameter) { members_.push_back(parameter); }
    // Deletes the first member bound to the address.
    void Remove(const void* address);
    size_t Count() const { return members_.size(); }

    bool IsModified() const override;
    void Commit() override;
    bool IsBoundTo(const void*) const override { return false; }
    void Read(const char* text, const char*& cursor, int32_t& counter) override;
    void Write(char* buffer, char*& cursor, int32_t& counter) override;
    size_t TextLength() const override;
    // A new zeroed text of TextLength() + 1 characters holding the members; delete[] it.
    char* ToText(int32_t& counter);

private:
    std::list<cAbstractParameter*> members_;
};

} // namespace VEL_STD
