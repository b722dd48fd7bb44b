// Textures, fonts and sounds by name, over the asset loader given at start-up.
#pragma once

#include <array>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/display/Texture.h"
#include "game/core/RuntimeField.h"

namespace engine {
class AssetManager;
}

namespace quiblo {

// The nine-slice background every panel is drawn with: its texture and the centre slice.
struct MenuBgTextures {
    engine::TextureRef texture;  // nullptr when the texture is not loaded
    engine::Rect grid;           // the stretchable middle, in the texture's points
};

// Static façade over the asset loader of the current GameRuntime. Lookups
// before a loader is given, or of names it does not have, answer nothing (and
// are logged once by name).
class Assets {
public:
    Assets() = delete;

    // The runtime's copy: the loader it was given and the asset scale.
    struct State {
        engine::AssetManager* loader = nullptr;  // not owned
        double ASSETSCALEFACTOR = 1;
    };
    // The current runtime's State.
    static State& state();

    // Ratio between the scale textures are used at and the scale they were drawn for.
    static inline RuntimeField<&Assets::state, &State::ASSETSCALEFACTOR> ASSETSCALEFACTOR{};

    static inline const std::string MENU_BG_TEXTURE = "menu-bg-3scale";
    // The five bitmap fonts and their page textures in the font atlas.
    static const std::array<std::pair<const char*, const char*>, 5> BITMAP_FONTS;

    // Keeps the loader (not owned; nullptr forgets it). The loader must outlive
    // its use: give nullptr before it dies, or let the runtime end first.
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
