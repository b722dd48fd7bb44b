// The play HUD: logo, top button row, boost column with counts, score block, countdown placement, background.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/TweenRef.h"
#include "engine/app/OwnerScope.h"
#include "engine/display/Container.h"
#include "engine/display/TextField.h"
#include "engine/display/TiledImage.h"
#include "game/core/GameButton.h"
#include "game/core/GameImage.h"

namespace engine {
class Stage;
class TouchEvent;
}  // namespace engine

namespace quiblo {

class HudOwner;
class Timer;

// Built once by the game controller and kept for the whole run. The HUD owns
// its display objects and places them in the controller's containers (which
// stay the controller's): the top row in `ui`, the mirrorable part (boosts,
// plates, counts, texts, the countdown, the pointing hands) in `uiswap`, the
// background in `bgBase` and the logo in `alwaysOnTop`. The countdown itself
// belongs to the controller; the HUD only places it and acts on it.
//
// Boosts are spent only when there is one to spend, whatever the button
// shows: while the tutorial is pending the level's override counts stand in
// for the stock. Everything the HUD cannot do itself goes to its HudOwner.
class Hud {
public:
    // The controller's containers the HUD draws into.
    struct Layers {
        engine::Container& ui;
        engine::Container& uiswap;
        engine::Container& bgBase;
        engine::Container& alwaysOnTop;
    };

    static inline const std::string ADDTILES = "addtiles";
    static inline const std::string ADDTIME = "addtime";
    static inline const std::string COLLAPSE = "collapse";

    Hud(HudOwner& owner, Layers layers);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // --- building
    // Builds every piece, lays it out, and mirrors once when the stored choice is left-handed.
    void initUI();
    // The tiled background in bgBase; stage touches then go to `onStageTouch`
    // (the board gestures), when one is given.
    void initBG(std::function<void(engine::TouchEvent&)> onStageTouch = nullptr);

    // --- boosts
    // Refreshes the three boosts and their counts; `showReminder` ("addtiles",
    // "addtime" or "collapse") points the hand at that boost, empty hides it.
    void updatePowerUps(bool resetTimerPowerUp = false, const std::string& showReminder = "");
    // Before a game: whether the player should be warned of empty boost stock.
    static bool checkShowAddBoostsWarning();

    // --- recolouring for a new level type or mode
    void redrawBG();
    void redrawUIButtons();

    // --- layouts
    // True hides that button of the top row; the others show. The row is laid out again.
    void hideMenuItems(bool quit = false, bool pause = false, bool restart = false, bool swapui = false,
                       bool help = false);
    void realignMenuItems();
    void swapUIOrient();
    void swapPowerUpDisplay();
    void reorientUI();
    void updateLevelScoreDisplay(bool swap = false);
    // Everything laid out again for the current stage size and layout (after a resize).
    void relayout();

    // --- the texts the controller fills (each lays the score block out again)
    void setLevelLabel(const std::string& text);
    void setScoreText(const std::string& text);
    void setMovesText(const std::string& text, uint32_t color = 0xFFFFFF);
    // The moves number and its label, shown in puzzle mode.
    void showMoves(bool shown);
    bool movesShown() const;

    // --- touch handlers: each acts when a touch ends on its button
    void onQuit();
    void onPause();
    void onRestart();
    void onSwapUIOrient();
    void onShowHelp();
    void onPowerupLayer();
    void onPowerupCollapse();
    void onPowerupAddTime();

    // --- the pointing hands (aimed by the tutorial hints; the HUD aims the first at boosts)
    GameImage& helperPoint() { return *helper_point; }
    GameImage& helperPoint2() { return *helper_point2; }
    // Hides that hand and stops its motion.
    void clearHelperPoint();
    void clearHelperPoint2();
    // The boost a name stands for, or nullptr for a name that fits none.
    GameButton* powerUpButton(const std::string& boost) const;

    // --- fields
    std::unique_ptr<GameImage> logo;
    std::unique_ptr<GameButton> btn_quit, btn_pause, btn_restart, btn_hand, btn_help;
    std::unique_ptr<GameButton> powerup_time, powerup_collapse, powerup_layer;
    std::unique_ptr<GameImage> ui_rect_1, ui_rect_2, ui_rect_3, ui_rect_4;
    std::unique_ptr<engine::TextField> txt_time_cnt, txt_collapse_cnt, txt_layer_cnt;
    std::unique_ptr<engine::TextField> txt_score, txt_lvl, txt_moveslbl, txt_moves;
    std::unique_ptr<GameImage> helper_point, helper_point2;
    Timer* timer = nullptr;  // the controller's countdown
    std::unique_ptr<engine::TiledImage> _bgtiled;
    std::map<std::string, bool> powerupsEnabled{{ADDTILES, false}, {ADDTIME, false}, {COLLAPSE, false}};
    bool alreadyUsedTimerBoost = false;
    bool uiOrientRightHand = true;

private:
    // The count a boost shows and spends now: the tutorial's allowance while it is pending, else the stock.
    static int powerUpCount(const std::string& boost);
    static bool tutorialPending();
    // One of the boost spent, from the allowance or the stock as the tutorial says; false when there is none.
    static bool spendPowerUp(const std::string& boost);
    // Music and countdown paused behind a confirmation alert.
    void askToConfirm(const std::string& alert);
    void setBoostTextures(GameButton& button, const std::string& base, bool usable);
    void setCount(engine::TextField& field, int count);
    void placeCount(engine::TextField& field, const GameImage& plate);
    void placeAddTime();
    void mirrorUISwap();
    void pointAt(const GameButton& boost);
    std::string handIcon() const;

    HudOwner& owner_;
    Layers layers_;
    engine::Stage* stage_ = nullptr;  // where initBG listened, while it lives
    std::weak_ptr<const void> stageLife_;
    int stageTouchListener_ = 0;
    bool movesShown_ = false;
    engine::TweenRef pointMotion_;
    // Declared last, so it ends first: nothing it issued runs on a half-destroyed HUD.
    engine::OwnerScope scope_;
};

}  // namespace quiblo
