// Asset lookups over the loader: textures, the panel background grid, sounds and fonts.
#include <gtest/gtest.h>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/ImageData.h"
#include "engine/display/TexturePage.h"
#include "game/Assets.h"

namespace quiblo {
namespace {

// Checks what asset lookups answer with and without a loader. With none set, they give a null
// texture, an empty sound name or a font count of 0, and the missing names are logged. The loader
// is state shared by both tests, so the one that sets it has to clear it again.
TEST(Assets, LookupsWithoutALoaderAnswerNothing) {
    engine::LogCapture log;
    EXPECT_EQ(Assets::getTexture("tile-white"), nullptr);
    EXPECT_EQ(Assets::getMenuBgTextures().texture, nullptr);
    EXPECT_EQ(Assets::getSFX("Menu"), "");
    EXPECT_EQ(Assets::loadBitmapFonts(), 0);
    EXPECT_TRUE(log.contains("tile-white"));
    EXPECT_TRUE(log.contains("FixedSys72Reg"));
}

TEST(Assets, TexturesAndThePanelGrid) {
    engine::AssetManager loader(1.0f);
    // Not square, so a swapped width and height shows.
    auto page = engine::TexturePage::fromImage(engine::ImageData(96, 48), 1.0f);
    ASSERT_TRUE(loader.addTexture("menu-bg-3scale", engine::Texture::fromPage(page)));
    Assets::loadManager(&loader);
    EXPECT_EQ(Assets::manager(), &loader);
    const MenuBgTextures bg = Assets::getMenuBgTextures();
    ASSERT_NE(bg.texture, nullptr);
    EXPECT_FLOAT_EQ(bg.grid.x, 8);
    EXPECT_FLOAT_EQ(bg.grid.y, 12);
    EXPECT_FLOAT_EQ(bg.grid.width, 80);
    EXPECT_FLOAT_EQ(bg.grid.height, 6);
    // Both lookups hand out the same texture object, so the pointers can be compared directly.
    EXPECT_EQ(Assets::getTexture("menu-bg-3scale"), bg.texture);
    EXPECT_EQ(Assets::getTexture("no-such-texture"), nullptr);
    EXPECT_FALSE(Assets::hasSFX("Menu"));
    // Assets keeps a pointer to the loader, which is a local destroyed when this test ends.
    // Clearing it avoids a dangling pointer.
    Assets::loadManager(nullptr);
}

}  // namespace
}  // namespace quiblo
