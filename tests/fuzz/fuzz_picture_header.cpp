// Picture headers: any leading bytes give a format and a size, or Unknown, never a read past
// their end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/render/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kk::readImageHeader(bytes);
    kk::readBmpHeader(bytes);
    return 0;
}
