// The settings file: whatever bytes are on disk, the store reads them as settings or sets the
// file aside as corrupt, never a crash; a value set afterwards is saved and read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kk-fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        std::ofstream f(folder / "settings.txt", std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kk::Log log;
    log.setCapture(false);
    kk::StoredSettings store(folder.string(), log);
    store.getInt("Sound");
    store.getInt("Music");
    store.setInt("Sound", 1);
    store.reload();
    if (store.lastSaveOk() && store.getInt("Sound") != 1) std::abort();  // a saved value is lost
    return 0;
}
