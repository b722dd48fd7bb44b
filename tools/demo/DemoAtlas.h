// The demo's textures, drawn in memory at start so the demo needs no asset files.
#pragma once

#include "engine/assets/TextureAtlas.h"
#include "engine/core/Geometry.h"
#include "engine/display/Texture.h"

#include <memory>

namespace demo {

// One 128 x 128 atlas page cut by a Sparrow-style descriptor into:
//   "pattern" 32 x 32  checkerboard of 16-pixel squares (kPatternA / kPatternB)
//   "panel"   48 x 48  4-pixel kPanelBorder frame around kPanelFill (nine-slice grid 12..36)
//   "button"  64 x 32  16-pixel kButtonCap ends around a kButtonMiddle middle (three-slice caps 16)
//   "gem-0".."gem-3"  32 x 32 diamonds in kGemColours on transparent
//   "photo"   64 x 48  four vertical 16-pixel bands in kPhotoBands
// The colours are flat so screenshots can be probed exactly.
class DemoAtlas {
public:
    static constexpr uint32_t kPatternA = 0x203040, kPatternB = 0x304860;
    static constexpr uint32_t kPanelBorder = 0xE0B040, kPanelFill = 0x402810;
    static constexpr uint32_t kButtonCap = 0x2C8C2C, kButtonMiddle = 0x5CD65C;
    static constexpr uint32_t kGemColours[4] = {0xE04040, 0x4060E0, 0xE0D040, 0x40C060};
    static constexpr uint32_t kPhotoBands[4] = {0xFF2020, 0x20FF20, 0x2020FF, 0xFFFF20};
    static constexpr engine::Rect kPanelGrid{12, 12, 24, 24};
    static constexpr float kButtonCapWidth = 16;

    DemoAtlas();

    engine::TextureRef get(const std::string& name) const { return atlas_.getTexture(name); }
    const engine::TextureAtlas& atlas() const { return atlas_; }

private:
    engine::TextureAtlas atlas_;
};

}  // namespace demo
