/*
 * Plays the host's part for filter and automation plug-ins. A run finds the entry, prepares a
 * FilterCall with a copy of the current document's pixels, and sends the selectors in order;
 * between them deliver fills the plug-in's buffers and flushOut writes its output back. The
 * callbacks get no context, so they reach the host and the call through thread-local pointers,
 * which must be set before a plug-in is entered. Nested events save and restore the call pointer.
 * Descriptor handles live in an arena that is emptied when a call with no filter call around it
 * ends.
 */
#include "testhost/FilterHost.h"

#include "ColorFormulas.h"
#include "LargePages.h"
#include "StderrRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace testhost {

// Host objects behind the opaque handles of the plug-in interface.
struct MemoryBlock {
    std::vector<std::uint8_t> bytes;
    // While this is above 0, handleSetSize refuses to resize, as a resize could move the bytes
    // under a pointer the plug-in holds.
    int locks = 0;
};

} // namespace testhost

struct HostHandleRec : testhost::MemoryBlock {};
// A buffer's bytes are undefined until the plug-in writes them, as a host's
// are: they are not cleared (unless a fill is asked for).
struct HostBufferRec {
    std::uint8_t* bytes = nullptr;
    std::unique_ptr<std::uint8_t[]> own; // a large buffer's own block; else bytes is cut from a slab
    // The real length of the memory, which may exceed size when a spare was reused. bufferFree
    // files the memory under this value.
    std::size_t capacity = 0;
    std::size_t size = 0; // asked for
    int locks = 0;
};
struct HostDescriptorRec {
    testhost::Descriptor descriptor;
};
struct HostDescriptorObjectRec {
    testhost::Descriptor descriptor;
};
struct HostReadDescriptorRec {
    // A copy of its own, so the reader does not depend on the handle it was opened from.
    testhost::Descriptor descriptor;
    // Index of the entry that readKey gives next; the typed reads look at the one before it.
    std::size_t next = 0;
};
struct HostWriteDescriptorRec {
    testhost::Descriptor descriptor;
};
struct HostUnicodeStringRec {
    std::u16string text;
};
struct HostReferenceRec {
    HostKey desiredClass = 0, enumType = 0, value = 0;
};

namespace testhost {
namespace {

// The most memory of freed buffers with blocks of their own kept for the next ones.
constexpr std::size_t kSpareBufferBytes = std::size_t{1} << 30;
// The blocks that smaller buffers are cut from, and the largest buffer cut from one.
constexpr std::size_t kSlabBytes = std::size_t{32} << 20;
// This comes to 4 MiB. A slab is given up when the next piece does not fit, so its unused tail is
// smaller than that.
constexpr std::size_t kLargestCutBytes = kSlabBytes / 8;

bool emptyRect(const HostRect32& r)
{
    // Right and bottom are exclusive, so equal edges, and reversed ones too, mean that nothing is
    // asked for.
    return r.right <= r.left || r.bottom <= r.top;
}

HostRect32 widen(const HostRect& r)
{
    return HostRect32{r.top, r.left, r.bottom, r.right};
}

// Brings a rectangle into the 16-bit record fields by saturation: a right edge of 40000 becomes
// 32767 instead of wrapping to a negative number. The exact values travel in the 32-bit fields.
HostRect clamp16(const HostRect32& r)
{
    auto c = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); };
    return HostRect{c(r.top), c(r.left), c(r.bottom), c(r.right)};
}

