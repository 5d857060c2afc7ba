// The log's levels, what each setting shows, the sinks, and how untrusted text is quoted.
#include "platform/core/log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_log_sink.h"

namespace kk {
namespace {

// Runs lines through a Log and compares what its sink received with what the Log kept, then checks
// how text is escaped for display. RecordingSink turns each write into a Shown, while the SDL
// tests swap in recordSdlLine as SDL's output function and collect SdlLine values. A sink is owned
// by the Log it is given to, so results land in vectors the tests own, and those must outlive the
// Log. The defaulted comparison on Shown lets whole vectors be matched, order included.
struct Shown {
    LogLevel level;
    std::string text;
    bool operator==(const Shown&) const = default;
};

class RecordingSink final : public LogSink {
  public:
    // Keeps a reference, not a copy: the sink is handed away by unique_ptr, and the caller reads
    // the vector afterwards.
    explicit RecordingSink(std::vector<Shown>& out) : out_(out) {}
    void write(LogLevel level, std::string_view text) override {
        // The text is copied into a string because a string_view does not own its characters.
        out_.push_back({level, std::string(text)});
    }

  private:
    std::vector<Shown>& out_;
};

// One line of each kind, written through a log set to show `from` (and the sounds).
std::vector<Shown> shownWith(std::optional<LogLevel> from, bool sounds) {
    // Declared before log, so it is destroyed after the log and the sink that refers to it.
    std::vector<Shown> shown;
    Log log;
    log.show(std::make_unique<RecordingSink>(shown), from, sounds);
    log.info("scene loaded: 0MainScene");
    log.sound("sound: sound/click.ogg on effect at volume 1.00");
    log.error("Enable Shadow");
    log.fault("settings: could not save /x/settings.txt");
    EXPECT_EQ(log.lines().size(), 4u) << "every line is kept, whatever is shown";
    return shown;
}

TEST(LogLevels, EachSettingShowsItsLevelAndAboveAndTheSoundsWhenAsked) {
    const Shown info{LogLevel::Info, "scene loaded: 0MainScene"};
    // A sound line arrives at Info level, so level alone cannot tell it from other information;
    // the separate sounds flag decides. With Fault and sounds on, this line is shown although Info
    // is below Fault, and the scene line is not.
    const Shown sound{LogLevel::Info, "sound: sound/click.ogg on effect at volume 1.00"};
    const Shown error{LogLevel::Error, "Enable Shadow"};
    const Shown fault{LogLevel::Fault, "settings: could not save /x/settings.txt"};
    struct Case {
        const char* what;
        std::optional<LogLevel> from;
        bool sounds;
        std::vector<Shown> shown;
    };
    // The temporary vector lives until the loop ends, so the reference c stays valid in the body.
    // Expected lines are listed in the order shownWith writes them, and a sound that qualifies
    // both by level and by flag must appear once.
    for (const Case& c : std::vector<Case>{
             {"faults (the game's default)", LogLevel::Fault, false, {fault}},
             {"errors", LogLevel::Error, false, {error, fault}},
             {"everything", LogLevel::Info, false, {info, sound, error, fault}},
             {"off", std::nullopt, false, {}},
             {"faults and the sounds", LogLevel::Fault, true, {sound, fault}},
             {"the sounds alone", std::nullopt, true, {sound}},
             {"everything and the sounds, each once",
              LogLevel::Info,
              true,
              {info, sound, error, fault}},
         })
        EXPECT_EQ(shownWith(c.from, c.sounds), c.shown) << c.what;
}

TEST(LogLevels, WithoutASinkNothingIsShownAndTheLinesAreStillKept) {
    Log log;
    // Fault is the highest level used here, so if it is not shown without a sink, nothing lower is
    // expected to be.
    EXPECT_FALSE(log.shows(LogLevel::Fault));
    log.fault("scene refused: \"x\": no scene source");
    EXPECT_TRUE(log.containsFault("scene refused"));
    EXPECT_TRUE(log.containsError("scene refused")) << "a fault is at error level or above";
    log.error("0.2");
    // The fault search filters by level as well as text: the line is present, but only as an
    // error.
    EXPECT_FALSE(log.containsFault("0.2"));
    EXPECT_TRUE(log.containsError("0.2"));
}

TEST(LogLevels, LinesAreFormattedWithTheirLevel) {
    EXPECT_EQ(formatLogLine(LogLevel::Fault, "a"), "fault: a");
    EXPECT_EQ(formatLogLine(LogLevel::Error, "0.2"), "error: 0.2");
    EXPECT_EQ(formatLogLine(LogLevel::Info, "Working"), "Working");
}

struct SdlLine {
    int category;
    SDL_LogPriority priority;
    std::string message;
};

// The signature is fixed by SDL's output callback. The untyped first argument is the pointer given
// at registration, so it must be a vector of SdlLine; the message is copied into an owned string.
void recordSdlLine(void* into, int category, SDL_LogPriority priority, const char* message) {
    static_cast<std::vector<SdlLine>*>(into)->push_back({category, priority, message});
}

// The path a phone takes (SDL's log, which SDL hands to logcat there), through SDL's own output
// function as SDL calls it.
TEST(SdlLogSink, GivesEachShownLineToSdlsLogInTheApplicationCategory) {
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    // SDL has one output function for the whole process, so the current one and its data are saved
    // to be put back for later tests.
    SDL_LogGetOutputFunction(&before, &beforeData);
    std::vector<SdlLine> got;
    SDL_LogSetOutputFunction(&recordSdlLine, &got);
    {
        // The inner scope destroys the log and its sink while the recorder is still installed.
        Log log;
        log.show(std::make_unique<SdlLogSink>(), LogLevel::Error);
        log.info("scene loaded: 0MainScene");
        log.error("Enable Shadow");
        log.fault("image \"art/x.png\": no such file; drawing a placeholder");
        // Text containing format directives must reach SDL as an argument, not as the format
        // itself; otherwise %s and %n would read arguments that were never passed. The line is
        // expected back unchanged.
        log.fault("a %s %n format of its own");
    }
    // Restored before the assertions: a failing ASSERT_EQ returns at once and would leave SDL
    // holding a pointer to the dead local vector.
    SDL_LogSetOutputFunction(before, beforeData);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].priority, SDL_LOG_PRIORITY_ERROR);
    EXPECT_EQ(got[0].message, "error: Enable Shadow");
    // Faults and errors share one SDL priority, so only the text prefix tells them apart in the
    // output.
    EXPECT_EQ(got[1].priority, SDL_LOG_PRIORITY_ERROR);
    EXPECT_EQ(got[1].message, "fault: image \"art/x.png\": no such file; drawing a placeholder");
    EXPECT_EQ(got[2].message, "fault: a %s %n format of its own");
    for (const SdlLine& l : got) EXPECT_EQ(l.category, SDL_LOG_CATEGORY_APPLICATION);
}

