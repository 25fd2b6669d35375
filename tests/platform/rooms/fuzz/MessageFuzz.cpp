// Fuzz target of the message decoder: any bytes either are refused or decode to a message whose
// encoding decodes and encodes to the same bytes (NaN != NaN, so bytes are compared); nothing crashes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/rooms/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const auto message = rooms::DecodeMessage(std::span<const std::uint8_t>(data, size));
    if (message) {
        const rooms::Bytes first = rooms::EncodeMessage(*message);
        const auto again = rooms::DecodeMessage(first);
        if (!again || again->op != message->op || rooms::EncodeMessage(*again) != first) std::abort();
    }
    return 0;
}
