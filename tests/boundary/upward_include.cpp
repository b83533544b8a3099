// Must not compile: a file of a lower layer that includes a header of a layer
// above it (or beside it). Each layer_boundary test builds this against one
// layer's library with BOUNDARY_HEADER naming a header that layer must not
// see, and expects the compiler to find no such header.
#include BOUNDARY_HEADER

int BoundaryProbe() { return 0; }
