#pragma once
// Where the stored settings of a desktop run live. Every run, in a window or headless, uses the
// same folder, the one SDL's preference path names on Linux, so a switch set in one is seen in
// the other. It is never a relative path: a game started from some folder must not write there.
#include <functional>
#include <optional>
#include <string>

namespace kk {

/// What the folder is found from: environment variables and the user's entry of the password
/// database. Tests give their own.
struct UserEnvironment {
    /// The value of an environment variable, or nothing when it is unset.
    std::function<std::optional<std::string>(const char* name)> variable;
    /// The home folder of the user running the game, from the password database.
    std::function<std::optional<std::string>()> passwordHome;
};

/// The real environment and password database of this process.
UserEnvironment systemEnvironment();

/// The settings folder: the user's data folder ($XDG_DATA_HOME, else $HOME/.local/share, else
/// the password database's home followed by /.local/share) and then "kidskitchen/kids-kitchen".
/// Empty or relative values are passed over; empty when no absolute folder can be found (the
/// settings are then kept in memory for the run).
std::string userPreferencesFolder(const UserEnvironment& env);

/// The folder headless runs used before the folder was shared ($XDG_DATA_HOME/kids-kitchen, else
/// $HOME/.local/share/kids-kitchen), where settings may still wait to be taken over; empty when
/// it would not be an absolute path.
std::string formerPreferencesFolder(const UserEnvironment& env);

}  // namespace kk
