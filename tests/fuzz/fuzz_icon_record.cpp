// Icon feed records: any text is an icon record or a reason why not, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/icon_ad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    kk::IconAd::CreateIconFromJSON(std::string_view(reinterpret_cast<const char*>(data), size),
                                   &why);
    return 0;
}
