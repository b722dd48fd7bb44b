// The asset lookups of the game over the engine's loader.
#include "game/Assets.h"

#include <set>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/text/FontRegistry.h"

namespace quiblo {

namespace {

engine::AssetManager* gLoader = nullptr;

void reportMissingOnce(const std::string& what) {
    static std::set<std::string> reported;
    if (reported.insert(what).second) {
        engine::log(what);
    }
}

}  // namespace

const std::array<std::pair<const char*, const char*>, 5> Assets::BITMAP_FONTS = {{
    {"FixedSys72Reg", "FixedSys72Reg-2_0"},
    {"FixedSys48Reg", "FixedSys48Reg-3_0"},
    {"FixedSys36Reg", "FixedSys36Reg-2_0"},
    {"FixedSys28Reg", "FixedSys28Reg-2_0"},
    {"FixedSys24Reg", "FixedSys24Reg-3_0"},
}};

void Assets::loadManager(engine::AssetManager* loader) { gLoader = loader; }

engine::AssetManager* Assets::manager() { return gLoader; }

engine::TextureRef Assets::getTexture(const std::string& name) {
    if (!gLoader) {
        reportMissingOnce("texture before the asset loader: " + name);
        return nullptr;
    }
    return gLoader->getTexture(name);  // the loader logs absent names once
}

MenuBgTextures Assets::getMenuBgTextures() {
    MenuBgTextures bg;
    bg.texture = getTexture(MENU_BG_TEXTURE);
    if (bg.texture) {
        // The panel art's stretchable centre: a wide, short band (1/12 in, 1/4 down, 10/12 by 1/8), so the
        // rounded corners and the top strip keep their size however the panel grows.
        const float w = bg.texture->width();
        const float h = bg.texture->height();
        bg.grid = engine::Rect{w / 12, h / 4, w * 10 / 12, h / 8};
    }
    return bg;
}

std::string Assets::getSFX(const std::string& name) {
    if (!hasSFX(name)) {
        reportMissingOnce("sound not loaded: " + name);
        return {};
    }
    return gLoader->soundPath(name);
}

bool Assets::hasSFX(const std::string& name) { return gLoader && gLoader->hasSound(name); }

int Assets::loadBitmapFonts() {
    int found = 0;
    for (const auto& [name, page] : BITMAP_FONTS) {
        engine::BitmapFont* font = gLoader ? gLoader->getBitmapFont(name) : nullptr;
        if (!font) {
            font = engine::FontRegistry::shared().findBitmapFont(name);
        }
        if (font) {
            ++found;
        } else {
            reportMissingOnce(std::string("bitmap font not loaded: ") + name + " (page " + page + ")");
        }
    }
    return found;
}

}  // namespace quiblo
