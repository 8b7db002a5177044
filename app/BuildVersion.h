#pragma once

// The source revision this program was built from (the version control's short id, with
// "-dirty" when the tree had changes), or "unknown" outside a checkout. Builds of one revision
// with other compilers or optimisation levels share it: their matches are the same.
const char* BuildVersion();
