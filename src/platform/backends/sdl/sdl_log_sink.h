#pragma once
// The log through SDL's own log, which on Android writes to logcat (tag "SDL/APP") and on the
// desktop to stderr.
#include <memory>

#include "platform/core/log.h"

namespace kk {

class SdlLogSink final : public LogSink {
  public:
    /// Faults and error lines at SDL's error priority (its critical one is logcat's fatal, which
    /// means a crash), information at info; every line in the application category, formatted
    /// as on a terminal, so "fault: " tells a fault from a component's error line.
    void write(LogLevel level, std::string_view text) override;
};

/// The sink of this platform, chosen once at start: SDL's log (logcat) on Android, where stderr
/// goes nowhere; stderr on the desktop.
std::unique_ptr<LogSink> platformLogSink();

}  // namespace kk
