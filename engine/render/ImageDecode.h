#pragma once
// Pictures made at run time from encoded image bytes (a downloaded icon), through SDL2_image.
// Only PNG and JPEG are taken, within the limits below; the size is read from the file's header
// before anything is decoded, so a small file cannot ask for a huge picture. Main thread only.
#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/ImageCache.h"

namespace engine {

inline constexpr std::size_t kMaxEncodedImageBytes = std::size_t{1} << 20;  // 1 MiB
// Pixels, either way: a store icon is 512 x 512, and decoding one four times that size on the main
// thread takes a frame's whole time.
inline constexpr int kMaxDecodedImageSide = 512;

// The picture the bytes encode (premultiplied ARGB32, as ImageCache holds files), or why none was
// made: more bytes than the limit, a side over the limit, neither PNG nor JPEG, or bytes that do
// not decode.
Result<std::shared_ptr<const CachedImage>> DecodeImage(std::string_view bytes);
// Loads the decoder (SDL2_image) on a thread of its own, so the first DecodeImage does not wait
// for the disk; without it the first DecodeImage loads it. Any thread, any number of times.
void PrepareImageDecoding();

}  // namespace engine
