#include "platform/os/preferences_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kk {

namespace {

/// `value` without its trailing slashes when it is an absolute path, else nothing.
std::optional<std::string> absolute(std::optional<std::string> value) {
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    while (value->size() > 1 && value->back() == '/') value->pop_back();
    if (*value == "/") value->clear();  // joined with "/..." below
    return value;
}

std::optional<std::string> dataHome(const UserEnvironment& env) {
    if (auto x = absolute(env.variable("XDG_DATA_HOME"))) return x;
    if (auto h = absolute(env.variable("HOME"))) return *h + "/.local/share";
    if (auto p = absolute(env.passwordHome ? env.passwordHome() : std::nullopt))
        return *p + "/.local/share";
    return std::nullopt;
}

}  // namespace

UserEnvironment systemEnvironment() {
    UserEnvironment env;
    env.variable = [](const char* name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name)) return std::string(v);
        return std::nullopt;
    };
    env.passwordHome = []() -> std::optional<std::string> {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
        struct passwd pw;
        struct passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
            !found->pw_dir)
            return std::nullopt;
        return std::string(found->pw_dir);
    };
    return env;
}

std::string userPreferencesFolder(const UserEnvironment& env) {
    const auto base = dataHome(env);
    return base ? *base + "/kidskitchen/kids-kitchen" : std::string();
}

std::string formerPreferencesFolder(const UserEnvironment& env) {
    // As the headless runs chose it: the data home variable when set, else HOME; never the
    // current folder they fell back to without either.
    const auto xdg = env.variable("XDG_DATA_HOME");
    if (xdg && !xdg->empty()) {
        const auto x = absolute(xdg);
        return x ? *x + "/kids-kitchen" : std::string();
    }
    const auto h = absolute(env.variable("HOME"));
    return h ? *h + "/.local/share/kids-kitchen" : std::string();
}

}  // namespace kk
