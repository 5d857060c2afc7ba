/*
 * Looks up the gate's number words in a table compiled in from the include, so returned references
 * stay valid for the whole run.
 */
#include "shell/gate_words.h"

namespace kk {

namespace {
constexpr GateLanguage kLanguages[] = {
#include "gate_words_table.inc"
};
}  // namespace

int GateLanguage::digitOf(std::string_view word) const {
    for (int d = 0; d < 10; ++d)
        if (word == words[d]) return d;
    return -1;
}

std::string GateLanguage::picture(int digit) const {
    return std::string("art/ui/gate_words/") + code + "/" + std::to_string(digit) + ".png";
}

std::span<const GateLanguage> gateLanguages() { return kLanguages; }

const GateLanguage& gateLanguage(std::string_view code) {
    // "en_US.UTF-8" is cut at the "_" to "en"; a code without a separator is kept whole, and an
    // empty one falls through to English.
    const std::string_view lang = code.substr(0, code.find_first_of("-_.@"));
    for (const GateLanguage& l : kLanguages)
        if (lang == l.code) return l;
    for (const GateLanguage& l : kLanguages)
        if (std::string_view(l.code) == "en") return l;
    return kLanguages[0];
}

}  // namespace kk
