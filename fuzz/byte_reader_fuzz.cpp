// The first byte says how many of the following bytes are operations; the rest is the data they read.
#include "music/common/ByteReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {
void Run(zep::ByteReader& reader, std::span<const uint8_t> ops, int depth) {
    for (size_t i = 0; i < ops.size(); ++i) {
        uint8_t op = ops[i];
        switch (op % 10) {
        case 0:
            reader.u8();
            break;
        case 1:
            reader.u16be();
            break;
        case 2:
            reader.u16le();
            break;
        case 3:
            reader.u32be();
            break;
        case 4:
            reader.u32le();
            break;
        case 5:
            reader.vlq();
            break;
        case 6: {
            std::array<uint8_t, 32> out;
            // The remainder keeps the length within the 32 bytes of out; operation 246, for
            // instance, asks for 24.
            reader.bytes(std::span(out).first(op / 10 % 33));
            break;
        }
        case 7:
            reader.skip(op / 10);
            break;
        case 8:
            reader.seek(op / 10);
            break;
        case 9:
            // At depth 4 the operation does nothing, which bounds the recursion however many nines
            // the input holds.
            if (depth < 4) {
                zep::ByteReader chunk = reader.Chunk(op / 10);
                // The nested run consumes all remaining operations, so this loop must return or
                // they would run again on the parent reader.
                Run(chunk, ops.subspan(i + 1), depth + 1);
                return;
            }
            break;
        }
        // A position equal to the size is the valid end of the data; only going beyond it is a
        // failure.
        if (reader.position() > reader.size())
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::span<const uint8_t> input(data, size);
    // Capping at size - 1 keeps both subspans in range: with 5 bytes and a first byte of 200, 4
    // are operations and the data is empty.
    size_t opCount = std::min<size_t>(input[0], size - 1);
    zep::ByteReader reader(input.subspan(1 + opCount));
    Run(reader, input.subspan(1, opCount), 0);
    return 0;
}
