// Which source pixel a stretch copy without blending takes for each destination
// pixel, as the Windows graphics system under Wine does it (COLORONCOLOR). The
// Linux front end scales with this rule so that it gives the same text as the
// Windows program.
#pragma once

namespace glyphora {

enum class Stretch_Axis { Horizontal, Vertical };

// The source index (0 .. source_extent - 1) for destination index `dest` when
// source_extent pixels are stretched over dest_extent pixels.
int Stretch_Source_Index(int dest, int dest_extent, int source_extent, Stretch_Axis axis);

}  // namespace glyphora
