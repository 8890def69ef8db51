#pragma once

#include "tasks/IRunnable.h"

#include "orv/Value.h"

#include <memory>

namespace vel::plugin::logic {

class GeneralProcessingEngine;

// A small render of the document with parameters of the caller's choice
// (preset thumbnails), on the temporary target into a buffer of its own;
// the result carries the caller's custom id and sequence number.
class TemporaryImageProcessingTask : public IRunnable {
public:
    static constexpr int kQueueKind = 3;

    TemporaryImageProcessingTask(const Params& params, Orv::Dictionary parameters,
                                 const std::shared_ptr<Orv::Progress>& progress, GeneralProcessingEngine* engine);
    ~TemporaryImageProcessingTask() override;

    void run() override;
    // The empty result.
    void fail() override;
    void print(std::ostream& stream) const override;
    // One pending request per custom id, the smaller ids first.
    QueueIdentity queueIdentity() const override { return {kQueueKind, true}; }

private:
    Orv::Dictionary parameters;
    GeneralProcessingEngine* engine;
};

} // namespace vel::plugin::logic
