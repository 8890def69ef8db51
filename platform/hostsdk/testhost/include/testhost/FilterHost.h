#pragma once

#include "testhost/Descriptor.h"
#include "testhost/Documents.h"
#include "testhost/PluginModule.h"

#include <hostsdk/DocumentSuite.h>
#include <hostsdk/PluginSdk.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testhost {

struct FilterCall;

// A warning box a plug-in showed: its title and text.
struct MessageBox {
    std::string title;
    std::string text;
};

// How a filter is run.
struct FilterRunOptions {
    bool dialog = false;        // show the dialog (else play silently with the descriptor)
    bool smartLayer = false;    // as a smart filter on a smart object
    std::optional<Descriptor> descriptor; // the recorded step's descriptor
    std::int64_t availableMemory = std::int64_t{1} << 40;
};

// What one filter run did.
struct FilterRunResult {
    std::vector<std::int16_t> results; // the result word of every selector call, in order
    std::vector<std::int16_t> selectors;
    std::vector<std::chrono::nanoseconds> callTimes;     // how long each selector call took, in order
    std::vector<std::chrono::nanoseconds> deliveryTimes; // the host's share of each: delivering the image
    std::optional<Descriptor> descriptor; // what the step recorded (none when it dropped the descriptor)
    int continueCalls = 0;
    std::vector<HostRect32> deliveredRects; // the input rectangles delivered, in order
    // The host's own error when it could not deliver the rectangles asked
    // for: it ends the run without finish and is the run's result.
    HostErr deliveryError = hostNoErr;
    std::int16_t lastResult() const
    {
        if (deliveryError != hostNoErr)
            return static_cast<std::int16_t>(deliveryError);
        return results.empty() ? 0 : results.back();
    }
};

// A recorded step that can be played again.
struct Action {
    std::string scope;     // the entry's event scope
    std::string entryName; // the entry's name
    Descriptor descriptor;
};

// An event the host played for a plug-in (action control suite).
struct PlayedEvent {
    std::string event;
    std::optional<Descriptor> descriptor;
    int dialogOption = 0;
    int result = 0;
};

// Counters of the host's services, for tests.
struct ServiceCounts {
    int handleNew = 0;
    int handleDispose = 0;
    int bufferAllocate = 0;
    int bufferFresh = 0; // allocations that no freed buffer's memory served
    int bufferFree = 0;
    int bufferLock = 0;
    std::int64_t bufferBytes = 0;     // the sizes asked for of the buffers live now
    std::int64_t bufferPeakBytes = 0; // the most of them at once
    int colorConversions = 0;
    int advanceState = 0;
    std::chrono::nanoseconds advanceStateTime{0}; // the host's time in those calls: delivering the image
    // The host's time in its document operations other than opening and saving
    // files: selecting, duplicating, flattening, changing the depth, closing.
    std::chrono::nanoseconds documentWorkTime{0};
    std::vector<std::pair<std::int32_t, std::int32_t>> progress;
};

// The test host's plug-in face: plug-ins loaded from files, the open
// documents, and the host's side of the plug-in interface for filter and
// automation calls. One call at a time, on the calling thread.
class FilterHost {
public:
    FilterHost();
    ~FilterHost();
    FilterHost(const FilterHost&) = delete;
    FilterHost& operator=(const FilterHost&) = delete;

    // Loads a plug-in (throws std::runtime_error); it stays loaded for the host's life.
    PluginModule& loadPlugin(const std::filesystem::path& file);
    // Loads every plug-in of an installed folder; files that are not plug-ins are skipped.
    std::vector<PluginModule*> loadPluginFolder(const std::filesystem::path& folder);
    const std::vector<std::unique_ptr<PluginModule>>& plugins() const { return plugins_; }

    DocumentStore& documents() { return documents_; }

    // Runs a filter entry (by its name in the resources) on the current
    // document: [parameters with a dialog,] prepare, start, continue until
    // every rectangle is empty, finish; each result word other than 0 ends
    // the run. The step's descriptor is kept as a replayable action.
    FilterRunResult runFilter(const std::string& entryName, const FilterRunOptions& options = {});
    // Plays the entry whose terminology has that event scope.
    FilterRunResult play(const std::string& scope, const FilterRunOptions& options = {});
    FilterRunResult replay(const Action& action, bool dialog = false);
    // Calls an entry with one selector only (the data slot is kept).
    std::int16_t callSelector(const std::string& entryName, std::int16_t selector, const FilterRunOptions& options = {});
    // The automation entry: actionMain(caller, selector, message).
    std::int32_t runAutomation(const std::string& entryName, const std::optional<Descriptor>& descriptor,
                               std::optional<Descriptor>* recorded = nullptr,
                               const std::string& caller = kHostAutomationCaller,
                               const std::string& selector = kHostAutomationDoIt);

