#pragma once
// Decoding of downloaded pictures with SDL2_image: the header is checked first (format and size),
// so an oversized or foreign body never reaches a decoder, then the format's own decoder runs.
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/image_decode.h"

namespace kk {

/// Decodes a PNG or JPEG held in memory into RGBA pixels, shrunk to at most `fitSide` a side when
/// `fitSide` is above 0 (shrinkToFit, straight from the decoder's pixels). Nothing (with `error`
/// set) when the bytes are not such an image, a side exceeds `maxSide`, the data is broken, or
/// the decoded size differs from the header's. Safe to call from any thread; needs no video device.
std::optional<DecodedImage> decodeImage(std::string_view bytes, std::string& error,
                                        int maxSide = kMaxDecodedImageSide, int fitSide = 0);

}  // namespace kk
