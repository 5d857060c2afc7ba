#pragma once
// Decoding of downloaded pictures. Only PNG and JPEG are accepted: the format and the pixel size
// are read from the header first, so an oversized or foreign body never reaches a decoder, and
// then the format's own decoder runs (never a loader that guesses the format).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kk {

/// Largest width or height a downloaded picture may have.
inline constexpr int kMaxDecodedImageSide = 2048;

enum class ImageFormat { Unknown, Png, Jpeg, Bmp };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

/// Format and pixel size from the leading bytes of a PNG (signature, then the IHDR chunk) or a
/// JPEG (start marker, then the first frame header). Unknown when the bytes are neither, the
/// header is cut short, or a side is zero.
ImageHeader readImageHeader(std::string_view bytes);

/// Format and pixel size from a BMP file's headers (file header, then the DIB header; a
/// top-down picture's negative height read as its size). Unknown when the bytes are not a BMP,
/// are cut short, or a side is zero. Never returned by readImageHeader: downloads are never BMP.
ImageHeader readBmpHeader(std::string_view bytes);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top
};

/// Decodes a PNG or JPEG held in memory into RGBA pixels. Nothing (with `error` set) when the
/// bytes are not such an image, a side exceeds `maxSide`, the data is broken, or the decoded
/// size differs from the header's. Safe to call from any thread; needs no video device.
std::optional<DecodedImage> decodeImage(std::string_view bytes, std::string& error,
                                        int maxSide = kMaxDecodedImageSide);

}  // namespace kk
