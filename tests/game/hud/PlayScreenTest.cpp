// The play screen drawn headless: every world and both modes, right- and left-handed, at three stage widths.
#include <cstdlib>
#include <filesystem>

#include "engine/render/HeadlessRenderer.h"
#include "tests/game/hud/HudTestSupport.h"

namespace quiblo::testing {
namespace {

struct Look {
    int w, h;
    int levelType;  // the world; 100 is the puzzle mode's
    bool leftHanded;
};

std::string nameOf(const Look& l) {
    return std::to_string(l.w) + "x" + std::to_string(l.h) + "-type" + std::to_string(l.levelType) +
           (l.leftHanded ? "-left" : "-right");
}

// Every screen the HUD can show, with a board of three layers under it.
// Setting QUIBLO_HUD_PICTURES to a folder draws every look and writes each picture there as a PNG.
class PlayScreenTest : public HudTest {
protected:
    void show(const Look& l) {
        setMode(l.levelType == Common::LEVELTYPE_CHRISTMAS ? Constants::GAMEMODE_PUZZLE : Constants::GAMEMODE_TIMED);
        data().LeftHandEnabled = l.leftHanded;
        data().PaidPowerUps = {{"addtime", 12}, {"collapse", 1}, {"addtiles", 0}};
        Hud& h = build(l.w, l.h);
        Common::LevelType = l.levelType;
        h.redrawBG();
        h.redrawUIButtons();
        board->reset();
        for (int size : {1, 2, 2}) board->addLayer(levelOf(sizedLayer(size)));
        board->setScale(static_cast<float>(Constants::GAMEBOARDBASESCALE));
        board->resetPosition();
        board->update(true);
        h.setScoreText("PIP 123456");
        if (data().isPuzzleMode()) {
            countdown->disable();
            h.setLevelLabel("XMAS-12");
            h.showMoves(true);
            h.setMovesText("7");
        } else {
            countdown->setValue(0.4);
            h.setLevelLabel("LYR 8-10");
        }
        h.updatePowerUps(true, "collapse");
    }

    engine::ImageData render(const Look& l) {
        engine::HeadlessRenderer out(l.w, l.h);
        out.render(*stage);
        if (const char* dir = std::getenv("QUIBLO_HUD_PICTURES")) {
            std::filesystem::create_directories(dir);
            out.savePng((std::filesystem::path(dir) / ("play-" + nameOf(l) + ".png")).string());
        }
        return out.readPixels();
    }

    // Where a text's glyphs are drawn on the stage.
    engine::Rect glyphs(const engine::TextField& t) const {
        return t.getTransformationMatrix(stage.get()).transformBounds(t.textBounds());
    }
};

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f && inner.right() <= outer.right() + 0.01f &&
           inner.bottom() <= outer.bottom() + 0.01f;
}
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

std::vector<Look> everyLook() {
    std::vector<Look> out;
    for (auto [w, h] : {std::pair{960, 640}, std::pair{1136, 640}, std::pair{853, 640}}) {
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 100}) {
            for (bool left : {false, true}) out.push_back({w, h, type, left});
        }
    }
    return out;
}

TEST_F(PlayScreenTest, NothingOverlapsAndEveryTextSitsInsideTheStageAndItsPlate) {
    for (const Look& l : everyLook()) {
        show(l);
        const std::string at = nameOf(l);
        Hud& h = *hud;
        const engine::Rect stageRect{0, 0, static_cast<float>(l.w), static_cast<float>(l.h)};
        // The counts' digits on their plates, the right way round.
        const std::pair<engine::TextField*, GameImage*> counts[] = {{h.txt_layer_cnt.get(), h.ui_rect_1.get()},
                                                                    {h.txt_collapse_cnt.get(), h.ui_rect_2.get()},
                                                                    {h.txt_time_cnt.get(), h.ui_rect_3.get()}};
        for (auto [count, plate] : counts) {
            EXPECT_TRUE(inside(glyphs(*count), drawn(*plate))) << at << " count " << count->text();
            EXPECT_GT(count->getTransformationMatrix(stage.get()).a, 0) << at;
        }
        // Pieces of the HUD that must not touch one another.
        std::vector<std::pair<std::string, engine::Rect>> pieces = {
            {"logo", drawn(*h.logo)},         {"help", drawn(*h.btn_help)},
            {"quit", drawn(*h.btn_quit)},     {"plate 4", drawn(*h.ui_rect_4)},
            {"add time", drawn(*h.powerup_time)}, {"add tiles", drawn(*h.powerup_layer)},
            {"score", drawn(*h.txt_score)},   {"level", drawn(*h.txt_lvl)},
        };
        if (data().isPuzzleMode()) {
            pieces.push_back({"moves", drawn(*h.txt_moves)});
            pieces.push_back({"moves label", drawn(*h.txt_moveslbl)});
        } else {
            pieces.push_back({"timer", drawn(*countdown)});
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_TRUE(inside(pieces[i].second, stageRect)) << at << " " << pieces[i].first << " off the stage";
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                EXPECT_FALSE(overlap(pieces[i].second, pieces[j].second))
                    << at << " " << pieces[i].first << " overlaps " << pieces[j].first;
            }
        }
        // Texts read the right way round in either layout.
        for (auto* text : {h.txt_score.get(), h.txt_lvl.get(), h.txt_moves.get(), h.txt_moveslbl.get()}) {
            EXPECT_GT(text->getTransformationMatrix(stage.get()).a, 0) << at;
        }
    }
}

// Drawing is slow in software: by default one world per mode and hand at each width, every look
// when the pictures are asked for.
std::vector<Look> looksToDraw() {
    if (std::getenv("QUIBLO_HUD_PICTURES")) return everyLook();
    std::vector<Look> out;
    for (int w : {960, 1136, 853}) {
        out.push_back({w, 640, 3, false});
        out.push_back({w, 640, 100, true});
    }
    return out;
}

TEST_F(PlayScreenTest, TheDrawnScreenShowsTheRedCountAndTheWorldsBackground) {
    for (const Look& l : looksToDraw()) {
        show(l);
        const engine::ImageData img = render(l);
        const std::string at = nameOf(l);
        auto pixel = [&](float x, float y) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                                   static_cast<std::size_t>(x)) * 4;
            return engine::Color{img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
        };
        // The add-tiles count is 0: some of its digit's pixels are red.
        const engine::Rect digit = glyphs(*hud->txt_layer_cnt);
        int red = 0;
        for (float y = digit.y; y < digit.bottom(); y += 1) {
            for (float x = digit.x; x < digit.right(); x += 1) {
                const engine::Color c = pixel(x, y);
                if (c.r > 180 && c.g < 60 && c.b < 60) ++red;
            }
        }
        EXPECT_GT(red, 20) << at;
        // The bottom edge, away from the board, shows the background, not the clear colour.
        const engine::Color corner = pixel(static_cast<float>(l.w) / 2, static_cast<float>(l.h) - 3);
        EXPECT_GT(corner.r + corner.g + corner.b, 0) << at;
    }
}

}  // namespace
}  // namespace quiblo::testing
