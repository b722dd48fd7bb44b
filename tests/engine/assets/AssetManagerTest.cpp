// The asset loader over a throw-away install directory: scales, lookups, progress and bad files.
#include "engine/assets/AssetManager.h"

#include "AssetFolder.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"

#include <gtest/gtest.h>

namespace {

// Writes small files into a temporary folder, points an asset manager at it and follows one path:
// enqueueFolder, then loadQueue or repeated loadStep, then lookups by name. Faults are judged by
// the number and content of log lines, so a LogCapture has to exist before the step it watches.
// The last test takes the same path over generated assets and skips itself when they have not been
// built.
const char* kTerminus = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";

// Both arguments go in unescaped, so callers must pass text that is already valid XML.
std::string atlasXml(const std::string& image, const std::string& entries) {
    return "<TextureAtlas imagePath=\"" + image + "\">" + entries + "</TextureAtlas>";
}

// Describes a font of size 36 with a single glyph, 'A' (id 65), 20 by 30 pixels at the top left
// corner of its page.
std::string fontXml(const std::string& pageFile) {
    return R"(<font><info face="FixedSys36Reg" size="36"/><common lineHeight="40" base="32" scaleW="64" scaleH="64"/>
      <pages><page id="0" file=")" + pageFile + R"("/></pages>
      <chars><char id="65" x="0" y="0" width="20" height="30" xoffset="0" yoffset="4" xadvance="22"/></chars></font>)";
}

// GoogleTest builds a new fixture for each test, so the folder and the registry start empty.
// Managers receive a pointer to fonts; those made in a test body die before the fixture does.
struct AssetManagerTest : ::testing::Test {
    testing_assets::AssetFolder folder;
    engine::FontRegistry fonts;
    // The base directory is set here, so tests can queue folders by paths relative to the
    // temporary root.
    std::unique_ptr<engine::AssetManager> manager(float scale) {
        auto m = std::make_unique<engine::AssetManager>(scale, &fonts);
        m->setBaseDirectory(folder.root());
        return m;
    }
};

TEST_F(AssetManagerTest, TexturesCarryTheScaleTheyWereLoadedAt) {
    folder.writePng("mobile-assets/2x/game.png", 300, 200);
    folder.writeText("mobile-assets/2x/game.xml",
                     atlasXml("game.png", R"(<SubTexture name="panel" x="0" y="0" width="100" height="60"/>)"));
    folder.writePng("mobile-assets/2x/splash.png", 64, 32);
    auto m = manager(2.0f);
    m->enqueueFolder("mobile-assets/2x");
    m->loadQueue();
    const auto panel = m->getTexture("panel");
    ASSERT_TRUE(panel);
    // Sizes come out in points: 100 by 60 pixels at scale 2 give 50 by 30.
    EXPECT_FLOAT_EQ(panel->width(), 50);
    EXPECT_FLOAT_EQ(panel->height(), 30);
    const auto splash = m->getTexture("splash");
    ASSERT_TRUE(splash);
    EXPECT_FLOAT_EQ(splash->width(), 32);
    // The atlas page is not a texture of its own.
    EXPECT_EQ(m->getTextureNames(), (std::vector<std::string>{"panel", "splash"}));
}

