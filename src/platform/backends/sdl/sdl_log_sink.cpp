#include "platform/backends/sdl/sdl_log_sink.h"

#include <SDL.h>

namespace kk {

void SdlLogSink::write(LogLevel level, std::string_view text) {
    const SDL_LogPriority priority =
        level == LogLevel::Info ? SDL_LOG_PRIORITY_INFO : SDL_LOG_PRIORITY_ERROR;
    const std::string line = formatLogLine(level, text);
    // "%s": the line is never a format of its own.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%s", line.c_str());
}

std::unique_ptr<LogSink> platformLogSink() {
#ifdef __ANDROID__
    return std::make_unique<SdlLogSink>();
#else
    return std::make_unique<StderrLogSink>();
#endif
}

}  // namespace kk
