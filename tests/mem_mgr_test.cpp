#include "model/mem_mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/testing.h"
#include "tests/test_support.h"

namespace {

class MemMgr : public ::testing::Test {
 protected:
  void TearDown() override {
    SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
    FreeMem();
  }
};

TEST_F(MemMgr, ParameterLimits) {
  struct Case {
    unsigned int blockSize, numBlocks;
    int expected;
  } cases[] = {
      {1024, 100, 0}, {1025, 1, 1},      {64511, 64511, 1}, {64512, 1, 0},
      {51200, 0, 0},  {51200, 64512, 0}, {51200, 100, 1},   {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InitMem(c.blockSize, c.numBlocks), c.expected) << c.blockSize << " x " << c.numBlocks;
    // A failed set-up leaves no store to allocate from.
    EXPECT_EQ(GetMem(8) != nullptr, c.expected == 1) << c.blockSize << " x " << c.numBlocks;
  }
}

TEST_F(MemMgr, RequestsFollowEachOtherWithoutPadding) {
  ASSERT_EQ(InitMem(51200, 100), 1);
  EXPECT_EQ(GetMem(0), nullptr);
  auto* a = static_cast<unsigned char*>(GetMem(27));
  auto* b = static_cast<unsigned char*>(GetMem(53));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b - a, 27);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);  // a block starts aligned
}

// Blocks of an odd size follow each other in a reserve: each still starts
// aligned, so the class allocators' objects stay aligned in every block.
TEST_F(MemMgr, EveryBlockStartsAlignedWhateverItsSize) {
  for (unsigned int blockSize : {1025u, 4099u, 64511u}) {
    ASSERT_EQ(InitMem(blockSize, 4), 1);
    const unsigned int request = blockSize / 8 * 8;
    for (int block = 0; block < 4; ++block) {
      void* start = GetMem(request);
      ASSERT_NE(start, nullptr) << blockSize;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(start) % GlobalBlockAlignment, 0u) << blockSize << " block " << block;
    }
  }
}

TEST_F(MemMgr, FullBlockOpensTheNextOne) {
  ASSERT_EQ(InitMem(2048, 3), 1);
  auto* first = static_cast<unsigned char*>(GetMem(2000));
  auto* second = static_cast<unsigned char*>(GetMem(100));  // does not fit: new block
  auto* third = static_cast<unsigned char*>(GetMem(48));    // follows in the new block
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(third - second, 100);
  auto* exact = static_cast<unsigned char*>(GetMem(2048 - 148));  // exactly fills the second block
  EXPECT_EQ(exact - third, 48);
  auto* fresh = static_cast<unsigned char*>(GetMem(1));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(FreeStoreBytes(), 2048u - 1);  // from the third block, not past the end of this one
  std::memset(first, 1, 2000);
  std::memset(exact, 2, 2048 - 148);
  EXPECT_EQ(first[1999], 1);
}

TEST_F(MemMgr, TableOverflowKeepsEarlierResults) {
  ASSERT_EQ(InitMem(2048, 1), 1);
  auto* kept = static_cast<unsigned char*>(GetMem(2000));
  ASSERT_NE(kept, nullptr);
  std::memset(kept, 7, 2000);
  EXPECT_EQ(GetMem(100), nullptr);
  EXPECT_EQ(GetMem(100), nullptr);
  EXPECT_EQ(kept[0], 7);
  EXPECT_EQ(kept[1999], 7);
  // What still fits in the open block is still served.
  EXPECT_EQ(static_cast<unsigned char*>(GetMem(48)), kept + 2000);
}

TEST_F(MemMgr, RequestLargerThanABlockIsRefused) {
  ASSERT_EQ(InitMem(2048, 10), 1);
  EXPECT_EQ(GetMem(2049), nullptr);
  EXPECT_EQ(GetMem(0xFFFFFFFFu), nullptr);
  EXPECT_NE(GetMem(2048), nullptr);
}

TEST_F(MemMgr, NoGlobalMemory) {
  SetGlobalMemoryLimit(0);
  EXPECT_EQ(InitMem(51200, 100), 0);
  EXPECT_EQ(GetMem(8), nullptr);
  SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
  ASSERT_EQ(InitMem(51200, 100), 1);
  SetGlobalMemoryLimit(0);
  EXPECT_EQ(GetMem(8), nullptr);  // no room for the first block
  SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
  EXPECT_NE(GetMem(8), nullptr);  // the store recovers once memory is back
}

