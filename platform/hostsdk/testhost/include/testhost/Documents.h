#pragma once

#include <hostsdk/PluginTypes.h>
#include <samplegen/Render.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testhost {

// One open document of the test host: an RGB image of three interleaved
// samples per pixel (8- and 16-bit integers over their whole range, 32-bit
// floats), rows without padding.
struct Document {
    struct Snapshot {
        std::string name;
        std::vector<std::uint8_t> pixels;
    };

    int id = 0;
    std::string title;
    std::string path; // empty until saved
    int depth = 8;    // bits per sample
    int planes = 3;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::string xmp;
    std::vector<std::uint8_t> iccProfile;
    HostFixed resolution = 72 << 16; // dots per inch, 16.16
    int layerCount = 1;
    bool placedLayer = false;
    // The image mode the host reports (hostMode...); -1: RGB of the depth.
    // The samples stay three planes of RGB whatever it says.
    int colorMode = -1;
    std::vector<Snapshot> history; // the first is the document as opened

    int imageMode() const;
    std::size_t bytesPerSample() const { return static_cast<std::size_t>(depth / 8); }
    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * planes * bytesPerSample(); }
    // A sample as a value of 0..1 (floats as stored).
    double sample(int x, int y, int plane) const;
};

// The largest difference between two channels of one pixel, in 8-bit code
// values: 0 for a picture in shades of grey.
int largestChannelSpread(const Document& document);

// A photograph of platform/samplegen as a document (sides of 32 pixels at least).
Document generatedDocument(int width, int height, int depth, const std::string& title = "Generated");
// The photograph those options render, as a document of their sample type's depth.
Document generatedDocument(const samplegen::RenderOptions& options, const std::string& title);

// The open documents, in the order they were opened, and which is current.
class DocumentStore {
public:
    // A new current document; its id is given here. The document's pixels
    // become its first history snapshot, named after its title.
    Document& add(Document document);
    // Opens a TIFF or JPEG file (8, 16 or 32 bits) as a new current document;
    // none when the file cannot be read.
    Document* open(const std::filesystem::path& file, std::string* error = nullptr);
    // Called with each file about to be opened, while it is there to be read.
    void observeOpens(std::function<void(const std::filesystem::path&)> observer) { openObserver_ = std::move(observer); }
    // Writes the document as a TIFF file at its depth; false with a reason.
    static bool saveTiff(const Document& document, const std::filesystem::path& file, std::string* error = nullptr);

    Document* current();
    Document* find(int id);
    const std::vector<Document>& documents() const { return documents_; }
    std::vector<Document>& documents() { return documents_; }
    bool select(int id);
    bool selectFormer();
    // Closes the current one; the one current before becomes current.
    bool closeCurrent();
    // Changes the current document's depth, scaling its samples.
    bool changeDepth(int depth);

private:
    std::vector<Document> documents_;
    int current_ = 0;
    std::vector<int> selections_; // ids in the order they were made current
    int nextId_ = 1;
    std::function<void(const std::filesystem::path&)> openObserver_;
};

} // namespace testhost
