#pragma once

#include "platform/PcmOut.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zep {

// Test double: keeps what is written and plays nothing until the test says a block is done; the
// reports then run on the test's thread.
class FakePcmOut : public PcmOut {
public:
    struct Written {
        int tag = 0;
        std::vector<uint8_t> bytes;
    };

    FakePcmOut();
    ~FakePcmOut() override;

    bool Supports(const PcmFormat& format) override;
    std::unique_ptr<PcmOutDevice> Open(const PcmFormat& format, BlockDone blockDone) override;

    void RefuseFormats(bool refuse);
    void RefuseOpen(bool refuse);

    // Reports the oldest queued block of the open device done; false when none is queued.
    bool FinishNext();
    // Reports blocks done until none is queued or limit blocks were reported; returns how many.
    int FinishAll(int limit = 1000);

    std::vector<Written> WrittenBlocks() const;
    int QueuedCount() const;
    int OpenCount() const;
    int CloseCount() const;
    int ResetCount() const;
    bool IsOpen() const;
    PcmFormat LastFormat() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace zep
