#pragma once

#include <cstdint>

#include "FilterComponent.h"
#include "ModePixelBlocks.h"

namespace GUI {

class cAction {
public:
    cAction() = default;
    explicit cAction(bool enabled) : enabled_(enabled) {}
    virtual ~cAction() = default;
    cAction(const cAction&) = delete;
    cAction& operator=(const cAction&) = delete;

    virtual void Enable() { enabled_ = true; }
    virtual void Disable() { enabled_ = false; }
    bool IsEnabled() const { return enabled_; }

    void AddRef() { ++refCount_; }
    // Deletes the action at 0 or below.
    void Release()
    {
        if (--refCount_ <= 0)
            delete this;
    }
    bool HasReferences() const { return refCount_ != 0; }

private:
    bool enabled_ = true;
    int32_t refCount_ = 0;
};

} // namespace GUI

// Owns a filter's pipeline and runs it tile by tile.
class cFilterAction : public GUI::cAction {
public:
    virtual void Perform(KERNEL::cPixelBlock* source, KERNEL::cPixelBlock* destination) = 0;
    virtual void BeginRun() { composite_.OnEvaluated(); }
    virtual KERNEL::cPixelBlock* GetInputBlock() = 0;
    virtual int32_t GetMode() = 0;
    virtual bool IsModified() { return composite_.IsModified(); }
    virtual void ReleaseOutputs() { composite_.ReleaseOutputs(); }

    void SetPipeline(KERNEL::__cFilterComponent__* root) { composite_.SetPipeline(root); }
    KERNEL::cComposite& Composite() { return composite_; }

    // reset: the process-wide parameter counter starts again at 0.
    void ReadParameters(const char* text, const char*& cursor, bool reset);
    void WriteParameters(char* buffer, char*& cursor, bool reset);
    void ReadParameters(const char* text, const char*& cursor, int32_t& counter);
    void WriteParameters(char* buffer, char*& cursor, int32_t& counter);

protected:
    KERNEL::cComposite composite_;
};

// An action whose pipeline computes in the working mode on a source block
// that becomes a view of each tile in turn.
class cRGB32FilterAction : public cFilterAction {
public:
    cRGB32FilterAction();
    ~cRGB32FilterAction() override;

    // Renders the pipeline over the source tile into the destination's inner area.
    void Perform(KERNEL::cPixelBlock* source, KERNEL::cPixelBlock* destination) override;
    KERNEL::cPixelBlock* GetInputBlock() override { return source_; }
    int32_t GetMode() override { return KERNEL::kModeRGB32; }

private:
    // Whether two blocks cover the same area with the same sample layout.
    static bool SameGeometry(const KERNEL::cPixelBlock& a, const KERNEL::cPixelBlock& b);

    KERNEL::cRGB32PixelBlock* source_;
};
