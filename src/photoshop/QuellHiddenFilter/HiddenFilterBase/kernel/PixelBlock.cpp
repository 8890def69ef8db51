/*
 * Manages pixel blocks: a header of rectangles, sampling, mode and strides over memory that the
 * block owns or pixels that it borrows. An owning block has a data pointer between Lock and
 * Unlock, and copying does nothing without one. Copies, clones and conversions allocate a similar
 * block and transfer the stored pixels, while region copies and rendering work through clipped
 * views that share pixels. The factories at the end choose the class for a mode, so that a new
 * block or view has the operations of its mode.
 */
#include "PixelBlock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "ModePixelBlocks.h"
#include "RowPool.h"

namespace KERNEL {

cPixelBlock::cPixelBlock(int32_t m, int32_t bps) : mode(int16_t(m)), bytesPerSample(bps) {}

cPixelBlock::cPixelBlock(int32_t width, int32_t height, int32_t bps, int32_t bpp, int32_t border, int32_t s,
                         int32_t m, int32_t stride, int32_t x0, int32_t y0)
{
    AllocateBySize(width, height, bps, bpp, border, s, m, stride, x0, y0);
}

cPixelBlock::cPixelBlock(const cRect& o, const cRect& i, int32_t bps, int32_t bpp, int32_t s, int32_t m,
                         int32_t stride)
{
    AllocateByRects(o, i, bps, bpp, s, m, stride);
}

// Borrows the pixels at d. The stride is used as given, so 0 does not mean packed rows here.
cPixelBlock::cPixelBlock(void* d, int32_t width, int32_t height, int32_t bps, int32_t bpp, int32_t border, int32_t s,
                         int32_t m, int32_t stride, int32_t x0, int32_t y0)
    : outer(x0, x0 + width, y0, y0 + height), inner(x0 + border, x0 + width - border, y0 + border,
                                                    y0 + height - border),
      sampling(s), mode(int16_t(m)), data(static_cast<uint8_t*>(d)), bytesPerSample(bps), bytesPerPixel(bpp),
      rowStride(stride)
{
}

cPixelBlock::cPixelBlock(void* d, const cRect& o, const cRect& i, int32_t bps, int32_t bpp, int32_t s, int32_t m,
                         int32_t stride)
    : outer(o), inner(i), sampling(s), mode(int16_t(m)), data(static_cast<uint8_t*>(d)), bytesPerSample(bps),
      bytesPerPixel(bpp), rowStride(stride)
{
}

// The new block ends unlocked, so its pixels need a Lock before use.
cPixelBlock::cPixelBlock(int32_t m, cPixelBlock& source)
{
    try {
        MakeLike(m, source, true);
    } catch (...) {
        // A refused lock after the allocation: the destructor will not run.
        data = nullptr;
        delete memory;
        throw;
    }
}

cPixelBlock::~cPixelBlock()
{
    // Deletes owned memory only; borrowed pixels stay with their owner.
    data = nullptr;
    delete memory;
}

void cPixelBlock::DeclareParameters(__cFilterComponent__* node)
{
    // The sizes are in bytes. The pixels themselves are not declared, so a change to them alone is
    // not seen through these parameters.
    node->AddIntParameter(&sampling);
    node->AddParameter(&mode, 2);
    node->AddIntParameter(&rowStride);
    node->AddParameter(&inner, 8);
    node->AddParameter(&outer, 8);
}

// Adds the remainder rather than rounding up to a multiple of four: 10 bytes become 12, and 7
// become 10.
void cPixelBlock::Allocate(int32_t n)
{
    // The remainder keeps the signed-division sign, so at least n bytes.
    memory = new cMEM(uint32_t(n + n % 4));
}

void cPixelBlock::AllocateBySize(int32_t width, int32_t height, int32_t bps, int32_t bpp, int32_t border,
                                 int32_t s, int32_t m, int32_t stride, int32_t x0, int32_t y0)
{
    // A stride of 0 means packed rows: width 100 with sampling 2 and 3 bytes per pixel gives 3 *
    // 50 = 150.
    if (stride == 0)
        stride = bpp * (width / s);
    data = nullptr;
    // An earlier memory object is not deleted here, so call this only on a block that owns none.
    memory = nullptr;
    bytesPerSample = bps, bytesPerPixel = bpp, mode = int16_t(m), sampling = s, rowStride = stride;
    outer = cRect(x0, x0 + width, y0, y0 + height);
    // Width 100 at x0 = 0 with border 4 gives an inner range from 4 to 96.
    inner = cRect(x0 + border, x0 + width - border, y0 + border, y0 + height - border);
    Allocate(stride * (height / s));
}

void cPixelBlock::AllocateByRects(const cRect& o, const cRect& i, int32_t bps, int32_t bpp, int32_t s, int32_t m,
                                  int32_t stride)
{
    // Rectangles are in unsampled coordinates, so extents are divided by s before they become
    // bytes or rows.
    if (stride == 0)
        stride = bpp * (o.Width() / s);
    data = nullptr;
    memory = nullptr;
    bytesPerSample = bps, bytesPerPixel = bpp, mode = int16_t(m), sampling = s, rowStride = stride;
    outer = o, inner = i;
    Allocate(stride * (o.Height() / s));
}

void cPixelBlock::MakeLike(int32_t m, cPixelBlock& source, bool copy)
{
    // The same mode keeps the source's pixel size and stride; another mode takes its sizes from
    // the mode tables and gets packed rows.
    if (m == source.mode)
        AllocateByRects(source.outer, source.inner, source.bytesPerSample, source.bytesPerPixel, source.sampling, m,
                        source.rowStride);
    else
        AllocateByRects(source.outer, source.inner, ModeValue(ModeBytesPerSample, m), ModeValue(ModeBytesPerPixel, m),
                        source.sampling, m, 0);
    // Allocation leaves data null, and both ways of copying below need a target with data.
    Lock();
    if (copy) {
        // The source must have its pixels available too, or CopyTo returns without copying.
        if (m == source.mode)
            source.CopyTo(this);
        else
            source.ConvertInto(this);
    }
    Unlock();
}

void cPixelBlock::CopyTo(cPixelBlock* target)
{
    const int32_t w = StoredWidth(), h = StoredHeight();
    // The whole stored area is copied, regardless of inner rectangles or positions. Different
    // stored sizes make the call do nothing.
    const bool sameSize = w == target->StoredWidth() && h == target->StoredHeight();
    if (!sameSize || !data || !target->data)
        return;
    if (mode != target->mode) {
        ConvertInto(target);
        return;
    }
    const auto copyRows = [&](int32_t first, int32_t last) {
        for (int32_t y = first; y < last; ++y) {
            const uint8_t* from = data + y * rowStride;
            uint8_t* to = target->data + y * target->rowStride;
            if (bytesPerPixel == target->bytesPerPixel) {
                // Copies the w pixels of the row but not the padding that a larger stride leaves
                // behind them.
                std::memmove(to, from, size_t(w) * bytesPerPixel);
            } else {
                // With 4-byte pixels going to 3-byte ones the first three bytes are copied; in the
                // other direction the fourth target byte keeps its value.
                const int32_t n = std::min(bytesPerPixel, target->bytesPerPixel);
                for (int32_t x = 0; x < w; ++x)
                    std::memmove(to + x * target->bytesPerPixel, from + x * bytesPerPixel, size_t(n));
            }
        }
    };
    // Rows of two separate buffers copy on the workers; a block copied onto
    // memory it shares copies in order.
    const auto span = [h](const uint8_t* p, int32_t stride) {
        const auto start = reinterpret_cast<uintptr_t>(p);
        // A negative stride puts the end below the start, hence the min and max.
        const auto end = start + uintptr_t(int64_t(h) * stride);
        return std::pair(std::min(start, end), std::max(start, end));
    };
    const auto [a0, a1] = span(data, rowStride);
    const auto [b0, b1] = span(target->data, target->rowStride);
    // The ranges are half open, so buffers that merely touch count as separate.
    if (a1 <= b0 || b1 <= a0)
        cRowPool::ForRanges(h, copyRows, w);
    else
        copyRows(0, h);
}

cPixelBlock* cPixelBlock::ConvertedCopy(int32_t m)
{
    // The smart pointer frees the block if the allocation, lock or conversion throws; release then
    // hands it to the caller.
    std::unique_ptr<cPixelBlock> block(NewPixelBlock(m, ModeValue(ModeBytesPerSample, m)));
    block->MakeLike(m, *this, true);
    return block.release();
}

cPixelBlock* cPixelBlock::Clone()
{
    // This version builds a plain block; the mode classes override it to keep their own type.
    std::unique_ptr<cPixelBlock> block(new cPixelBlock(mode, bytesPerSample));
    block->MakeLike(mode, *this, true);
    return block.release();
}

cPixelBlock* cPixelBlock::NewLike(int32_t m)
{
    std::unique_ptr<cPixelBlock> block(NewPixelBlock(m, ModeValue(ModeBytesPerSample, m)));
    // Gives the caller the same geometry in mode m without copying pixels.
    block->MakeLike(m, *this, false);
    return block.release();
}

// The caller owns the returned view, but its pixels are shared, so it is usable only while this
// block's data pointer remains valid.
cPixelBlock* cPixelBlock::SubView(int32_t x, int32_t y, int32_t width, int32_t height)
{
    int32_t gx = x - outer.x0, gy = y - outer.y0;
    // The part left of the block is cut off: with outer.x0 = 10, x = 6 and width 20, the view
    // starts at column 0 and is 16 wide.
    if (x < outer.x0) {
        width -= outer.x0 - x;
        gx = 0;
    }
    if (y < outer.y0) {
        height -= outer.y0 - y;
        gy = 0;
    }
    // Cuts the right and bottom overhang. A request wholly outside can leave a size of zero or
    // less.
    width = std::min(width, outer.Width() - gx);
    height = std::min(height, outer.Height() - gy);
    uint8_t* at = data ? data + (gx / sampling) * bytesPerPixel + (gy / sampling) * rowStride : nullptr;
    // The view has its own coordinates starting at 0, 0, not those of this block.
    const cRect r(0, width, 0, height);
    return NewPixelBlock(at, r, r, bytesPerSample, bytesPerPixel, sampling, mode, rowStride);
}

cPixel& cPixelBlock::GetCursor(cPixel& cursor, int32_t x, int32_t y) const
{
    cursor = cPixel();
    const int32_t s = sampling;
    // Without pixels the caller gets a default cursor, and the division by s below is avoided.
    if (!data || s == 0)
        return cursor;
    const int32_t cx0 = outer.x0 / s, cx1 = outer.x1 / s, cy0 = outer.y0 / s, cy1 = outer.y1 / s;
    if (s != 1) {
        // Rounds to the nearest sample, halves away from zero: with s = 4, x = 5 gives 6 / 4 = 1
        // and x = 6 gives 8 / 4 = 2.
        x = (x + x % s) / s;
        y = (y + y % s) / s;
    }
    // Outside positions are moved to the nearest edge pixel and the distance is recorded. With cx0
    // = 0, x = -3 gives padLeft 3; with cx1 = 100, x = 100 gives padRight 1 and column 99.
    if (x < cx0) {
        cursor.padLeft = cx0 - x;
        x = cx0;
    } else if (x >= cx1) {
        cursor.padRight = x - cx1 + 1;
        x = cx1 - 1;
    }
    if (y < cy0) {
        cursor.padTop = cy0 - y;
        y = cy0;
    } else if (y >= cy1) {
        cursor.padBottom = y - cy1 + 1;
        y = cy1 - 1;
    }
    // The count includes the current pixel, so it is 1 in the last column.
    cursor.colsLeft = cx1 - x;
    cursor.rowsLeft = cy1 - y;
    cursor.column = x - cx0;
    cursor.row = y - cy0;
    cursor.ch[0] = data + cursor.column * bytesPerPixel + cursor.row * rowStride;
    // The channel pointers are set whatever the mode, so ch[1] and ch[2] belong to this pixel only
    // if it has that many samples.
    cursor.ch[1] = cursor.ch[0] + bytesPerSample;
    cursor.ch[2] = cursor.ch[1] + bytesPerSample;
    cursor.colStride = bytesPerPixel;
    cursor.rowStride = rowStride;
    return cursor;
}

void cPixelBlock::Lock()
{
    // Locks are not counted: a second Lock changes nothing, and one Unlock ends them both.
    if (memory && !memory->IsLocked())
        data = static_cast<uint8_t*>(memory->Lock());
}

void cPixelBlock::Unlock()
{
    if (memory && memory->IsLocked()) {
        // Clears the pointer so that later code finds null and not an address that the unlocked
        // memory may no longer back.
        data = nullptr;
        memory->Unlock();
    }
}

// A block without memory of its own counts as locked as long as it has data.
bool cPixelBlock::IsLocked() const { return memory ? memory->IsLocked() : data != nullptr; }

// Returns the old rectangle so that the caller can restore it, as cWidened does. The result is not
// limited to outer; GetCursor deals with positions beyond the edge.
cRect cPixelBlock::Widen(int32_t bx, int32_t by)
{
    const cRect previous = inner;
    inner = cRect(inner.x0 - bx, inner.x1 + bx, inner.y0 - by, inner.y1 + by);
    return previous;
}

// Unlike SubView this keeps both rectangles, so coordinates mean the same in the view. The caller
// deletes it.
cPixelBlock* cPixelBlock::MakeView() const
{
    return NewPixelBlock(data, outer, inner, bytesPerSample, bytesPerPixel, sampling, mode, rowStride);
}

namespace {

// Copies one view into the other: same modes copy, different ones convert.
void transfer(cPixelBlock& from, cPixelBlock& to)
{
    // CopyTo insists on equal stored sizes, whereas ConvertInto is called here without that check.
    if (from.mode == to.mode)
        from.CopyTo(&to);
    else
        from.ConvertInto(&to);
}

} // namespace

void cPixelBlock::CopyRegion(cPixelBlock* target, int32_t tx, int32_t ty, int32_t sx, int32_t sy, const cRect& size)
{
    // Only the width and height of size matter. Each view is clipped against its own block, so in
    // the same mode a different clipping leaves unequal sizes and nothing is copied.
    std::unique_ptr<cPixelBlock> from(SubView(sx, sy, size.Width(), size.Height()));
    std::unique_ptr<cPixelBlock> to(target->SubView(tx, ty, size.Width(), size.Height()));
    // The view's rows are cut along this block's rows, as its other loops cut them.
    const int32_t s = std::max<int32_t>(sampling, 1);
    // A start above the block counts as row 0, matching the clipping in SubView. With outer.y0 =
    // 0, sy = 40 and sampling 2, the first row is 20.
    cRowFrame frame((std::max(sy, int32_t(outer.y0)) - outer.y0) / s, StoredHeight());
    transfer(*from, *to);
}

void cPixelBlock::RenderFrom(cInput* component)
{
    cPixelBlock* result = component->GetOutputBlock();
    // With no result this block keeps its pixels.
    if (!result)
        return;
    const cRect& r = result->inner;
    // Both views use the same coordinates, so the result's inner area lands at its own position in
    // this block.
    std::unique_ptr<cPixelBlock> from(result->SubView(r.x0, r.y0, r.Width(), r.Height()));
    std::unique_ptr<cPixelBlock> to(SubView(r.x0, r.y0, r.Width(), r.Height()));
    transfer(*from, *to);
}

void cPixelBlock::RenderFrom(__cFilterComponent__* node)
{
    // The temporary composite lets a bare node serve as the input of the other overload.
    cComposite composite;
    composite.SetPipeline(node);
    RenderFrom(&composite);
}

// The memory pointer is dropped without being deleted, so anyone who still has to free the memory
// must hold it elsewhere.
void cPixelBlock::Reset()
{
    outer = inner = cRect();
    sampling = 0;
    mode = 0;
    data = nullptr;
    bytesPerSample = bytesPerPixel = rowStride = 0;
    memory = nullptr;
}

void cPixelBlock::MoveTo(int32_t x, int32_t y)
{
    // The left border is applied to all four sides, so uneven borders become equal after a move.
    const int32_t border = inner.x0 - outer.x0;
    outer = cRect(x, x + outer.Width(), y, y + outer.Height());
    inner = cRect(outer.x0 + border, outer.x1 - border, outer.y0 + border, outer.y1 - border);
}

void cPixelBlock::Enlarge(int32_t factor, cPixelBlock* target)
{
    // Handles pixels of 1 or 3 bytes; for other sizes the target stays unchanged.
    const int32_t size = target->bytesPerPixel;
    if ((size != 1 && size != 3) || factor < 1 || !data || !target->data)
        return;
    const int32_t rows = outer.Height();
    // Counts pixels by the stride, so row padding is enlarged too, and a target row must hold
    // pixels * factor * size bytes.
    const int32_t pixels = rowStride / size;
    int32_t bottom = target->StoredHeight();
    // Works from the last row upwards: with 3 rows, factor 2 and a target of 6 rows, source row 2
    // fills rows 4 and 5. If the target is too low, the top source rows are left out.
    for (int32_t y = rows - 1; y >= 0 && bottom - factor >= 0; --y) {
        const uint8_t* from = data + y * rowStride;
        uint8_t* to = target->data + (bottom - factor) * target->rowStride;
        // Right to left, so that a target sharing this block's memory is read first.
        for (int32_t x = pixels - 1; x >= 0; --x)
            for (int32_t k = factor - 1; k >= 0; --k)
                std::memmove(to + (x * factor + k) * size, from + x * size, size_t(size));
        // The enlarged row is finished once and then repeated for the other factor - 1 rows.
        for (int32_t k = 1; k < factor; ++k)
            std::memmove(target->data + (bottom - factor + k) * target->rowStride, to, size_t(pixels) * factor * size);
        bottom -= factor;
    }
}

void cPixelBlock::SetHeader(void* d, const cRect& o, const cRect& i, int32_t bpp, int32_t s, int32_t stride)
{
    // A block that owns memory ignores the call and keeps its header. Otherwise the mode and
    // sample width stay as they were.
    if (memory)
        return;
    data = static_cast<uint8_t*>(d);
    outer = o, inner = i;
    bytesPerPixel = bpp, sampling = s, rowStride = stride;
}

void cPixelBlock::SetHeader(void* d, int32_t width, int32_t height, int32_t bpp, int32_t border, int32_t s,
                            int32_t stride, int32_t x0, int32_t y0)
{
    SetHeader(d, cRect(x0, x0 + width, y0, y0 + height),
              cRect(x0 + border, x0 + width - border, y0 + border, y0 + height - border), bpp, s, stride);
}

void cPixelBlock::ViewOf(const cPixelBlock& other)
{
    // Takes over the header and data pointer but not the memory object, so the other block remains
    // the owner and its Unlock does not clear the pointer copied here.
    outer = other.outer, inner = other.inner;
    sampling = other.sampling, mode = other.mode, data = other.data;
    bytesPerSample = other.bytesPerSample, bytesPerPixel = other.bytesPerPixel, rowStride = other.rowStride;
}

namespace {

// Carries a class as an empty value, so a generic lambda can name the type without a block being
// built.
template <class T> struct tClass {
    using type = T;
};

// Picks the block class of a mode; make builds a mode class, plain the plain one.
template <class Make, class Plain> cPixelBlock* ofMode(int32_t m, Make make, Plain plain)
{
    // These numbers must match the mode arguments of the class declarations; a mode without a case
    // gets the plain block without its own operations.
    switch (m) {
    case 1: return make(tClass<cGRAYSCALEPixelBlock>{});
    case 3: return make(tClass<cRGBPixelBlock>{});
    case 4: return make(tClass<cCMYKPixelBlock>{});
    case 9: return make(tClass<cLABPixelBlock>{});
    case 17: return make(tClass<cRGB32PixelBlock>{});
    default: return plain();
    }
}

} // namespace

// Creates a block without geometry or pixels. The mode classes use their own sample width, so bps
// counts only for the plain block.
cPixelBlock* NewPixelBlock(int32_t m, int32_t bps)
{
    return ofMode(
        m, [](auto c) -> cPixelBlock* { return new typename decltype(c)::type(); },
        [&] { return new cPixelBlock(m, bps); });
}

// Allocates memory for the block, which the caller owns.
cPixelBlock* NewPixelBlock(int32_t width, int32_t height, int32_t bps, int32_t bpp, int32_t border, int32_t s,
                           int32_t m, int32_t stride, int32_t x0, int32_t y0)
{
    return ofMode(
        m,
        [&](auto c) -> cPixelBlock* {
            return new typename decltype(c)::type(width, height, bpp, border, s, stride, x0, y0);
        },
        [&] { return new cPixelBlock(width, height, bps, bpp, border, s, m, stride, x0, y0); });
}

// Wraps pixels at d that the caller must keep alive for as long as the block is used.
cPixelBlock* NewPixelBlock(void* d, int32_t width, int32_t height, int32_t bps, int32_t bpp, int32_t border,
                           int32_t s, int32_t m, int32_t stride, int32_t x0, int32_t y0)
{
    return ofMode(
        m,
        [&](auto c) -> cPixelBlock* {
            return new typename decltype(c)::type(d, width, height, bpp, border, s, stride, x0, y0);
        },
        [&] { return new cPixelBlock(d, width, height, bps, bpp, border, s, m, stride, x0, y0); });
}

// SubView and MakeView use this form, so their views have the operations of their mode.
cPixelBlock* NewPixelBlock(void* d, const cRect& o, const cRect& i, int32_t bps, int32_t bpp, int32_t s, int32_t m,
                           int32_t stride)
{
    return ofMode(
        m, [&](auto c) -> cPixelBlock* { return new typename decltype(c)::type(d, o, i, bpp, s, stride); },
        [&] { return new cPixelBlock(d, o, i, bps, bpp, s, m, stride); });
}

// Allocates for the outer rectangle, with a stride of 0 again meaning packed rows.
cPixelBlock* NewPixelBlock(const cRect& o, const cRect& i, int32_t bps, int32_t bpp, int32_t s, int32_t m,
                           int32_t stride)
{
    return ofMode(
        m, [&](auto c) -> cPixelBlock* { return new typename decltype(c)::type(o, i, bpp, s, stride); },
        [&] { return new cPixelBlock(o, i, bps, bpp, s, m, stride); });
}

} // namespace KERNEL
