// The level viewer's scene: one group of the table on a real board, with gestures, keys and screenshots.
#include "tools/level_viewer/LevelViewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/display/Stage.h"
#include "engine/input/TouchEvent.h"
#include "engine/display/ImageData.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/data/GameData.h"

namespace quiblo {

namespace {

// A dark backdrop in the colour of each level type, so the tiles read as they do in play.
engine::Color backdropFor(int levelType) {
    switch (levelType) {
        case 1: return engine::Color::rgb(0x1B2D4F);
        case 2: return engine::Color::rgb(0x4A2A12);
        case 3: return engine::Color::rgb(0x0F3B38);
        case 4: return engine::Color::rgb(0x4A1C30);
        case 5: return engine::Color::rgb(0x2E1D47);
        case 6: return engine::Color::rgb(0x163E24);
        case 7: return engine::Color::rgb(0x471818);
        case 100: return engine::Color::rgb(0x17402A);
        default: return engine::Color::rgb(0x2A2D33);
    }
}

// A missing data store reads as an empty group, so load falls back to level 0 and reports that
// there is no such group instead of dereferencing null.
std::vector<Level*> groupLevels(int group) {
    if (Common::Data == nullptr) return {};
    return Common::Data->getTimedGroup(group);
}

// Groups of the table in play order.
std::vector<int> tableGroups() {
    std::vector<int> groups;
    if (Common::Data == nullptr) return groups;
    for (const Level& l : Common::Data->Levels) {
        // Each group is kept once, at its first appearance: entries of groups 3, 3, 1, 3 give 3,
        // 1. step walks this order, not the numeric one.
        if (std::find(groups.begin(), groups.end(), l.GroupIndex) == groups.end()) groups.push_back(l.GroupIndex);
    }
    return groups;
}

}  // namespace

// options is moved from here, so the body reads options_ instead. The callbacks and the touch
// listener capture this, so the viewer must stay at one address.
LevelViewer::LevelViewer(engine::App& app, ViewerOptions options) : app_(app), options_(std::move(options)) {
    engine::Stage& stage = app_.stage();
    background_ = std::make_unique<engine::Quad>(stage.stageWidth(), stage.stageHeight(), backdropFor(0));
    stage.addChild(*background_);
    board_ = std::make_unique<Gameboard>();
    board_->init();
    stage.addChild(*board_);
    board_->onScore([this](int score) {
        score_ += score;
        printStatus("score " + std::to_string(score));
    });
    board_->onLayerRemoved([this] {
        if (board_->getTopLayer() == nullptr) {
            printStatus("group cleared");
            return;
        }
        // The new level number must be in place before applyLevelType, which looks the colour up
        // by it; the fit comes last because it measures the layers now on top.
        ++level_;
        if (Common::Data != nullptr) Common::Data->CurrentGroupLevelIndex = level_;
        applyLevelType();
        fitBoard();
        printStatus("layer cleared");
    });
    board_->onLayerStuck([this](const std::string& boost) { printStatus("stuck: try " + boost); });
    board_->onBadTouch([this] { printStatus("that tile cannot start a group"); });
    stageListener_ = stage.addTouchListener([this](engine::TouchEvent& e) { onStageTouch(e); });
    load(options_.group, options_.level);
}

LevelViewer::~LevelViewer() {
    // The stage belongs to the app and lives on after the viewer, so a listener left behind would
    // call into a destroyed object.
    app_.stage().removeTouchListener(stageListener_);
    board_->clear();
    board_.reset();
    background_.reset();
}

void LevelViewer::load(int group, int level) {
    const std::vector<Level*> levels = groupLevels(group);
    group_ = group;
    // std::clamp needs a lower bound that is not above the upper one, so an empty group is handled
    // apart. In a group of four levels, 9 becomes 3 and -2 becomes 0.
    level_ = levels.empty() ? 0 : std::clamp(level, 0, static_cast<int>(levels.size()) - 1);
    board_->clear();
    board_->reset();
    // The board reads the mode (its 10-layer window) and the player's place
    // (the stuck hints of the first group) from the data store, as in play.
    if (Common::Data != nullptr) {
        Common::Data->GameMode = group >= 100 ? Constants::GAMEMODE_PUZZLE : Constants::GAMEMODE_TIMED;
        Common::Data->CurrentGroupIndex = group_;
        Common::Data->CurrentGroupLevelIndex = level_;
    }
    if (options_.maxLayers > 0) {
        // A fixed number of layers from the chosen level on, for screenshots.
        int added = 0;
        for (const Level* l : levels) {
            // Levels are matched by GroupLevelIndex. With level_ 2 and maxLayers 3, a group listed
            // as 0 to 7 puts 2, 3 and 4 on the board.
            if (l->GroupLevelIndex < level_ || added >= options_.maxLayers) continue;
            board_->addLayer(*l);
            ++added;
        }
    } else {
        board_->loadLevelGroup(group, level_);
    }
    applyLevelType();
    board_->update(true);
    fitBoard();
    score_ = 0;
    printStatus(levels.empty() ? "no such group" : "loaded");
}

void LevelViewer::applyLevelType() {
    const std::vector<Level*> levels = groupLevels(group_);
    int type = Common::LEVELTYPE_DEFAULT;
    // level_ is compared with the level's own index, not its position in the list. With no match,
    // or no LevelData, the default type stays.
    for (const Level* l : levels) {
        if (l->GroupLevelIndex == level_ && l->LevelData) type = l->LevelData->color;
    }
    Common::LevelType = type;
    background_->setColor(backdropFor(type));
    board_->update(true);
}

// The zoom rule of the game: the top layers fill between 75 % and 100 % of
// the stage along their tighter side, within the zoom limits.
void LevelViewer::fitBoard() {
    const double b = Constants::GAMEBOARDBASESCALE;
    // This base scale also remains in force when there are no bounds to measure.
    board_->setScale(static_cast<float>(b));
    const auto bounds = board_->getTopLayersBounds();
    if (bounds && bounds->width > 0 && bounds->height > 0) {
        const double rw = bounds->width * b / app_.stage().stageWidth();
        const double rh = bounds->height * b / app_.stage().stageHeight();
        // r is the share of the stage side filled at base scale b. At 1.25 the board shrinks to b
        // / 1.25 and fills the side exactly; at 0.5 it grows to 1.5 b and fills 75 %; between 0.75
        // and 1 it stays at b.
        auto fit = [b](double r) { return r > 1 ? b / r : r < 0.75 ? b / r * 0.75 : b; };
        // The smaller answer wins, so the tighter side decides: rw 0.5 and rh 0.9 ask for 1.5 b
        // and b, and the board stays at b. The zoom limits may then override the fill rule.
        const double s = std::clamp(std::min(fit(rw), fit(rh)), Constants::GAMEBOARD_SCALEMIN.value(),
                                    Constants::GAMEBOARD_SCALEMAX.value());
        board_->setScale(static_cast<float>(s));
    }
    board_->resetPosition();
}

void LevelViewer::onStageTouch(engine::TouchEvent& event) {
    const auto moving = event.getTouches(app_.stage(), engine::TouchPhase::Moved);
    if (moving.size() == 1) {
        const engine::Point m = moving.front().movement(app_.stage());
        const float threshold = static_cast<float>(Constants::TOUCHMOVETHRESHOLD);
        if (std::abs(m.x) > threshold) board_->setX(board_->x() + m.x);
        if (std::abs(m.y) > threshold) board_->setY(board_->y() + m.y);
    } else if (moving.size() == 2) {
        const engine::Touch& a = moving[0];
        const engine::Touch& b = moving[1];
        auto dist = [](engine::Point p, engine::Point q) { return std::hypot(p.x - q.x, p.y - q.y); };
        const double now = dist(a.global, b.global);
        const double before = dist(a.previousGlobal, b.previousGlobal);
        if (before > 0) {
            // The scale follows the ratio of finger distances: moving from 100 to 150 apart turns
            // 0.8 into 1.2 before the limits apply.
            const double s = std::clamp(board_->scaleX() * now / before, Constants::GAMEBOARD_SCALEMIN.value(),
                                        Constants::GAMEBOARD_SCALEMAX.value());
            board_->setScale(static_cast<float>(s));
        }
    }
}

// A group step lands on level 0. A level step that passes either end of the group enters the next
// group at its first level or the previous group at its last. Both end in load, which also
// restarts the score.
void LevelViewer::step(int dLevel, int dGroup) {
    std::vector<int> groups = tableGroups();
    if (groups.empty()) return;
    auto it = std::find(groups.begin(), groups.end(), group_);
    int gi = it == groups.end() ? 0 : static_cast<int>(it - groups.begin());
    int level = level_ + dLevel;
    if (dGroup != 0) {
        // Adding the size keeps the remainder from going negative: with five groups, stepping back
        // from index 0 gives (0 - 1 + 5) % 5 = 4.
        gi = (gi + dGroup + static_cast<int>(groups.size())) % static_cast<int>(groups.size());
        level = 0;
    } else {
        const int count = static_cast<int>(groupLevels(group_).size());
        if (level >= count) {
            gi = (gi + 1) % static_cast<int>(groups.size());
            level = 0;
        } else if (level < 0) {
            gi = (gi - 1 + static_cast<int>(groups.size())) % static_cast<int>(groups.size());
            level = static_cast<int>(groupLevels(groups[static_cast<size_t>(gi)]).size()) - 1;
        }
    }
    load(groups[static_cast<size_t>(gi)], level);
}

void LevelViewer::onKey(const engine::KeyEvent& key) {
    // Auto-repeat is dropped, so holding N moves one level, not a run of them.
    if (!key.pressed || key.repeat) return;
    const std::string& k = key.key;
    if (k == "C") {
        board_->collapse();
        printStatus("collapse");
    } else if (k == "A") {
        board_->addMoreTiles();
        printStatus("add tiles");
    } else if (k == "R") {
        board_->resetCurrentLayer();
        board_->update(true);
        printStatus("retry layer");
    } else if (k == "N") {
        step(+1, 0);
    } else if (k == "P") {
        step(-1, 0);
    } else if (k == "PageDown") {
        step(0, +1);
    } else if (k == "PageUp") {
        step(0, -1);
    } else if (k == "0") {
        fitBoard();
    } else if (k == "S") {
        const std::string path = screenshotPath();
        printStatus(screenshot(path) ? "saved " + path : "could not save " + path);
    }
}

std::string LevelViewer::screenshotPath() const {
    // The local time to the millisecond: a later session never writes over an earlier picture.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Adding 1000 and dropping the first digit pads the milliseconds to three places: 7 becomes
    // 1007, then 007.
    const std::string base = options_.screenshotDir + "/quiblo-viewer-" + stamp + "-" + std::to_string(1000 + ms).substr(1) +
                             "-" + std::to_string(group_) + "-" + std::to_string(level_);
    std::string path = base + ".png";
    std::error_code ec;
    // Covers two pictures within the same millisecond: the second gets -2, the next -3. An error
    // from exists counts as not existing and ends the loop.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
    return path;
}

bool LevelViewer::screenshot(const std::string& path) {
    // The whole stack, not a frame with deeper layers still waiting for their pictures.
    board_->finishDrawing();
    std::error_code ec;
    // This form reports errors through ec instead of throwing. The code is left unread, because
    // the result of savePng decides what is returned.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    engine::RenderBackend* renderer = app_.renderer();
    if (auto* headless = dynamic_cast<engine::HeadlessRenderer*>(renderer)) {
        headless->render(app_.stage());
        return headless->savePng(path);
    }
    auto* window = dynamic_cast<engine::SdlRenderBackend*>(renderer);
    if (window == nullptr) return false;
    // One more frame through the window's own renderer, read back before it is
    // shown: the picture is what the GPU path draws, cached pictures included.
    const int w = window->outputWidth();
    const int h = window->outputHeight();
    engine::ImageData image(w, h);
    // Turned back on below whether or not the read worked; otherwise the window would stop showing
    // new frames.
    window->setPresentOnEndFrame(false);
    window->render(app_.stage());
    const bool read = window->readPixels(w, h, image.rgba.data());
    window->setPresentOnEndFrame(true);
    return read && image.savePng(path);
}

void LevelViewer::printStatus(const std::string& what) const {
    const LayerObject* top = board_->getTopLayer();
    std::printf("[group %d level %d] %s | layers %zu, top tiles %d, score %d\n", group_, level_, what.c_str(),
                board_->layers().size(), top ? top->tileCount() : 0, score_);
    std::fflush(stdout);
}

}  // namespace quiblo
