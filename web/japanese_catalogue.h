// The Japanese message catalogue (po/ja.po as msgfmt writes it), carried
// inside the page's WebAssembly module: the readers' reasons are shown in it.
#pragma once

#include <cstdint>
#include <span>

namespace glyphora::web {

std::span<const uint8_t> Japanese_Catalogue();

}  // namespace glyphora::web