TEST_F(MemMgr, InitMemAgainStartsAFreshStore) {
  ASSERT_EQ(InitMem(2048, 1), 1);
  ASSERT_NE(GetMem(2000), nullptr);
  EXPECT_EQ(GetMem(100), nullptr);  // the one block is full
  ASSERT_EQ(InitMem(2048, 1), 1);
  EXPECT_NE(GetMem(2000), nullptr);  // a fresh block again
  FreeMem();
  EXPECT_EQ(GetMem(8), nullptr);
  FreeMem();  // twice is harmless
}

TEST_F(MemMgr, FailuresTellTheUserOnce) {
  using test_support::UnansweredDialogs;
  struct Case {
    const char* name;
    void (*run)();
    const char* message;  // nullptr: no message at all
  } cases[] = {
      {"bad parameters", [] { InitMem(1024, 100); }, "Invalid block size or number of blocks parameter."},
      {"no memory for the table",
       [] {
         SetGlobalMemoryLimit(0);
         InitMem(51200, 100);
       },
       "Not enough memory to run program!"},
      {"no memory for a block",
       [] {
         InitMem(51200, 100);
         SetGlobalMemoryLimit(0);
         GetMem(8);
       },
       "Out of memory.\nSave your drawing!"},
      {"table full",
       [] {
         InitMem(2048, 1);
         GetMem(2000);
         GetMem(100);
       },
       "Memory table overflow.\nSave your drawing!"},
      {"zero bytes",
       [] {
         InitMem(51200, 100);
         GetMem(0);
       },
       nullptr},
      {"uninitialised store", [] { GetMem(8); }, nullptr},
  };
  for (const Case& c : cases) {
    FreeMem();
    UnansweredDialogs().clear();
    c.run();
    SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
    if (c.message) {
      EXPECT_EQ(UnansweredDialogs(), std::vector<std::string>{c.message}) << c.name;
    } else {
      EXPECT_TRUE(UnansweredDialogs().empty()) << c.name;
    }
  }
}

// What a store shows of itself while it fills: the free bytes after each
// request that was served, the bytes used at the end and the messages.
struct Filling {
  std::vector<unsigned long> free;
  unsigned long long used = 0;
  std::vector<std::string> messages;
  bool operator==(const Filling&) const = default;
};

// Fills a store of three 2048-byte blocks with 100-byte requests, then asks
// once more; with blocksOfMemory > 0 global memory holds only that many of
// its blocks.
Filling FillStore(bool onReserve, int blocksOfMemory) {
  RefuseGlobalReserves(!onReserve);
  test_support::UnansweredDialogs().clear();
  Filling filling;
  EXPECT_EQ(InitMem(2048, 3), 1);
  if (blocksOfMemory > 0) {
    constexpr uint64_t kWide = uint64_t{1} << 30;
    SetGlobalMemoryLimit(kWide);
    const uint64_t held = kWide - GlobalCompact(0);
    SetGlobalMemoryLimit(held + blocksOfMemory * 2048 + 100);
  }
  while (void* bytes = GetMem(100)) {
    std::memset(bytes, 1, 100);
    filling.free.push_back(FreeStoreBytes());
  }
  EXPECT_EQ(GetMem(100), nullptr);
  filling.used = MemBytesUsed();
  filling.messages = test_support::UnansweredDialogs();
  SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
  RefuseGlobalReserves(false);
  return filling;
}

// A store carved from one reserve and one of blocks of their own serve the
// same requests, show the same free bytes and fail at the same request with
// the same message, when the table overflows as when memory runs out.
TEST_F(MemMgr, StoreOnAReserveBehavesAsOneOfSeparateBlocks) {
  const std::string overflow = "Memory table overflow.\nSave your drawing!";
  const std::string outOfMemory = "Out of memory.\nSave your drawing!";
  struct Case {
    int blocksOfMemory;
    std::size_t served;
    std::string message;
  } cases[] = {{0, 60, overflow}, {1, 20, outOfMemory}, {2, 40, outOfMemory}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocksOfMemory);
    const Filling separate = FillStore(false, c.blocksOfMemory);
    const Filling carved = FillStore(true, c.blocksOfMemory);
    EXPECT_EQ(carved, separate);
    EXPECT_EQ(carved.free.size(), c.served);
    EXPECT_EQ(carved.free.back(), (3 - carved.free.size() / 20) * 2048u + 48u);
    EXPECT_EQ(carved.messages, (std::vector<std::string>{c.message, c.message}));
  }
}

}  // namespace
