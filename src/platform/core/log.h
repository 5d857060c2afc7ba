#pragma once
// The engine's log: lines kept for tests and shown through one sink chosen at start (stderr on
// the desktop, SDL's log on a phone).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kk {

/// Info and Error are the diagnostic lines of the game's components, at the level each gives
/// (many error lines report normal operation: a counter's value, "Enable Shadow"). Fault is
/// above them: something of the game itself failed (a scene or picture that cannot be read, a
/// setting that cannot be saved, a request refused for safety). Ordered: a higher level is more.
enum class LogLevel { Info, Error, Fault };

/// Where shown lines go. It is given each line the log decided to show, once, with its level.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

/// Lines as a terminal shows them: "fault: TEXT", "error: TEXT", or TEXT for information.
std::string formatLogLine(LogLevel level, std::string_view text);

/// Writes formatted lines to stderr.
class StderrLogSink final : public LogSink {
  public:
    void write(LogLevel level, std::string_view text) override;
};

class Log {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void fault(std::string_view text) { write(LogLevel::Fault, text); }
    /// An information line about a sound played or a volume set: shown at `showFrom` Info, or
    /// with `showSounds` whatever the level.
    void sound(std::string_view text) { write(LogLevel::Info, text, true); }
    void write(LogLevel level, std::string_view text) { write(level, text, false); }

    /// Lines at or above `from` (none without it) and the sound lines when `sounds` go to `sink`.
    /// No sink is set at first: nothing is shown.
    void show(std::unique_ptr<LogSink> sink, std::optional<LogLevel> from, bool sounds = false) {
        sink_ = std::move(sink);
        showFrom_ = from;
        showSounds_ = sounds;
    }
    bool shows(LogLevel level) const { return sink_ && showFrom_ && level >= *showFrom_; }
    /// Keeps lines in memory for inspection (on by default; capped so a long run stays small).
    void setCapture(bool on) { capture_ = on; }

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    /// A line at error level or above (a fault) holding `text`.
    bool containsError(std::string_view text) const;
    bool containsFault(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

  private:
    void write(LogLevel level, std::string_view text, bool sound);

    std::vector<Line> lines_;
    std::unique_ptr<LogSink> sink_;
    std::optional<LogLevel> showFrom_;
    bool showSounds_ = false;
    bool capture_ = true;
};

/// Untrusted text (from a scene file, a script, a feed, a settings file) as a log line may hold
/// it: in double quotes, printable, at most `max` characters between the quotes. '"' and '\' are
/// escaped, tab, line feed and carriage return as \t \n \r, every other control or non-printable
/// byte (a C1 control, a byte of broken UTF-8, a format or direction mark) as \xNN; printable
/// UTF-8 stays as it is. A longer text is cut at a whole character and marked after the closing
/// quote with its full size: "abc"... (5000 bytes).
std::string logQuote(std::string_view text, size_t max = 60);
/// True when logQuote() would show every byte of `text` as it is: no byte needs an escape, not even
/// '"' or '\'.
bool printable(std::string_view text);

}  // namespace kk
