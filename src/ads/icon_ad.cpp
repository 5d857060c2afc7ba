/*
 * Turns one feed object into an icon record and carries out a tap on it. Parsing checks just the
 * kind of each known value; what `bundle_id` and `hit_link` contain is checked at the tap, before
 * they are used. From there the store address and an optional report go to the grown-up gate
 * together.
 */
#include "ads/icon_ad.h"

#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/os/os_services.h"
#include "run/grown_up_ask.h"

namespace kk {

namespace {

using Json = nlohmann::json;

// Accepts whole numbers that fit an int and leaves `out` alone otherwise: 3000000000 is above
// 2147483647 and refused, and 1.0 is refused as a floating-point value.
bool readInt(const Json& v, int& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        // Unsigned values are compared unsigned, since 18446744073709551615 read as int64_t would
        // become -1 and pass the range test.
        if (v.get<uint64_t>() > uint64_t(INT32_MAX)) return false;
    } else if (v.get<int64_t>() > INT32_MAX || v.get<int64_t>() < INT32_MIN) {
        return false;
    }
    out = static_cast<int>(v.get<int64_t>());
    return true;
}

}  // namespace

std::shared_ptr<IconAd> IconAd::CreateIconFromJSON(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<IconAd> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // With exceptions off, bad text yields a discarded value, which the next line tests.
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("not a JSON object");
    auto ad = std::make_shared<IconAd>();
    for (auto& [key, value] : j.items()) {
        bool kindOk = true;
        if (key == "id") {
            kindOk = readInt(value, ad->id);
        } else if (key == "active") {
            kindOk = value.is_boolean();
            if (kindOk) ad->active = value.get<bool>();
        } else {
            std::string* target = key == "bundle_id"    ? &ad->bundle_id
                                  : key == "image_url"  ? &ad->image_url
                                  : key == "image_link" ? &ad->image_link
                                  : key == "hit_link"   ? &ad->hit_link
                                                        : nullptr;
            // Skipped before the kind is checked, so an unknown key may hold anything; a known key
            // holding null is refused.
            if (!target) continue;
            kindOk = value.is_string();
            if (kindOk) *target = value.get<std::string>();
        }
        if (!kindOk) return fail("key \"" + key + "\" holds a value of the wrong kind");
    }
    return ad;
}

// `partStart` is true while a part still needs its first letter. So "com.kk.game" and the single
// part "game" pass, "com..kk" fails at the second dot, "com.1kk" at the digit, and "com.kk." at
// the end, where the flag is still set.
bool IconAd::validPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    bool partStart = true;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (partStart) return false;  // empty part
            partStart = true;
            continue;
        }
        // Bytes outside ASCII are refused first, because isalpha and isalnum depend on the locale
        // for them.
        if (u >= 0x80) return false;
        if (partStart ? !std::isalpha(u) : !(std::isalnum(u) || c == '_')) return false;
        partStart = false;
    }
    return !partStart;
}

void IconAd::CallIcon(Engine& engine, std::string_view storeAddress) const {
    // Checked before anything else: a name that passes has no slash, question mark or space, so it
    // cannot change the shape of the address it is appended to.
    if (!validPackageName(bundle_id)) {
        engine.log().fault("icon ad: refused store page for bundle_id " + logQuote(bundle_id, 120));
        return;
    }
    // The tap is reported only once a grown-up has passed the gate and the store page is
    // opening: a gate failed, left or torn down reports nothing. The link is copied, the gate
    // may end after this record has gone.
    std::function<void()> report;
    if (HttpClient::allowedUrl(hit_link))
        report = [&engine, hit = hit_link] {
            // `engine` is held by reference and must outlive the gate.
            engine.http().get(hit);  // the outcome is not needed
        };
    else
        engine.log().fault("icon ad: refused tracking address " + logQuote(hit_link, 120));
    // After a refused `hit_link` the report is empty, and the page is still asked for.
    askGrownUpThenOpen(engine, std::string(storeAddress) + bundle_id, std::move(report));
}

}  // namespace kk
