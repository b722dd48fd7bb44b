// The game controller's start-up, the way through groups and layers, the bookkeeping of a game and its ends.
#include "game/Game.h"

#include <cmath>
#include <utility>

#include "engine/app/App.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameServices.h"
#include "game/Gameboard.h"
#include "game/Notification.h"
#include "game/Timer.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/manager/AnalyticsManager.h"
#include "game/manager/NotificationManager.h"
#include "game/manager/SoundManager.h"
#include "game/objects/TilePool.h"

namespace quiblo {
namespace {

// Analytics event ids.
constexpr int EVENT_GAME_START = 63;
constexpr int EVENT_GAME_LEVEL = 64;
constexpr int EVENT_GAME_OVER = 65;
constexpr int EVENT_GAME_RETRY = 66;
constexpr int EVENT_GAME_WIN = 67;
constexpr int EVENT_LEVEL_COMPLETE = 86;
constexpr int EVENT_ACHIEVEMENT = 88;

// Experiments.
constexpr int EXP_CONTINUE_OPTIONS = 7;
constexpr int EXP_TUTORIAL_LOCK = 9;
constexpr int EXP_TUTORIAL_INLINE = 13;

// Files loaded per frame while the splash is up, so the window keeps answering.
constexpr int kFilesPerFrame = 4;

constexpr uint32_t kBackdropColour = 0x111111;
constexpr float kMenuBackdropAlpha = 0.25f;
constexpr float kAlertBackdropAlpha = 0.5f;

// Level indexes count from 0, so these are the layers labelled 8-10 in the timed mode and 101-25
// in the puzzle mode.
bool isLastLevel(const Level& level) {
    return (level.GroupIndex == 8 && level.GroupLevelIndex == 9) ||
           (level.GroupIndex == 101 && level.GroupLevelIndex == 24);
}

// Each mode has its own tutorial group: groups from 100 up belong to the puzzle mode, the lower
// ones to the timed mode.
bool isTutorialGroup(int group) { return group == 0 || group == 100; }

// Dereferences without a null test. Code that can run while there is no data, such as the
// destructor, currentLevel and saveOnDeactivation, tests Common::Data first.
GameData& data() { return *Common::Data; }

}  // namespace

// Builds only the empty scene: layers, backdrops and names. The board, timer and banner wait for
// initGame, which runs once the assets are loaded. The panel area given here is the stage size;
// realignViewPort later replaces it with the design area.
Game::Game(engine::App& app)
    : app_(app),
      panels_(app.loop().deletions(),
              engine::Rect{0, 0, app.stage().stageWidth(), app.stage().stageHeight()}),
      router_(*this),
      scope_(GameJuggler::get()) {
    name = "game";
    bgBase_.name = "bgBase";
    spriteBase_.name = "spriteBase";
    ui_.name = "ui";
    uiswap_.name = "uiswap";
    nots_.name = "nots";
    // Both backdrops share one colour, but the one behind alerts is twice as opaque (0.5 against
    // 0.25), so an alert dims the scene more than a menu does.
    for (auto [family, alpha] : {std::pair{engine::PanelFamily::Menu, kMenuBackdropAlpha},
                                 std::pair{engine::PanelFamily::Alert, kAlertBackdropAlpha}}) {
        engine::Quad& backdrop = panels_.overlay(family);
        backdrop.setColor(engine::Color::rgb(kBackdropColour));
        backdrop.setAlpha(alpha);
    }
    // Each layer is drawn above the ones before it.
    addChild(bgBase_);
    addChild(spriteBase_);
    addChild(ui_);
    addChild(uiswap_);
    addChild(alwaysOnTop());
    addChild(nots_);
    addChild(alerts());
    app_.stage().addChild(*this);
}

// While ready_ is false the lifecycle listeners were not yet registered, so there is nothing to
// remove, and the player data is not saved either.
Game::~Game() {
    if (ready_) {
        // Quitting: what was earned since the last save survives.
        if (Common::Data) data().savePlayerData();
        engine::Lifecycle& lifecycle = engine::services().lifecycle();
        // The listeners capture this, so they must be gone before the object is.
        for (int id : lifecycleListeners_) lifecycle.removeListener(id);
    }
    scope_.cancelAll();
    // Clears the shared manager only if it is still the loader this game installed; one set later
    // by someone else stays.
    if (Assets::manager() == loader_) Assets::loadManager(nullptr);
}

// ---------------------------------------------------------------- start-up

void Game::loadAssets(engine::AssetManager& loader) {
    loader_ = &loader;
    Assets::loadManager(&loader);
    // Runs once a frame until the queue is empty. With 10 files the frames load 4, 4 and 2, and
    // the third frame goes straight on to init. An empty queue reaches init on the first frame.
    loading_ = scope_.addFrameCallback([this](double) {
        for (int i = 0; i < kFilesPerFrame && loader_->isLoading(); ++i) loader_->loadStep();
        if (loader_->isLoading()) return;
        // Cancelled before init, so the callback cannot start it a second time on the next frame.
        loading_.cancel();
        init();
    });
}

void Game::init() {
    Assets::loadBitmapFonts();
    // The handle is not kept here. If the game ends before the call is due, cancelAll in the
    // destructor drops it.
    scope_.delayCall(0, [this] { initGame(); }).release();
}

// Builds the lasting objects and opens the start menu. The order matters: level data comes before
// the board that plays it, each object exists before its callbacks are installed, and ready_ is
// set before the lifecycle listeners, because pause and resume do nothing without it. The
// existing-board test makes a second call harmless, so nothing is registered twice.
void Game::initGame() {
    if (gameboard_) return;
    // The level list for this player's experiments.
    data().loadLevelData(experiment(EXP_TUTORIAL_INLINE));
    SoundManager::loadLevelGroup(1);
    SoundManager::loadMenu();
    SoundManager::loadMenuPuzzle();
    realignViewPort();
    TilePool::init(100, 25);

    gameboard_ = std::make_unique<Gameboard>();
    resetGameboardPos();
    gameboard_->init();
    installBoardCallbacks();
    spriteBase_.addChild(*gameboard_);

    timer_ = std::make_unique<Timer>(true);
    timer_->setLength(Constants::TIMERSTART);
    timer_->setTouchable(false);
    installTimerCallbacks();
    uiswap_.addChild(*timer_);

    not_ = std::make_unique<Notification>();
    not_->setVisible(false);
    // The design area can move with a resize, so showNotification sets this position again for
    // every banner.
    not_->setPosition(static_cast<float>(Constants::GAMEAREA.center().x), static_cast<float>(Constants::PLAYERHEIGHT));
    nots_.addChild(*not_);

    // The ad callback may arrive after the game is gone. The weak token expires with the game, and
    // testing it first keeps the callback from touching a dead this.
    std::weak_ptr<const void> life = lifetimeToken();
    GameServices::attachAdDisplay(app_.stage());
    GameServices::initAds([this, life] {
        if (!life.expired()) showAlert("reward-failed");
    });
    gameboard_->update();

    ready_ = true;
    engine::Lifecycle& lifecycle = engine::services().lifecycle();
    lifecycleListeners_[0] = lifecycle.addDeactivationListener([this] {
        saveOnDeactivation();
        pause();
    });
    lifecycleListeners_[1] = lifecycle.addActivationListener([this] { resume(); });
    GameServices::countRatingEvent();
    // The listener is called before the start menu opens and before any launch alert.
    if (readyListener_) readyListener_();

    updatePowerUps(true);
    showMenu("start", true);
    checkGameModeRestrained();
    checkForGameLaunchAchievement();
    NotificationManager::scheduleDailyReminder();
}

void Game::realignViewPort() {
    Constants::centerGameArea(Constants::PLAYERWIDTH, Constants::PLAYERHEIGHT);
    // The backdrops cover the full player size, so they follow it whenever the view is realigned.
    panels_.setOverlayArea({0, 0, static_cast<float>(Constants::PLAYERWIDTH), static_cast<float>(Constants::PLAYERHEIGHT)});
}

// Connects the board's named events to the handlers below. The board is owned by the game, so the
// lambdas can hold a plain this. Events whose argument is not of the expected type, such as a
// score without an int, are ignored.
void Game::installBoardCallbacks() {
    Gameboard& b = *gameboard_;
    b.setCallback("score", [this](const CallbackArg& a) {
        if (const int* points = std::get_if<int>(&a)) onScore(*points);
    });
    b.setCallback("layerremoved", [this](const CallbackArg&) { onLayerRemoved(); });
    b.setCallback("groupremoved", [this](const CallbackArg&) { onGroupRemoved(); });
    b.setCallback("layerstuck", [this](const CallbackArg& a) {
        if (const std::string* boost = std::get_if<std::string>(&a)) onLayerStuck(*boost);
    });
    b.setCallback("touch", [this](const CallbackArg&) { clearHelperTouch(); });
    b.setCallback("badtouch", [this](const CallbackArg&) {
        if (experiment(EXP_TUTORIAL_INLINE) && isTutorialGroup(data().CurrentGroupIndex) && hasHelperInvalidTouch()) {
            animateHelperInvalidTouch();
        }
    });
}

void Game::installTimerCallbacks() {
    timer_->setCallback("expired", [this](const CallbackArg&) { onTimerExpired(); });
    timer_->setCallback("warning", [this](const CallbackArg& a) {
        // A warning without a bool counts as switched off.
        const bool* on = std::get_if<bool>(&a);
        onTimerWarning(on != nullptr && *on);
    });
}

// ---------------------------------------------------------------- a game through its groups and layers

void Game::startGame(bool newgame) {
    // Before initGame there is no board, and the request is dropped.
    if (!gameboard_) return;
    SoundManager::stopMenu();
    data().resetTotals();
    gameboard_->reset();
    GameServices::enableReward(GameData::REWARD_PIPS);
    GameServices::enableReward(GameData::REWARD_CONTINUE);
    // Without newgame the group already chosen is kept, which is how play resumes in a later
    // group. Either way the group begins at its first layer.
    if (newgame) data().resetGroupIndex();
    data().CurrentGroupLevelIndex = 0;
    loadLevelGroup(data().CurrentGroupIndex, true);
    if (const Level* level = currentLevel()) {
        AnalyticsManager::trackEvent(EVENT_GAME_START, level->LevelData->trackIndex, trackLabel(*level));
    }
    checkFrameRate();
    resetGameboardPos(!tutorialPending());
    updatePowerUps();
    // Adds no points; it rebuilds the score text from the totals that were reset above.
    updateScore(0);
    // A layer that opened with its tutorial alert keeps its countdown waiting.
    if (!countdownWaits()) timer().start();
}

// Enters a group at its first layer: group, rank and achievements are brought up to date, then the
// board gets the group and loadLevel sets up the layer. A negative number, the default, does
// nothing.
void Game::loadLevelGroup(int grp, bool forceUpdate, bool skipTracking) {
    if (grp < 0 || !gameboard_) return;
    data().setGroupIndex(grp);
    data().CurrentGroupLevelIndex = 0;
    // Group 0 is the tutorial and does not count towards the group rank.
    if (grp > 0) data().updateGroupRank(grp);
    checkNewAchievements();
    SoundManager::loadLevelGroup(grp);
    const Level* first = data().getTimedLayer(data().CurrentGroupIndex, 0);
    // A group without a first layer leaves the board as it was, and nothing is saved.
    if (first == nullptr) return;
    // The board needs the group's content before loadLevel asks it to draw a layer.
    gameboard_->loadLevelGroup(data().CurrentGroupIndex);
    loadLevel(first->LevelIndex, forceUpdate, skipTracking);
    // Saving on entry to each group keeps the player's place even if the app is later ended
    // without notice.
    data().savePlayerData();
}

// Sets up one layer from its record: labels, colours, music, timer, moves, hints and alert. lvl is
// the index in the whole level list, across groups, while GroupLevelIndex is the place within one
// group. A negative or unknown index, or a level without data, changes nothing.
void Game::loadLevel(int lvl, bool forceUpdate, bool skipTracking) {
    if (lvl < 0 || !gameboard_) return;
    Level* level = data().levelAt(lvl);
    if (level == nullptr || !level->LevelData) return;
    const LevelRecord& rec = *level->LevelData;
    hideHelpers();
    // Read before the new type overwrites it, so the background and buttons are redrawn only when
    // the type really changes.
    const int previousType = Common::LevelType;
    data().CurrentIndex = lvl;
    data().setGroupIndex(level->GroupIndex);
    data().CurrentGroupLevelIndex = level->GroupLevelIndex;
    Common::LevelType = rec.color;
    if (!skipTracking) AnalyticsManager::trackEvent(EVENT_GAME_LEVEL, rec.trackIndex, trackLabel(*level));
    levelLabel_ = hudLabel(*level);
    const bool typeChanged = Common::LevelType != previousType;
    if (typeChanged) {
        redrawBG();
        redrawUIButtons();
    }
    // Within a group the type often stays the same; forceUpdate makes the board redraw even then,
    // as a retry or a restart needs.
    if (typeChanged || forceUpdate) gameboard_->update(true);
    SoundManager::loadLevel(data().CurrentGroupLevelIndex);

    Timer& t = timer();
    // A length of 0 means the layer has no countdown. The timer is then disabled, and enabled
    // again by the next layer that has one.
    const int length = rec.timerMillis();
    if (length > 0) {
        t.setLength(length);
        if (t.disabled()) t.enable();
    } else {
        t.disable();
    }

    // A record without moves counts as 0, which hides the moves.
    const int budget = rec.moves.value_or(0);
    movesShown_ = budget > 0;
    // movesShown_ must be set first, because updateMoves returns at once while it is false. The
    // reset flag makes the budget a starting value and skips the end-of-game test.
    if (movesShown_) updateMoves(budget, true);

    if (rec.tutorial) {
        // The tutorial lock hides quit, restart and help until the tutorial was once completed.
        if (experiment(EXP_TUTORIAL_LOCK) && !data().isTutorialCompleted()) hideMenuItems(true, false, true, false, true);
        // A tutorial's countdown stands still. It may show a fixed value from the record, which
        // has to be set after the length above.
        t.stop();
        if (rec.timerValue) t.setValue(*rec.timerValue);
        for (const LevelHelper& helper : rec.helpers) showHelper(helper.type, false, helper);
        data().SetPowerUpOverrides(rec.addtiles, rec.addtime, rec.collapse);
        updatePowerUps(true, rec.powerupReminder);
    } else {
        // With no arguments every button of the top row is wanted back, undoing the lock of an
        // earlier tutorial layer.
        if (experiment(EXP_TUTORIAL_LOCK)) hideMenuItems();
        // Both branches pass true, so the timer boost can be used again on each new layer.
        updatePowerUps(true);
    }

    if (rec.alert) {
        // While the alert is open countdownWaits stays true, so resumeCountdown and startCountdown
        // leave the timer alone until it has closed.
        if (!t.disabled()) t.pause();
        AlertData alert;
        alert.tutorial = *rec.alert;
        showAlert(rec.alert->type, std::move(alert));
    }
}

// Decides where play goes when a layer is cleared: to the win, back to the start menu, into the
// next group, or to the next layer of the same group.
void Game::loadNextLevel(bool forceUpdate) {
    const Level* current = currentLevel();
    // Tested before looking for a next entry, since the level list may go on after a mode's last
    // layer with groups of the other mode.
    if (current && isLastLevel(*current)) {
        winner();
        return;
    }
    const Level* next = data().levelAt(data().CurrentIndex + 1);
    // A layer of the other mode's groups is no next layer of this one.
    if (next == nullptr || (next->GroupIndex >= 100) != data().isPuzzleMode()) {
        levelError();
        return;
    }
    // The event describes the layer about to start, together with the score so far.
    AnalyticsManager::trackEvent(EVENT_LEVEL_COMPLETE, next->LevelData->trackIndex, next->LevelName, data().TotalScore);
    if (next->GroupIndex != data().CurrentGroupIndex) {
        // Leaving the tutorial group: it is marked as shown and completed, and the totals are
        // cleared so that points made while learning do not count in the real game.
        if (tutorialPending()) {
            data().recordTutorialShown();
            data().recordTutorialCompleted();
            data().resetTotals();
            updateScore(0);
            loadLevelGroup(data().CurrentGroupIndex, true);
            checkFrameRate();
        } else {
            loadLevelGroup(next->GroupIndex);
        }
    } else {
        loadLevel(data().CurrentIndex + 1, forceUpdate);
    }
}

// Play cannot go on, so the board is cleared and the start menu opens. playEnded_ tells
// onLayerRemoved not to start a countdown behind it. No score is recorded and nothing is saved.
void Game::levelError() {
    playEnded_ = true;
    gameboard_->clear();
    SoundManager::stopAll();
    showMenu("start", true);
    timer().stop();
}

// ---------------------------------------------------------------- board and timer callbacks

void Game::onScore(int points) {
    updateScore(points);
    // Tutorial points show in the score but earn neither bank nor rank.
    if (tutorialPending()) return;
    // The bank grows twice as fast as the rank: 30 points add 60 to the bank and 30 to the rank.
    updateBank(points * 2);
    updateRank(points);
}

void Game::onLayerRemoved() {
    // Cleared before the call, because winner and levelError set it inside loadNextLevel. Read
    // afterwards, it tells whether a new layer is in play and needs its countdown.
    playEnded_ = false;
    loadNextLevel();
    resetGameboardPos(!tutorialPending());
    if (!playEnded_ && !tutorialPending()) startCountdown();
}

void Game::onGroupRemoved() {
    if (experiment(EXP_TUTORIAL_INLINE) && isTutorialGroup(data().CurrentGroupIndex) && hasHelperInvalidTouch()) {
        reloadHelperInvalidTouch();
    }
    // In the puzzle mode each removed group costs one move; when it was the last move, updateMoves
    // ends the game.
    if (data().isPuzzleMode()) updateMoves(-1);
}

void Game::onLayerStuck(const std::string& boost) {
    if (experiment(EXP_TUTORIAL_INLINE)) updatePowerUps(false, boost);
}

// A timer that runs out during the tutorial only stops; otherwise it ends the game.
void Game::onTimerExpired() {
    if (tutorialPending()) {
        timer().stop();
        return;
    }
    gameover();
}

void Game::onTimerWarning(bool on) {
    const Level* level = currentLevel();
    if (on && level && level->GroupIndex == 1 && level->GroupLevelIndex == 0) updatePowerUps(false, "addtime");
}

// ---------------------------------------------------------------- score, bank, rank and moves

void Game::updateScore(int points) {
    // The default of -1 leaves the score alone. Zero passes, which lets callers refresh the text
    // without adding points.
    if (points >= 0) {
        data().updateScore(points);
        scoreText_ = "PIP " + std::to_string(data().TotalScore);
    }
}

void Game::updateBank(int points) { data().updateBank(points); }

void Game::updateRank(int points) {
    // Taken before the update so the two values can be compared below.
    const int before = data().PlayerRank;
    data().updateRank(points);
    // Floor division: a crossing of any multiple of 100 triggers one check.
    const auto hundreds = [](int v) { return static_cast<int>(std::floor(v / 100.0)); };
    // Going from 95 to 105 moves from 0 to 1 and triggers a check, while 105 to 115 stays at 1.
    // Floor also separates -5 (-1) from 5 (0), where integer division would give 0 for both.
    if (hundreds(before) != hundreds(before + points)) checkNewAchievements();
}

void Game::updateMoves(int moves, bool reset) {
    // A layer that hides its moves has no budget, so removing groups on it cannot end the game.
    if (moves == 0 || !movesShown_) return;
    data().updateMoves(moves, reset);
    // Setting a budget is not a spent move and must not reach the end tests.
    if (reset) return;
    // Only exactly 0 gets this exception. Below 0, or outside the tutorial, the game is over.
    if (data().TotalMoves == 0 && tutorialPending()) {
        // The tutorial then has the player add a move, which gives touch back.
        gameboard_->disableTouch();
    } else if (data().TotalMoves <= 0) {
        gameover();
    }
}

std::string Game::movesText() const { return movesShown_ ? std::to_string(data().TotalMoves) : std::string(); }

// ---------------------------------------------------------------- achievements and the banner

void Game::checkNewAchievements() {
    std::vector<AchievementDefinition> due = data().findAchievements(data().PlayerRank, data().CurrentGroupIndex);
    if (!due.empty()) recordAchievements(std::move(due));
}

// Every achievement due is recorded (and paid) now; only the banners wait
// their turn, so a banner cut short by a full-screen menu loses nothing.
void Game::recordAchievements(std::vector<AchievementDefinition> list) {
    std::vector<AchievementDefinition> won;
    for (AchievementDefinition& entry : list) {
        // An entry the data refuses to record gets no event and no banner.
        if (!data().recordAchievement(entry.id)) continue;
        AnalyticsManager::trackEvent(EVENT_ACHIEVEMENT, entry.reward, entry.id);
        won.push_back(std::move(entry));
    }
    if (won.empty()) return;
    // The first banner shows at once and the rest travel along in its callback.
    AchievementDefinition first = std::move(won.front());
    won.erase(won.begin());
    showAchievement(first, std::move(won));
}

// Shows one banner and chains the rest. With A, B and C won, A shows with B and C waiting, its end
// shows B with C waiting, and C then has no callback, which ends the chain.
void Game::showAchievement(const AchievementDefinition& entry, std::vector<AchievementDefinition> remaining) {
    std::function<void()> next;
    if (!remaining.empty()) {
        // The lambda must be mutable, as it empties its own copy of the list when it runs. It is
        // therefore good for one call only.
        next = [this, remaining = std::move(remaining)]() mutable {
            AchievementDefinition head = std::move(remaining.front());
            remaining.erase(remaining.begin());
            showAchievement(head, std::move(remaining));
        };
    }
    showNotification(Notification::ACHIEVEMENT_TITLE, entry.title, std::move(next));
}

void Game::showNotification(const std::string& title, const std::string& text, std::function<void()> callback) {
    if (!not_) return;
    // Replaces the callback of a banner still on screen, so a new notification ends any chain that
    // was waiting.
    _notCallback = std::move(callback);
    not_->setPosition(static_cast<float>(Constants::GAMEAREA.center().x), static_cast<float>(Constants::PLAYERHEIGHT));
    not_->show(title, text, [this] {
        // Emptied before the call, since the callback usually shows the next banner and stores a
        // new _notCallback. Clearing it afterwards would wipe that one and break the chain.
        std::function<void()> done = std::exchange(_notCallback, nullptr);
        if (done) done();
    });
}

void Game::hideBanner() {
    if (not_) not_->hide();
    // Without this the end of the hidden banner could bring up the next one in the chain.
    _notCallback = nullptr;
}

// An empty result means this launch earned nothing. A reward is shown as an alert, which lies
// above the start menu opened just before.
void Game::checkForGameLaunchAchievement() {
    std::optional<AchievementDefinition> earned = data().recordGameLaunchDaily();
    if (!earned) return;
    AnalyticsManager::trackEvent(EVENT_ACHIEVEMENT, earned->reward, earned->id);
    AlertData alert;
    alert.achievement = *earned;
    showAlert("achievement", std::move(alert));
}

// The prompt appears only where rating is supported and once the conditions fed by
// countRatingEvent are met.
void Game::checkForRating() {
    if (GameServices::isRatingSupported() && GameServices::ratingConditionsMet()) showAlert("rating-prompt");
}

void Game::navigateToURL(const std::string& url) {
    if (!engine::services().lifecycle().openUrl(url)) engine::log("navigateToURL Failed");
}

// ---------------------------------------------------------------- the ends of a game

void Game::gameover() {
    // Both the timer and the moves can end a game. Once either closing menu is open, a second call
    // does nothing, so the event is sent once.
    if (panels_.isOpen("gameover") || panels_.isOpen("continue")) return;
    timer().stop();
    gameboard_->clear();
    SoundManager::stopAll();
    // The experiment offers a way to continue first; without it the game goes straight to its end
    // screen.
    showMenu(experiment(EXP_CONTINUE_OPTIONS) ? "continue" : "gameover");
    if (const Level* level = currentLevel()) {
        AnalyticsManager::trackEvent(EVENT_GAME_OVER, level->LevelData->trackIndex, trackLabel(*level),
                                     data().TotalScore);
    }
    data().savePlayerData();
}

void Game::retryLastLevel() {
    gameboard_->resetCurrentLayer();
    // Done before loadLevel, so that a tutorial or an alert on this layer can still stop or pause
    // the countdown afterwards. The score totals are left as they are.
    timer().reset(true);
    loadLevel(data().CurrentIndex, true);
}

void Game::continueGame() {
    updatePowerUps(true);
    // gameover stopped all sound, so the layer's music has to be started again. The layer itself
    // is not loaded anew.
    SoundManager::loadLevel(data().CurrentGroupLevelIndex);
    timer().reset(true);
    if (const Level* level = currentLevel()) {
        AnalyticsManager::trackEvent(EVENT_GAME_LEVEL, level->LevelData->trackIndex, trackLabel(*level));
    }
}

// Restarts at once when no ad is ready. Otherwise the game is paused behind the ad and restarted
// when it ends, whatever result the ad reports.
void Game::restartWithAd(bool skipResetBoard, bool skipTracking) {
    if (!GameServices::isInterstitialReady()) {
        restart(skipResetBoard, skipTracking);
        return;
    }
    pause();
    std::weak_ptr<const void> life = lifetimeToken();
    GameServices::showInterstitial([this, life, skipResetBoard, skipTracking](bool) {
        // The ad can outlast the game, so the token is tested before anything else is touched.
        if (life.expired()) return;
        hideMenu("paused");
        restart(skipResetBoard, skipTracking);
    });
}

void Game::restart(bool skipResetBoard, bool skipTracking) {
    SoundManager::stopMenu();
    if (!skipResetBoard) gameboard_->reset();
    data().resetTotals();
    updateScore(0);
    // Loads the current group from its first layer without the usual level event, because a
    // restart sends its own retry event below.
    loadLevelGroup(data().CurrentGroupIndex, true, true);
    if (!skipTracking) {
        if (const Level* level = currentLevel()) {
            AnalyticsManager::trackEvent(EVENT_GAME_RETRY, level->LevelData->trackIndex, trackLabel(*level));
        }
    }
    checkFrameRate();
    resetGameboardPos(true);
    // loadLevel may just have opened the layer's alert; the argument is then false, so the
    // countdown does not run behind it.
    timer().reset(!panels_.isAlertActive());
}

void Game::winner() {
    playEnded_ = true;
    timer().stop();
    SoundManager::stopAll();
    AnalyticsManager::trackEvent(EVENT_GAME_WIN, data().PlayerRank);
    // Everything below depends on the mode just finished, so it is read once, before the group
    // index is reset.
    const bool puzzle = data().isPuzzleMode();
    data().resetGroupIndex();
    // The finished game is not offered for RESUME, in this mode or after a switch back to it.
    if (!puzzle) data().LastTimedGroupIndex = data().CurrentGroupIndex;
    // Recorded directly and without a banner, since the winner menu takes the whole screen.
    data().recordAchievement(puzzle ? "puzzle-christmas" : "winner");
    data().savePlayerData();
    showMenu("winner", true);
}

// Opens the paused menu only when nothing else covers the play. Behind another menu just that
// menu's music is paused, and behind a lone alert nothing changes, because the countdown already
// waits there.
void Game::pause() {
    if (!ready_) return;
    const bool menu = panels_.isMenuActive();
    const bool alert = panels_.isAlertActive();
    const bool paused = panels_.isOpen("paused");
    if (!menu && !alert && !paused) {
        SoundManager::pauseAll();
        showMenu("paused");
        timer().pause();
    } else if (menu && !paused) {
        SoundManager::pauseMenu();
    }
}

// Only brings back menu music. A game behind the paused menu stays paused until the player closes
// that menu, so returning to the app does not set the countdown going by surprise.
void Game::resume() {
    if (!ready_) return;
    if (panels_.isMenuActive() && !panels_.isOpen("paused")) SoundManager::resumeMenu();
}

// The one test for whether the countdown must stand still: no level in play, a tutorial layer, or
// an open alert. startGame, resumeCountdown and startCountdown all ask it, so a new reason to wait
// belongs here.
bool Game::countdownWaits() const {
    const Level* level = currentLevel();
    return level == nullptr || level->LevelData->tutorial || panels_.isAlertActive();
}

void Game::resumeCountdown() {
    if (!countdownWaits()) timer().resume();
}

void Game::startCountdown() {
    if (!countdownWaits()) timer().reset(true);
}

void Game::saveOnDeactivation() {
    // The app can be deactivated at a time when no player data exists.
    if (Common::Data) data().savePlayerData();
}

// ---------------------------------------------------------------- menus and alerts

void Game::showMenu(const std::string& type, bool hideAll, std::function<void()> backCallback) {
    router_.showMenu(type, hideAll, std::move(backCallback));
}

void Game::hideMenu(const std::string& type) { router_.hideMenu(type); }

void Game::showAlert(const std::string& type, AlertData data) { router_.showAlert(type, std::move(data)); }

void Game::showAlertQueued(const std::string& type, AlertData data) {
    router_.showAlertQueued(type, std::move(data));
}

void Game::hideAlert(const std::string& type) { router_.hideAlert(type); }

void Game::hideAlertQueued(const std::string& type) { router_.hideAlertQueued(type); }

void Game::hideAllAlerts() { router_.hideAllAlerts(); }

// Hides the board and both HUD layers together. The background, banners, menus and alerts are not
// touched, so a full-screen menu still has its backdrop.
void Game::showPlayScene(bool shown) {
    spriteBase_.setVisible(shown);
    ui_.setVisible(shown);
    uiswap_.setVisible(shown);
}

void Game::syncFlags() {
    Common::isMenuActive = panels_.isMenuActive();
    Common::isAlertActive = panels_.isAlertActive();
    Common::isPaused = panels_.isOpen("paused");
}

// ---------------------------------------------------------------- the HUD's part

void Game::updatePowerUps(bool resetTimerPowerUp, const std::string&) {
    if (resetTimerPowerUp) alreadyUsedTimerBoost_ = false;
}

bool Game::checkShowAddBoostsWarning() const {
    // The first experiment takes precedence: a player in both is warned about an empty boost even
    // with the reminder switched off.
    if (experiment(12)) return data().checkForEmptyPaidPowerUp();
    if (experiment(5)) return data().ShowAddBoostsReminder && data().checkForEmptyPaidPowerUp();
    return false;
}

void Game::redrawBG() {}

void Game::hideMenuItems(bool, bool, bool, bool, bool) {}

void Game::redrawUIButtons() {}

// ---------------------------------------------------------------- hints, board position, restrained mode

void Game::hideHelpers() {}

void Game::showHelper(const std::string&, bool, const LevelHelper&) {}

void Game::clearHelperTouch() {}

void Game::animateHelperInvalidTouch() {}

void Game::reloadHelperInvalidTouch() {}

bool Game::hasHelperInvalidTouch() const { return false; }

void Game::resetGameboardPos(bool) {
    if (!gameboard_) return;
    gameboard_->setScale(static_cast<float>(Constants::GAMEBOARDBASESCALE));
    gameboard_->resetPosition();
}

void Game::checkFrameRate(bool) {}

void Game::checkGameModeRestrained() {}

void Game::enableGameModeRestrained(bool, bool) {}

// ---------------------------------------------------------------- helpers

Timer& Game::timer() const { return *timer_; }

const Level* Game::currentLevel() const {
    // Callers must expect nullptr, both before the data and board exist and when the current index
    // has no level.
    if (!Common::Data || !gameboard_) return nullptr;
    return data().levelAt(data().CurrentIndex);
}

bool Game::tutorialPending() const { return data().checkShowTutorial(); }

bool Game::experiment(int id) const { return AnalyticsManager::isUserInExperiment(id); }

std::string Game::trackLabel(const Level& level) {
    // Shown from 1 though stored from 0: group 3, index 4 gives "3-5".
    return std::to_string(level.GroupIndex) + "-" + std::to_string(level.GroupLevelIndex + 1);
}

std::string Game::hudLabel(const Level& level) {
    // The puzzle mode shows the group's name in place of its number. In the timed mode group 3,
    // index 4 reads "LYR 3-5".
    if (data().isPuzzleMode()) return level.LevelData->groupName + "-" + std::to_string(level.GroupLevelIndex + 1);
    return "LYR " + std::to_string(level.GroupIndex) + "-" + std::to_string(level.GroupLevelIndex + 1);
}

}  // namespace quiblo
