/*
 * Passes each sync on to PosixFileOps and, only when a directory was synced without error, calls
 * the page's kkStorePrefs hook if one exists.
 */
#include "platform/backends/web/web_settings_files.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace kk {

namespace {

// clang-format off
EM_JS(void, kkStorePrefs, (), {
    if (Module.kkStorePrefs) Module.kkStorePrefs();
});
// clang-format on

}  // namespace

int WebSettingsFiles::fsync(int fd) {
    const int rc = PosixFileOps::fsync(fd);
    struct stat st;
    if (rc == 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) kkStorePrefs();
    return rc;
}

}  // namespace kk
