// Runs the fuzz entry over its seed corpus and over every prefix of each seed, so the plain
// test build exercises the same checks as a fuzzing run.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "platform/engine/io/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(RecordParserFuzz, SeedCorpusAndItsPrefixesPass) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR)) {
        SCOPED_TRACE(entry.path().string());
        auto bytes = engine::ReadFileBytes(entry.path());
        ASSERT_TRUE(bytes);
        for (std::size_t n = 0; n <= bytes->size(); ++n) LLVMFuzzerTestOneInput(bytes->data(), n);
        ++seeds;
    }
    EXPECT_GE(seeds, 5);
}
