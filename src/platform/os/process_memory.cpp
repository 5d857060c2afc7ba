/*
 * Reads the resident page count from Linux's /proc and scales it to MiB.
 */
#include "platform/os/process_memory.h"

#include <unistd.h>

#include <fstream>

namespace kk {

double residentMemoryMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // 25600 resident pages of 4096 bytes give 100 MiB.
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace kk
