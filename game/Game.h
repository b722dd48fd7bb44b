// The game controller: the scene's seven layers, a game through its groups and layers, its ends, and every menu and alert.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/OwnerScope.h"
#include "engine/display/Container.h"
#include "engine/ui/PanelStack.h"
#include "game/MenuRouter.h"
#include "game/data/AchievementDefinition.h"
#include "game/data/LevelRecord.h"

namespace engine {
class App;
class AssetManager;
class DeletionQueue;
}  // namespace engine

namespace quiblo {

class Gameboard;
class Level;
class Notification;
class Timer;

// Game is the root of the displayed scene and the hub of the program. It is
// made once, with the app whose stage it joins, and lives as long as the app;
// the board, the timer and the banner are made once in initGame and reused
// by every game, while panels are made per showing and owned by the panel
// stack (MenuRouter builds them and decides what their answers do).
//
// Everything Game schedules (asset loading, the banner chain, delayed
// start-up steps) goes through its owner scope, so nothing runs after it is
// gone. The flags of Common (isMenuActive, isAlertActive, isPaused) are set
// from what the panel stack has on screen after every change.
//
// The start-up (QuibloMobile) makes it, calls loadAssets with the queued
// loader and hears "ready" through setReadyListener. Once ready, Game follows
// the app's lifecycle itself: deactivation saves the player data and pauses,
// activation resumes; the start-up may also call pause and resume directly
// (both are safe to repeat).
class Game : public engine::Container {
public:
    explicit Game(engine::App& app);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- start-up
    // Gives the loader to Assets and loads its queue a few files a frame; when
    // it is done, registers the fonts and runs initGame on the next frame.
    void loadAssets(engine::AssetManager& loader);
    // Told once, when initGame has shown the start screen's way in (the splash goes).
    void setReadyListener(std::function<void()> listener) { readyListener_ = std::move(listener); }
    bool isReady() const { return ready_; }
    // Re-centres the design area on the stage; every stage resize calls it.
    void realignViewPort();

    // --- a game through its groups and layers
    void startGame(bool newgame = false);
    void loadLevelGroup(int grp = -1, bool forceUpdate = false, bool skipTracking = false);
    void loadNextLevel(bool forceUpdate = false);
    void loadLevel(int lvl = -1, bool forceUpdate = false, bool skipTracking = false);
    void levelError();

    // --- the ends of a game, restarts and pause
    void gameover();
    void retryLastLevel();
    void continueGame();
    void restartWithAd(bool skipResetBoard = false, bool skipTracking = false);
    void restart(bool skipResetBoard = false, bool skipTracking = false);
    void winner();
    void pause();
    void resume();
    // The countdown goes on where it stopped, or starts afresh, except on a
    // tutorial layer (whose countdown only shows) or behind an alert.
    void resumeCountdown();
    void startCountdown();

    // --- score, bank, rank and moves
    void updateScore(int points = -1);
    void updateBank(int points = -1);
    void updateRank(int points = -1);
    void updateMoves(int moves = 0, bool reset = false);

    // --- achievements, the banner, the launch streak, the rating prompt
    void checkNewAchievements();
    void recordAchievements(std::vector<AchievementDefinition> list);
    void showAchievement(const AchievementDefinition& entry, std::vector<AchievementDefinition> remaining);
    void showNotification(const std::string& title, const std::string& text, std::function<void()> callback = nullptr);
    void checkForGameLaunchAchievement();
    void checkForRating();
    // Opens a web or mail address; a failure is logged as "navigateToURL Failed".
    void navigateToURL(const std::string& url);

    // --- menus and alerts (MenuRouter builds the panels and routes their answers)
    void showMenu(const std::string& type, bool hideAll = false, std::function<void()> backCallback = nullptr);
    void hideMenu(const std::string& type);
    void showAlert(const std::string& type, AlertData data = {});
    void showAlertQueued(const std::string& type, AlertData data = {});
    void hideAlert(const std::string& type);
    void hideAlertQueued(const std::string& type);
    void hideAllAlerts();

