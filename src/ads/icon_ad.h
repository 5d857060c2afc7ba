#pragma once
// One cross-promotion icon record: mapped from a flat JSON object of the icon feed, then given
// its downloaded picture.
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/assets.h"

namespace kk {

class Engine;

struct IconAd {
    int id = 0;
    std::string bundle_id;
    std::string image_url;  // read from the feed, not used
    bool active = false;
    std::string image_link;
    std::string hit_link;
    // Filled at run time.
    SpriteRef myTexture;  // the downloaded picture's pixels
    bool ready = false;
    SpriteRef spriteRunTime;  // the whole picture, pivot at its centre, shown by the slots

    /// Maps one JSON object by key name; keys it does not know are ignored and absent keys keep
    /// their defaults. Null, with `error` set, when the text is not a JSON object or a known key
    /// holds a value of the wrong kind.
    static std::shared_ptr<IconAd> CreateIconFromJSON(std::string_view text,
                                                      std::string* error = nullptr);

    /// A tap: opens the promoted app's page, `storeAddress` followed by `bundle_id`, through the
    /// grown-up gate, and once the gate has passed (at once without one) sends one GET to
    /// `hit_link` and ignores its outcome. A `bundle_id` that is not a package name is refused
    /// with an error and nothing is sent; a `hit_link` that is not http(s) is refused with an
    /// error and the page still opens.
    void CallIcon(Engine& engine, std::string_view storeAddress) const;

    /// Letters, digits and underscores in dot-separated parts, each part starting with a letter.
    static bool validPackageName(std::string_view name);
};

}  // namespace kk
