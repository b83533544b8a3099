// The store of the drawing model: elements, nodes and groups are carved in
// sequence out of large global memory blocks and given back only all at
// once, when the store is set up again for the next drawing.
#pragma once

#include <cstdint>

// The largest store InitMem sets up.
constexpr unsigned int StoreMaxBlockSize = 64511;
constexpr unsigned int StoreMaxBlocks = 64511;

// Discards the whole store and sets up an empty one of at most numBlocks
// blocks of blockSize bytes. 1 on success; 0 after telling the user.
int InitMem(unsigned int blockSize, unsigned int numBlocks);
namespace store_detail {

// The current block: where its unused part starts, how much of it is used
// and its whole size. With no current block (or no store) used == size.
struct Cursor {
  unsigned char* next;
  unsigned int used;
  unsigned int size;
};
extern Cursor Current;

// GetMem for a request the current block cannot hold.
void* GetMemPastBlock(unsigned int size);

}  // namespace store_detail

// size bytes from the store, or nullptr (after telling the user when the
// store is out of room). Requests follow each other without padding, so a
// result is 8-byte aligned when every earlier request was a multiple of 8,
// as the class allocators' object sizes are.
inline void* GetMem(unsigned int size) {
  store_detail::Cursor& block = store_detail::Current;
  // Every element takes this path but once a block: 0 < size <= room.
  if (size - 1u < block.size - block.used) {
    void* result = block.next;
    block.next += size;
    block.used += size;
    return result;
  }
  return store_detail::GetMemPastBlock(size);
}
// Tells the user that the store has no block left ("Memory table overflow").
void TellStoreFull();
// Releases every block and the block table.
void FreeMem();

// Follows the blocks that a run of GetMem requests would open in a store
// of blocks of blockSize bytes, without taking anything, so that a reader
// can tell beforehand whether a drawing will fit.
class StorePlan {
 public:
  // A store that starts empty, or one that has opened blocks blocks and
  // used used of the room bytes of its current one.
  explicit StorePlan(unsigned int blockSize, uint64_t blocks = 0, unsigned int used = 0, unsigned int room = 0)
      : blockSize_(blockSize), blocks_(blocks), used_(used), room_(room) {}
  // As GetMem(size) would take it; false for a request no block can hold.
  bool Take(unsigned int size) {
    if (size > blockSize_) return false;
    if (static_cast<unsigned long long>(used_) + size > room_) {
      ++blocks_;
      used_ = 0;
      room_ = blockSize_;
    }
    used_ += size;
    return true;
  }
  // As Take(first) then Take(second), at one test when both fit.
  bool TakeBoth(unsigned int first, unsigned int second) {
    if (static_cast<unsigned long long>(used_) + first + second <= room_) {
      used_ += first + second;
      return true;
    }
    const bool tookFirst = Take(first);
    return Take(second) && tookFirst;
  }
  uint64_t Blocks() const { return blocks_; }
  unsigned int BlockSize() const { return blockSize_; }

 private:
  unsigned int blockSize_;
  uint64_t blocks_;
  unsigned int used_;
  unsigned int room_;
};

// A plan that starts from the store as it stands now.
StorePlan PlanFromStore();
// The block size and the most blocks of the store InitMem set up.
unsigned int StoreBlockSize();
unsigned int StoreBlockLimit();

// Bytes of the store taken so far: the blocks before the current one in
// full (the ends they could not use are lost) and the used part of the
// current one.
unsigned long long MemBytesUsed();
// The bytes the store can still hand out: what is left of the current block
// and the blocks it may still open. 0 when it is not set up.
unsigned long FreeStoreBytes();