TEST(SdlLogSink, InformationGoesAtInfoPriority) {
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    SDL_LogGetOutputFunction(&before, &beforeData);
    std::vector<SdlLine> got;
    SDL_LogSetOutputFunction(&recordSdlLine, &got);
    // Writes to the sink directly, so no Log filter takes part and only the mapping from level to
    // priority is tested.
    SdlLogSink().write(LogLevel::Info, "app paused");
    SDL_LogSetOutputFunction(before, beforeData);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].priority, SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(got[0].message, "app paused");
}

// The limit counts characters of escaped output, without the quotes or the trailing note, while
// the note gives the original size in bytes. With a limit of 6, "abc" uses 3 and the 4-character
// \x1b would make 7, so the cut falls before it and the note says 4 bytes. A 3-byte character
// after "ab" is likewise dropped whole at a limit of 4.
TEST(LogQuote, ShowsAShortPrintablePrefixOfAnyText) {
    struct Case {
        const char* what;
        std::string text;
        size_t max;
        std::string shown;
    };
    const std::string huge(5000, 'a');
    std::string escapes;  // as many \x1b as fit in 60
    // Each escape takes 4 characters, so 60 / 4 = 15 of them fill the limit exactly.
    for (int i = 0; i < 15; ++i) escapes += "\\x1b";
    for (const Case& c : std::vector<Case>{
             {"plain", "0MainScene", 60, "\"0MainScene\""},
             {"empty", "", 60, "\"\""},
             {"quotes and backslashes", "a\"b\\c", 60, R"("a\"b\\c")"},
             {"line breaks and tabs", "a\nb\rc\td", 60, R"("a\nb\rc\td")"},
             {"a terminal's escape", "\x1b[2J\x1b]0;title\x07", 60, R"("\x1b[2J\x1b]0;title\x07")"},
             {"zero and delete bytes", std::string("a\0b\x7f", 4), 60, R"("a\x00b\x7f")"},
             {"a long value", huge, 60, "\"" + huge.substr(0, 60) + "\"... (5000 bytes)"},
             {"printable UTF-8", "Dosa \xc3\xa9 \xe0\xa4\xa6 \xf0\x9f\x8d\xb3", 60,
              "\"Dosa \xc3\xa9 \xe0\xa4\xa6 \xf0\x9f\x8d\xb3\""},
             {"a C1 control in UTF-8",
              "a\xc2\x9b"
              "2Jb",
              60, R"("a\xc2\x9b2Jb")"},
             {"a direction override",
              "abc\xe2\x80\xae"
              "cba",
              60, R"("abc\xe2\x80\xaecba")"},
             {"a line separator",
              "a\xe2\x80\xa8"
              "b",
              60, R"("a\xe2\x80\xa8b")"},
             {"broken UTF-8: a lone lead byte", "\xc3(", 60, R"("\xc3(")"},
             {"broken UTF-8: an overlong slash", "\xc0\xaf", 60, R"("\xc0\xaf")"},
             {"broken UTF-8: a surrogate", "\xed\xa0\x80", 60, R"("\xed\xa0\x80")"},
             {"broken UTF-8: cut short at the end", "ab\xe0\xa4", 60, R"("ab\xe0\xa4")"},
             {"binary bytes", "\xff\xfe\x01", 60, R"("\xff\xfe\x01")"},
             {"the cut never splits an escape", "abc\x1b", 6, "\"abc\"... (4 bytes)"},
             {"the cut never splits a character", "ab\xe0\xa4\xa6", 4, "\"ab\"... (5 bytes)"},
             {"a long binary value stays short", std::string(5000, '\x1b'), 60,
              "\"" + escapes + "\"... (5000 bytes)"},
         })
        EXPECT_EQ(logQuote(c.text, c.max), c.shown) << c.what;
}

TEST(LogQuote, ShownTextIsAlwaysPrintableAsciiOrWholeCharacters) {
    // Every byte value at every place: what comes out holds no control byte and no byte a
    // terminal could take for the start of a command.
    for (int b = 0; b < 256; ++b) {
        // The letter after the byte matters: y is not a UTF-8 continuation byte, so a lead byte
        // such as 0xc3 stays incomplete and has to be escaped.
        const std::string text = "x" + std::string(1, static_cast<char>(b)) + "y";
        const std::string shown = logQuote(text);
        // Read as unsigned char, since a signed char would make bytes from 0x80 up negative and
        // upset both comparisons.
        for (unsigned char c : shown) {
            EXPECT_FALSE(c < 0x20 || c == 0x7f) << "byte " << b;
            EXPECT_LT(c, 0x80) << "a lone byte " << b << " is escaped";
        }
    }
}

TEST(LogPrintable, TellsTextShownAsItIsFromTextThatNeedsEscapes) {
    EXPECT_TRUE(printable(""));
    EXPECT_TRUE(printable("2CholayBathuray"));
    EXPECT_TRUE(printable("tests/scenes/broken.json"));
    // The literal is split because a hex escape takes in all hex digits that follow, and the c of
    // "che" is one.
    EXPECT_TRUE(
        printable("K\xc3\xbc"
                  "che"));
    EXPECT_FALSE(printable("a\x1b[31m"));
    EXPECT_FALSE(printable("a\nb"));
    // A quote is visible, yet it counts as needing an escape because logQuote puts a backslash
    // before it.
    EXPECT_FALSE(printable("a\"b"));
    EXPECT_FALSE(printable("\xc3"));
    // Well-formed UTF-8 is not enough: this is the right-to-left override, which would reorder the
    // text around it.
    EXPECT_FALSE(printable("\xe2\x80\xae"));
}

}  // namespace
}  // namespace kk
