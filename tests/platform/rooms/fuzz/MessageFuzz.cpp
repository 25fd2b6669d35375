// Fuzz target of the message decoder: any bytes either decode to a message that encodes and
// decodes to itself, or are refused; nothing crashes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/rooms/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const auto message = rooms::DecodeMessage(std::span<const std::uint8_t>(data, size));
    if (message) {
        const auto again = rooms::DecodeMessage(rooms::EncodeMessage(*message));
        if (!again || again->op != message->op || !(again->params == message->params)) std::abort();
    }
    return 0;
}
