#include "core/utils/pages_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

// Mapping ahead is only ever a hint: what a block already holds stays as it
// is, whatever part of it is named, and the block stays writable.
TEST(PagesAhead, KeepsWhatABlockHoldsWhateverPartIsNamed) {
    std::vector<std::uint8_t> block(5 * 4096 + 123);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const std::vector<std::uint8_t> before = block;
    const struct {
        std::size_t offset;
        qsizetype bytes;
    } parts[] = {{0, qsizetype(block.size())}, {1, 4096}, {4095, 2}, {777, 3 * 4096 + 5}, {100, 0}, {100, -1}};
    for (const auto& part : parts) {
        mapPagesAhead(block.data() + part.offset, part.bytes);
        EXPECT_EQ(block, before) << part.offset << " +" << part.bytes;
    }
    mapPagesAhead(nullptr, 4096);
    block.back() = 1;
    EXPECT_EQ(block.back(), 1);
}

#ifdef Q_OS_LINUX
// A fresh block reads as zeros once mapped, and a block the process may only
// read is refused by the kernel, never made writable or faulted.
TEST(PagesAhead, LeavesFreshAndReadOnlyBlocksAsTheyWere) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t size = 8 * page;
    void* fresh = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(fresh, MAP_FAILED);
    mapPagesAhead(fresh, qsizetype(size));
    const auto* bytes = static_cast<const std::uint8_t*>(fresh);
    for (std::size_t i = 0; i < size; i += 997) EXPECT_EQ(bytes[i], 0) << i;
    ::munmap(fresh, size);

    void* readOnly = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(readOnly, MAP_FAILED);
    mapPagesAhead(readOnly, qsizetype(size));
    EXPECT_EQ(static_cast<const std::uint8_t*>(readOnly)[page], 0);
    ::munmap(readOnly, size);
}
#endif
