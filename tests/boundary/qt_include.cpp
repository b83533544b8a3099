// Must not compile: code outside platform/ that includes a Qt header. The
// test platform_boundary builds it against draftwright_core and expects the
// compiler to find no such header.
#include <QWidget>

#include "platform/user.h"

int BoundaryProbe() { return QWidget().isVisible() ? 1 : 0; }
