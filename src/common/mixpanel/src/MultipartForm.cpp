/*
 * Encodes a list of form parts as one multipart/form-data request body, together with the
 * Content-Type value that names its boundary. encodeForm draws one random boundary per call and
 * uses it in both places, so body and contentType must be sent as a pair.
 */
#include "mixpanel/MultipartForm.h"

#include <random>

namespace vel::http {

namespace {

std::string randomBoundary()
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string boundary = "------------------------";
    // 32 hexadecimal digits give 128 random bits; part contents are not searched for the boundary,
    // so its uniqueness rests on them.
    for (int i = 0; i < 32; ++i)
        boundary += kDigits[random() % 16];
    return boundary;
}

// A name as a quoted parameter of Content-Disposition.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

EncodedForm encodeForm(const std::vector<FormPart>& parts)
{
    const std::string boundary = randomBoundary();
    EncodedForm form;
    form.contentType = "multipart/form-data; boundary=" + boundary;
    for (const auto& part : parts) {
        form.body += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quoted(part.name);
        if (!part.fileName.empty())
            form.body += "; filename=" + quoted(part.fileName);
        form.body += "\r\n";
        if (!part.contentType.empty())
            form.body += "Content-Type: " + part.contentType + "\r\n";
        form.body += "\r\n" + part.content + "\r\n";
    }
    // The two trailing dashes close the form; an empty parts list yields this line alone.
    form.body += "--" + boundary + "--\r\n";
    return form;
}

} // namespace vel::http
