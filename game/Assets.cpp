// The asset lookups of the game over the engine's loader.
#include "game/Assets.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/text/FontRegistry.h"
#include "game/GameRuntime.h"

namespace quiblo {

namespace {

engine::AssetManager* loader() { return Assets::state().loader; }

void reportMissingOnce(const std::string& what) { engine::logOnce(what); }

}  // namespace

Assets::State& Assets::state() { return GameRuntime::current().assets; }

const std::array<std::pair<const char*, const char*>, 5> Assets::BITMAP_FONTS = {{
    {"FixedSys72Reg", "FixedSys72Reg-2_0"},
    {"FixedSys48Reg", "FixedSys48Reg-3_0"},
    {"FixedSys36Reg", "FixedSys36Reg-2_0"},
    {"FixedSys28Reg", "FixedSys28Reg-2_0"},
    {"FixedSys24Reg", "FixedSys24Reg-3_0"},
}};

void Assets::loadManager(engine::AssetManager* loader) { state().loader = loader; }

engine::AssetManager* Assets::manager() { return loader(); }

engine::TextureRef Assets::getTexture(const std::string& name) {
    engine::AssetManager* l = loader();
    if (!l) {
        reportMissingOnce("texture before the asset loader: " + name);
        return nullptr;
    }
    return l->getTexture(name);  // the loader logs absent names once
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
    return loader()->soundPath(name);
}

bool Assets::hasSFX(const std::string& name) { return loader() && loader()->hasSound(name); }

int Assets::loadBitmapFonts() {
    int found = 0;
    for (const auto& [name, page] : BITMAP_FONTS) {
        engine::BitmapFont* font = loader() ? loader()->getBitmapFont(name) : nullptr;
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
