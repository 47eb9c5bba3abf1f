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
// Why `bytes` cannot be a WebP picture this program reads, judged from its
// RIFF header and chunk lengths and from libwebp's reading of the headers
// (`features`), the size of the picture or canvas included; empty when it may be.
std::string Webp_Header_Problem(const uint8_t* bytes, size_t size, WebPBitstreamFeatures& features);

}  // namespace glyphora::pictures
