#pragma once

#include <exception>
#include <string>

namespace VEL_STD {

class cException : public std::exception {
public:
    cException(int line, const char* file) : line_(line), file_(file ? file : "") {}
    int Line() const { return line_; }
    const char* File() const { return file_.c_str(); }
    const char* what() const noexcept override { return "VEL_STD::cException"; }

private:
    int line_;
    std::string file_;
};

class cMessageException : public cException {
public:
    cMessageException(const char* message, int line, const char* file)
        : cException(line, file), message_(message ? message : "") {}
    const char* Message() const { return message_.c_str(); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace VEL_STD

namespace KERNEL {

// The kernel's only exception: memory the host refused. Raised as a newly
// allocated object thrown by address; whoever catches it deletes it.
class cMEMException : public VEL_STD::cMessageException {
public:
    using cMessageException::cMessageException;
};

} // namespace KERNEL
