#pragma once

#include <string>
#include <vector>

// A multipart/form-data body for the HTTPS client (HttpClient.h).
namespace vel::http {

struct FormPart {
    std::string name;
    // Sent as the part's file name when not empty.
    std::string fileName;
    // The part's Content-Type line when not empty.
    std::string contentType;
    std::string content;
};

struct EncodedForm {
    // "multipart/form-data; boundary=<boundary>"
    std::string contentType;
    std::string body;
};

// The parts in order, each opened by "--<boundary>" and closed by the final
// "--<boundary>--", lines ended by CR LF. The boundary is random, so no
// content can end a part early. A quotation mark, CR or LF in a name or file
// name is sent as %22, %0D or %0A, so that it cannot end the header field.
EncodedForm encodeForm(const std::vector<FormPart>& parts);

} // namespace vel::http
