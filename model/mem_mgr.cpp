#include "model/mem_mgr.h"

#include "model/attributes.h"
#include "platform/kernel.h"
#include "platform/user.h"

store_detail::Cursor store_detail::Current{nullptr, 0, 0};

namespace {

constexpr unsigned int kMinBlockSize = 1024;  // exclusive
constexpr unsigned int kMaxBlockSize = StoreMaxBlockSize;
constexpr unsigned int kMaxBlocks = StoreMaxBlocks;

unsigned int BlockSize = 0;
unsigned int MaxBlocks = 0;
HGLOBAL BlockTableHandle = 0;
HGLOBAL* BlockTable = nullptr;
unsigned int BlockCount = 0;
// The blocks are carved in order from one reserve when the system has one
// for the whole store, else each is a block of its own.
HGLOBAL Reserve = 0;
store_detail::Cursor& Curr = store_detail::Current;

void Tell(const char* text, UINT icon) { MessageBox(hMainWnd, text, szCaption, MB_OK | icon); }

// Opens a fresh block as the current one; false after telling the user.
bool OpenBlock() {
  HGLOBAL block = Reserve ? GlobalAllocFrom(Reserve, GMEM_MOVEABLE, BlockSize) : GlobalAlloc(GMEM_MOVEABLE, BlockSize);
  if (block == 0) {
    Tell("Out of memory.\nSave your drawing!", MB_ICONEXCLAMATION);
    return false;
  }
  if (BlockCount == MaxBlocks) {
    GlobalFree(block);
    TellStoreFull();
    return false;
  }
  BlockTable[BlockCount++] = block;
  Curr.next = static_cast<unsigned char*>(GlobalLock(block));
  if (!Curr.next) {
    // The block stays in the table so that FreeMem releases it; the store
    // stays full so that the next request tries a new block again.
    Curr.used = Curr.size;
    Tell("Out of memory.\nSave your drawing!", MB_ICONEXCLAMATION);
    return false;
  }
  Curr.size = GlobalSize(block);
  Curr.used = 0;
  return true;
}

}  // namespace

int InitMem(unsigned int blockSize, unsigned int numBlocks) {
  FreeMem();
  if (blockSize <= kMinBlockSize || blockSize > kMaxBlockSize || numBlocks == 0 || numBlocks > kMaxBlocks) {
    Tell("Invalid block size or number of blocks parameter.", MB_ICONSTOP);
    return 0;
  }
  BlockSize = blockSize;
  MaxBlocks = numBlocks;
  BlockTableHandle = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(numBlocks * sizeof(HGLOBAL)));
  if (BlockTableHandle != 0) BlockTable = static_cast<HGLOBAL*>(GlobalLock(BlockTableHandle));
  if (!BlockTable) {
    if (BlockTableHandle != 0) GlobalFree(BlockTableHandle);
    BlockTableHandle = 0;
    Tell("Not enough memory to run program!", MB_ICONSTOP);
    return 0;
  }
  BlockCount = 0;
  Curr = {nullptr, BlockSize, BlockSize};
  // One block more than the store opens: the block OpenBlock takes before
  // it finds the table full comes from the reserve like the others.
  const uint64_t spaced = (blockSize + GlobalBlockAlignment - 1) / GlobalBlockAlignment * GlobalBlockAlignment;
  Reserve = GlobalReserve((numBlocks + uint64_t{1}) * spaced);
  return 1;
}

void TellStoreFull() { Tell("Memory table overflow.\nSave your drawing!", MB_ICONEXCLAMATION); }

void* store_detail::GetMemPastBlock(unsigned int size) {
  if (!BlockTable || size == 0) return nullptr;
  if (size > BlockSize) {  // could never fit in any block
    Tell("Out of memory.\nSave your drawing!", MB_ICONEXCLAMATION);
    return nullptr;
  }
  if (!OpenBlock()) return nullptr;
  return GetMem(size);
}

void FreeMem() {
  if (!BlockTable) return;
  for (unsigned int i = 0; i < BlockCount; ++i) {
    GlobalUnlock(BlockTable[i]);
    GlobalFree(BlockTable[i]);
  }
  if (Reserve) GlobalFree(Reserve);
  Reserve = 0;
  GlobalUnlock(BlockTableHandle);
  GlobalFree(BlockTableHandle);
  BlockTableHandle = 0;
  BlockTable = nullptr;
  BlockCount = 0;
  Curr = {nullptr, 0, 0};
}

StorePlan PlanFromStore() { return StorePlan(BlockSize, BlockCount, Curr.used, Curr.size); }

unsigned int StoreBlockSize() { return BlockTable ? BlockSize : 0; }

unsigned int StoreBlockLimit() { return BlockTable ? MaxBlocks : 0; }

unsigned long long MemBytesUsed() {
  if (!BlockTable || BlockCount == 0) return 0;
  unsigned long long bytes = Curr.used;
  for (unsigned int i = 0; i + 1 < BlockCount; ++i) bytes += GlobalSize(BlockTable[i]);
  return bytes;
}

unsigned long FreeStoreBytes() {
  if (!BlockTable) return 0;
  const unsigned long unopened = static_cast<unsigned long>(MaxBlocks - BlockCount) * BlockSize;
  return unopened + (Curr.size - Curr.used);
}
