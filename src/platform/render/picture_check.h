#pragma once
// The structure of a downloaded picture, checked before any decoder sees it: a decoder trusts
// the lengths a file states, so a chunk or segment that claims more bytes than the file holds,
// a damaged chunk, or chunks in an order no encoder writes are refused here. A pure function
// over the bytes (no threads, no allocation beyond the reason), for every build that decodes
// downloads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/image_decode.h"

namespace kk {

/// Largest ancillary PNG chunk (text, colour profile, ...) a downloaded picture may carry: an
/// icon needs none of them, and a decoder that keeps one holds its bytes.
inline constexpr uint32_t kMaxAncillaryChunkBytes = 64u << 10;
/// Most scans a JPEG may have: a progressive encoder writes about ten; each scan costs a decoder
/// a pass over the whole picture.
inline constexpr int kMaxJpegScans = 64;

struct PictureCheck {
    ImageHeader header;   // format and size, read from the checked header
    std::string problem;  // what is wrong, one line; empty when the picture may be decoded
    bool ok() const { return problem.empty(); }
};

/// Checks a PNG's chunks from its signature to its end (each length within the bytes that
/// remain, a matching CRC, IHDR first and sound, PLTE before the data, the IDAT chunks present and
/// together, ancillary chunks of at most kMaxAncillaryChunkBytes, IEND last) or a JPEG's markers
/// (each segment within the bytes, one sound frame header before the first scan, at most
/// kMaxJpegScans scans, the end marker last). A side above `maxSide` is refused too.
PictureCheck checkPicture(std::string_view bytes, int maxSide = kMaxDecodedImageSide);

/// The CRC-32 of PNG chunks (ISO 3309, as zlib computes it) of `bytes`.
uint32_t pngCrc32(std::string_view bytes);

}  // namespace kk
