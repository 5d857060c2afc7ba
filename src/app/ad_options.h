#pragma once
// Command-line settings of the simulated ad networks: a settings file and a few overrides, so
// every ad path can be produced by hand in the window and scripted in tests.
#include <optional>
#include <string>
#include <vector>

#include "ads/simulated_ads.h"

namespace kk {

class Engine;

struct AdOptions {
    std::string file;  // JSON settings (SimulatedAdSettings::parse); the options below win over it
    std::optional<double> fill;
    std::optional<double> delay;
    std::optional<double> closeAfter;  // negative: never
    std::optional<SimulatedAdSettings::Consent> consent;
    bool failShow = false;
    /// The ads' rules profile for the whole run: families (on) or plain (off); unset: the ad
    /// manager's own setting, families unless its scene says otherwise.
    std::optional<bool> families;
};

/// Reads the ad option at `args[i]` (and its value, advancing `i`). 1 when it was one, 0 when
/// `args[i]` is not an ad option, -1 with `error` set for a bad value.
int parseAdOption(const std::vector<std::string>& args, size_t& i, AdOptions& out,
                  std::string& error);

/// The settings file (if any) with the overrides applied; false with `error` set when the file
/// cannot be read or is refused.
bool buildAdSettings(const AdOptions& options, SimulatedAdSettings& out, std::string& error);

/// One line each for --help: option, its value, what it does.
struct AdOptionDoc {
    const char* name;
    const char* arg;
    const char* help;
};
const std::vector<AdOptionDoc>& adOptionDocs();

/// Applies the run's choice of ad rules, if the options made one, once the networks are
/// installed: it then holds for the whole run.
void applyAdRulesOption(Engine& engine, const AdOptions& options);

}  // namespace kk
