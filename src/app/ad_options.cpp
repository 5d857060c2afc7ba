/*
 * Turns the ad options of the command line into settings in two stages. parseAdOption takes one
 * option per call and keeps what was given in an AdOptions; buildAdSettings later lays those
 * values over the settings file, which itself lies over the defaults. As the file is read only in
 * the second stage, an override wins whether it stands before or after --ads. The families choice
 * goes its own way, through applyAdRulesOption, because it acts on an engine.
 */
#include "app/ad_options.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "ads/ad_rules.h"
#include "app/option_values.h"

namespace kk {

namespace {
constexpr size_t kMaxFileBytes = 64u << 10;

bool number(const std::string& s, double lo, double hi, double& out) {
    return parseNumberIn(s, lo, hi, out);
}
}  // namespace

const std::vector<AdOptionDoc>& adOptionDocs() {
    static const std::vector<AdOptionDoc> docs{
        {"--ads", "FILE",
         "settings of the simulated ad networks (JSON: fill, fallbackFill, fallbackUnfilledFirst, "
         "loadDelay, failShow, consent, consentKnown, closeAfter, openDelay, rewardAfter, "
         "fallbackSupported, fallbackInitFails, seed)"},
        {"--ad-fill", "P",
         "chance 0..1 that an ad request is filled, on both networks (default 1)"},
        {"--ad-delay", "S", "seconds each ad load, start-up or consent answer takes (default 0.5)"},
        {"--ad-fail-show", "", "every full-screen ad fails to show"},
        {"--ad-close", "S|never",
         "full-screen test ads close by themselves after S seconds, or only by their close control "
         "(default 5)"},
        {"--consent", "granted|denied|error",
         "how gathering the user's consent for ads ends (default granted)"},
        {"--families", "on|off",
         "the families rules for ads and the grown-up gate (on, the default), or the plain ad "
         "rules with no gate (off)"},
    };
    return docs;
}

int parseAdOption(const std::vector<std::string>& args, size_t& i, AdOptions& out,
                  std::string& error) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) { return takeOptionValue(args, i, v, error); };
    std::string v;
    double d = 0;
    if (a == "--ads") {
        if (!value(out.file)) return -1;
    } else if (a == "--ad-fill") {
        if (!value(v)) return -1;
        // The comma expression stores the message and then yields -1 as the return value; the same
        // form reports each bad value below.
        if (!number(v, 0, 1, d)) return error = "--ad-fill takes a number from 0 to 1", -1;
        out.fill = d;
    } else if (a == "--ad-delay") {
        if (!value(v)) return -1;
        if (!number(v, 0, 3600, d)) return error = "--ad-delay takes seconds from 0 to 3600", -1;
        out.delay = d;
    } else if (a == "--ad-fail-show") {
        out.failShow = true;
    } else if (a == "--ad-close") {
        if (!value(v)) return -1;
        // -1 can mean never because the number branch accepts only 0 to 3600, so a typed number
        // cannot collide with it.
        if (v == "never")
            out.closeAfter = -1;
        else if (number(v, 0, 3600, d))
            out.closeAfter = d;
        else
            return error = "--ad-close takes seconds from 0 to 3600, or never", -1;
    } else if (a == "--consent") {
        if (!value(v)) return -1;
        SimulatedAdSettings::Consent c;
        if (!SimulatedAdSettings::parseConsent(v, c))
            return error = "--consent takes granted, denied or error", -1;
        out.consent = c;
    } else if (a == "--families") {
        if (!value(v)) return -1;
        if (v != "on" && v != "off") return error = "--families takes on or off", -1;
        out.families = v == "on";
    } else {
        // Nothing has been consumed here and `i` has not moved, so the caller can report the
        // argument as unknown.
        return 0;
    }
    return 1;
}

bool buildAdSettings(const AdOptions& o, SimulatedAdSettings& out, std::string& error) {
    // Filled apart from `out`, which therefore keeps its old contents on each failing return.
    SimulatedAdSettings s;
    if (!o.file.empty()) {
        std::ifstream in(o.file, std::ios::binary);
        if (!in) {
            error = o.file + ": cannot open";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (text.str().size() > kMaxFileBytes) {
            error = o.file + ": file too large";
            return false;
        }
        std::string why;
        if (!SimulatedAdSettings::parse(text.str(), s, why)) {
            error = o.file + ": " + why;
            return false;
        }
    }
    // Presence is tested, not the value, so --ad-fill 0 counts. With fill 0.2 and fallbackFill 0.9
    // in the file, --ad-fill 0.5 makes both 0.5.
    if (o.fill) s.fill = s.fallbackFill = *o.fill;
    if (o.delay) s.loadDelay = *o.delay;
    if (o.closeAfter) s.closeAfter = *o.closeAfter;
    if (o.consent) s.consent = *o.consent;
    // The flag can only switch this on; a true from the file stays true without it.
    if (o.failShow) s.failShow = true;
    out = s;
    return true;
}

void applyAdRulesOption(Engine& engine, const AdOptions& options) {
    if (options.families) useAdRules(engine, AdRules::profile(*options.families), /*fixed=*/true);
}

}  // namespace kk