TEST_F(AssetManagerTest, ProgressClimbsFromZeroToOneOneFileAtATime) {
    for (int i = 0; i < 5; ++i) folder.writePng("mobile-assets/1x/img" + std::to_string(i) + ".png", 4, 4);
    // A file of another type must not count as a step: with it the first progress value would be
    // 1/6, not 0.2.
    folder.writeText("mobile-assets/1x/readme.txt", "not an asset");
    auto m = manager(1.0f);
    EXPECT_FLOAT_EQ(m->progress(), 1.0f);  // nothing queued
    m->enqueueFolder("mobile-assets/1x");
    EXPECT_TRUE(m->isLoading());
    EXPECT_LT(m->progress(), 1.0f);
    std::vector<float> seen;
    while (m->isLoading()) seen.push_back(m->loadStep());
    // Five images mean five steps of one fifth each, from 0.2 up to 1.0.
    ASSERT_EQ(seen.size(), 5u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_FLOAT_EQ(seen.front(), 0.2f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);

    std::vector<float> reported;
    auto again = manager(1.0f);
    again->loadQueue([&](float p) { reported.push_back(p); });
    EXPECT_EQ(reported, std::vector<float>{1.0f});  // an empty queue still finishes
}

TEST_F(AssetManagerTest, LookupByPrefixIsSortedByName) {
    folder.writePng("a/page.png", 64, 64);
    // The tiles are listed as 10, 02, 01 with another name between them, so file order cannot pass
    // for sorted order.
    folder.writeText("a/page.xml", atlasXml("page.png", R"(
        <SubTexture name="tile-10" x="0" y="0" width="8" height="8"/>
        <SubTexture name="tile-02" x="8" y="0" width="8" height="8"/>
        <SubTexture name="hand" x="16" y="0" width="8" height="8"/>
        <SubTexture name="tile-01" x="24" y="0" width="8" height="8"/>)"));
    auto m = manager(1.0f);
    m->enqueueFolder("a");
    m->loadQueue();
    const auto tiles = m->getTextures("tile-");
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0], m->getTexture("tile-01"));
    EXPECT_EQ(tiles[1], m->getTexture("tile-02"));
    EXPECT_EQ(tiles[2], m->getTexture("tile-10"));
    EXPECT_TRUE(m->getTextures("nothing-").empty());
}

