#pragma once
// How much memory this process holds, for long runs that watch their footprint.

namespace kk {

/// Resident memory of this process in MiB, read from the system (0 where it cannot be read).
double residentMemoryMiB();

}  // namespace kk