const std::u16string toUtf16(const std::string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        // The lead byte tells how many continuation bytes follow, and the mask keeps its payload
        // bits. E2 82 AC has two: 0xE2 & 0x0F is 2, then 0x82, then 0x20AC.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            cp = c & (0x3F >> extra);
        // Text that ends in the middle of a sequence stops the loop early, so nothing is read past
        // the end.
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += 1 + extra;
        if (cp >= 0x10000) {
            // Code points beyond 16 bits need a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // which gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Records standard error over the outermost plug-in call of this thread only,
// so that nested calls (a step that plays another) see each box once.
class OutermostRecorder {
public:
    OutermostRecorder()
    {
        // The value before the increment decides, so only a recorder built at depth 0 captures
        // anything. Nested ones leave recorder_ empty and finish returns no boxes.
        if (depth++ == 0)
            recorder_.emplace();
    }
    ~OutermostRecorder() { --depth; }
    std::vector<MessageBox> finish() { return recorder_ ? recorder_->finish() : std::vector<MessageBox>{}; }

private:
    static thread_local int depth;
    std::optional<StderrRecorder> recorder_;
};

thread_local int OutermostRecorder::depth = 0;

} // namespace

// One filter call in progress: its record and the buffers delivered.
struct FilterCall {
    FilterRecord record{};
    // The document's pixels when the call began: what the filter reads.
    std::unique_ptr<std::uint8_t[]> source;
    // deliver compares this with the document's present size, to notice pixels that were reshaped
    // during the call.
    std::size_t sourceSize = 0;
    BigDocumentData big{};
    DescriptorParameters params{};
    // An id and not a pointer, because a plug-in can open and close documents during the call;
    // each use looks the document up again.
    int documentId = 0;
    // The record's data pointers point into these vectors, so they hold only until the next
    // delivery refills them.
    std::vector<std::uint8_t> in, out;
    // True from a delivery with an output buffer until flushOut has dealt with it.
    bool outPending = false;
    // This and the rectangle and planes below are noted at delivery. By the time of the flush the
    // plug-in may have set the record for its next tile.
    bool outHostScale = false;
    HostRect32 outRect{};
    int outLo = 0, outHi = 0;
    // Receives the input rectangles handed over; run points it at its result, and it stays null
    // for callSelector.
    std::vector<HostRect32>* delivered = nullptr;
};

// The host's callbacks and suites. Callbacks carry no context: they act on
// the host and the filter call of this thread.
class FilterHost::Services {
public:
    // Both pointers are per thread, so a callback made from another thread would not find the host
    // or the call.
    static thread_local FilterHost* host;
    static thread_local FilterCall* call;

    SPBasicSuite basic{};
    HandleProcs handles{};
    BufferProcs buffers{};
    ReadDescriptorProcs readProcs{};
    WriteDescriptorProcs writeProcs{};
    HostDescriptorSuite descriptorSuite{};
    HostUnicodeStringSuite unicodeSuite{};
    HostActionControlSuite actionSuite{};
    HostActionReferenceSuite referenceSuite{};
    HostUIHooksSuite uiHooks{};
    HostDocumentSuite documentSuite{};

    // Membership shows that a handle came from this host and has not been disposed of. Whatever is
    // left in either set is deleted with the host.
    std::set<HostHandle> liveHandles;
    std::set<HostBufferID> liveBuffers;
    // The memory of freed buffers, by its size, for the next ones: as a host
    // keeps a pool of its buffers, so that a plug-in's blocks of each tile
    // do not take fresh pages from the system (and fault them in) every time.
    struct SpareBuffer {
        std::uint8_t* bytes = nullptr;
        std::unique_ptr<std::uint8_t[]> own;
    };
    std::multimap<std::size_t, SpareBuffer> spareBuffers;
    std::size_t spareBytes = 0; // of the spares with blocks of their own
    // Smaller buffers are cut from slabs on large pages: a filter's tiles'
    // buffers of a megabyte each then fault in a large page per slab's 2 MiB
    // rather than a small one per 4 KiB. Their memory stays the host's for
    // the next buffers, as a host editor's buffer memory does.
    std::vector<std::unique_ptr<std::uint8_t[]>> slabs;
    // Starts as if a slab were full, so the first cut allocates one.
    std::size_t slabUsed = kSlabBytes;

    std::uint8_t* cutFromSlab(std::size_t size)
    {
        constexpr std::size_t kAlignment = 64;
        // Sizes go up to a multiple of 64, so that the next cut is aligned too: 100 bytes take
        // 128.
        size = (size + kAlignment - 1) / kAlignment * kAlignment;
        if (slabUsed + size > kSlabBytes) {
            slabs.emplace_back(new std::uint8_t[kSlabBytes + kAlignment]);
            adviseLargePages(slabs.back().get(), kSlabBytes + kAlignment);
            slabUsed = 0;
        }
        const auto base = reinterpret_cast<std::uintptr_t>(slabs.back().get());
        // The slab is 64 bytes longer than its usable part, which leaves room to move the start to
        // an aligned address: a base 16 bytes past a boundary skips 48.
        std::uint8_t* cut = slabs.back().get() + ((base + kAlignment - 1) / kAlignment * kAlignment - base) + slabUsed;
        slabUsed += size;
        return cut;
    }
    // Each record is allocated separately, so the handles given out stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<HostDescriptorRec>> descriptorArena;
    std::map<std::string, HostTypeID> typeIds;
    std::vector<HostDocumentInfo> infoCache;

    Services();

    HostDescriptorHandle newDescriptorHandle(Descriptor d)
    {
        descriptorArena.push_back(std::make_unique<HostDescriptorRec>(HostDescriptorRec{std::move(d)}));
        return descriptorArena.back().get();
    }
    bool ownsHandle(HostDescriptorHandle h) const
    {
        // Compares addresses without reading through h, so a stale or foreign handle can be asked
        // about.
        return std::any_of(descriptorArena.begin(), descriptorArena.end(), [h](const auto& p) { return p.get() == h; });
    }

    // Copies the pixels of the output buffer delivered last into the document.
    static void flushOut(FilterCall& c)
    {
        // Makes repeated flushes harmless, so callers can flush wherever output might be waiting.
        if (!c.outPending)
            return;
        // Cleared before the document is looked up: if it has been closed, its output is dropped.
        // It also keeps the rescaling below, which works in place, from being applied twice.
        c.outPending = false;
        Document* doc = host->documents_.find(c.documentId);
        if (!doc)
            return;
        if (c.outHostScale)
            rescale16(c.out.data(), c.out.size() / 2, fromHostScale);
        const std::size_t bps = doc->bytesPerSample();
        const int planes = c.outHi - c.outLo + 1;
        const int w = c.outRect.right - c.outRect.left;
        // With every plane a row's pixels inside the image are one run.
        const bool wholePixels = planes == doc->planes;
        // The rectangle may reach past the image; only columns x0 to x1 - 1 and rows inside the
        // image are written.
        const int x0 = std::max(c.outRect.left, 0), x1 = std::min(c.outRect.right, doc->width);
        for (int y = c.outRect.top; y < c.outRect.bottom; ++y) {
            if (y < 0 || y >= doc->height)
                continue;
            // Gives the byte offsets in the buffer and in the document. For 8 bits, a rectangle at
            // left 10, top 20, 4 wide, holding only plane 2 of 3, the pixel x 11, y 21 is at 5 in
            // the buffer and at 11 * 3 + 2 = 35 in its document row.
            const auto at = [&](int x) {
                return std::pair((static_cast<std::size_t>(y - c.outRect.top) * w + (x - c.outRect.left)) * planes * bps,
                                 static_cast<std::size_t>(y) * doc->rowBytes() +
                                     (static_cast<std::size_t>(x) * doc->planes + c.outLo) * bps);
            };
            if (wholePixels && x0 < x1) {
                const auto [src, dst] = at(x0);
                std::memcpy(&doc->pixels[dst], &c.out[src], static_cast<std::size_t>(x1 - x0) * planes * bps);
                continue;
            }
            for (int x = x0; x < x1; ++x) {
                const auto [src, dst] = at(x);
                std::memcpy(&doc->pixels[dst], &c.out[src], planes * bps);
            }
        }
    }

    // Fills a buffer with rect's pixels of planes lo..hi, padding outside the image.
    // 16-bit samples between the document (0..65535) and the host's scale (0..32768).
    static std::uint16_t toHostScale(std::uint16_t v) { return static_cast<std::uint16_t>((v * 32768u + 32767u) / 65535u); }
    // Rounds to the nearest and caps at 65535 for samples above 32768. 16384 becomes 32768 and
    // goes back to 16384, but the host's scale is coarser than the document's: a document sample
    // of 1 becomes 1 and returns as 2.
    static std::uint16_t fromHostScale(std::uint16_t v)
    {
        return static_cast<std::uint16_t>(std::min<std::uint32_t>(65535u, (v * 65535u + 16384u) / 32768u));
    }
    static void rescale16(std::uint8_t* bytes, std::size_t samples, std::uint16_t (*convert)(std::uint16_t))
    {
        // Counts samples and not bytes. The memcpy calls make no demand on the alignment of the
        // bytes.
        for (std::size_t i = 0; i < samples; ++i) {
            std::uint16_t v;
            std::memcpy(&v, bytes + 2 * i, 2);
            v = convert(v);
            std::memcpy(bytes + 2 * i, &v, 2);
        }
    }
    // Looks at the record at each delivery, so a plug-in can ask for the full range before its
    // first tile.
    static bool hostScale(const Document& doc, const FilterRecord& r) { return doc.depth == 16 && !r.fullRange16; }

    // Padding bytes stay as they are; image samples go to the host's 16-bit scale when asked.
    static void fill(const Document& doc, const std::uint8_t* pixels, const HostRect32& rect, int lo,
                     int hi, int padding, int step, bool toHost16, std::vector<std::uint8_t>& buffer,
                     int32_t& rowBytes)
    {
        const std::size_t bps = doc.bytesPerSample();
        const int planes = hi - lo + 1;
        // Rounds up so that a partial last step still gives a sample: 10 columns at step 4 give 3,
        // at offsets 0, 4 and 8.
        const int w = (rect.right - rect.left + step - 1) / step;
        const int h = (rect.bottom - rect.top + step - 1) / step;
        rowBytes = static_cast<int32_t>(static_cast<std::size_t>(w) * planes * bps);
        // Every byte of a rectangle inside the image is copied below: only
        // one that reaches past the image needs its padding first.
        const bool withinImage = rect.left >= 0 && rect.top >= 0 && rect.right <= doc.width && rect.bottom <= doc.height;
        resizeOnLargePages(buffer, static_cast<std::size_t>(rowBytes) * h);
        // The value is set byte by byte, so a padding of 255 makes 16-bit samples of 65535. A
        // negative value asks for edge repeat, and the zeros written here are replaced in the loop
        // below.
        if (!withinImage)
            std::fill(buffer.begin(), buffer.end(), static_cast<std::uint8_t>(padding < 0 ? 0 : padding));
        // At full rate with every plane a row's pixels inside the image are one run.
        const bool runs = step == 1 && planes == doc.planes;
        for (int j = 0; j < h; ++j) {
            const int y = rect.top + j * step;
            int run0 = 0, run1 = 0;
            if (runs && y >= 0 && y < doc.height) {
                // Columns run0 to run1 - 1 lie inside the image. With left -3, w 10 and an image 5
                // wide, run0 is 3 and run1 is 8, which leaves columns 0 to 2 and 8 to 9 to the
                // pixel loop.
                run0 = std::clamp(-rect.left, 0, w);
                run1 = std::clamp(doc.width - rect.left, run0, w);
                const std::size_t src = static_cast<std::size_t>(y) * doc.rowBytes() +
                                        static_cast<std::size_t>(rect.left + run0) * doc.planes * bps;
                std::uint8_t* dst = &buffer[static_cast<std::size_t>(j) * rowBytes + static_cast<std::size_t>(run0) * planes * bps];
                std::memcpy(dst, &pixels[src], static_cast<std::size_t>(run1 - run0) * planes * bps);
                if (toHost16)
                    rescale16(dst, static_cast<std::size_t>(run1 - run0) * planes, toHostScale);
            }
            for (int i = 0; i < w; ++i) {
                if (i == run0 && run1 > run0) {
                    // The loop's own increment then goes on at run1, the first column after the
                    // copied run.
                    i = run1 - 1;
                    continue;
                }
                int x = rect.left + i * step;
                int yy = y;
                const bool inside = x >= 0 && x < doc.width && yy >= 0 && yy < doc.height;
                // The padding is already in the buffer. With a negative padding the pixel goes on
                // to be clamped to the nearest edge.
                if (!inside && padding >= 0)
                    continue;
                x = std::clamp(x, 0, doc.width - 1); // edge repeat
                yy = std::clamp(yy, 0, doc.height - 1);
                const std::size_t src = static_cast<std::size_t>(yy) * doc.rowBytes() + (static_cast<std::size_t>(x) * doc.planes + lo) * bps;
                std::uint8_t* dst = &buffer[static_cast<std::size_t>(j) * rowBytes + static_cast<std::size_t>(i) * planes * bps];
                std::memcpy(dst, &pixels[src], planes * bps);
                if (toHost16)
                    rescale16(dst, static_cast<std::size_t>(planes), toHostScale);
            }
        }
    }

    static HostErr advanceState()
    {
        // Counting comes before the test, so failAdvanceAt_ = 1 fails the first delivery.
        // Deliveries made by run's own loop count as well as those the plug-in asks for.
        ++host->counts_.advanceState;
        if (host->failAdvanceAt_ == host->counts_.advanceState)
            return hostErrMemory;
        const auto start = std::chrono::steady_clock::now();
        const HostErr error = deliver(*call);
        host->counts_.advanceStateTime += std::chrono::steady_clock::now() - start;
        return error;
    }

    // Writes back what the filter put out and hands over the requested rectangles.
    static HostErr deliver(FilterCall& c)
    {
        // Must come first: the output buffer is about to be refilled, and the new output area is
        // read from the document and has to show what the last tile wrote.
        flushOut(c);
        Document* doc = host->documents_.find(c.documentId);
        if (!doc)
            return hostErrNoDocument;
        FilterRecord& r = c.record;
        // The plug-in sets this flag to say that it uses the 32-bit rectangles; otherwise the
        // 16-bit ones in the record count.
        const bool big = c.big.PluginUsing32BitCoordinates != 0;
        const HostRect32 inRect = big ? c.big.inRect32 : widen(r.inRect);
        const HostRect32 outRect = big ? c.big.outRect32 : widen(r.outRect);
        // The rate is a 16.16 fixed-point number, so 2 << 16 means every second pixel. The
        // fraction is dropped, and a rate below 1 counts as 1.
        const int step = std::max(1, r.inputRate >> 16);
        // A rectangle that is empty or a plane range outside the document leaves its pointer null,
        // and the delivery still succeeds.
        r.inData = r.outData = r.maskData = nullptr;
        if (!emptyRect(inRect) && r.inHiPlane >= r.inLoPlane && r.inHiPlane < doc->planes) {
            // The filter reads the image as it was when the call began, not what earlier tiles wrote.
            const std::uint8_t* source = c.sourceSize == doc->pixels.size() ? c.source.get() : doc->pixels.data();
            fill(*doc, source, inRect, r.inLoPlane, r.inHiPlane, r.inputPadding, step, hostScale(*doc, r), c.in,
                 r.inRowBytes);
            r.inData = c.in.data();
            if (c.delivered)
                c.delivered->push_back(inRect);
        }
        if (!emptyRect(outRect) && r.outHiPlane >= r.outLoPlane && r.outHiPlane < doc->planes) {
            // Filled from the live document and at full rate, unlike the input, so the plug-in
            // sees the pixels as earlier tiles left them.
            fill(*doc, doc->pixels.data(), outRect, r.outLoPlane, r.outHiPlane, r.outputPadding, 1, hostScale(*doc, r), c.out,
                 r.outRowBytes);
            c.outHostScale = hostScale(*doc, r);
            r.outData = c.out.data();
            c.outPending = true;
            c.outRect = outRect;
            c.outLo = r.outLoPlane;
            c.outHi = r.outHiPlane;
        }
        return hostNoErr;
    }

    static void progress(int32_t done, int32_t total) { host->counts_.progress.emplace_back(done, total); }

    static HostErr colorServices(ColorServicesInfo* info)
    {
        // Only the conversion selector is served, and calls refused here are not counted.
        if (!info || info->selector != hostColorServicesConvertColor)
            return hostErrBadParameters;
        ++host->counts_.colorConversions;
        return convertColor(info->sourceSpace, info->resultSpace, info->colorComponents) ? hostNoErr : hostErrBadParameters;
    }

    // ---- handles and buffers
    static HostHandle handleNew(int32_t size)
    {
        // Refused requests count too, so failHandleAt_ names the nth request, starting at 1.
        ++host->counts_.handleNew;
        if (size < 0 || host->failHandleAt_ == host->counts_.handleNew)
            return nullptr;
        auto* h = new HostHandleRec;
        h->bytes.assign(static_cast<std::size_t>(size), 0);
        host->services_->liveHandles.insert(h);
        return h;
    }
    static void handleDispose(HostHandle h)
    {
        // The erase doubles as the ownership test: a handle that is unknown or already disposed of
        // is neither counted nor deleted again.
        if (h && host->services_->liveHandles.erase(h)) {
            ++host->counts_.handleDispose;
            delete h;
        }
    }
    static int32_t handleSize(HostHandle h) { return h ? static_cast<int32_t>(h->bytes.size()) : 0; }
    static HostErr handleSetSize(HostHandle h, int32_t size)
    {
        if (!h || h->locks > 0 || size < 0)
            return hostErrBadParameters;
        h->bytes.resize(static_cast<std::size_t>(size));
        return hostNoErr;
    }
    static void* handleLock(HostHandle h, int32_t)
    {
        // Locks nest; each one needs its own unlock before the handle can be resized.
        if (!h || !host->services_->liveHandles.count(h))
            return nullptr;
        ++h->locks;
        return h->bytes.data();
    }
    static void handleUnlock(HostHandle h)
    {
        if (h && h->locks > 0)
            --h->locks;
    }
    static HostErr bufferAllocate(int32_t size, HostBufferID* id)
    {
        ++host->counts_.bufferAllocate;
        const int n = host->counts_.bufferAllocate;
        // failBufferAt_ fails one request, while failBuffersFrom_ fails that request and all later
        // ones. Bad arguments give the same error as a lack of memory.
        if (!id || size < 0 || host->failBufferAt_ == n || (host->failBuffersFrom_ > 0 && n >= host->failBuffersFrom_))
            return hostErrMemory;
        auto* b = new HostBufferRec;
        // A request for 0 bytes still gets memory of its own, and with it an address that can be
        // locked.
        const std::size_t wanted = std::max<std::size_t>(static_cast<std::size_t>(size), 1);
        // The smallest spare that fits is taken if it is at most a quarter larger: a request for
        // 1000 accepts up to 1250. This keeps a small buffer from tying up a large block.
        auto& spares = host->services_->spareBuffers;
        // A spare of the size or a little larger: what it held stays, as in a host.
        if (const auto spare = spares.lower_bound(wanted);
            spare != spares.end() && spare->first <= wanted + wanted / 4) {
            b->capacity = spare->first;
            b->bytes = spare->second.bytes;
            b->own = std::move(spare->second.own);
            // Only spares with their own block were added to spareBytes, so only those are taken
            // off. The test looks at b->own because the pointer has just been moved there.
            if (b->own)
                host->services_->spareBytes -= spare->first;
            spares.erase(spare);
        } else if (++host->counts_.bufferFresh; wanted <= kLargestCutBytes) {
            // Passing through the condition above has counted a fresh buffer, for this branch and
            // for the next one alike.
            b->capacity = wanted;
            b->bytes = host->services_->cutFromSlab(wanted);
        } else {
            b->capacity = wanted;
            b->own.reset(new std::uint8_t[wanted]);
            adviseLargePages(b->own.get(), wanted);
            b->bytes = b->own.get();
        }
        // Reused memory is filled as well, so a chosen fill hides what the last owner left.
        if (host->bufferFill_)
            std::memset(b->bytes, *host->bufferFill_, static_cast<std::size_t>(size));
        host->services_->liveBuffers.insert(b);
        // The accounting uses the size asked for and not the capacity. bufferFree subtracts this
        // same field, so the two must agree or the running total drifts.
        b->size = wanted;
        host->counts_.bufferBytes += std::int64_t(wanted);
        host->counts_.bufferPeakBytes = std::max(host->counts_.bufferPeakBytes, host->counts_.bufferBytes);
        *id = b;
        return hostNoErr;
    }
    static void* bufferLock(HostBufferID b, int32_t)
    {
        ++host->counts_.bufferLock;
        // Refused locks are counted as well, so failBufferLockAt_ is also the number of a request,
        // starting at 1.
        if (!b || !host->services_->liveBuffers.count(b) || host->failBufferLockAt_ == host->counts_.bufferLock)
            return nullptr;
        ++b->locks;
        return b->bytes;
    }
    static void bufferUnlock(HostBufferID b)
    {
        if (b && b->locks > 0)
            --b->locks;
    }
    static void bufferFree(HostBufferID b)
    {
        if (b && host->services_->liveBuffers.erase(b)) {
            ++host->counts_.bufferFree;
            host->counts_.bufferBytes -= std::int64_t(b->size);
            auto& services = *host->services_;
            // A piece of a slab cannot be freed alone, so it always goes back to the spares and
            // does not count against their limit.
            if (!b->own) {
                services.spareBuffers.emplace(b->capacity, Services::SpareBuffer{b->bytes, nullptr});
            } else if (services.spareBytes + b->capacity <= kSpareBufferBytes) {
                services.spareBytes += b->capacity;
                services.spareBuffers.emplace(b->capacity, Services::SpareBuffer{b->bytes, std::move(b->own)});
            }
            delete b;
        }
    }
    // A fixed 1 GiB, whatever is in use at the moment.
    static int32_t bufferSpace() { return 1 << 30; }

    // ---- descriptor procs
    static HostReadDescriptor readOpen(HostDescriptorHandle d, const HostKey*)
    {
        // A handle that is not in the arena is refused before it is read. The reader works on a
        // copy and must be given back through readClose.
        if (!d || !host->services_->ownsHandle(d))
            return nullptr;
        return new HostReadDescriptorRec{d->descriptor, 0};
    }
    static HostErr readClose(HostReadDescriptor r)
    {
        delete r;
        return hostNoErr;
    }
    static int32_t readKey(HostReadDescriptor r, HostKey* key, HostKey* type, int32_t* flags)
    {
        // Returns 1 with the next entry and 0 after the last one. Each call moves on, and the
        // typed reads that follow concern the entry just returned.
        if (!r || r->next >= r->descriptor.entries().size())
            return 0;
        const auto& e = r->descriptor.entries()[r->next++];
        if (key)
            *key = e.key;
        if (type)
            *type = e.type;
        if (flags)
            *flags = 0;
        return 1;
    }
    static const Descriptor::Entry* currentEntry(HostReadDescriptor r)
    {
        // Null until readKey has been called once. After the last key it stays on the last entry.
        return r && r->next > 0 ? &r->descriptor.entries()[r->next - 1] : nullptr;
    }
    static HostErr readInteger(HostReadDescriptor r, int32_t* value)
    {
        const auto* e = currentEntry(r);
        if (!e || !value)
            return hostErrBadParameters;
        // Unlike a missing entry, a value of another kind has an error of its own, so the plug-in
        // can try another read.
        if (!std::holds_alternative<std::int32_t>(e->value))
            return hostErrWrongType;
        *value = std::get<std::int32_t>(e->value);
        return hostNoErr;
    }
    static HostErr readText(HostReadDescriptor r, HostHandle* text)
    {
        const auto* e = currentEntry(r);
        if (!e || !text)
            return hostErrBadParameters;
        const auto value = r->descriptor.text(e->key);
        if (!value)
            return hostErrWrongType;
        // Goes through handleNew, so it is counted and can be made to fail like the plug-in's own
        // requests. The handle passes to the plug-in, which has to dispose of it; its size is the
        // text's length, with no terminator.
        HostHandle h = handleNew(static_cast<int32_t>(value->size()));
        if (!h)
            return hostErrMemory;
        if (!value->empty())
            std::memcpy(h->bytes.data(), value->data(), value->size());
        *text = h;
        return hostNoErr;
    }
    static HostErr readString(HostReadDescriptor r, char* text256)
    {
        const auto* e = currentEntry(r);
        if (!e || !text256)
            return hostErrBadParameters;
        const auto value = r->descriptor.text(e->key);
        if (!value)
            return hostErrWrongType;
        // The caller's array must hold 256 bytes. Longer text is cut at 255 bytes, which can split
        // a UTF-8 character.
        const std::size_t n = std::min<std::size_t>(value->size(), 255);
        std::memcpy(text256, value->data(), n);
        text256[n] = 0;
        return hostNoErr;
    }
    static HostWriteDescriptor writeOpen() { return new HostWriteDescriptorRec; }
    static HostErr writeClose(HostWriteDescriptor w, HostDescriptorHandle* d)
    {
        if (!w)
            return hostErrBadParameters;
        // The content moves into the arena, which owns the new handle; the plug-in must not
        // dispose of it. With a null d the content is dropped, and the writer is gone in either
        // case.
        if (d)
            *d = host->services_->newDescriptorHandle(std::move(w->descriptor));
        delete w;
        return hostNoErr;
    }
    static HostErr writeInteger(HostWriteDescriptor w, HostKey key, int32_t value)
    {
        if (!w)
            return hostErrBadParameters;
        w->descriptor.putInteger(key, value);
        return hostNoErr;
    }
    static HostErr writeText(HostWriteDescriptor w, HostKey key, HostHandle text)
    {
        if (!w || !text || !host->services_->liveHandles.count(text))
            return hostErrBadParameters;
        // The handle needs no terminator, but text after a zero byte is left out.
        std::string value(text->bytes.begin(), text->bytes.end());
        if (const auto end = value.find('\0'); end != std::string::npos)
            value.resize(end);
        w->descriptor.putText(key, std::move(value));
        return hostNoErr;
    }
    static HostErr writeString(HostWriteDescriptor w, HostKey key, const char* text)
    {
        // Text beyond 255 bytes is refused here and not cut; writeText takes longer text.
        if (!w || !text || std::strlen(text) > 255)
            return hostErrBadParameters;
        w->descriptor.putString(key, text);
        return hostNoErr;
    }

    // ---- basic suite
    static HostErr acquire(const char* name, int32_t version, const void** suite);
    // Nothing to undo: the tables are members of Services and last as long as the host.
    static HostErr release(const char*, int32_t) { return hostNoErr; }
    static int32_t isEqual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
    static HostErr allocateBlock(size_t size, void** block)
    {
        if (!block)
            return hostErrBadParameters;
        *block = std::malloc(size);
        return *block ? hostNoErr : hostErrMemory;
    }
    static HostErr freeBlock(void* block)
    {
        std::free(block);
        return hostNoErr;
    }

    // Make and Free of the suites' objects.
    template <typename Rec>
    static HostErr makeObject(Rec** object)
    {
        // The plug-in owns the object and returns it through the matching freeObject; deleting
        // null there does nothing.
        if (!object)
            return hostErrBadParameters;
        *object = new Rec{};
        return hostNoErr;
    }
    template <typename Rec>
    static HostErr freeObject(Rec* object)
    {
        delete object;
        return hostNoErr;
    }

    // ---- descriptor suite
    static HostErr dFromHandle(HostDescriptorHandle h, HostDescriptor* d)
    {
        // The new object is a copy that the plug-in owns, so changes to it do not reach the
        // handle. dAsHandle makes a copy in the other direction, owned by the arena.
        if (!h || !d || !host->services_->ownsHandle(h))
            return hostErrBadParameters;
        *d = new HostDescriptorObjectRec{h->descriptor};
        return hostNoErr;
    }
    static HostErr dAsHandle(HostDescriptor d, HostDescriptorHandle* h)
    {
        if (!d || !h)
            return hostErrBadParameters;
        *h = host->services_->newDescriptorHandle(d->descriptor);
        return hostNoErr;
    }
    static HostErr dHasKey(HostDescriptor d, HostKey key, int32_t* has)
    {
        if (!d || !has)
            return hostErrBadParameters;
        *has = d->descriptor.has(key);
        return hostNoErr;
    }
    static HostErr dGetType(HostDescriptor d, HostKey key, HostKey* type)
    {
        const auto* e = d ? d->descriptor.find(key) : nullptr;
        if (!e || !type)
            return hostErrKeyMissing;
        *type = e->type;
        return hostNoErr;
    }
    static HostErr dPutInteger(HostDescriptor d, HostKey key, int32_t v)
    {
        if (!d)
            return hostErrBadParameters;
        d->descriptor.putInteger(key, v);
        return hostNoErr;
    }
    static HostErr dGetInteger(HostDescriptor d, HostKey key, int32_t* v)
    {
        // A value that is not an integer is reported as a missing key, since integer gives nullopt
        // for both.
        const auto value = d ? d->descriptor.integer(key) : std::nullopt;
        if (!value || !v)
            return hostErrKeyMissing;
        *v = *value;
        return hostNoErr;
    }
    static HostErr dPutString(HostDescriptor d, HostKey key, const char* text)
    {
        if (!d || !text)
            return hostErrBadParameters;
        const std::size_t n = std::strlen(text);
        // The text type is chosen by length: up to 255 bytes are stored as a string, anything
        // longer as text.
        n > 255 ? d->descriptor.putText(key, text) : d->descriptor.putString(key, text);
        return hostNoErr;
    }
    static HostErr dGetStringLength(HostDescriptor d, HostKey key, int32_t* length)
    {
        // The length is in UTF-8 bytes without the terminator, so a buffer for dGetString needs
        // one more.
        const auto value = d ? d->descriptor.text(key) : std::nullopt;
        if (!value || !length)
            return hostErrKeyMissing;
        *length = static_cast<int32_t>(value->size());
        return hostNoErr;
    }
    static HostErr dGetString(HostDescriptor d, HostKey key, char* text, int32_t size)
    {
        const auto value = d ? d->descriptor.text(key) : std::nullopt;
        if (!value || !text || size <= 0)
            return hostErrKeyMissing;
        // One byte is kept for the terminator: with size 4, "hello" comes out as "hel".
        const std::size_t n = std::min<std::size_t>(value->size(), static_cast<std::size_t>(size - 1));
        std::memcpy(text, value->data(), n);
        text[n] = 0;
        return hostNoErr;
    }
    static HostErr dPutUnicode(HostDescriptor d, HostKey key, HostUnicodeString s)
    {
        if (!d || !s)
            return hostErrBadParameters;
        d->descriptor.putUnicode(key, s->text);
        return hostNoErr;
    }
    static HostErr dGetUnicode(HostDescriptor d, HostKey key, HostUnicodeString* s)
    {
        // Goes by way of UTF-8, so plain strings and text can be read as Unicode too. The plug-in
        // has to free the new object.
        const auto value = d ? d->descriptor.text(key) : std::nullopt;
        if (!value || !s)
            return hostErrKeyMissing;
        *s = new HostUnicodeStringRec{toUtf16(*value)};
        return hostNoErr;
    }

    // ---- Unicode strings
    static HostErr uMake(const uint16_t* text, size_t length, HostUnicodeString* s)
    {
        // A null text is accepted only with length 0, which makes an empty string.
        if (!s || (!text && length))
            return hostErrBadParameters;
        *s = new HostUnicodeStringRec{std::u16string(reinterpret_cast<const char16_t*>(text), length)};
        return hostNoErr;
    }
    static HostErr uLength(HostUnicodeString s, size_t* length)
    {
        if (!s || !length)
            return hostErrBadParameters;
        *length = s->text.size();
        return hostNoErr;
    }
    static HostErr uGet(HostUnicodeString s, uint16_t* text, size_t size)
    {
        if (!s || !text || size == 0)
            return hostErrBadParameters;
        // The size counts 16-bit units, terminator included, hence n * 2 bytes for the copy.
        const std::size_t n = std::min(s->text.size(), size - 1);
        std::memcpy(text, s->text.data(), n * 2);
        text[n] = 0;
        return hostNoErr;
    }

    // ---- action control and references
    static HostErr stringToType(const char* id, HostTypeID* type)
    {
        if (!id || !type)
            return hostErrBadParameters;
        auto& ids = host->services_->typeIds;
        // A known name keeps its number, because emplace leaves an existing entry alone. New names
        // get 0x70000000, 0x70000001 and so on; numbers stay unique only as long as no entry is
        // removed from the map.
        const auto [it, added] = ids.emplace(id, static_cast<HostTypeID>(0x70000000u + ids.size()));
        *type = it->second;
        return hostNoErr;
    }
    static HostErr typeToString(HostTypeID type, char* id, int32_t size)
    {
        for (const auto& [name, value] : host->services_->typeIds)
            if (value == type && id && size > static_cast<int32_t>(name.size())) {
                std::memcpy(id, name.c_str(), name.size() + 1);
                return hostNoErr;
            }
        return hostErrKeyMissing;
    }
    static HostErr playEvent(HostDescriptor* result, HostTypeID event, HostDescriptor descriptor, int32_t dialog);
    static HostErr suspendHistory(HostReference, HostHistoryProc proc, void* data, HostUnicodeString name)
    {
        Document* doc = host->documents_.current();
        if (!doc || !proc)
            return hostErrNoDocument;
        // Whatever proc does becomes a single history step, added only when it succeeds. A failure
        // adds no step, but it does not undo changes to the pixels.
        const HostErr result = proc(data);
        if (result == hostNoErr) {
            std::string title;
            // Characters outside ASCII become question marks in the step's name, and a missing
            // name gives an empty one.
            for (char16_t c : name ? name->text : std::u16string())
                title += c < 0x80 ? static_cast<char>(c) : '?';
            Document::Snapshot step{title, {}};
            // Holds the pixels as they are after the step, and docSnapshot can bring them back by
            // the step's name.
            resizeOnLargePages(step.pixels, doc->pixels.size(), doc->pixels.data());
            doc->history.push_back(std::move(step));
        }
        return result;
    }
    static HostErr refEnumerated(HostReference r, HostKey c, HostKey t, HostKey v)
    {
        if (!r)
            return hostErrBadParameters;
        *r = HostReferenceRec{c, t, v};
        return hostNoErr;
    }
    static intptr_t mainWindow() { return host->mainWindow_; }
    static HostErr setCursor(int32_t) { return hostNoErr; }

    // ---- documents
    static HostErr fillInfo(const Document& d, HostDocumentInfo* info)
    {
        // The strings and the profile are pointers into the document, so the info is usable only
        // while the document is open and those fields stay unchanged.
        if (!info)
            return hostErrBadParameters;
        *info = HostDocumentInfo{d.id, d.imageMode(), d.depth, d.planes, d.width, d.height, d.resolution, d.resolution,
                                 d.layerCount, d.title.c_str(), d.path.c_str(), d.xmp.c_str(),
                                 d.iccProfile.empty() ? nullptr : d.iccProfile.data(),
                                 static_cast<int32_t>(d.iccProfile.size())};
        return hostNoErr;
    }
    static HostErr docCount(int32_t* n)
    {
        if (!n)
            return hostErrBadParameters;
        *n = static_cast<int32_t>(host->documents_.documents().size());
        return hostNoErr;
    }
    static HostErr docAt(int32_t index, HostDocumentInfo* info)
    {
        const auto& docs = host->documents_.documents();
        if (index < 0 || index >= static_cast<int32_t>(docs.size()))
            return hostErrNoDocument;
        return fillInfo(docs[static_cast<std::size_t>(index)], info);
    }
    static HostErr docCurrent(HostDocumentInfo* info)
    {
        const Document* d = host->documents_.current();
        return d ? fillInfo(*d, info) : hostErrNoDocument;
    }
    // Adds the time of the enclosing document operation to the host's own document work.
    struct DocumentWork {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        // Works by scope: declared at the top of an operation, it also times the early returns.
        ~DocumentWork() { host->counts_.documentWorkTime += std::chrono::steady_clock::now() - start; }
    };
    static HostErr docSelect(int32_t id)
    {
        DocumentWork work;
        return host->documents_.select(id) ? hostNoErr : hostErrNoDocument;
    }
    static HostErr docSelectFormer() { return host->documents_.selectFormer() ? hostNoErr : hostErrNoDocument; }
    static HostErr docDuplicate(const char* name)
    {
        DocumentWork work;
        Document* d = host->documents_.current();
        if (!d || !name)
            return hostErrNoDocument;
        // The copy starts without the source's history: its snapshots (whole
        // pictures each) are not copied only to be dropped.
        std::vector<Document::Snapshot> history = std::exchange(d->history, {});
        Document copy = *d;
        d->history = std::move(history);
        // add sees an empty history and starts a new one with a snapshot under this name, so the
        // title must be set first. The copy has no file yet, hence the empty path.
        copy.title = name;
        copy.path.clear();
        copy.layerCount = 1;
        copy.history.clear();
        host->documents_.add(std::move(copy));
        return hostNoErr;
    }
    static HostErr docOpen(const char* path, int32_t)
    {
        return path && host->documents_.open(path) ? hostNoErr : hostErrBadParameters;
    }
    static HostErr docFlatten()
    {
        DocumentWork work;
        Document* d = host->documents_.current();
        if (!d)
            return hostErrNoDocument;
        // Only the layer count changes; the document holds a single set of pixels.
        d->layerCount = 1;
        return hostNoErr;
    }
    static HostErr docChangeDepth(int32_t depth)
    {
        DocumentWork work;
        return host->documents_.changeDepth(depth) ? hostNoErr : hostErrBadParameters;
    }
    static HostErr docSaveTiff(const char* path)
    {
        Document* d = host->documents_.current();
        if (!d || !path)
            return hostErrNoDocument;
        // Every failure to save is reported as a full disk. The path changes only after the file
        // has been written.
        if (!DocumentStore::saveTiff(*d, path))
            return hostErrDiskFull;
        d->path = path;
        return hostNoErr;
    }
    static HostErr docClose()
    {
        DocumentWork work;
        return host->documents_.closeCurrent() ? hostNoErr : hostErrNoDocument;
    }
    static HostErr docSnapshot(const char* name)
    {
        Document* d = host->documents_.current();
        if (!d || !name)
            return hostErrNoDocument;
        // When several steps share a name, the oldest one is found. The document's title at
        // opening names its first state.
        const auto it = std::find_if(d->history.begin(), d->history.end(), [&](const auto& s) { return s.name == name; });
        if (it == d->history.end())
            return hostErrKeyMissing;
        d->pixels = it->pixels;
        return hostNoErr;
    }
    static HostErr docMakeNew(int32_t width, int32_t height, const char* name, int32_t mode, int32_t depth)
    {
        if (width <= 0 || height <= 0 || !name || (depth != 8 && depth != 16 && depth != 32))
            return hostErrBadParameters;
        Document d;
        d.title = name;
        d.width = width;
        d.height = height;
        d.depth = depth;
        (void)mode;
        // A new document starts with all samples at zero, and add makes it the current one.
        d.pixels.assign(d.rowBytes() * static_cast<std::size_t>(height), 0);
        host->documents_.add(std::move(d));
        return hostNoErr;
    }
    static HostErr docPlace()
    {
        Document* d = host->documents_.current();
        if (!d)
            return hostErrNoDocument;
        // Results queued beforehand are used up one per call. A nonzero one is returned without
        // placing anything; 0, or an empty queue, lets the placing succeed.
        if (!host->placedResults_.empty()) {
            const int result = host->placedResults_.front();
            host->placedResults_.erase(host->placedResults_.begin());
            if (result != 0)
                return result;
        }
        d->placedLayer = true;
        return hostNoErr;
    }
};

thread_local FilterHost* FilterHost::Services::host = nullptr;
thread_local FilterCall* FilterHost::Services::call = nullptr;

FilterHost::Services::Services()
{
    // The tables are filled by position, so the order in each list must match the order of the
    // members in the interface's struct.
    basic = {acquire, release, isEqual, allocateBlock, freeBlock};
    handles = {sizeof(HandleProcs), handleNew, handleDispose, handleSize, handleSetSize, handleLock, handleUnlock};
    buffers = {sizeof(BufferProcs), bufferAllocate, bufferLock, bufferUnlock, bufferFree, bufferSpace};
    readProcs = {sizeof(ReadDescriptorProcs), readOpen, readClose, readKey, readInteger, readText, readString};
    writeProcs = {sizeof(WriteDescriptorProcs), writeOpen, writeClose, writeInteger, writeText, writeString};
    descriptorSuite = {makeObject<HostDescriptorObjectRec>, freeObject<HostDescriptorObjectRec>, dFromHandle, dAsHandle, dHasKey, dGetType, dPutInteger,
                       dGetInteger, dPutString, dGetStringLength, dGetString, dPutUnicode, dGetUnicode};
    unicodeSuite = {uMake, freeObject<HostUnicodeStringRec>, uLength, uGet};
    actionSuite = {stringToType, typeToString, playEvent, suspendHistory};
    referenceSuite = {makeObject<HostReferenceRec>, freeObject<HostReferenceRec>, refEnumerated};
    uiHooks = {mainWindow, setCursor};
    documentSuite = {docCount, docAt, docCurrent, docSelect, docSelectFormer, docDuplicate, docOpen,
                     docFlatten, docChangeDepth, docSaveTiff, docClose, docSnapshot, docMakeNew, docPlace};
}

HostErr FilterHost::Services::acquire(const char* name, int32_t version, const void** suite)
{
    if (!name || !suite)
        return hostErrBadParameters;
    const std::string wanted = name;
    Services& s = *host->services_;
    // Suites listed as missing are refused before the lookup, which lets a plug-in be run as if
    // the host lacked them.
    if (std::find(host->missingSuites_.begin(), host->missingSuites_.end(), wanted) != host->missingSuites_.end())
        return hostErrSuiteMissing;
    const std::pair<const char*, const void*> suites[] = {
        {kHostDescriptorSuite, &s.descriptorSuite}, {kHostUnicodeStringSuite, &s.unicodeSuite},
        {kHostActionControlSuite, &s.actionSuite},  {kHostActionReferenceSuite, &s.referenceSuite},
        {kHostUIHooksSuite, &s.uiHooks},            {kHostDocumentSuite, &s.documentSuite}};
    // The version must be exactly 1; any other gets the same answer as an unknown name.
    for (const auto& [suiteName, table] : suites)
        if (wanted == suiteName && version == 1) {
            *suite = table;
            return hostNoErr;
        }
    return hostErrSuiteMissing;
}

// Plays an event as a nested filter run and gives its last result. An id handed out by
// stringToType is turned back into its name and looked up by scope; any other id is taken as a
// four-character code. The event is noted in played_ whether or not an entry is found, but the run
// is not recorded as an action of its own.
HostErr FilterHost::Services::playEvent(HostDescriptor* result, HostTypeID event, HostDescriptor descriptor,
                                        int32_t dialog)
{
    std::string eventName;
    for (const auto& [name, value] : host->services_->typeIds)
        if (value == event)
            eventName = name;
    const EntryRef entry = eventName.empty() ? host->findEventCode(event) : host->findScope(eventName);
    if (eventName.empty())
        eventName = fourCharText(event);
    // Takes a copy of the descriptor, as the plug-in keeps its object. The result is still 0 when
    // the observer sees this.
    PlayedEvent played{eventName, descriptor ? std::optional<Descriptor>(descriptor->descriptor) : std::nullopt, dialog, 0};
    if (!entry.info) {
        played.result = hostErrKeyMissing;
        host->played_.push_back(played);
        return hostErrKeyMissing;
    }
    if (host->eventObserver_)
        host->eventObserver_(played);
    FilterRunOptions options;
    options.dialog = dialog == hostDialogDisplay;
    options.descriptor = played.descriptor;
    // The callbacks that the outer plug-in makes after this event must find its own call again.
    FilterCall* outer = call;
    const FilterRunResult run = host->run(entry, options, false);
    call = outer;
    played.result = run.lastResult();
    host->played_.push_back(played);
    if (result)
        *result = run.descriptor ? new HostDescriptorObjectRec{*run.descriptor} : nullptr;
    return run.lastResult();
}

namespace {

// The copy of a document's pixels that a call reads from. A large image is
// copied by several threads, as a host's own work would be, so that the copy
// adds little to a filter's time on every core.
void copySource(const std::vector<std::uint8_t>& pixels, std::unique_ptr<std::uint8_t[]>& source, std::size_t& size)
{
    constexpr std::size_t kBytesPerThread = std::size_t(8) << 20;
    size = pixels.size();
    // Not cleared: every byte is copied over.
    source.reset(new std::uint8_t[std::max<std::size_t>(size, 1)]);
    adviseLargePages(source.get(), size);
    // One thread for each full 8 MiB, up to the number of cores: 100 MiB asks for 12, and anything
    // under 16 MiB is copied by this thread alone. hardware_concurrency may return 0, hence the
    // minimum of 1.
    const std::size_t threads =
        std::min<std::size_t>(size / kBytesPerThread, std::max(1u, std::thread::hardware_concurrency()));
    std::uint8_t* to = source.get();
    const std::uint8_t* from = pixels.data();
    const auto part = [&](std::size_t t, std::size_t n) {
        // Neighbouring parts share their boundary, so nothing is left out or copied twice: 10
        // bytes in 3 parts are 0 to 3, 3 to 6 and 6 to 10.
        const std::size_t begin = size * t / n, end = size * (t + 1) / n;
        std::memcpy(to + begin, from + begin, end - begin);
    };
    if (threads < 2) {
        part(0, 1);
        return;
    }
    std::vector<std::thread> copies;
    for (std::size_t t = 1; t < threads; ++t)
        copies.emplace_back(part, t, threads);
    part(0, threads);
    // The threads use this function's locals by reference, so all must have ended before it
    // returns.
    for (std::thread& copy : copies)
        copy.join();
}

} // namespace

// Fills the record for a call on the current document and throws when none is open. The record
// receives pointers into c itself, so c must not be copied or moved afterwards.
void FilterHost::prepareCall(FilterCall& c, const FilterRunOptions& options)
{
    Document* doc = documents_.current();
    if (!doc)
        throw std::runtime_error("no document open");
    c.documentId = doc->id;
    copySource(doc->pixels, c.source, c.sourceSize);
    FilterRecord& r = c.record;
    r.size = sizeof(FilterRecord);
    r.imageMode = static_cast<int16_t>(doc->imageMode());
    r.depth = static_cast<int16_t>(doc->depth);
    r.planes = static_cast<int16_t>(doc->planes);
    // Vertical comes first. Sides beyond 32767 are capped here, and the true size is in the 32-bit
    // fields below.
    r.imageSize = HostPoint{static_cast<int16_t>(std::min(doc->height, 32767)), static_cast<int16_t>(std::min(doc->width, 32767))};
    r.filterRect = clamp16(HostRect32{0, 0, doc->height, doc->width});
    r.imageHRes = r.imageVRes = doc->resolution;
    r.smartLayer = options.smartLayer ? 1 : 0;
    c.big.imageSize32 = HostPoint32{doc->height, doc->width};
    c.big.filterRect32 = HostRect32{0, 0, doc->height, doc->width};
    r.bigDocumentData = &c.big;
    // This is 1.0 in 16.16 fixed point, so the input comes at full rate unless the plug-in asks
    // otherwise.
    r.inputRate = r.maskRate = 1 << 16;
    r.inPlaneBytes = r.outPlaneBytes = static_cast<int32_t>(doc->bytesPerSample());
    r.availableMemory = options.availableMemory;
    r.advanceState = Services::advanceState;
    r.progressProc = Services::progress;
    r.colorServices = Services::colorServices;
    r.handleProcs = &services_->handles;
    r.bufferProcs = &services_->buffers;
    r.sSPBasic = &services_->basic;
    c.params.descriptorParametersVersion = 1;
    c.params.playInfo = options.dialog ? hostDialogDisplay : hostDialogSilent;
    c.params.recordInfo = hostDialogDontDisplay;
    c.params.readDescriptorProcs = &services_->readProcs;
    c.params.writeDescriptorProcs = &services_->writeProcs;
    // Placed in the arena, so that readOpen accepts it. run remembers this handle to see whether
    // the plug-in has put another in its place.
    c.params.descriptor = options.descriptor ? services_->newDescriptorHandle(*options.descriptor) : nullptr;
    r.descriptorParameters = &c.params;
}

FilterHost::FilterHost() : services_(std::make_unique<Services>()) {}

FilterHost::~FilterHost()
{
    // Deletes what plug-ins did not give back. Buffers cut from a slab have no block of their own;
    // their memory goes with the slabs.
    for (HostHandle h : services_->liveHandles)
        delete h;
    for (HostBufferID b : services_->liveBuffers)
        delete b;
}

PluginModule& FilterHost::loadPlugin(const std::filesystem::path& file)
{
    // Modules are held by pointer, so references to them survive further loading.
    plugins_.push_back(std::make_unique<PluginModule>(file));
    return *plugins_.back();
}

std::vector<PluginModule*> FilterHost::loadPluginFolder(const std::filesystem::path& folder)
{
    std::vector<PluginModule*> loaded;
    for (const auto& file : scanPluginFolder(folder)) {
        try {
            loaded.push_back(&loadPlugin(file));
        } catch (const std::runtime_error&) {
            // Not a plug-in (a library beside the plug-ins).
        }
    }
    return loaded;
}

void FilterHost::setAutomationSupported(bool supported)
{
    // Erasing first keeps repeated calls with false from adding the name more than once.
    std::erase(missingSuites_, std::string(kHostActionControlSuite));
    if (!supported)
        missingSuites_.push_back(kHostActionControlSuite);
}

SPBasicSuite* FilterHost::basicSuite()
{
    // The suite's callbacks read this pointer, so it has to be set before a caller uses the table
    // outside a run.
    Services::host = this;
    return &services_->basic;
}

std::size_t FilterHost::liveHandles() const
{
    return services_->liveHandles.size();
}

std::size_t FilterHost::liveBuffers() const
{
    return services_->liveBuffers.size();
}

FilterHost::EntryRef FilterHost::findEntry(const std::string& name) const
{
    // Modules are searched in the order of loading, and the first match wins.
    for (const auto& module : plugins_)
        if (const PluginEntryInfo* info = module->entryNamed(name))
            return {module.get(), info};
    return {};
}

FilterHost::EntryRef FilterHost::findScope(const std::string& scope) const
{
    for (const auto& module : plugins_)
        if (const PluginEntryInfo* info = module->entryForScope(scope))
            return {module.get(), info};
    return {};
}

FilterHost::EntryRef FilterHost::findEventCode(HostTypeID code) const
{
    // Only entries without a scope are matched by code; those with one are reached by name through
    // findScope.
    for (const auto& module : plugins_)
        for (const PluginEntryInfo& info : module->entries())
            if (info.terminology && info.terminology->scope.empty() && info.terminology->eventId == code)
                return {module.get(), &info};
    return {};
}

FilterRunResult FilterHost::runFilter(const std::string& entryName, const FilterRunOptions& options)
{
    const EntryRef entry = findEntry(entryName);
    if (!entry.info)
        throw std::runtime_error("no filter entry named " + entryName);
    return run(entry, options, true);
}

FilterRunResult FilterHost::play(const std::string& scope, const FilterRunOptions& options)
{
    const EntryRef entry = findScope(scope);
    if (!entry.info)
        throw std::runtime_error("no filter entry for the event " + scope);
    return run(entry, options, true);
}

FilterRunResult FilterHost::replay(const Action& action, bool dialog)
{
    FilterRunOptions options;
    options.dialog = dialog;
    options.descriptor = action.descriptor;
    // The scope identifies the entry when the action has one, and the entry's name serves
    // otherwise.
    const EntryRef entry = action.scope.empty() ? findEntry(action.entryName) : findScope(action.scope);
    if (!entry.info)
        throw std::runtime_error("no filter entry for the action of " + action.entryName);
    return run(entry, options, true);
}

std::int16_t FilterHost::callSelector(const std::string& entryName, std::int16_t selector, const FilterRunOptions& options)
{
    const EntryRef entry = findEntry(entryName);
    if (!entry.info)
        throw std::runtime_error("no filter entry named " + entryName);
    FilterEntryProc proc = entry.module->filterEntry(entry.info->entryPoint);
    if (!proc)
        throw std::runtime_error("no entry point " + entry.info->entryPoint);
    Services::host = this;
    // The plug-in's own data word, kept between calls under the module's file and entry point. run
    // uses the same key, so both see the same state.
    intptr_t& slot = dataSlots_[entry.module->file().string() + ":" + entry.info->entryPoint];
    std::int16_t result = 0;
    // This selector takes a record of its own and needs no open document.
    if (selector == filterSelectorAbout) {
        AboutRecord about{sizeof(AboutRecord), mainWindow_, &services_->basic};
        proc(selector, &about, &slot, &result);
        return result;
    }
    FilterCall c;
    prepareCall(c, options);
    FilterCall* outer = Services::call;
    Services::call = &c;
    proc(selector, &c.record, &slot, &result);
    // No tiles are driven here, but the plug-in may have asked for some itself, and its last
    // output would still be waiting.
    Services::flushOut(c);
    Services::call = outer;
    return result;
}

// Runs one filter from its first selector to its last. Any nonzero result or failed delivery ends
// the sequence, and what happened is gathered in the result. With record set, a success that
// leaves a new descriptor is also added to actions_.
FilterRunResult FilterHost::run(EntryRef entry, const FilterRunOptions& options, bool record)
{
    if (entry.info->kind == hostKindAutomation)
        throw std::runtime_error(entry.info->name + " is an automation entry, not a filter");
    FilterEntryProc proc = entry.module->filterEntry(entry.info->entryPoint);
    if (!proc)
        throw std::runtime_error("no entry point " + entry.info->entryPoint);
    Services::host = this;
    // Must be read before this call is installed below. Nested runs leave the arena alone because
    // the outer plug-in may still hold handles from it.
    const bool outermost = Services::call == nullptr;

    FilterRunResult out;
    FilterCall c;
    prepareCall(c, options);
    c.delivered = &out.deliveredRects;
    FilterRecord& r = c.record;
    const HostDescriptorHandle handedIn = c.params.descriptor;

    FilterCall* outer = Services::call;
    Services::call = &c;
    OutermostRecorder recorder;
    intptr_t& slot = dataSlots_[entry.module->file().string() + ":" + entry.info->entryPoint];
    // Sends one selector and notes its result and time. The delivery time is the part of that call
    // spent in advanceState, so the plug-in's own work is the difference of the two.
    auto callOnce = [&](std::int16_t selector) {
        std::int16_t result = 0;
        out.selectors.push_back(selector);
        const auto delivered = counts_.advanceStateTime;
        const auto start = std::chrono::steady_clock::now();
        proc(selector, &r, &slot, &result);
        out.callTimes.push_back(std::chrono::steady_clock::now() - start);
        out.deliveryTimes.push_back(counts_.advanceStateTime - delivered);
        out.results.push_back(result);
        return result;
    };
    auto rectsEmpty = [&] {
        // Empty rectangles are how the plug-in says that it has finished. A mask rectangle alone
        // keeps the loop going.
        if (c.big.PluginUsing32BitCoordinates)
            return emptyRect(c.big.inRect32) && emptyRect(c.big.outRect32) && emptyRect(c.big.maskRect32);
        return emptyRect(widen(r.inRect)) && emptyRect(widen(r.outRect)) && emptyRect(widen(r.maskRect));
    };

    // The parameters selector is sent only when a dialog is wanted. Each step depends on the one
    // before, so the first nonzero result skips all the rest.
    bool ok = !options.dialog || callOnce(filterSelectorParameters) == 0;
    ok = ok && callOnce(filterSelectorPrepare) == 0;
    ok = ok && callOnce(filterSelectorStart) == 0;
    // The rectangles set at start and at each continue are delivered for the next continue.
    while (ok && !rectsEmpty()) {
        // The host makes the delivery here, so a plug-in that just sets rectangles at each
        // continue gets its tiles without calling advanceState.
        out.deliveryError = Services::advanceState();
        if (out.deliveryError != hostNoErr) {
            ok = false;
            break;
        }
        ++out.continueCalls;
        ok = callOnce(filterSelectorContinue) == 0;
        // Done even when the continue failed, so its last tile still reaches the document.
        Services::flushOut(c);
    }
    Services::flushOut(c);
    // Finish is sent only after success. It can ask for tiles too, hence the flush that follows.
    if (ok)
        callOnce(filterSelectorFinish);
    Services::flushOut(c);
    Services::call = outer;
    for (MessageBox& box : recorder.finish())
        messageBoxes_.push_back(std::move(box));

    // The plug-in may have replaced the handle, so it is checked against the arena before it is
    // read. If it left the one handed in, the result repeats the input.
    if (c.params.descriptor && services_->ownsHandle(c.params.descriptor))
        out.descriptor = c.params.descriptor->descriptor;
    // An unchanged handle means that the plug-in recorded nothing, and then there is no action to
    // keep.
    if (record && out.lastResult() == 0 && out.descriptor && c.params.descriptor != handedIn)
        actions_.push_back(Action{entry.info->scope(), entry.info->name, *out.descriptor});
    // Comes last, because the descriptor above was copied out of the arena.
    if (outermost)
        services_->descriptorArena.clear();
    return out;
}

std::int32_t FilterHost::runAutomation(const std::string& entryName, const std::optional<Descriptor>& descriptor,
                                       std::optional<Descriptor>* recorded, const std::string& caller,
                                       const std::string& selector)
{
    const EntryRef entry = findEntry(entryName);
    if (!entry.info)
        throw std::runtime_error("no automation entry named " + entryName);
    // An automation started from inside a filter call must leave that call's handles in place.
    const bool outermost = Services::call == nullptr;
    const std::int32_t result = callAutomation(entry, descriptor, recorded, caller, selector);
    if (outermost)
        services_->descriptorArena.clear();
    return result;
}

std::int32_t FilterHost::callAutomation(EntryRef entry, const std::optional<Descriptor>& descriptor,
                                        std::optional<Descriptor>* recorded, const std::string& caller,
                                        const std::string& selector)
{
    AutomationEntryProc proc = entry.module->automationEntry(entry.info->entryPoint);
    if (!proc)
        throw std::runtime_error("no entry point " + entry.info->entryPoint);
    Services::host = this;
    // The host owns this object throughout. The plug-in may put another in the parameters, and
    // that one then passes to the host.
    HostDescriptor object = descriptor ? new HostDescriptorObjectRec{*descriptor} : nullptr;
    PIActionParameters parameters{hostDialogDisplay, hostDialogDontDisplay, object};
    PSActionsPlugInMessage message{&services_->basic, &parameters};
    OutermostRecorder recorder;
    const std::int32_t result = proc(caller.c_str(), selector.c_str(), &message);
    for (MessageBox& box : recorder.finish())
        messageBoxes_.push_back(std::move(box));
    // The copy has to be made before the deletes below. A null descriptor is recorded as no
    // descriptor.
    if (recorded)
        *recorded = parameters.descriptor ? std::optional<Descriptor>(parameters.descriptor->descriptor) : std::nullopt;
    // Deletes a replacement only when it is a different object, so the one handed in is deleted
    // exactly once.
    if (parameters.descriptor != object)
        delete parameters.descriptor;
    delete object;
    return result;
}

} // namespace testhost