TEST_F(AssetManagerTest, BadFilesGiveOneLineEachAndTheirNamesAreAbsent) {
    folder.writePng("bad/truncated.png", 32, 32);
    // Forty bytes keep the PNG signature (8) and the header chunk (25) whole and cut off inside
    // what follows, so the size is readable but the picture is not.
    folder.truncate("bad/truncated.png", 40);
    folder.writeText("bad/garbage.png", "this is not a picture");
    folder.writeText("bad/garbage.xml", "<<< not xml");
    folder.writeText("bad/other.xml", "<config/>");
    // A sound descriptor whose image does not exist; the log is expected to name the image,
    // missing.png.
    folder.writeText("bad/nopage.xml", atlasXml("missing.png", R"(<SubTexture name="lost" x="0" y="0" width="8" height="8"/>)"));
    // An image path that climbs out of the asset folder is treated as a bad file: one line naming
    // the descriptor, and no "sneaky" texture.
    folder.writeText("bad/escape.xml", atlasXml("../../etc/passwd", R"(<SubTexture name="sneaky" x="0" y="0" width="8" height="8"/>)"));
    folder.writePng("bad/small.png", 16, 16);
    // The page is 16 pixels wide, and "outside" would reach 8 + 16 = 24. Only that entry is lost;
    // "inside" from the same atlas must still be found.
    folder.writeText("bad/small.xml", atlasXml("small.png", R"(<SubTexture name="inside" x="0" y="0" width="16" height="16"/>
        <SubTexture name="outside" x="8" y="8" width="16" height="16"/>)"));
    // The body is 5 MiB of spaces (5u << 20). The expected line names huge.xml itself, not the
    // absent x.png.
    folder.writeText("bad/huge.xml", "<TextureAtlas imagePath='x.png'>" + std::string(5u << 20, ' ') + "</TextureAtlas>");
    engine::LogCapture capture;
    auto m = manager(1.0f);
    m->enqueueFolder("bad");
    m->enqueueFolder("not-there");
    m->loadQueue();
    const std::string log = capture.text();
    for (const char* file : {"truncated.png", "garbage.png", "garbage.xml", "other.xml", "missing.png", "escape.xml",
                             "small.xml", "huge.xml", "not-there"}) {
        EXPECT_NE(log.find(file), std::string::npos) << file << "\n" << log;
    }
    // Nine names were looked for and nine lines are allowed, so a file that complained twice would
    // fail here.
    EXPECT_EQ(capture.lineCount(), 9) << log;
    // Cleared so that the lines from the failed lookups are counted apart from those of loading.
    capture.clear();
    for (const char* name : {"truncated", "garbage", "lost", "sneaky", "outside"}) EXPECT_EQ(m->getTexture(name), nullptr) << name;
    EXPECT_EQ(capture.lineCount(), 5);  // one "not found" each
    m->getTexture("lost");
    EXPECT_EQ(capture.lineCount(), 5);  // and only once
    EXPECT_TRUE(m->getTexture("inside"));
}

TEST_F(AssetManagerTest, BitmapFontWithItsOwnPageIsRegisteredWithoutSmoothing) {
    folder.writePng("mobile-assets/fonts-atlas/FixedSys36Reg_0.png", 64, 64);
    folder.writeText("mobile-assets/fonts-atlas/FixedSys36Reg.xml", fontXml("FixedSys36Reg_0.png"));
    auto m = manager(1.0f);
    m->enqueueFolder("mobile-assets/fonts-atlas");
    m->loadQueue();
    engine::BitmapFont* font = m->getBitmapFont("FixedSys36Reg");
    ASSERT_TRUE(font);
    // The manager and the registry hand out the same font object, not two copies.
    EXPECT_EQ(fonts.findBitmapFont("FixedSys36Reg"), font);
    ASSERT_TRUE(font->glyph(U'A', 0));
    EXPECT_FALSE(font->glyph(U'A', 0)->texture->page->smoothing);
}

TEST_F(AssetManagerTest, BitmapFontPageCanBeAnAtlasTexture) {
    // The page named in the descriptor is a region of the font atlas, found by name.
    folder.writePng("fonts/fonts.png", 128, 128);
    folder.writeText("fonts/fonts.xml",
                     atlasXml("fonts.png", R"(<SubTexture name="FixedSys36Reg-2_0" x="64" y="64" width="64" height="64"/>)"));
    // The descriptor names a .png that was never written; the page is found as the atlas entry of
    // that name without its extension.
    folder.writeText("fonts/FixedSys36Reg.xml", fontXml("FixedSys36Reg-2_0.png"));
    auto m = manager(2.0f);
    m->enqueueFolder("fonts");
    m->loadQueue();
    engine::BitmapFont* font = m->getBitmapFont("FixedSys36Reg");
    ASSERT_TRUE(font);
    const auto a = font->glyph(U'A', 0);
    ASSERT_TRUE(a && a->texture);
    // The region is in pixels of the atlas page: the glyph sits at 0,0 of an entry that starts at
    // 64,64. The glyph's yoffset of 4 plays no part in it.
    EXPECT_EQ(a->texture->region, (engine::Rect{64, 64, 20, 30}));
    EXPECT_FLOAT_EQ(font->nativeSize(), 18);  // 36 pixels at 2 pixels per point
}

TEST_F(AssetManagerTest, FontWithoutItsPageIsAbsent) {
    folder.writeText("fonts/Lonely.xml", fontXml("Lonely_0.png"));
    engine::LogCapture capture;
    auto m = manager(1.0f);
    m->enqueueFolder("fonts");
    m->loadQueue();
    EXPECT_EQ(m->getBitmapFont("Lonely"), nullptr);
    // Counted after the failed lookup, so the single line covers both loading and getBitmapFont.
    EXPECT_EQ(capture.lineCount(), 1) << capture.text();
    EXPECT_TRUE(capture.contains("Lonely_0.png"));
}

TEST_F(AssetManagerTest, TrueTypeFontsAndSoundsAreRegisteredByFileName) {
    std::filesystem::create_directories(folder.path("mixed"));
    // Copied under another file name to show that the name, not the font's content, is the key.
    // copy_file throws if the system font is not installed, which fails the test.
    std::filesystem::copy_file(kTerminus, folder.path("mixed/FixedSysE.ttf"));
    // Four bytes, just the marker that opens an Ogg page, so registering a sound cannot depend on
    // decodable audio.
    folder.writeText("mobile-assets/mp3-tracks/Menu.ogg", "OggS");
    auto m = manager(1.0f);
    m->enqueueFolder("mixed");
    m->enqueueFolder("mobile-assets/mp3-tracks");
    m->loadQueue();
    EXPECT_TRUE(fonts.find("FixedSysE"));
    EXPECT_EQ(m->getBitmapFont("FixedSysE"), nullptr);  // not a bitmap font
    EXPECT_TRUE(m->hasSound("Menu"));
    // Loading also registers the sound with the shared sound service, not just with this manager.
    EXPECT_TRUE(engine::services().sound().has("Menu"));
    EXPECT_EQ(m->soundPath("Menu"), folder.path("mobile-assets/mp3-tracks/Menu.ogg").string());
    EXPECT_EQ(m->soundPath("quiblo-christmas"), "");
}

TEST_F(AssetManagerTest, RestoreListenersHearOfRestoredTexturesAndMayLeave) {
    auto m = manager(1.0f);
    int first = 0, second = 0;
    int id = 0;
    // The id is captured by reference because it is assigned only after addRestoreListener
    // returns. The listener removes itself in the middle of a notification, and the one after it
    // must still be called in that same round: first ends at 1, second at 2.
    id = m->addRestoreListener([&] {
        ++first;
        m->removeRestoreListener(id);
    });
    m->addRestoreListener([&] { ++second; });
    m->notifyTexturesRestored();
    m->notifyTexturesRestored();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(AssetManagerTest, VerboseLoadingNamesEachFile) {
    folder.writePng("v/one.png", 2, 2);
    auto m = manager(1.0f);
    // Set before loading, since the line is written as each file loads.
    m->setVerbose(true);
    engine::LogCapture capture;
    m->enqueueFolder("v");
    m->loadQueue();
    EXPECT_EQ(capture.lineCount(), 1);
    EXPECT_TRUE(capture.contains("one.png"));
}

TEST_F(AssetManagerTest, DuplicateNamesKeepTheFirstAndSayWhere) {
    folder.writePng("d/a/logo.png", 8, 8);
    folder.writePng("d/b/logo.png", 16, 16);
    engine::LogCapture capture;
    auto m = manager(1.0f);
    m->enqueueFolder("d");
    m->loadQueue();
    ASSERT_TRUE(m->getTexture("logo"));
    // Width 8 identifies the logo from d/a; the one in d/b is 16 wide.
    EXPECT_FLOAT_EQ(m->getTexture("logo")->width(), 8);
    EXPECT_EQ(capture.lineCount(), 1);
    // Both files are called logo.png, so the line has to include the folder to tell which was left
    // out.
    EXPECT_TRUE(capture.contains("b/logo.png")) << capture.text();
}

}  // namespace

namespace {

// The atlases the art generator writes into the build's install tree load without a complaint.
TEST(GeneratedAssets, AtlasFoldersOfEveryScaleLoadCleanly) {
    const std::filesystem::path base = QUIBLO_RUNTIME_DIR;
    // Only the 1x folder is probed. Once it exists, the other two must as well, because a missing
    // folder logs a line and the empty-log check below would fail.
    if (!std::filesystem::is_directory(base / "mobile-assets/1x")) GTEST_SKIP() << "no generated assets in " << base;
    // The scale comes from this table and not from the folder's name: 0.5x loads at 2/3 and 2x at
    // 4/3.
    for (const auto& [folder, scale] : {std::pair{"mobile-assets/0.5x", 2.0f / 3.0f}, std::pair{"mobile-assets/1x", 1.0f},
                                        std::pair{"mobile-assets/2x", 4.0f / 3.0f}}) {
        engine::FontRegistry fonts;
        engine::AssetManager m(scale, &fonts);
        m.setBaseDirectory(base);
        engine::LogCapture capture;
        m.enqueueFolder(folder);
        m.loadQueue();
        // An empty log also rules out duplicate names and regions outside their page, since both
        // write a line.
        EXPECT_EQ(capture.text(), "") << folder;
        const auto names = m.getTextureNames();
        EXPECT_FALSE(names.empty()) << folder;
        for (const auto& name : names) {
            const auto t = m.getTexture(name);
            ASSERT_TRUE(t && t->page) << name;
            EXPECT_FLOAT_EQ(t->page->scale(), scale);
        }
    }
    // The font and music folders, once their generators write them, load cleanly too.
    for (const char* folder : {"mobile-assets/fonts-atlas", "mobile-assets/mp3-tracks"}) {
        // These folders are optional one by one, so an absent one is passed over without skipping
        // the test.
        if (!std::filesystem::is_directory(base / folder)) continue;
        engine::FontRegistry fonts;
        engine::AssetManager m(1.0f, &fonts);
        m.setBaseDirectory(base);
        engine::LogCapture capture;
        m.enqueueFolder(folder);
        m.loadQueue();
        EXPECT_EQ(capture.text(), "") << folder;
    }
}

}  // namespace