    // --- the HUD's boost column and buttons
    void updatePowerUps(bool resetTimerPowerUp = false, const std::string& showReminder = "");
    bool checkShowAddBoostsWarning() const;
    void redrawBG();
    void redrawUIButtons();
    // True hides that button of the top row; the others show.
    void hideMenuItems(bool quit = false, bool pause = false, bool restart = false, bool swapui = false,
                       bool help = false);

    // --- tutorial hints, board position and restrained mode: the call points of the flow
    void hideHelpers();
    void showHelper(const std::string& type, bool fromTouch, const LevelHelper& data);
    void clearHelperTouch();
    void animateHelperInvalidTouch();
    void reloadHelperInvalidTouch();
    bool hasHelperInvalidTouch() const;
    // The board at its base zoom, centred on the design area (fitting comes with the gestures).
    void resetGameboardPos(bool fitInScreen = false);
    void checkFrameRate(bool stop = false);
    void checkGameModeRestrained();
    void enableGameModeRestrained(bool disable = false, bool check = false);

    // --- read access (the scripted driver's state dump, tests)
    bool isInitialised() const { return gameboard_ != nullptr; }
    Gameboard& gameboard() const { return *gameboard_; }
    Timer& timer() const;
    Notification& notification() const { return *not_; }
    engine::PanelStack& panels() { return panels_; }
    const engine::PanelStack& panels() const { return panels_; }
    MenuRouter& router() { return router_; }
    // The level now in play, or nullptr before the first one.
    const Level* currentLevel() const;
    // What the HUD shows: the level label, the score text and the moves text
    // (empty while the moves are hidden).
    const std::string& levelLabel() const { return levelLabel_; }
    const std::string& scoreText() const { return scoreText_; }
    std::string movesText() const;
    bool movesShown() const { return movesShown_; }
    bool isHideAll() const { return !hideAllMenus_.empty(); }
    bool alreadyUsedTimerBoost() const { return alreadyUsedTimerBoost_; }

    // The seven layers of the scene, bottom to top.
    engine::Container& bgBase() { return bgBase_; }
    engine::Container& spriteBase() { return spriteBase_; }
    engine::Container& ui() { return ui_; }
    engine::Container& uiswap() { return uiswap_; }
    engine::Container& alwaysOnTop() { return panels_.menuRoot(); }
    engine::Container& nots() { return nots_; }
    engine::Container& alerts() { return panels_.alertRoot(); }

private:
    friend class MenuRouter;

    void init();
    void initGame();
    void installBoardCallbacks();
    void installTimerCallbacks();
    void onScore(int points);
    void onLayerRemoved();
    void onGroupRemoved();
    void onLayerStuck(const std::string& boost);
    void onTimerExpired();
    void onTimerWarning(bool on);

    bool tutorialPending() const;
    bool experiment(int id) const;
    // The label of a level as the analytics events carry it: group + "-" + (level index + 1).
    static std::string trackLabel(const Level& level);
    static std::string hudLabel(const Level& level);
    void showPlayScene(bool shown);
    void hideBanner();
    void syncFlags();
    void saveOnDeactivation();
    bool countdownWaits() const;

    engine::App& app_;
    engine::Container bgBase_;
    engine::Container spriteBase_;
    engine::Container ui_;
    engine::Container uiswap_;
    engine::Container nots_;
    engine::PanelStack panels_;
    MenuRouter router_;

    std::unique_ptr<Gameboard> gameboard_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<Notification> not_;
    std::function<void()> _notCallback;
    // Types of the open menus that hid the play scene.
    std::vector<std::string> hideAllMenus_;

    std::string levelLabel_;
    std::string scoreText_ = "PIP ";
    bool movesShown_ = false;
    bool alreadyUsedTimerBoost_ = false;
    // Set by winner and levelError inside loadNextLevel: play does not go on.
    bool playEnded_ = false;

    std::function<void()> readyListener_;
    bool ready_ = false;
    engine::AssetManager* loader_ = nullptr;
    int lifecycleListeners_[2] = {0, 0};
    // Declared last, so it ends first: its calls are cancelled before anything they use goes.
    engine::OwnerScope scope_;
    engine::FrameCallbackHandle loading_;
};

}  // namespace quiblo
