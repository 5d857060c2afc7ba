#pragma once
// The grown-up gate's words, the one text the game shows: for each language the ten number words,
// "zero" to "nine". The table is gate_words.json beside this file; the build makes the C++ table
// and the words' pictures from it, so a language is added there and nowhere else.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kk {

struct GateLanguage {
    const char* code;  // "en"
    std::array<const char*, 10> words;

    /// The digit `word` names, or -1.
    int digitOf(std::string_view word) const;
    /// The picture of the word for `digit`: "art/ui/gate_words/<code>/<digit>.png".
    std::string picture(int digit) const;
};

/// Every language of the table, English first.
std::span<const GateLanguage> gateLanguages();
/// The language whose code is `code` ("en", or "en-GB", "en_US.UTF-8": its first letters),
/// English when the table has none.
const GateLanguage& gateLanguage(std::string_view code);

}  // namespace kk
