// The decisions of a filter run that hang on flags alone: the recorded
// result code, the status after the write, the verdict and what the start
// call does with the image.
#include "ResultRules.h"

#include <gtest/gtest.h>

namespace {

// The tables below call pure rule functions directly, with no host, document or process involved.
// Each test walks an array of rows and compares one or more results with the row's expected
// values. The first two tests build their inputs through run(), which fixes the automation flag to
// true; the others pass plain values. The rows also pin precedence: where several flags are set at
// once, the expected value shows which one wins.
struct CodeCase {
    const char* name;
    ResultInputs in;
    int expected;
};

// runCode, smartLayer, smartObject, layerMode, paletteCall, uiRequested
constexpr ResultInputs run(int code, bool smartLayer, bool smartObject, int layerMode, bool palette, bool ui)
{
    // The trailing true is automationSupported. A case for a host without automation has to clear
    // it afterwards.
    return {code, smartLayer, smartObject, layerMode, palette, ui, true};
}

// The silent replay is decided first: with neither palette nor dialog the code is 5106, even for a
// brush run or a smart layer. A brush run comes next, so on a smart layer it still gives 5102.
// Then the smart layer gives 5104 whatever the layer mode, and only after that do layer mode and
// smart object choose the code.
TEST(ResultRules, TheRecordedCodeFollowsTheRunAndItsOptions)
{
    const CodeCase cases[] = {
        {"dialog, current layer", run(2, false, false, 1, false, true), 5100},
        {"dialog, current layer, smart object", run(2, false, true, 1, false, true), 5108},
        {"dialog, separate layer", run(2, false, false, 0, false, true), 5103},
        {"dialog, separate layer, smart object", run(2, false, true, 0, false, true), 5109},
        {"palette, current layer", run(2, false, false, 1, true, false), 5107},
        {"palette, current layer, smart object", run(2, false, true, 1, true, false), 5111},
        {"palette, separate layer", run(2, false, false, 0, true, false), 5106},
        {"palette, separate layer, smart object", run(2, false, true, 0, true, false), 5110},
        {"palette wins over the dialog", run(2, false, false, 1, true, true), 5107},
        {"brush, dialog", run(1, false, false, 1, false, true), 5102},
        {"brush, palette", run(1, false, false, 1, true, false), 5105},
        {"brush on a smart layer", run(1, true, false, 1, false, true), 5102},
        {"applied on a smart layer keeps its start", run(2, true, false, 1, false, true), 5104},
        {"applied on a smart layer from the palette", run(2, true, true, 0, true, false), 5104},
        {"silent replay", run(2, false, false, 1, false, false), 5106},
        {"silent replay of a brush run", run(1, false, true, 1, false, false), 5106},
        {"silent replay on a smart layer", run(2, true, false, 1, false, false), 5106},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the row's name
    // identifies the failure.
    for (const auto& c : cases)
        EXPECT_EQ(resultDescriptorCode(c.in), c.expected) << c.name;
}

TEST(ResultRules, TheStatusDecidesWhetherThePixelsAreCopiedBack)
{
    struct Case {
        const char* name;
        ResultInputs in;
        DescriptorStatus expected;
    };
    // The same inputs as the palette host row below; the two differ in automationSupported alone,
    // which turns kLeftInFile into kCopyBack.
    ResultInputs noAutomation = run(2, false, false, 1, false, true);
    noAutomation.automationSupported = false;
    const Case cases[] = {
        {"smart object result stays in its file", run(2, false, true, 1, false, true), kLeftInFileDeleteLater},
        {"smart layer with smart object is copied", run(2, true, true, 1, false, true), kCopyBack},
        {"dialog in a palette host is left to a later step", run(2, false, false, 1, false, true), kLeftInFile},
        {"dialog without automation is copied", noAutomation, kCopyBack},
        {"palette call is copied", run(2, false, false, 1, true, true), kCopyBack},
        {"silent replay is copied", run(2, false, false, 1, false, false), kCopyBack},
        {"smart layer is copied", run(2, true, false, 1, false, true), kCopyBack},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusAfterWrite(c.in), c.expected) << c.name;
}

// The run code carries both facts: 2 applied, 1 brush, 4 failed, 3 failed brush. Translation turns
// 3 and 4 into 0 and leaves 1 and 2 alone. A failed brush run with exit code 1 thus gives 3, then
// 0, with no contradiction.
TEST(ResultRules, TheStatusNotTheExitCodeGivesTheVerdict)
{
    struct Case {
        bool successful, brush;
        int exitCode;
        int code, translated;
        bool contradiction;
    };
    // The last two rows set the status against the exit code: failure with exit 0 and success with
    // exit 1. The code still follows the status, and just the contradiction flag changes.
    const Case cases[] = {
        {true, false, 0, 2, 2, false}, {true, true, 0, 1, 1, false},  {false, false, 1, 4, 0, false},
        {false, true, 1, 3, 0, false}, {false, false, 0, 4, 0, true}, {true, false, 1, 2, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.successful << c.brush << c.exitCode);
        EXPECT_EQ(runCodeFromStatus(c.successful, c.brush), c.code);
        EXPECT_EQ(translateFailedRun(c.code), c.translated);
        EXPECT_EQ(statusContradictsExitCode(c.successful, c.exitCode), c.contradiction);
    }
}

TEST(ResultRules, ARunWithoutAResultFailedUnlessItsPersonCouldHaveLeftIt)
{
    struct Case {
        bool uiRequested;
        std::optional<int> exitCode;
        bool failed;
    };
    // Without a dialog nobody could have closed the application, so even exit code 0 counts as
    // failed. With one, 0, 255 and a missing exit code pass as a person leaving, while 1, 3, 11
    // and -1 are failures; -1 is not treated as 255.
    const Case cases[] = {
        {false, 0, true},  {false, 255, true},          {false, 3, true},    {false, std::nullopt, true},
        {true, 0, false},  {true, 255, false},          {true, 3, true},     {true, 1, true},
        {true, 11, true},  {true, std::nullopt, false}, {true, -1, true},
    };
    // The -999 merely makes a missing exit code printable in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(runWithoutResultFailed(c.uiRequested, c.exitCode), c.failed)
            << c.uiRequested << " " << c.exitCode.value_or(-999);
}

TEST(ResultRules, EachStatusHasItsOutcome)
{
    struct Case {
        int status;
        bool automation;
        StartOutcome expected;
    };
    // Automation matters for status 3 here: Fail with it, CopyBack without it. The values 7 and -1
    // lie outside the known statuses and must give Unknown rather than fall into a neighbouring
    // outcome.
    const Case cases[] = {
        {0, true, StartOutcome::Cancel},    {0, false, StartOutcome::Cancel},  {1, true, StartOutcome::Detach},
        {4, false, StartOutcome::Detach},   {2, true, StartOutcome::CopyBack}, {3, true, StartOutcome::Fail},
        {3, false, StartOutcome::CopyBack}, {7, true, StartOutcome::Unknown},  {-1, false, StartOutcome::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startOutcomeFor(c.status, c.automation), c.expected) << c.status << " " << c.automation;
}

} // namespace
