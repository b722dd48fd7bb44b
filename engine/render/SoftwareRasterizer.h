// Draws a draw list into CPU pixels by the rules a GPU follows, so headless pictures match the window's.
#pragma once

#include "engine/display/ImageData.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The rules of SDL's GL renderer: a pixel belongs to a quad when its centre does; texture coordinates
// and colours are interpolated at pixel centres; smoothed pages are sampled bilinearly between texel
// centres, clamped at their edges, others take the nearest texel; the texel is multiplied by the
// vertex colour; clip rectangles cut whole pixels. Straight-alpha sources blend as SDL's "blend" mode
// (colour by source alpha, alpha by one), premultiplied ones (drawings) by one and one minus source
// alpha on every channel. The target holds premultiplied colour, as a GPU render target does.
class SoftwareRasterizer {
public:
    // Draws `list` over `target` (premultiplied RGBA8). Pages without CPU pixels draw nothing.
    static void draw(const DrawList& list, ImageData& target, FrameStats& stats);
    // Fills the target with `c` (straight alpha; stored premultiplied).
    static void clear(ImageData& target, Color c);
};

}  // namespace engine
