// The store of the drawing model: elements, nodes and groups are carved in
// sequence out of large global memory blocks and given back only all at
// once, when the store is set up again for the next drawing.
#pragma once

// Discards the whole store and sets up an empty one of at most numBlocks
// blocks of blockSize bytes. 1 on success; 0 after telling the user.
int InitMem(unsigned int blockSize, unsigned int numBlocks);
// size bytes from the store, or nullptr (after telling the user when the
// store is out of room). Requests follow each other without padding, so a
// result is 8-byte aligned when every earlier request was a multiple of 8,
// as the class allocators' object sizes are.
void* GetMem(unsigned int size);
// Releases every block and the block table.
void FreeMem();
// Bytes of the store taken so far: the blocks before the current one in
// full (the ends they could not use are lost) and the used part of the
// current one.
unsigned long long MemBytesUsed();
// The bytes the store can still hand out: what is left of the current block
// and the blocks it may still open. 0 when it is not set up.
unsigned long FreeStoreBytes();
