#pragma once
// The engine's log: information and error lines, kept for tests and optionally echoed to stderr.
#include <string>
#include <string_view>
#include <vector>

namespace kk {

enum class LogLevel { Info, Error };

class Log {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    /// Lines at or above `level` are also printed to stderr; Error prints only errors.
    void echoToStderr(bool on, LogLevel level = LogLevel::Info) {
        echo_ = on;
        echoLevel_ = level;
    }
    /// Keeps lines in memory for inspection (on by default; capped so a long run stays small).
    void setCapture(bool on) { capture_ = on; }

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool containsError(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
    bool echo_ = false;
    bool capture_ = true;
    LogLevel echoLevel_ = LogLevel::Info;
};

}  // namespace kk
