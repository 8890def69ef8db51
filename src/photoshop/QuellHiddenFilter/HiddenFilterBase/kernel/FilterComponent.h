/*
 * Models an image filter in two layers: reference-counted definitions that hold settings and pixel
 * work, and a tree of nodes that each stand for one use of a definition. Inputs become leaves,
 * pipes and branches become nodes above them, and a composite owns a finished tree while being an
 * input itself, so trees can nest. Questions such as IsModified and CountNodes go from the root
 * down to the leaves, and blocks come back up through Evaluate. Chains written before their source
 * exists wait in syntax objects until Resolve is given a node.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "Parameters.h"

namespace KERNEL {

class cPixelBlock;
class cPipe;
class cBranch;
class __cFilterComponent__;
class __cInput__;
class __cPipeO__;
class __cBranchL__;

using tSignature = std::vector<uint32_t>;

// A reference-counted definition: a source, a step or a combiner with its settings.
class cFilterComponent {
public:
    cFilterComponent();
    virtual ~cFilterComponent() = default;
    cFilterComponent(const cFilterComponent&) = delete;
    cFilterComponent& operator=(const cFilterComponent&) = delete;

    virtual void DeclareParameters(__cFilterComponent__* node) = 0;
    // Pipes and branches leave both values as they came unless they override this, so a caller
    // must initialise them first. An input sets both to 0.
    virtual void GetMargin(int32_t& x, int32_t& y) = 0;
    virtual void OnEvaluated() = 0;
    virtual bool IsEnabled() { return true; }
    // Deletes the definition when the count goes from 1 to 0.
    virtual void Release();
    virtual void Retain() { ++refCount_; }

    int32_t RefCount() const { return refCount_; }
    uint32_t Id() const { return id_; }

private:
    // Starts at 0, so a new definition has no holder until the first Retain. Two users take it
    // from 0 to 2, and the second Release, going from 1 to 0, deletes it. The count is a plain
    // integer, so Retain and Release on one definition must not run on two threads at once.
    int32_t refCount_ = 0;
    uint32_t id_;
};

class cInput : public cFilterComponent {
public:
    void GetMargin(int32_t& x, int32_t& y) override { x = 0, y = 0; }
    void OnEvaluated() override {}

    // Goes through the virtual Instantiate, so a composite gets its own kind of node here without
    // overriding this method.
    virtual __cFilterComponent__* ToInstance() { return Instantiate(); }
    virtual __cFilterComponent__* Feed(cPipe* pipe);
    // Returns a pending object instead of a node because the combiner still lacks its right input,
    // which Resolve supplies later.
    virtual __cBranchL__* FeedLeft(cBranch* branch);
    virtual cPixelBlock* GetOutputBlock() = 0;
    virtual __cFilterComponent__* Instantiate();
};

// Owns an instance tree and evaluates it.
class cComposite : public cInput {
public:
    cComposite() = default;
    ~cComposite() override;

    // Adds nothing for the composite itself. Its node finds changes inside the pipeline by asking
    // the composite's IsModified as well.
    void DeclareParameters(__cFilterComponent__*) override {}
    void OnEvaluated() override;
    // Border (0, 0), invalidate, evaluate, commit; null without a pipeline.
    cPixelBlock* GetOutputBlock() override;
    __cFilterComponent__* Instantiate() override;

    // Takes ownership of root and shares equal sub-chains inside it.
    virtual void SetPipeline(__cFilterComponent__* root);
    virtual bool IsModified();
    virtual void CommitParameters();
    virtual void Invalidate();
    virtual void ReleaseOutputs();
    virtual cPixelBlock* Evaluate();
    virtual void SetBorder(int32_t x, int32_t y);

    __cFilterComponent__* GetPipeline() const { return pipeline_; }

private:
    // Null until SetPipeline is called, a state in which GetOutputBlock returns null.
    __cFilterComponent__* pipeline_ = nullptr;
};

// A one-input processing step.
class cPipe : public cFilterComponent {
public:
    void GetMargin(int32_t&, int32_t&) override {}
    void OnEvaluated() override {}
    // The output arrives holding a copy of the input.
    virtual void Process(cPixelBlock* input, cPixelBlock* output) = 0;
    // Neither pipe has a source yet, so the result is a syntax object that has to be resolved
    // before there is a node to evaluate.
    virtual __cPipeO__* Chain(cPipe* other);
    virtual __cFilterComponent__* InstantiateOn(__cFilterComponent__* upstream);
};

// A two-input combiner.
class cBranch : public cFilterComponent {
public:
    void GetMargin(int32_t&, int32_t&) override {}
    void OnEvaluated() override {}
    virtual void Process(cPixelBlock* left, cPixelBlock* right, cPixelBlock* output) = 0;
    virtual __cFilterComponent__* InstantiateOn(__cFilterComponent__* left, __cFilterComponent__* right);
};

// One use of a definition in a pipeline tree.
class __cFilterComponent__ {
public:
    __cFilterComponent__() = default;
    virtual ~__cFilterComponent__();
    __cFilterComponent__(const __cFilterComponent__&) = delete;
    __cFilterComponent__& operator=(const __cFilterComponent__&) = delete;

    virtual cPixelBlock* Evaluate() = 0;
    virtual bool IsModified() = 0;
    virtual void CommitParameters() = 0;
    virtual void Invalidate() = 0;
    virtual void ReleaseOutputs() = 0;
    virtual __cBranchL__* FeedLeft(cBranch* branch);
    virtual __cFilterComponent__* Feed(cPipe* pipe);
    // The cursor and counter are references so that the position carries over from one node to the
    // next. Reading has to visit the nodes in the same order as writing, or values land in the
    // wrong node.
    virtual void ReadParameters(const char* text, const char*& cursor, int32_t& counter) = 0;
    virtual void WriteParameters(char* text, char*& cursor, int32_t& counter) = 0;
    virtual const tSignature& ComputeSignature() = 0;
    // Hands back the stored list without computing it, so it is empty on a new node and needs a
    // ComputeSignature call first.
    const tSignature& GetSignature() const { return signature_; }
    // Half of a two-way dispatch: the offering side passes nodes to the target's ShareWith, and
    // the target decides whether one can replace an input of its own.
    virtual void OfferNodes(__cFilterComponent__* target) = 0;
    // Does nothing by default, since a leaf has no input that a candidate could replace.
    virtual void ShareWith(__cFilterComponent__*) {}
    virtual int32_t CountNodes() = 0;
    virtual void SetBorder(int32_t x, int32_t y) = 0;
    virtual void NotifyEvaluated() = 0;

    // Declarations of the definition's variables.
    void AddParameter(void* variable, size_t width);
    void AddIntParameter(int32_t* variable, const char* name = nullptr);
    void AddScriptParameter(int32_t* variable, const char* name = nullptr);

    cPixelBlock* Output() const { return output_; }
    bool OwnsOutput() const { return ownsOutput_; }
    int32_t BorderX() const { return borderX_; }
    int32_t BorderY() const { return borderY_; }
    VEL_STD::cParameterSet& Parameters() { return parameters_; }

protected:
    // Deletes the output when owned, then clears it.
    void DropOutput();

    cPixelBlock* output_ = nullptr;
    int32_t borderX_ = 0;
    int32_t borderY_ = 0;
    // Must change together with output_. If it is true for a borrowed block, DropOutput deletes
    // what belongs to another holder; if false for an owned one, the block leaks.
    bool ownsOutput_ = false;
    VEL_STD::cParameterSet parameters_;
    tSignature signature_;
    // A new node starts out as if Invalidate had been called on it.
    bool dirty_ = true;
};

class __cInput__ : public __cFilterComponent__ {
public:
    explicit __cInput__(cInput* definition);
    ~__cInput__() override;

    cPixelBlock* Evaluate() override;
    bool IsModified() override { return parameters_.IsModified(); }
    void CommitParameters() override { parameters_.Commit(); }
    void Invalidate() override { dirty_ = true; }
    void ReleaseOutputs() override;
    void ReadParameters(const char* text, const char*& cursor, int32_t& counter) override;
    void WriteParameters(char* text, char*& cursor, int32_t& counter) override;
    const tSignature& ComputeSignature() override;
    void OfferNodes(__cFilterComponent__* target) override { target->ShareWith(this); }
    int32_t CountNodes() override { return 1; }
    // Only stores the values and leaves dirty_ alone, which is why a composite invalidates after
    // setting the border.
    void SetBorder(int32_t x, int32_t y) override { borderX_ = x, borderY_ = y; }
    void NotifyEvaluated() override {}

protected:
    cInput* definition_;
};

// Looks like a leaf to the outer tree. The inherited CountNodes gives 1 however large the inner
// pipeline is, and the inherited OfferNodes offers this node alone, not the nodes inside.
class __cComposite__ : public __cInput__ {
public:
    explicit __cComposite__(cComposite* definition);
    ~__cComposite__() override;

    // Passes on the inner tree's block without storing it in this node's output_.
    cPixelBlock* Evaluate() override { return composite_->Evaluate(); }
    bool IsModified() override { return parameters_.IsModified() || composite_->IsModified(); }
    void CommitParameters() override;
    void Invalidate() override;
    void ReleaseOutputs() override;
    void ReadParameters(const char* text, const char*& cursor, int32_t& counter) override;
    void WriteParameters(char* text, char*& cursor, int32_t& counter) override;
    void SetBorder(int32_t x, int32_t y) override;
    void NotifyEvaluated() override { composite_->OnEvaluated(); }

private:
    // Kept under its own type because the base's definition_ is a cInput pointer, which has no
    // Evaluate, IsModified or OnEvaluated for a pipeline.
    cComposite* composite_;
};

class __cPipe__ : public __cFilterComponent__ {
public:
    __cPipe__(__cFilterComponent__* upstream, cPipe* definition);
    ~__cPipe__() override;

    cPixelBlock* Evaluate() override;
    bool IsModified() override { return upstream_->IsModified() || parameters_.IsModified(); }
    void CommitParameters() override;
    void Invalidate() override;
    void ReleaseOutputs() override;
    void ReadParameters(const char* text, const char*& cursor, int32_t& counter) override;
    void WriteParameters(char* text, char*& cursor, int32_t& counter) override;
    const tSignature& ComputeSignature() override;
    void OfferNodes(__cFilterComponent__* target) override;
    void ShareWith(__cFilterComponent__* candidate) override;
    // A source followed by three pipes gives 1 + 1 + 1 + 1 = 4.
    int32_t CountNodes() override { return upstream_->CountNodes() + 1; }
    void SetBorder(int32_t x, int32_t y) override;
    void NotifyEvaluated() override;

    __cFilterComponent__* Upstream() const { return upstream_; }
    bool OwnsUpstream() const { return ownsUpstream_; }

private:
    __cFilterComponent__* upstream_;
    // True at first because the node takes over its upstream. Once sharing puts in a node that
    // another part of the tree owns, it must be false, or two destructors delete the same node.
    bool ownsUpstream_ = true;
    cPipe* definition_;
};

class __cBranch__ : public __cFilterComponent__ {
public:
    __cBranch__(__cFilterComponent__* left, __cFilterComponent__* right, cBranch* definition);
    ~__cBranch__() override;

    cPixelBlock* Evaluate() override;
    bool IsModified() override;
    void CommitParameters() override;
    void Invalidate() override;
    void ReleaseOutputs() override;
    void ReadParameters(const char* text, const char*& cursor, int32_t& counter) override;
    void WriteParameters(char* text, char*& cursor, int32_t& counter) override;
    const tSignature& ComputeSignature() override;
    void OfferNodes(__cFilterComponent__* target) override;
    void ShareWith(__cFilterComponent__* candidate) override;
    // Counts paths, not distinct nodes. If both sides are one pipe over the same shared source,
    // the result is 2 + 2 + 1 = 5, although only four nodes exist.
    int32_t CountNodes() override { return left_->CountNodes() + right_->CountNodes() + 1; }
    void SetBorder(int32_t x, int32_t y) override;
    void NotifyEvaluated() override;

    __cFilterComponent__* Left() const { return left_; }
    __cFilterComponent__* Right() const { return right_; }

private:
    // Replaces one input by an equal candidate, or offers the candidate to it.
    void ShareInput(__cFilterComponent__*& input, bool& owns, __cFilterComponent__* candidate);

    __cFilterComponent__* left_;
    __cFilterComponent__* right_;
    // Each side has its own flag because one input can be borrowed while the other is still owned.
    bool ownsLeft_ = true;
    bool ownsRight_ = true;
    cBranch* definition_;
};

// Short-lived objects that carry a chain written before its source is known;
// each destroys itself when resolved.
class __cSyntax__ {
public:
    virtual ~__cSyntax__() = default;
    // The object is gone after this call, so it must have been created with new, be resolved only
    // once and not be touched again.
    virtual __cFilterComponent__* Resolve(__cFilterComponent__* node) = 0;
};

class __cPipeO__ : public __cSyntax__ {
public:
    __cPipeO__(__cSyntax__* previous, cPipe* pipe) : previous_(previous), pipe_(pipe) {}
    ~__cPipeO__() override;
    __cFilterComponent__* Resolve(__cFilterComponent__* node) override;
    // The new object points back to this one, so a chain is held from its last pipe to its first.
    // Continue with the returned object, because resolving this one would leave the later pipes
    // out.
    __cPipeO__* Chain(cPipe* pipe) { return new __cPipeO__(this, pipe); }
    // Makes a fresh node from the source on each call and ends this object's life, as Resolve
    // does.
    __cFilterComponent__* ResolveWith(cInput* source) { return Resolve(source->Instantiate()); }

private:
    __cSyntax__* previous_;
    cPipe* pipe_;
};

class __cBranchL__ : public __cSyntax__ {
public:
    __cBranchL__(__cFilterComponent__* left, cBranch* branch) : left_(left), branch_(branch) {}
    ~__cBranchL__() override;
    // The argument becomes the right input, since the left one was fixed at construction.
    __cFilterComponent__* Resolve(__cFilterComponent__* right) override;
    __cPipeO__* Chain(cPipe* pipe) { return new __cPipeO__(this, pipe); }

private:
    __cFilterComponent__* left_;
    cBranch* branch_;
};

} // namespace KERNEL