    const std::vector<Action>& actions() const { return actions_; }
    const std::vector<PlayedEvent>& playedEvents() const { return played_; }
    // Called with each event a plug-in asks the host to play, before it runs:
    // what it names (a file) is there to be read then.
    void observeEvents(std::function<void(const PlayedEvent&)> observer) { eventObserver_ = std::move(observer); }
    // The warning boxes plug-ins showed during their calls, in order.
    const std::vector<MessageBox>& messageBoxes() const { return messageBoxes_; }
    const ServiceCounts& counts() const { return counts_; }
    // The buffers live now stay counted.
    void resetCounts()
    {
        const std::int64_t live = counts_.bufferBytes;
        counts_ = {};
        counts_.bufferBytes = counts_.bufferPeakBytes = live;
    }

    // Failure injection: the n-th allocation from now (1 = the next) fails.
    void failHandleAllocation(int n) { failHandleAt_ = counts_.handleNew + n; }
    void failBufferAllocation(int n) { failBufferAt_ = counts_.bufferAllocate + n; }
    void failAdvanceState(int n) { failAdvanceAt_ = counts_.advanceState + n; }
    void failBufferLock(int n) { failBufferLockAt_ = counts_.bufferLock + n; }
    // Every buffer allocation from the n-th from now on fails (0: none).
    void failBufferAllocationsFrom(int n) { failBuffersFrom_ = n > 0 ? counts_.bufferAllocate + n : 0; }
    // What a newly allocated buffer holds: its bytes are left as the heap
    // gives them (undefined, as a host's are), or every byte is `fill`.
    void setBufferFill(std::optional<std::uint8_t> fill) { bufferFill_ = fill; }
    // Suites the host does not offer (by name): a host without automation
    // support has no action suites.
    void withoutSuite(const std::string& name) { missingSuites_.push_back(name); }
    void setAutomationSupported(bool supported);
    void setMainWindow(std::intptr_t window) { mainWindow_ = window; }
    // The results ConvertToPlacedLayer gives in turn (then 0).
    void scriptPlacedLayerResults(std::vector<int> results) { placedResults_ = std::move(results); }
    // The basic suite, for code that uses the host's suites as a plug-in
    // would, outside a plug-in call.
    SPBasicSuite* basicSuite();
    // Handles and buffers still allocated.
    std::size_t liveHandles() const;
    std::size_t liveBuffers() const;

    class Services;

private:
    friend class Services;
    struct EntryRef {
        PluginModule* module = nullptr;
        const PluginEntryInfo* info = nullptr;
    };
    EntryRef findEntry(const std::string& name) const;
    EntryRef findScope(const std::string& scope) const;
    // An entry whose terminology has no scope is known by its event code.
    EntryRef findEventCode(HostTypeID code) const;
    FilterRunResult run(EntryRef entry, const FilterRunOptions& options, bool record);
    std::int32_t callAutomation(EntryRef entry, const std::optional<Descriptor>& descriptor,
                                std::optional<Descriptor>* recorded, const std::string& caller,
                                const std::string& selector);
    // The record of one call on the current document.
    void prepareCall(FilterCall& call, const FilterRunOptions& options);

    std::vector<std::unique_ptr<PluginModule>> plugins_;
    DocumentStore documents_;
    std::map<std::string, std::intptr_t> dataSlots_;
    std::vector<Action> actions_;
    std::vector<PlayedEvent> played_;
    std::function<void(const PlayedEvent&)> eventObserver_;
    std::vector<MessageBox> messageBoxes_;
    ServiceCounts counts_;
    int failHandleAt_ = 0;
    int failBufferAt_ = 0;
    int failAdvanceAt_ = 0;
    int failBufferLockAt_ = 0;
    int failBuffersFrom_ = 0;
    std::optional<std::uint8_t> bufferFill_;
    std::vector<std::string> missingSuites_;
    std::intptr_t mainWindow_ = 0;
    std::vector<int> placedResults_;
    std::unique_ptr<Services> services_;
};

} // namespace testhost
