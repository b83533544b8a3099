// The clipboard: the desktop's own, shared with every other program. Data
// is offered under registered formats, each of which is a MIME type on the
// desktop, so that running copies of the program exchange it.
#pragma once

#include "platform/types.h"

// The number of a named format, the same for the same name (ignoring case)
// for the whole run, from 0xC000 up; 0 for an empty name. On the desktop the
// format is the MIME type "application/x-" + the name in lower case with
// spaces as hyphens.
UINT RegisterClipboardFormat(const char* name);

// The clipboard is opened by one window at a time and closed again within
// the same call; FALSE when it is open already.
BOOL OpenClipboard(HWND window);
// Takes the data off the clipboard and makes the opener its owner; what is
// set afterwards replaces it on the desktop when the clipboard is closed.
BOOL EmptyClipboard();
// Puts a global block's bytes on the clipboard under format. The clipboard
// takes the block: the caller must not free it. Needs EmptyClipboard first;
// returns the block, or 0 when it was not taken.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// The clipboard's data of format as a global block that belongs to the
// clipboard and lives until CloseClipboard; 0 when there is none.
HGLOBAL GetClipboardData(UINT format);
// Whether the clipboard holds data of format; it need not be open.
BOOL IsClipboardFormatAvailable(UINT format);
BOOL CloseClipboard();
