#include "platform/core/log.h"

#include <cstdio>

namespace kk {

namespace {
constexpr size_t kMaxCapturedLines = 200000;
}

std::string formatLogLine(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Fault   ? "fault: "
                         : level == LogLevel::Error ? "error: "
                                                    : "";
    return prefix + std::string(text);
}

void StderrLogSink::write(LogLevel level, std::string_view text) {
    const std::string line = formatLogLine(level, text);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::write(LogLevel level, std::string_view text, bool sound) {
    if (sink_ && (shows(level) || (sound && showSounds_))) sink_->write(level, text);
    if (!capture_) return;
    if (lines_.size() >= kMaxCapturedLines)
        lines_.erase(lines_.begin(), lines_.begin() + kMaxCapturedLines / 2);
    lines_.push_back({level, std::string(text)});
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

bool Log::containsError(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level >= LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::containsFault(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == LogLevel::Fault && l.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point, or 0.
size_t utf8Sequence(std::string_view s, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t n = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Characters that print nothing or move text around: C1 controls, invisible format marks, the
// direction overrides that can make a line read other than it is, line and paragraph breaks.
bool invisible(char32_t cp) {
    return cp < 0xA0 || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF ||
           (cp >= 0xFFF9 && cp <= 0xFFFB);
}

// How the character at the start of `text` is shown, and how many bytes of it that takes.
std::string_view shown(std::string_view text, size_t& used, char (&escape)[5]) {
    static const char* const kHex = "0123456789abcdef";
    const auto b = static_cast<unsigned char>(text[0]);
    used = 1;
    char32_t cp = 0;
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') return text.substr(0, 1);
    if (b >= 0x80)
        if (const size_t n = utf8Sequence(text, cp); n > 0 && !invisible(cp)) {
            used = n;
            return text.substr(0, n);
        }
    escape[0] = '\\';
    const char named = b == '"'    ? '"'
                       : b == '\\' ? '\\'
                       : b == '\n' ? 'n'
                       : b == '\r' ? 'r'
                       : b == '\t' ? 't'
                                   : 0;
    if (named) {
        escape[1] = named;
        return {escape, 2};
    }
    // One byte at a time: the bytes after a broken sequence's first are looked at afresh.
    escape[1] = 'x';
    escape[2] = kHex[b >> 4];
    escape[3] = kHex[b & 0xF];
    return {escape, 4};
}

}  // namespace

std::string logQuote(std::string_view text, size_t max) {
    std::string out = "\"";
    size_t i = 0;
    while (i < text.size()) {
        size_t used = 0;
        char escape[5];
        const std::string_view piece = shown(text.substr(i), used, escape);
        if (out.size() - 1 + piece.size() > max) break;
        out += piece;
        i += used;
    }
    out += '"';
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

bool printable(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t used = 0;
        char escape[5];
        if (shown(text.substr(i), used, escape).data() == escape) return false;
        i += used;
    }
    return true;
}

}  // namespace kk
