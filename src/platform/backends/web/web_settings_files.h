#pragma once
// The browser build's settings folder: a folder of the page's file system kept in the
// browser's IndexedDB. The page loads it before the game starts; each save of the settings
// ends with the folder's sync, which writes the folder's changes to IndexedDB in one
// transaction. A reload in the middle of a save therefore finds the old file or the new one,
// never a torn one, as a crash does on the desktop.
#include "platform/storage/stored_settings.h"

namespace kk {

/// Where the page mounts the stored folder (page/pre.js mounts and loads it).
inline constexpr const char* kWebPrefsFolder = "/prefs";

class WebSettingsFiles final : public PosixFileOps {
  public:
    /// The folder's sync (the last step of every save) also asks the page to store the folder's
    /// changes; a store already under way is followed by one more.
    int fsync(int fd) override;
};

}  // namespace kk
