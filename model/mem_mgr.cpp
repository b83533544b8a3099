#include "model/mem_mgr.h"

#include "app/attributes.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

constexpr unsigned int kMinBlockSize = 1024;  // exclusive
constexpr unsigned int kMaxBlockSize = 64511;
constexpr unsigned int kMaxBlocks = 64511;

unsigned int BlockSize = 0;
unsigned int MaxBlocks = 0;
HGLOBAL BlockTableHandle = 0;
HGLOBAL* BlockTable = nullptr;
unsigned int BlockCount = 0;
unsigned char* CurrBlock = nullptr;
unsigned int CurrBlockSize = 0;
unsigned int CurrBlockUsed = 0;

void Tell(const char* text, UINT icon) { MessageBox(hMainWnd, text, szCaption, MB_OK | icon); }

// Opens a fresh block as the current one; false after telling the user.
bool OpenBlock() {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, BlockSize);
  if (block == 0) {
    Tell("Out of memory.\nSave your drawing!", MB_ICONEXCLAMATION);
    return false;
  }
  if (BlockCount == MaxBlocks) {
    GlobalFree(block);
    Tell("Memory table overflow.\nSave your drawing!", MB_ICONEXCLAMATION);
    return false;
  }
  BlockTable[BlockCount++] = block;
  CurrBlock = static_cast<unsigned char*>(GlobalLock(block));
  if (!CurrBlock) {
    // The block stays in the table so that FreeMem releases it; the store
    // stays full so that the next request tries a new block again.
    CurrBlockUsed = CurrBlockSize;
    Tell("Out of memory.\nSave your drawing!", MB_ICONEXCLAMATION);
    return false;
  }
  CurrBlockSize = GlobalSize(block);
  CurrBlockUsed = 0;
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
  CurrBlock = nullptr;
  CurrBlockSize = BlockSize;
  CurrBlockUsed = BlockSize;
  return 1;
}

void* GetMem(unsigned int size) {
  if (!BlockTable || size == 0) return nullptr;
  // Sums are taken in 64 bits so that a huge request cannot wrap around.
  if (static_cast<unsigned long long>(CurrBlockUsed) + size > CurrBlockSize) {
    if (size > BlockSize) {  // could never fit in any block
      Tell("Out of memory.\nSave your drawing!", MB_ICONEXCLAMATION);
      return nullptr;
    }
    if (!OpenBlock()) return nullptr;
  }
  unsigned char* result = CurrBlock;
  CurrBlockUsed += size;
  if (CurrBlockUsed < CurrBlockSize) CurrBlock += size;
  return result;
}

void FreeMem() {
  if (!BlockTable) return;
  for (unsigned int i = 0; i < BlockCount; ++i) {
    GlobalUnlock(BlockTable[i]);
    GlobalFree(BlockTable[i]);
  }
  GlobalUnlock(BlockTableHandle);
  GlobalFree(BlockTableHandle);
  BlockTableHandle = 0;
  BlockTable = nullptr;
  BlockCount = 0;
  CurrBlock = nullptr;
}

unsigned long long MemBytesUsed() {
  if (!BlockTable || BlockCount == 0) return 0;
  unsigned long long bytes = CurrBlockUsed;
  for (unsigned int i = 0; i + 1 < BlockCount; ++i) bytes += GlobalSize(BlockTable[i]);
  return bytes;
}

unsigned long FreeStoreBytes() {
  if (!BlockTable) return 0;
  const unsigned long unopened = static_cast<unsigned long>(MaxBlocks - BlockCount) * BlockSize;
  return unopened + (CurrBlockSize - CurrBlockUsed);
}
