#include "platform/core/log.h"

#include <cstdio>

namespace kk {

namespace {
constexpr size_t kMaxCapturedLines = 200000;
}

void Log::write(LogLevel level, std::string_view text) {
    if (echo_ && (level == LogLevel::Error || echoLevel_ == LogLevel::Info)) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
    if (!capture_) return;
    if (lines_.size() >= kMaxCapturedLines)
        lines_.erase(lines_.begin(), lines_.begin() + kMaxCapturedLines / 2);
    lines_.push_back({level, std::string(text)});
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

bool Log::containsError(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace kk
