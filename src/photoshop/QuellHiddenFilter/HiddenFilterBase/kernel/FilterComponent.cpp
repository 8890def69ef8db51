/*
 * Turns reference-counted filter definitions into a graph of nodes and evaluates it by pulling
 * blocks from the root towards the inputs. Each node retains its definition, caches its output and
 * owns the nodes below it unless they are shared. A composite wraps such a graph as an input of
 * another one: setting its pipeline computes signatures and then merges equal subgraphs. A run
 * sets the borders, marks the nodes dirty, evaluates, and commits the parameters last, because the
 * pipe and branch nodes recompute only while a parameter counts as modified.
 */
#include "FilterComponent.h"

#include <atomic>
#include <memory>

#include "PixelBlock.h"

namespace KERNEL {

namespace {
// Ids identify definitions in node signatures; never reused. Blocks are
// definitions too, made by the tiles that run side by side.
std::atomic<uint32_t> nextComponentId{0};
} // namespace

// Relaxed order is enough: only the uniqueness of the number matters, and no other data is
// published with it.
cFilterComponent::cFilterComponent() : id_(nextComponentId.fetch_add(1, std::memory_order_relaxed)) {}

void cFilterComponent::Release()
{
    // Tests the count from before the decrement, so the call that gives up the last reference
    // deletes the object.
    if (refCount_-- == 1)
        delete this;
}

__cFilterComponent__* cInput::Feed(cPipe* pipe) { return pipe->InstantiateOn(Instantiate()); }

__cBranchL__* cInput::FeedLeft(cBranch* branch) { return new __cBranchL__(Instantiate(), branch); }

__cFilterComponent__* cInput::Instantiate() { return new __cInput__(this); }

cComposite::~cComposite() { delete pipeline_; }

void cComposite::OnEvaluated()
{
    if (pipeline_)
        pipeline_->NotifyEvaluated();
}

cPixelBlock* cComposite::GetOutputBlock()
{
    if (!pipeline_)
        return nullptr;
    pipeline_->SetBorder(0, 0);
    pipeline_->Invalidate();
    cPixelBlock* result = pipeline_->Evaluate();
    // Must follow Evaluate: committing first would make changed nodes look unmodified and return
    // their old outputs. When Evaluate throws, this is skipped and the changes stay pending.
    pipeline_->CommitParameters();
    return result;
}

__cFilterComponent__* cComposite::Instantiate() { return new __cComposite__(this); }

void cComposite::SetPipeline(__cFilterComponent__* root)
{
    // The composite owns its root, so the old graph goes first; the new root must not be the one
    // already set.
    delete pipeline_;
    pipeline_ = root;
    if (root) {
        // Signatures come before the offers, since sharing compares the stored ones. The root is
        // both where the walk starts and the target that each node is offered to.
        root->ComputeSignature();
        root->OfferNodes(root);
    }
}

bool cComposite::IsModified() { return pipeline_ && pipeline_->IsModified(); }

void cComposite::CommitParameters()
{
    if (pipeline_)
        pipeline_->CommitParameters();
}

void cComposite::Invalidate()
{
    if (pipeline_)
        pipeline_->Invalidate();
}

void cComposite::ReleaseOutputs()
{
    if (pipeline_)
        pipeline_->ReleaseOutputs();
}

cPixelBlock* cComposite::Evaluate() { return pipeline_ ? pipeline_->Evaluate() : nullptr; }

void cComposite::SetBorder(int32_t x, int32_t y)
{
    if (pipeline_)
        pipeline_->SetBorder(x, y);
}

// Resolving starts at the last link, so data passes through other first and then through this:
// a.Chain(b) on x becomes a(b(x)).
__cPipeO__* cPipe::Chain(cPipe* other) { return new __cPipeO__(new __cPipeO__(nullptr, this), other); }

__cFilterComponent__* cPipe::InstantiateOn(__cFilterComponent__* upstream) { return new __cPipe__(upstream, this); }

__cFilterComponent__* cBranch::InstantiateOn(__cFilterComponent__* left, __cFilterComponent__* right)
{
    return new __cBranch__(left, right, this);
}

__cFilterComponent__::~__cFilterComponent__() { DropOutput(); }

__cBranchL__* __cFilterComponent__::FeedLeft(cBranch* branch) { return new __cBranchL__(this, branch); }

__cFilterComponent__* __cFilterComponent__::Feed(cPipe* pipe) { return pipe->InstantiateOn(this); }

void __cFilterComponent__::AddParameter(void* variable, size_t width)
{
    parameters_.Add(new VEL_STD::cParameter(variable, width, false));
}

void __cFilterComponent__::AddIntParameter(int32_t* variable, const char* name)
{
    parameters_.Add(new VEL_STD::cIntParameter(variable, false, name));
}

void __cFilterComponent__::AddScriptParameter(int32_t* variable, const char* name)
{
    parameters_.Add(new VEL_STD::cIntParameter(variable, true, name));
}

void __cFilterComponent__::DropOutput()
{
    // The output of a disabled pipe is its upstream's block, which is only forgotten here and not
    // deleted.
    if (ownsOutput_)
        delete output_;
    output_ = nullptr;
    ownsOutput_ = false;
}

// A node under construction is destroyed when its definition's declaration
// throws; the definition has not been retained yet then.
__cInput__::__cInput__(cInput* definition) : definition_(definition)
{
    definition_->DeclareParameters(this);
    definition_->Retain();
}

__cInput__::~__cInput__()
{
    definition_->Release();
}

cPixelBlock* __cInput__::Evaluate()
{
    // Unlike pipes and branches, an input looks only at the dirty flag, so it asks its definition
    // again after each Invalidate.
    if (!dirty_ && output_)
        return output_;
    DropOutput();
    cPixelBlock* block = definition_->GetOutputBlock();
    // The node owns the view, while the block stays with the definition. A null result is not
    // cached: the next call asks again.
    output_ = block ? block->MakeView() : nullptr;
    ownsOutput_ = true;
    dirty_ = false;
    return output_;
}

void __cInput__::ReleaseOutputs()
{
    dirty_ = true;
    DropOutput();
}

void __cInput__::ReadParameters(const char* text, const char*& cursor, int32_t& counter)
{
    parameters_.Read(text, cursor, counter);
}

void __cInput__::WriteParameters(char* text, char*& cursor, int32_t& counter)
{
    parameters_.Write(text, cursor, counter);
}

const tSignature& __cInput__::ComputeSignature()
{
    // An input's signature is just its definition's id, so two nodes of one definition compare
    // equal and can be merged.
    signature_.assign(1, definition_->Id());
    return signature_;
}

__cComposite__::__cComposite__(cComposite* definition) : __cInput__(definition), composite_(definition)
{
    // A second reference besides the one the base class took; each destructor gives back its own.
    composite_->Retain();
}

__cComposite__::~__cComposite__() { composite_->Release(); }

void __cComposite__::CommitParameters()
{
    composite_->CommitParameters();
    parameters_.Commit();
}

void __cComposite__::Invalidate()
{
    composite_->Invalidate();
    dirty_ = true;
}

void __cComposite__::ReleaseOutputs()
{
    composite_->ReleaseOutputs();
    __cInput__::ReleaseOutputs();
}

void __cComposite__::ReadParameters(const char* text, const char*& cursor, int32_t& counter)
{
    parameters_.Read(text, cursor, counter);
    // The text argument is passed by value, so the inner pipeline starts where this node's
    // parameters ended, and the counter goes on without a gap. Writing has to keep the same order.
    if (composite_->GetPipeline())
        composite_->GetPipeline()->ReadParameters(cursor, cursor, counter);
}

void __cComposite__::WriteParameters(char* text, char*& cursor, int32_t& counter)
{
    parameters_.Write(text, cursor, counter);
    if (composite_->GetPipeline())
        composite_->GetPipeline()->WriteParameters(cursor, cursor, counter);
}

void __cComposite__::SetBorder(int32_t x, int32_t y)
{
    composite_->SetBorder(x, y);
    borderX_ = x, borderY_ = y;
}

__cPipe__::__cPipe__(__cFilterComponent__* upstream, cPipe* definition)
    : upstream_(upstream), definition_(definition)
{
    definition_->DeclareParameters(this);
    definition_->Retain();
}

__cPipe__::~__cPipe__()
{
    // A shared upstream is deleted by the node that owns it.
    if (ownsUpstream_)
        delete upstream_;
    definition_->Release();
}

cPixelBlock* __cPipe__::Evaluate()
{
    // Recomputes only when something is modified and this run has not been here yet. The first
    // visit clears the dirty flag, so a node shared by two consumers is computed once per run
    // although the parameters are committed only at the end. An unmodified node returns its cached
    // output even when dirty.
    if (IsModified() && dirty_)
        DropOutput();
    else if (output_)
        return output_;

    cPixelBlock* input = upstream_->Evaluate();
    // The node stays dirty and without output, so the next run tries again.
    if (!input)
        return nullptr;
    // A disabled filter passes its input on without a copy, and ownership stays upstream.
    if (!definition_->IsEnabled()) {
        DropOutput();
        output_ = input;
        ownsOutput_ = false;
        dirty_ = false;
        return input;
    }
    DropOutput();
    // Held by the smart pointer until Process has succeeded, so an exception frees it.
    std::unique_ptr<cPixelBlock> output(input->Clone());
    output->Lock();
    // Both blocks get the same border, so the filter can reach the margin around its area. The
    // input belongs to the upstream node and may have other readers, so it is narrowed again on
    // both ways out.
    input->Widen(borderX_, borderY_);
    output->Widen(borderX_, borderY_);
    try {
        definition_->Process(input, output.get());
    } catch (...) {
        // The node keeps no output and stays dirty, so a later run starts again.
        input->Narrow(borderX_, borderY_);
        throw;
    }
    input->Narrow(borderX_, borderY_);
    output->Narrow(borderX_, borderY_);
    output_ = output.release();
    ownsOutput_ = true;
    dirty_ = false;
    return output_;
}

void __cPipe__::CommitParameters()
{
    parameters_.Commit();
    upstream_->CommitParameters();
}

void __cPipe__::Invalidate()
{
    // Only marks: the outputs are kept, because Evaluate may still return them when nothing was
    // modified.
    dirty_ = true;
    upstream_->Invalidate();
}

void __cPipe__::ReleaseOutputs()
{
    // With the output gone, the next Evaluate computes again even if no parameter has changed.
    dirty_ = true;
    upstream_->ReleaseOutputs();
    DropOutput();
}

void __cPipe__::ReadParameters(const char* text, const char*& cursor, int32_t& counter)
{
    parameters_.Read(text, cursor, counter);
    // Parameters go from the root towards the inputs, each node continuing at the cursor and
    // number the previous one left. WriteParameters walks the same way, and a changed order would
    // mix up recorded texts.
    upstream_->ReadParameters(cursor, cursor, counter);
}

void __cPipe__::WriteParameters(char* text, char*& cursor, int32_t& counter)
{
    parameters_.Write(text, cursor, counter);
    upstream_->WriteParameters(cursor, cursor, counter);
}

const tSignature& __cPipe__::ComputeSignature()
{
    const tSignature& up = upstream_->ComputeSignature();
    signature_.assign(1, definition_->Id());
    // The own id comes before the upstream's signature: pipe 7 on input 3 gives 7, 3.
    signature_.insert(signature_.end(), up.begin(), up.end());
    return signature_;
}

void __cPipe__::OfferNodes(__cFilterComponent__* target)
{
    // Offers itself and then each node below it, so the target's tree gets the chance to reuse any
    // of them.
    target->ShareWith(this);
    upstream_->OfferNodes(target);
}

void __cPipe__::ShareWith(__cFilterComponent__* candidate)
{
    // When the candidate is already the upstream there is nothing deeper to find, since a node's
    // signature is longer than those of the nodes below it.
    if (candidate == this || candidate == upstream_)
        return;
    if (candidate->GetSignature() == upstream_->GetSignature()) {
        // For the same reason the candidate cannot lie inside the upstream deleted here.
        if (ownsUpstream_)
            delete upstream_;
        upstream_ = candidate;
        ownsUpstream_ = false;
        return;
    }
    upstream_->ShareWith(candidate);
}

void __cPipe__::SetBorder(int32_t x, int32_t y)
{
    int32_t mx = 0, my = 0;
    definition_->GetMargin(mx, my);
    // Margins add up towards the inputs: with margin 2 at the root and 3 below it, the root works
    // with border 2 and the next node with 5. Each node thus covers what its consumer reads beyond
    // the edge.
    borderX_ = x + mx;
    borderY_ = y + my;
    upstream_->SetBorder(borderX_, borderY_);
}

void __cPipe__::NotifyEvaluated()
{
    // Follows every path, so a node shared by two consumers notifies its definition once for each.
    definition_->OnEvaluated();
    upstream_->NotifyEvaluated();
}

__cBranch__::__cBranch__(__cFilterComponent__* left, __cFilterComponent__* right, cBranch* definition)
    : left_(left), right_(right), definition_(definition)
{
    definition_->DeclareParameters(this);
    definition_->Retain();
}

__cBranch__::~__cBranch__()
{
    // Each side has its own flag, because sharing can replace either input, even with the node on
    // the other side.
    if (ownsLeft_)
        delete left_;
    if (ownsRight_)
        delete right_;
    definition_->Release();
}

cPixelBlock* __cBranch__::Evaluate()
{
    // The same caching rule as in the pipe node, but without a way to pass an input through when
    // disabled.
    if (IsModified() && dirty_)
        DropOutput();
    else if (output_)
        return output_;

    cPixelBlock* left = left_->Evaluate();
    cPixelBlock* right = right_->Evaluate();
    if (!left || !right)
        return nullptr;
    // The output takes its form from the left input; the right one is only read for its presence
    // and handed to Process.
    std::unique_ptr<cPixelBlock> output(left->Clone());
    output->Lock();
    cPixelBlock* blocks[] = {left, right, output.get()};
    for (cPixelBlock* block : blocks)
        block->Widen(borderX_, borderY_);
    try {
        definition_->Process(left, right, output.get());
    } catch (...) {
        // The inputs live on in their own nodes and must get their extent back; the output is
        // about to be destroyed and needs no narrowing.
        left->Narrow(borderX_, borderY_);
        right->Narrow(borderX_, borderY_);
        throw;
    }
    for (cPixelBlock* block : blocks)
        block->Narrow(borderX_, borderY_);
    output_ = output.release();
    ownsOutput_ = true;
    dirty_ = false;
    return output_;
}

bool __cBranch__::IsModified() { return left_->IsModified() || right_->IsModified() || parameters_.IsModified(); }

void __cBranch__::CommitParameters()
{
    parameters_.Commit();
    left_->CommitParameters();
    right_->CommitParameters();
}

void __cBranch__::Invalidate()
{
    dirty_ = true;
    left_->Invalidate();
    right_->Invalidate();
}

void __cBranch__::ReleaseOutputs()
{
    dirty_ = true;
    left_->ReleaseOutputs();
    right_->ReleaseOutputs();
    DropOutput();
}

void __cBranch__::ReadParameters(const char* text, const char*& cursor, int32_t& counter)
{
    parameters_.Read(text, cursor, counter);
    // Left before right, here and in WriteParameters, so that the numbered keys meet the same
    // parameters.
    left_->ReadParameters(cursor, cursor, counter);
    right_->ReadParameters(cursor, cursor, counter);
}

void __cBranch__::WriteParameters(char* text, char*& cursor, int32_t& counter)
{
    parameters_.Write(text, cursor, counter);
    left_->WriteParameters(cursor, cursor, counter);
    right_->WriteParameters(cursor, cursor, counter);
}

const tSignature& __cBranch__::ComputeSignature()
{
    // The branch's id stands between its sides: left 3, branch 9 and right 7, 3 give 3, 9, 7, 3.
    // Copying the left signature first keeps it unaffected by the call for the right.
    signature_ = left_->ComputeSignature();
    signature_.push_back(definition_->Id());
    const tSignature& right = right_->ComputeSignature();
    signature_.insert(signature_.end(), right.begin(), right.end());
    return signature_;
}

void __cBranch__::OfferNodes(__cFilterComponent__* target)
{
    target->ShareWith(this);
    left_->OfferNodes(target);
    right_->OfferNodes(target);
}

// Works on references to the input and its flag, so one routine serves both sides. An equal input
// is replaced and no longer owned; a different one is searched further down.
void __cBranch__::ShareInput(__cFilterComponent__*& input, bool& owns, __cFilterComponent__* candidate)
{
    if (candidate == input)
        return;
    if (candidate->GetSignature() == input->GetSignature()) {
        if (owns)
            delete input;
        input = candidate;
        owns = false;
    } else {
        input->ShareWith(candidate);
    }
}

void __cBranch__::ShareWith(__cFilterComponent__* candidate)
{
    if (candidate == this)
        return;
    // Both sides are tried even after a match, so one candidate can replace equal inputs on the
    // left and on the right.
    ShareInput(left_, ownsLeft_, candidate);
    ShareInput(right_, ownsRight_, candidate);
}

void __cBranch__::SetBorder(int32_t x, int32_t y)
{
    int32_t mx = 0, my = 0;
    definition_->GetMargin(mx, my);
    borderX_ = x + mx;
    borderY_ = y + my;
    // Both inputs get the enlarged border, as Process may read the margin in either block.
    left_->SetBorder(borderX_, borderY_);
    right_->SetBorder(borderX_, borderY_);
}

void __cBranch__::NotifyEvaluated()
{
    definition_->OnEvaluated();
    left_->NotifyEvaluated();
    right_->NotifyEvaluated();
}

// Has links to free only when the chain was never resolved; Resolve clears the pointer first.
__cPipeO__::~__cPipeO__() { delete previous_; }

__cFilterComponent__* __cPipeO__::Resolve(__cFilterComponent__* node)
{
    __cFilterComponent__* result = pipe_->InstantiateOn(node);
    if (__cSyntax__* previous = previous_) {
        // The earlier link deletes itself in its own Resolve, so it must be let go before the
        // destructor below could delete it again.
        previous_ = nullptr;
        result = previous->Resolve(result);
    }
    // A syntax object serves one resolution and must come from new; the caller may not touch it
    // afterwards.
    delete this;
    return result;
}

__cBranchL__::~__cBranchL__() { delete left_; }

__cFilterComponent__* __cBranchL__::Resolve(__cFilterComponent__* right)
{
    __cFilterComponent__* result = branch_->InstantiateOn(left_, right);
    // The new branch node now owns the left side, so the destructor must not delete it.
    left_ = nullptr;
    delete this;
    return result;
}

} // namespace KERNEL
