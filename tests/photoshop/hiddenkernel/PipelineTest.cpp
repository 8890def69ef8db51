/*
 * Checks how a composite evaluates a tree of filter nodes: the order in which steps run, which
 * outputs are reused, how borders and reference counts travel, and what a refused allocation
 * leaves behind. The fixture supplies a source block, a log and a counter of live nodes. Its pipes
 * write their names to the log as they run, so a test sees there what was computed. A tree is set
 * on a composite first, and GetOutputBlock then brings it up to date.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeHost.h"
#include "TestPipes.h"

using namespace KERNEL;
using hiddenkernel_test::AddPipe;
using hiddenkernel_test::FakeHost;
using hiddenkernel_test::MakeRGB32;
using hiddenkernel_test::MemoryFailure;
using hiddenkernel_test::Sample;

namespace {

// Sums both inputs' channel 0 into the output.
class SumBranch : public cBranch {
public:
    explicit SumBranch(int& live) : live_(live) { ++live_; }
    ~SumBranch() override { --live_; }
    void DeclareParameters(__cFilterComponent__*) override {}
    // Writes a single pixel, the first of the inner rectangle, with each cursor placed by its own
    // block's frame. The test that uses it therefore reads the sum at (2, 2), the inner corner of
    // a block with a border of 2.
    void Process(cPixelBlock* left, cPixelBlock* right, cPixelBlock* output) override
    {
        cPixel l, r, o;
        left->GetCursor(l, left->inner.x0, left->inner.y0);
        right->GetCursor(r, right->inner.x0, right->inner.y0);
        output->GetCursor(o, output->inner.x0, output->inner.y0);
        o.SetSample(0, l.Sample(0) + r.Sample(0));
    }

private:
    int& live_;
};

class Pipeline : public testing::Test {
protected:
    Pipeline()
    {
        source = MakeRGB32(8, 8, 2, [](int, int, int) { return 100; });
        source->Retain(); // the test keeps the block beyond the pipeline
    }
    // Gives up the test's own reference. This body runs before the members are destroyed, so the
    // block's memory still goes back to a living host.
    ~Pipeline() override { source->Release(); }

    // The pipe starts with a reference count of 0 and no owner: either a composite takes it with
    // its tree, or the test has to retain and release it itself.
    AddPipe* pipe(const char* name, int amount, int mx = 0, int my = 0)
    {
        return new AddPipe(name, amount, log, live, mx, my);
    }

    FakeHost host;
    cRGB32PixelBlock* source;
    std::vector<std::string> log;
    int live = 0;
};

TEST_F(Pipeline, CompositeWithoutPipelineYieldsNothing)
{
    cComposite composite;
    EXPECT_EQ(composite.GetOutputBlock(), nullptr);
    EXPECT_EQ(composite.Evaluate(), nullptr);
    EXPECT_FALSE(composite.IsModified());
    composite.Invalidate();
    composite.CommitParameters();
    composite.ReleaseOutputs();
    composite.SetBorder(1, 1);
}

TEST_F(Pipeline, LastStepFirstChainRunsFromTheSource)
{
    AddPipe *p1 = pipe("p1", 1), *p2 = pipe("p2", 10), *p3 = pipe("p3", 100);
    {
        cComposite composite;
        composite.SetPipeline(p3->Chain(p2)->Chain(p1)->ResolveWith(source));
        auto* root = dynamic_cast<__cPipe__*>(composite.GetPipeline());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->CountNodes(), 4);
        EXPECT_EQ(root->GetSignature(), (tSignature{p3->Id(), p2->Id(), p1->Id(), source->Id()}));
        cPixelBlock* out = composite.GetOutputBlock();
        EXPECT_EQ(log, (std::vector<std::string>{"p1", "p2", "p3"}));
        EXPECT_EQ(Sample(*out, 4, 4, 0), 211);
        EXPECT_EQ(Sample(*source, 4, 4, 0), 100);
        EXPECT_EQ(p1->RefCount(), 1);
        EXPECT_EQ(source->RefCount(), 2);
    }
    // The end of the composite deletes the pipes, each held once, while the source only drops from
    // 2 references to the fixture's 1.
    EXPECT_EQ(live, 0);
    EXPECT_EQ(source->RefCount(), 1);
}

TEST_F(Pipeline, SourceFirstWritingGivesTheSameTree)
{
    AddPipe *p1 = pipe("p1", 1), *p2 = pipe("p2", 10);
    cComposite composite;
    composite.SetPipeline(source->Feed(p1)->Feed(p2));
    EXPECT_EQ(composite.GetPipeline()->GetSignature(), (tSignature{p2->Id(), p1->Id(), source->Id()}));
    EXPECT_EQ(Sample(*composite.GetOutputBlock(), 3, 3, 0), 111);
}

TEST_F(Pipeline, ChangedParameterRecomputesItsNodeAndDownstream)
{
    AddPipe *p1 = pipe("p1", 1), *p2 = pipe("p2", 10), *p3 = pipe("p3", 100);
    cComposite composite;
    composite.SetPipeline(p3->Chain(p2)->Chain(p1)->ResolveWith(source));
    cPixelBlock* first = composite.GetOutputBlock();
    log.clear();
    EXPECT_EQ(composite.GetOutputBlock(), first); // nothing changed: every pipe node cached
    EXPECT_TRUE(log.empty());

    // Only p2 and the step after it run again. The cached 101 of p1 is reused, which gives 101 +
    // 20 + 100 = 221.
    p2->amount = 20;
    EXPECT_TRUE(composite.IsModified());
    EXPECT_EQ(Sample(*composite.GetOutputBlock(), 4, 4, 0), 221);
    EXPECT_EQ(log, (std::vector<std::string>{"p2", "p3"}));
    EXPECT_FALSE(composite.IsModified());

    log.clear();
    p1->hidden = 5; // observed though never written to the text
    composite.GetOutputBlock();
    EXPECT_EQ(log, (std::vector<std::string>{"p1", "p2", "p3"}));

    log.clear();
    composite.ReleaseOutputs();
    composite.GetOutputBlock();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Pipeline, MovingTheSourceRecomputesEverything)
{
    AddPipe *p1 = pipe("p1", 1), *p2 = pipe("p2", 10);
    cComposite composite;
    composite.SetPipeline(p2->Chain(p1)->ResolveWith(source));
    composite.GetOutputBlock();
    log.clear();
    source->MoveTo(8, 0);
    cPixelBlock* out = composite.GetOutputBlock();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(out->outer, cRect(8, 16, 0, 8));
}

TEST_F(Pipeline, DisabledPipeHandsOnItsInput)
{
    AddPipe *p1 = pipe("p1", 1), *p2 = pipe("p2", 10);
    p2->enabled = false;
    cComposite composite;
    composite.SetPipeline(p2->Chain(p1)->ResolveWith(source));
    cPixelBlock* out = composite.GetOutputBlock();
    auto* root = static_cast<__cPipe__*>(composite.GetPipeline());
    // A disabled step makes no block of its own: the root shows the very block of p1 and must not
    // count it as owned, or one block would have two owners. The 10 of p2 is missing from the
    // sample, 100 + 1.
    EXPECT_EQ(out, root->Upstream()->Output());
    EXPECT_FALSE(root->OwnsOutput());
    EXPECT_EQ(Sample(*out, 4, 4, 0), 101);
    EXPECT_EQ(log, (std::vector<std::string>{"p1"}));
}

TEST_F(Pipeline, BordersGrowBackwardsByTheMargins)
{
    AddPipe *p1 = pipe("p1", 1, 1, 0), *p2 = pipe("p2", 1, 2, 3), *p3 = pipe("p3", 1, 0, 1);
    cComposite composite;
    composite.SetPipeline(p3->Chain(p2)->Chain(p1)->ResolveWith(source));
    composite.GetOutputBlock();
    // Listed from the last step to the source. A node's border is that of the step after it plus
    // its own margin: p3 has (0, 1), p2 (0 + 2, 1 + 3), p1 (2 + 1, 4 + 0), and the source, which
    // adds none, repeats (3, 4).
    const std::pair<int, int> expected[] = {{0, 1}, {2, 4}, {3, 4}, {3, 4}};
    __cFilterComponent__* node = composite.GetPipeline();
    for (const auto& [x, y] : expected) {
        EXPECT_EQ(node->BorderX(), x);
        EXPECT_EQ(node->BorderY(), y);
        // The source is not a pipe, so the cast yields null there and ends the walk at the fourth
        // node.
        auto* pipeNode = dynamic_cast<__cPipe__*>(node);
        node = pipeNode ? pipeNode->Upstream() : nullptr;
    }
    // Each step processed its input widened by its own border; blocks are narrowed again.
    EXPECT_EQ(p1->seenInner, cRect(2 - 3, 6 + 3, 2 - 4, 6 + 4));
    EXPECT_EQ(p3->seenInner, cRect(2, 6, 2 - 1, 6 + 1));
    EXPECT_EQ(composite.GetOutputBlock()->inner, cRect(2, 6, 2, 6));
}

TEST_F(Pipeline, EqualSubChainsAreComputedOnce)
{
    AddPipe* shared = pipe("shared", 5);
    auto* branch = new SumBranch(live);
    {
        cComposite composite;
        __cFilterComponent__* left = source->Feed(shared);
        __cFilterComponent__* right = source->Feed(shared);
        // Both sides name the same pipe and the same source, so the two sub-chains become one
        // node: the pipe runs once, and its 105 is added to itself.
        composite.SetPipeline(left->FeedLeft(branch)->Resolve(right));
        auto* root = static_cast<__cBranch__*>(composite.GetPipeline());
        EXPECT_EQ(root->Right(), root->Left());
        EXPECT_EQ(Sample(*composite.GetOutputBlock(), 2, 2, 0), 210);
        EXPECT_EQ(log, (std::vector<std::string>{"shared"}));
    }
    EXPECT_EQ(live, 0);

    log.clear();
    auto* twin = new SumBranch(live);
    cComposite composite;
    __cFilterComponent__* left = source->Feed(pipe("a", 5));
    composite.SetPipeline(left->FeedLeft(twin)->Resolve(source->Feed(pipe("b", 5))));
    composite.GetOutputBlock();
    EXPECT_EQ(log.size(), 2u); // equal settings, distinct definitions: not shared
}

// The count goes 0, -1, 0, 1, and the release at 1 deletes the pipe. After that p is dangling, so
// the last check reads only the counter.
TEST_F(Pipeline, ReleaseCountsDownAndDeletesAtOne)
{
    AddPipe* p = pipe("p", 1);
    p->Release(); // count 0: only goes negative
    EXPECT_EQ(p->RefCount(), -1);
    EXPECT_EQ(live, 1);
    p->Retain();
    p->Retain();
    p->Release();
    EXPECT_EQ(live, 0);
}

// The host counts allocations from the moment failAllocationAt is set, so p1 gets its block and p2
// does not. The refusal holds for one call: evaluating again succeeds with 100 + 1 + 10.
TEST_F(Pipeline, RefusedMemoryLeavesTheNodeDirtyAndEmpty)
{
    AddPipe *p1 = pipe("p1", 1), *p2 = pipe("p2", 10);
    {
        cComposite composite;
        composite.SetPipeline(p2->Chain(p1)->ResolveWith(source));
        host.failAllocationAt = 2; // the second clone
        EXPECT_EQ(MemoryFailure([&] { composite.GetOutputBlock(); }), "could not allocate mem handle");
        auto* root = static_cast<__cPipe__*>(composite.GetPipeline());
        EXPECT_EQ(root->Output(), nullptr);
        EXPECT_EQ(source->inner, cRect(2, 6, 2, 6));
        EXPECT_EQ(Sample(*composite.GetOutputBlock(), 4, 4, 0), 111);
    }
    EXPECT_EQ(host.live.size(), 1u); // only the source block's pixels
}

} // namespace
