// Textures, fonts and sounds by name, over the asset loader given at start-up.
#pragma once

#include <array>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/display/Texture.h"

namespace engine {
class AssetManager;
}

namespace quiblo {

// The nine-slice background every panel is drawn with: its texture and the centre slice.
struct MenuBgTextures {
    engine::TextureRef texture;  // nullptr when the texture is not loaded
    engine::Rect grid;           // the stretchable middle, in the texture's points
};

// Static façade over the one asset loader of the run. Lookups before a loader is
// given, or of names it does not have, answer nothing (and are logged once by name).
class Assets {
public:
    Assets() = delete;

    // Ratio between the scale textures are used at and the scale they were drawn for.
    static inline double ASSETSCALEFACTOR = 1;

    static inline const std::string MENU_BG_TEXTURE = "menu-bg-3scale";
    // The five bitmap fonts and their page textures in the font atlas.
    static const std::array<std::pair<const char*, const char*>, 5> BITMAP_FONTS;

    // Keeps the loader (not owned; nullptr forgets it).
    static void loadManager(engine::AssetManager* loader);
    static engine::AssetManager* manager();

    static engine::TextureRef getTexture(const std::string& name);
    static MenuBgTextures getMenuBgTextures();
    // The loaded sound's file, for the sound service; empty when not loaded.
    static std::string getSFX(const std::string& name);
    static bool hasSFX(const std::string& name);

    // Makes sure the five bitmap fonts are registered (the loader registers the
    // descriptors it finds); logs each one that is missing. Answers how many are there.
    static int loadBitmapFonts();
};

}  // namespace quiblo
