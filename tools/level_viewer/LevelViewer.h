// The level viewer's scene: one group of the table on a real board, with gestures, keys and screenshots.
#pragma once

#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/app/KeyEvent.h"
#include "engine/display/Quad.h"
#include "game/Gameboard.h"

namespace quiblo {

struct ViewerOptions {
    int group = 1;
    int level = 0;
    int maxLayers = 0;  // 0: the group as the board stacks it
    std::string screenshotDir = ".";  // where S saves its pictures
};

// Level designers play layers here exactly as the board plays them: the same
// Gameboard, tiles and rules, with drag to pan and ctrl + wheel (or a pinch)
// to zoom. Keys: C collapse, A add tiles, R retry the layer, N / P next and
// previous level, PageDown / PageUp next and previous group, S screenshot,
// 0 reset the view.
class LevelViewer {
public:
    LevelViewer(engine::App& app, ViewerOptions options);
    ~LevelViewer();

    // Stacks group / level (clamped to the table) and fits the view.
    void load(int group, int level);
    void onKey(const engine::KeyEvent& key);
    // The frame as the app's own renderer draws it (read back from the
    // window's GPU renderer, or the headless one), saved as a PNG.
    bool screenshot(const std::string& path);
    // A path in the screenshot folder named after the moment and the level shown.
    std::string screenshotPath() const;

    Gameboard& board() { return *board_; }
    int group() const { return group_; }
    int level() const { return level_; }
    int score() const { return score_; }

private:
    void onStageTouch(engine::TouchEvent& event);
    void fitBoard();
    void applyLevelType();
    void printStatus(const std::string& what) const;
    void step(int dLevel, int dGroup);

    engine::App& app_;
    ViewerOptions options_;
    std::unique_ptr<engine::Quad> background_;
    std::unique_ptr<Gameboard> board_;
    int group_ = 1;
    int level_ = 0;
    int score_ = 0;
    int stageListener_ = -1;
};

}  // namespace quiblo
