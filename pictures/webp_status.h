// The WebP readers' reasons, shared by the still reader and the frames.
#pragma once

#include <webp/decode.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace glyphora::pictures {

// "WebP: why".
std::string Webp_Reason(const std::string& why);
// The reason for one of libwebp's status codes (VP8StatusCode), empty for success.
std::string Webp_Status_Problem(int status);
// As Webp_Header_Problem (webp_frames.h), also giving what libwebp read of the headers.
std::string Webp_Header_Problem(const uint8_t* bytes, size_t size, WebPBitstreamFeatures& features);

}  // namespace glyphora::pictures
