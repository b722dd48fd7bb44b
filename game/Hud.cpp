// The play HUD: building, layouts (right- and left-handed), recolouring, the boosts' state and use, the top row.
#include "game/Hud.h"

#include <algorithm>
#include <array>

#include "engine/display/Stage.h"
#include "engine/input/TouchEvent.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Gameboard.h"
#include "game/HudOwner.h"
#include "game/Timer.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/manager/AnalyticsManager.h"
#include "game/manager/SoundManager.h"

namespace quiblo {
namespace {

// Builds the play HUD once, inside containers supplied by the caller, then keeps its art, counts
// and positions in step with level colour, game mode and handedness. All of the swappable layout
// is computed in right-handed coordinates; the left-handed one mirrors the whole container and
// flips back the parts that must stay readable. Text, layout and recolour calls made before
// initUI() change nothing on screen, as they check for the widgets first. A boost tap is paid for
// from the tutorial allowance or the paid stock, and only then acts on the board, timer or moves.
// Layout steps read positions set by earlier ones, so they must run in order: positions, counts,
// mirror.
constexpr int EVENT_POWERUP_USED = 89;
constexpr int EXP_BOOST_REMINDER = 5;
constexpr int EXP_BOOST_REMINDER_ALWAYS = 12;

constexpr uint32_t kCountGrey = 0x666666;
constexpr uint32_t kCountRed = 0xDC0000;
constexpr uint32_t kWhite = 0xFFFFFF;
const std::string kFont = "FixedSys36Reg";

// Dereferences without a check, so callers must first know that Common::Data is set; most test it
// directly, and onPowerupAddTime() relies on spendPowerUp() having returned true.
GameData& data() { return *Common::Data; }
bool puzzleMode() { return Common::Data && data().isPuzzleMode(); }

float f(double v) { return static_cast<float>(v); }
// The stage size is read afresh on each call, which lets relayout() place everything for the
// current size.
double stageW() { return Constants::PLAYERWIDTH; }
double stageH() { return Constants::PLAYERHEIGHT; }

std::unique_ptr<GameButton> makeButton(const std::string& up, const std::string& down, double scale) {
    auto b = std::make_unique<GameButton>(Assets::getTexture(up), "", Assets::getTexture(down));
    b->setScale(f(scale));
    return b;
}

// With `grows` the field's width follows its text, so whoever changes the text must lay it out
// again. Without it the box keeps its size and the alignment decides where the digits sit.
std::unique_ptr<engine::TextField> makeText(double w, double h, const std::string& text, float size,
                                            uint32_t color, engine::HAlign align, bool grows) {
    auto t = std::make_unique<engine::TextField>(f(w), f(h), text, kFont, size, engine::Color::rgb(color));
    t->setHAlign(align);
    t->setWordWrap(false);
    if (grows) t->setAutoSize(engine::AutoSize::Horizontal);
    t->setTouchable(false);
    t->setScale(f(Constants::SCOREBASESCALE));
    return t;
}

std::string handTextureSuffix() { return puzzleMode() ? "christmas" : "blue"; }

}  // namespace

// Nothing is built or attached here; initUI() and initBG() do that.
Hud::Hud(HudOwner& owner, Layers layers) : owner_(owner), layers_(layers), scope_(GameJuggler::get()) {}

Hud::~Hud() {
    // The lifetime token is tested before stage_ is used, because the stage may be destroyed
    // before the HUD and leave the raw pointer dangling. A listener id of 0 means that none was
    // registered.
    if (stageTouchListener_ != 0 && !stageLife_.expired() && stage_ != nullptr) {
        stage_->removeTouchListener(stageTouchListener_);
    }
}

// ---------------------------------------------------------------- building

void Hud::initUI() {
    // The logo doubles as the "already built" mark: a second call returns here, and other methods
    // test it before touching widgets that are created along with it.
    if (logo) return;
    // Boost art is scaled by half of BOOSTBASESCALE, while the layout methods multiply TILERECT
    // units by the whole of it.
    const double b = Constants::BOOSTBASESCALE / 2;
    const std::string c = Common::getLevelTypeColor();

    // The menu and alert backdrops are the controller's panel stack's overlays.
    logo = std::make_unique<GameImage>(Assets::getTexture(puzzleMode() ? "layer-logo-christmas" : "layer-logo"));
    logo->setScale(f(Constants::LOGOBASESCALE));
    logo->setPosition(f(0.02 * stageW()), f(0.02 * stageH()));
    logo->setTouchable(false);
    layers_.alwaysOnTop.addChild(*logo);

    const double bs = Constants::BTNBASESCALE;
    btn_quit = makeButton("btn-menu-quit-sm-" + c, "btn-menu-quit-sm-" + c + "-on", bs);
    btn_pause = makeButton("btn-menu-pause-" + c, "btn-menu-pause-" + c + "-on", bs);
    btn_restart = makeButton("btn-menu-restart-sm-" + c, "btn-menu-restart-sm-" + c + "-on", bs);
    btn_hand = makeButton(handIcon(), handIcon() + "-on", bs);
    btn_help = makeButton("btn-menu-help-" + c, "btn-menu-help-" + c + "-on", bs);
    // The handlers capture `this`; the HUD owns the buttons, so it must not be moved or copied
    // while they exist.
    btn_quit->setOnPress([this] { onQuit(); });
    btn_pause->setOnPress([this] { onPause(); });
    btn_restart->setOnPress([this] { onRestart(); });
    btn_hand->setOnPress([this] { onSwapUIOrient(); });
    btn_help->setOnPress([this] { onShowHelp(); });
    for (GameButton* button : {btn_quit.get(), btn_pause.get(), btn_restart.get(), btn_hand.get(), btn_help.get()}) {
        layers_.ui.addChild(*button);
    }
    realignMenuItems();

    auto plate = [&] {
        auto p = std::make_unique<GameImage>(Assets::getTexture("rect-med"));
        p->setScale(f(b));
        p->setTouchable(false);
        return p;
    };
    // This choice only holds for the mode at build time; updatePowerUps() picks the texture again
    // if the mode changes later.
    const std::string time = puzzleMode() ? "btn-addmoves" : "btn-addtime";
    ui_rect_4 = plate();
    powerup_time = makeButton(time, time + "-on", b);
    ui_rect_3 = plate();
    powerup_collapse = makeButton("btn-collapse", "btn-collapse-on", b);
    ui_rect_2 = plate();
    powerup_layer = makeButton("btn-addlayer", "btn-addlayer-on", b);
    powerup_time->setOnPress([this] { onPowerupAddTime(); });
    powerup_collapse->setOnPress([this] { onPowerupCollapse(); });
    powerup_layer->setOnPress([this] { onPowerupLayer(); });
    auto hand = [&] {
        auto h = std::make_unique<GameImage>(Assets::getTexture("hand-arrow-" + handTextureSuffix()));
        h->setScale(f(b));
        h->setTouchable(false);
        h->setVisible(false);
        return h;
    };
    helper_point = hand();
    helper_point2 = hand();
    ui_rect_1 = plate();
    const GameRect r = Constants::TILERECT;
    // Counts use a fixed box rather than a growing one, so a change from 9 to 10 needs no new
    // layout.
    auto count = [&] {
        return makeText(r.width, r.height, "0", 36, kCountGrey, engine::HAlign::Right, false);
    };
    txt_time_cnt = count();
    txt_collapse_cnt = count();
    txt_layer_cnt = count();

    txt_score = makeText(2 * r.width, 36, "PIP ", 36, kWhite, engine::HAlign::Left, true);
    txt_lvl = makeText(2 * r.width, 36, "LVL ", 36, kWhite, engine::HAlign::Left, true);
    txt_moveslbl = makeText(2 * r.width, 36, "MOVES", 36, kWhite, engine::HAlign::Left, true);
    txt_moves = makeText(2 * r.width, 92, "", 108, kWhite, engine::HAlign::Left, true);
    txt_moveslbl->setVisible(false);
    txt_moves->setVisible(false);

    // Each count's plate follows its boost in this list, and the counts come last, after the
    // plates they are centred on. Keep that order when adding widgets, since stacking in the
    // container depends on it.
    engine::Container& swap = layers_.uiswap;
    for (engine::DisplayObject* o :
         std::initializer_list<engine::DisplayObject*>{ui_rect_4.get(), powerup_time.get(), ui_rect_3.get(),
                                                       powerup_collapse.get(), ui_rect_2.get(), powerup_layer.get(),
                                                       helper_point.get(), helper_point2.get(), ui_rect_1.get(),
                                                       txt_time_cnt.get(), txt_collapse_cnt.get(),
                                                       txt_layer_cnt.get()}) {
        swap.addChild(*o);
    }

    // The timer belongs to the owner and may be null, so each use of it in the HUD is guarded.
    timer = owner_.hudTimer();
    if (timer) {
        timer->setTouchable(false);
        swap.addChild(*timer);
    }

    // Room for six digits before the first layout.
    txt_score->setText("PIP 888888");
    for (engine::TextField* t : {txt_score.get(), txt_lvl.get(), txt_moveslbl.get(), txt_moves.get()}) {
        swap.addChild(*t);
    }
    updateLevelScoreDisplay();
    reorientUI();
    // swapUIOrient() toggles rather than sets, so it gives the left-handed layout only from a
    // right-handed start. It comes last because it repositions and mirrors widgets that must
    // already exist.
    if (Common::Data && data().LeftHandEnabled) swapUIOrient();
}

// May be called repeatedly: the tiled image is created once, its texture is refreshed each time,
// and at most one stage listener is registered.
void Hud::initBG(std::function<void(engine::TouchEvent&)> onStageTouch) {
    if (!_bgtiled) {
        _bgtiled = std::make_unique<engine::TiledImage>(Assets::getTexture("layer-bg-tile"), f(stageW()),
                                                        f(stageH()), f(Constants::BGBASESCALE));
        _bgtiled->setTouchable(false);
        layers_.bgBase.addChild(*_bgtiled);
    }
    redrawBG();
    if (!onStageTouch || stageTouchListener_ != 0) return;
    stage_ = layers_.bgBase.stage();
    // Without a stage the handler is not kept, and the listener id stays 0, so a later call that
    // passes the handler again can still register it.
    if (stage_ == nullptr) return;
    // Taken together with the raw stage pointer so that the destructor can tell whether the stage
    // still exists.
    stageLife_ = stage_->lifetimeToken();
    stageTouchListener_ = stage_->addTouchListener(std::move(onStageTouch));
}

// ---------------------------------------------------------------- boosts

bool Hud::tutorialPending() { return Common::Data && data().checkShowTutorial(); }

// While a tutorial is pending the paid stock is ignored altogether, so the number shown is the
// allowance that spendPowerUp() will draw on.
int Hud::powerUpCount(const std::string& boost) {
    if (!Common::Data) return 0;
    return tutorialPending() ? data().getOverridePowerUpCount(boost) : data().getPaidPowerUpCount(boost);
}

// A name that is none of the three boosts gives nullptr, which updatePowerUps() takes to mean that
// there is nothing to point at.
GameButton* Hud::powerUpButton(const std::string& boost) const {
    if (boost == ADDTILES) return powerup_layer.get();
    if (boost == COLLAPSE) return powerup_collapse.get();
    if (boost == ADDTIME) return powerup_time.get();
    return nullptr;
}

void Hud::updatePowerUps(bool resetTimerPowerUp, const std::string& showReminder) {
    // Done ahead of the widget check, so the add-time boost becomes available again even if the
    // HUD has not been built yet.
    if (resetTimerPowerUp) alreadyUsedTimerBoost = false;
    if (!powerup_time) return;
    const int layer = powerUpCount(ADDTILES);
    const int collapse = powerUpCount(COLLAPSE);
    const int time = powerUpCount(ADDTIME);
    powerupsEnabled[ADDTILES] = layer > 0;
    powerupsEnabled[COLLAPSE] = collapse > 0;
    // The add-time boost also depends on the used flag: with 2 in stock and the flag set, the
    // button looks disabled while its count still reads 2.
    powerupsEnabled[ADDTIME] = time > 0 && !alreadyUsedTimerBoost;

    setBoostTextures(*powerup_layer, "btn-addlayer", powerupsEnabled[ADDTILES]);
    setBoostTextures(*powerup_collapse, "btn-collapse", powerupsEnabled[COLLAPSE]);
    setBoostTextures(*powerup_time, puzzleMode() ? "btn-addmoves" : "btn-addtime", powerupsEnabled[ADDTIME]);
    // The add-moves icon reads only one way round; the mode may have changed under the left-hand layout.
    placeAddTime();
    setCount(*txt_layer_cnt, layer);
    setCount(*txt_collapse_cnt, collapse);
    setCount(*txt_time_cnt, time);

    // A call whose reminder names no boost also hides a hand left over from an earlier reminder.
    if (const GameButton* boost = powerUpButton(showReminder)) {
        pointAt(*boost);
    } else {
        clearHelperPoint();
    }
}

// Only the art changes; the button still fires its handler. An unusable "btn-collapse" shows
// "btn-collapse-disabled" both up and down, and the tap is turned away by the checks in the
// handler.
void Hud::setBoostTextures(GameButton& button, const std::string& base, bool usable) {
    const std::string up = usable ? base : base + "-disabled";
    const std::string down = usable ? base + "-on" : base + "-disabled";
    button.setUpTexture(Assets::getTexture(up));
    button.setDownTexture(Assets::getTexture(down));
}

void Hud::setCount(engine::TextField& field, int count) {
    field.setText(std::to_string(count));
    // Red already starts at the last one: 2 is grey, while 1 and 0 are red.
    field.setColor(engine::Color::rgb(count > 1 ? kCountGrey : kCountRed));
}

void Hud::pointAt(const GameButton& boost) {
    GameImage& hand = *helper_point;
    // The earlier motion must stop before the hand is placed, or it would keep moving the hand
    // along its old path.
    pointMotion_.cancel();
    // Bounds are taken in the hand's own parent, so the same sums serve both layouts. They also
    // give the true left edge of the add-moves button when it is flipped, where its x is the right
    // edge.
    const engine::Rect box = boost.getBounds(&layers_.uiswap);
    const float w = hand.width();
    const float h = hand.height();
    // Right edge 1.25 hand widths left of the boost, top an eighth of the hand above the boost's middle.
    const float x = box.x - 1.25f * w - w;
    const float y = box.y + box.height / 2 - h / 8;
    hand.setPosition(x, y);
    hand.setVisible(true);
    // The hand swings one hand width towards the boost and back. With a boost at x 200 and a hand
    // 40 wide, it starts at 110 and reaches 150, leaving its right edge at 190, 10 short of the
    // boost.
    pointMotion_ = scope_.tween(hand, 0.5, {.transition = "easeInOut", .repeatCount = 0, .reverse = true})
                       .moveTo(x + w, y);
}

void Hud::clearHelperPoint() {
    pointMotion_.cancel();
    if (helper_point) helper_point->setVisible(false);
}

void Hud::clearHelperPoint2() {
    if (!helper_point2) return;
    helper_point2->setVisible(false);
    // No motion handle is kept for this hand, so its tweens are removed by target.
    GameJuggler::get().removeTweens(*helper_point2);
}

bool Hud::checkShowAddBoostsWarning() {
    if (!Common::Data) return false;
    // Tested first, so a user in both experiments gets the warning without regard to
    // ShowAddBoostsReminder. Users in neither never see it.
    if (AnalyticsManager::isUserInExperiment(EXP_BOOST_REMINDER_ALWAYS)) return data().checkForEmptyPaidPowerUp();
    if (AnalyticsManager::isUserInExperiment(EXP_BOOST_REMINDER)) {
        return data().ShowAddBoostsReminder && data().checkForEmptyPaidPowerUp();
    }
    return false;
}

// ---------------------------------------------------------------- using a boost

// The analytics report follows the game's event table: an add-tiles boost
// is reported when it comes from the stock, a collapse or add-time boost
// when it comes from the tutorial's allowance.
bool Hud::spendPowerUp(const std::string& boost) {
    if (!Common::Data) return false;
    const bool reportedFromStock = boost == ADDTILES;
    // The two sources never mix: once the tutorial's allowance is used up the tap fails, even if
    // paid boosts are in stock.
    if (tutorialPending()) {
        // A negative allowance is no allowance.
        if (data().getOverridePowerUpCount(boost) <= 0) return false;
        data().useOverridePowerUp(boost);
        if (!reportedFromStock) AnalyticsManager::trackEvent(EVENT_POWERUP_USED, -1, boost);
        return true;
    }
    // The count is checked first, so usePaidPowerUp() is not called on an empty stock; its own
    // refusal also fails the spend, before anything is reported.
    if (data().getPaidPowerUpCount(boost) <= 0 || !data().usePaidPowerUp(boost)) return false;
    if (reportedFromStock) AnalyticsManager::trackEvent(EVENT_POWERUP_USED, -1, boost);
    return true;
}

void Hud::onPowerupLayer() {
    clearHelperPoint();
    if (!spendPowerUp(ADDTILES)) return;
    updatePowerUps();
    if (Gameboard* board = owner_.hudGameboard()) board->addMoreTiles();
}

void Hud::onPowerupCollapse() {
    clearHelperPoint();
    if (!spendPowerUp(COLLAPSE)) return;
    if (Gameboard* board = owner_.hudGameboard()) board->collapse();
    // The board hands its queued events to the owner at the end of its public call, so refreshing
    // after collapse() also picks up stock changes made by those handlers.
    updatePowerUps();
}

void Hud::onPowerupAddTime() {
    clearHelperPoint();
    clearHelperPoint2();
    // Checked before spending, so a second tap costs nothing, though it still hides both hands.
    if (alreadyUsedTimerBoost) return;
    // Read before spending, because using up the allowance may change the answer, and the effect
    // below must match how the boost was paid for.
    const bool tutorial = tutorialPending();
    if (!spendPowerUp(ADDTIME)) return;
    // Set before the refresh, which reads it to draw the button as disabled.
    alreadyUsedTimerBoost = true;
    updatePowerUps();
    if (data().isPuzzleMode()) {
        owner_.hudUpdateMoves(1);
        if (tutorial) {
            if (Gameboard* board = owner_.hudGameboard()) board->enableTouch();
        }
    } else if (timer != nullptr) {
        if (tutorial) {
            // The tutorial takes a fixed 0.5 off the timer's value and stops at zero: 0.9 becomes
            // 0.4, and 0.3 becomes 0. Outside the tutorial the timer's own bump() decides the
            // change.
            timer->setValue(std::max(0.0, timer->getValue() - 0.5));
        } else {
            timer->bump();
        }
    }
}

// ---------------------------------------------------------------- top row

void Hud::askToConfirm(const std::string& alert) {
    // Shared by quit, restart and help. Sound and timer are only paused here; resuming them is
    // left to whoever handles the alert's answer.
    SoundManager::pauseAll();
    owner_.hudShowAlert(alert);
    if (timer) timer->pause();
}

void Hud::onQuit() { askToConfirm("quit-confirm"); }

// Unlike the confirming buttons, this pauses neither sound nor timer itself; it only tells the
// owner.
void Hud::onPause() { owner_.hudPause(); }

void Hud::onRestart() { askToConfirm("restart-confirm"); }

void Hud::onSwapUIOrient() { swapUIOrient(); }

void Hud::onShowHelp() { askToConfirm("help-confirm"); }

// True hides an item. The remaining buttons are then realigned so that no hole is left in the row.
void Hud::hideMenuItems(bool quit, bool pause, bool restart, bool swapui, bool help) {
    if (!btn_quit) return;
    btn_quit->setVisible(!quit);
    btn_pause->setVisible(!pause);
    btn_restart->setVisible(!restart);
    btn_hand->setVisible(!swapui);
    btn_help->setVisible(!help);
    realignMenuItems();
}

// Places the visible buttons from right to left, with quit outermost. On a stage 1000 wide with
// buttons 50 wide, the first sits at x 930 and the next at 860; if pause is hidden, restart takes
// 860. The row lives in the ui container, while mirrorUISwap() flips only uiswap.
void Hud::realignMenuItems() {
    if (!btn_quit) return;
    const double gap = 0.02 * stageW();
    double x = 0.98 * stageW();
    const double y = 0.02 * stageH();
    for (GameButton* b : {btn_quit.get(), btn_pause.get(), btn_restart.get(), btn_hand.get(), btn_help.get()}) {
        if (!b->visible()) continue;
        b->setPosition(f(x - b->width()), f(y));
        x -= b->width() + gap;
    }
}

// ---------------------------------------------------------------- recolouring

std::string Hud::handIcon() const {
    // The button shows the layout a tap switches to.
    return (uiOrientRightHand ? "btn-menu-lefthand-" : "btn-menu-righthand-") + Common::getLevelTypeColor();
}

// Covers the logo, menu row and hands only; boost textures also depend on the counts and are set
// by updatePowerUps().
void Hud::redrawUIButtons() {
    if (!logo) return;
    logo->setTexture(Assets::getTexture(puzzleMode() ? "layer-logo-christmas" : "layer-logo"));
    const std::string c = Common::getLevelTypeColor();
    auto recolour = [](GameButton& b, const std::string& up) {
        b.setUpTexture(Assets::getTexture(up));
        b.setDownTexture(Assets::getTexture(up + "-on"));
    };
    recolour(*btn_quit, "btn-menu-quit-sm-" + c);
    recolour(*btn_pause, "btn-menu-pause-" + c);
    recolour(*btn_restart, "btn-menu-restart-sm-" + c);
    recolour(*btn_hand, handIcon());
    recolour(*btn_help, "btn-menu-help-" + c);
    const engine::TextureRef arrow = Assets::getTexture("hand-arrow-" + handTextureSuffix());
    helper_point->setTexture(arrow);
    helper_point2->setTexture(arrow);
    // Positions are derived from button widths, which may differ with the new textures.
    realignMenuItems();
}

void Hud::redrawBG() {
    if (!_bgtiled) return;
    std::string name;
    // The warning type shares the red tile, and a type not listed falls back to the plain one.
    switch (Common::LevelType) {
        case Common::LEVELTYPE_BLUE: name = "layer-bg-tile-blue"; break;
        case Common::LEVELTYPE_ORANGE: name = "layer-bg-tile-orange"; break;
        case Common::LEVELTYPE_ALGAE: name = "layer-bg-tile-algae"; break;
        case Common::LEVELTYPE_PINK: name = "layer-bg-tile-pink"; break;
        case Common::LEVELTYPE_PURPLE: name = "layer-bg-tile-purple"; break;
        case Common::LEVELTYPE_GREEN: name = "layer-bg-tile-green"; break;
        case Common::LEVELTYPE_RED:
        case Common::LEVELTYPE_WARNING: name = "layer-bg-tile-red"; break;
        case Common::LEVELTYPE_CHRISTMAS: name = "layer-bg-tile-christmas"; break;
        default: name = "layer-bg-tile"; break;
    }
    _bgtiled->setTexture(Assets::getTexture(name));
}

// ---------------------------------------------------------------- layouts

void Hud::swapUIOrient() {
    if (!logo) return;
    // Flipped first, because the icon, the text signs, the add-time button and the mirror all read
    // it. The saved setting is its inverse, as it records left-handedness.
    uiOrientRightHand = !uiOrientRightHand;
    if (Common::Data) data().recordLeftHandEnabled(!uiOrientRightHand);
    btn_hand->setUpTexture(Assets::getTexture(handIcon()));
    btn_hand->setDownTexture(Assets::getTexture(handIcon() + "-on"));
    reorientUI();
    // Runs after reorientUI(), which moves the plates but places the counts with their old flip;
    // this sets the new flip and places them again.
    swapPowerUpDisplay();
    updateLevelScoreDisplay(true);
    mirrorUISwap();
}

void Hud::swapPowerUpDisplay() {
    if (!txt_time_cnt) return;
    // Inside the mirrored container a count flipped back reads the right way round.
    const float sign = uiOrientRightHand ? 1.f : -1.f;
    // Paired by index: time with plate 3, collapse with plate 2, add-tiles with plate 1.
    // reorientUI() uses the same pairs, so change both together.
    const GameImage* plates[] = {ui_rect_3.get(), ui_rect_2.get(), ui_rect_1.get()};
    engine::TextField* counts[] = {txt_time_cnt.get(), txt_collapse_cnt.get(), txt_layer_cnt.get()};
    for (int i = 0; i < 3; ++i) {
        engine::TextField& t = *counts[i];
        // Taking the absolute value first makes repeated calls harmless; the sign is set, not
        // toggled.
        t.setScaleX(sign * std::abs(t.scaleX()));
        t.setHAlign(sign > 0 ? engine::HAlign::Right : engine::HAlign::Left);
        // Must follow setScaleX(), since placeCount() chooses the x formula from the sign of the
        // scale.
        placeCount(t, *plates[i]);
    }
    placeAddTime();
}

void Hud::placeCount(engine::TextField& field, const GameImage& plate) {
    const GameRect r = Constants::TILERECT;
    const double b = Constants::BOOSTBASESCALE;
    const double right = stageW() - r.width / 10 * b / 2;
    // A flipped count grows leftwards from its origin in the container, rightwards on screen.
    field.setX(f(field.scaleX() > 0 ? right - field.width() : right));
    // Centred on its plate (which sits R.top x B above its boost), so the number reads in the plate's middle.
    field.setY(f(plate.y() + plate.height() / 2 - field.height() / 2));
}

void Hud::placeAddTime() {
    if (!powerup_time) return;
    const GameRect r = Constants::TILERECT;
    const double x = stageW() - (r.width + r.x) * Constants::BOOSTBASESCALE;
    // The size is read from scaleY, which is never negated here, so flipping back and forth cannot
    // disturb it.
    const float s = std::abs(powerup_time->scaleY());
    // Only the add-moves icon has a reading direction: it is flipped back under the mirror.
    const bool flipped = puzzleMode() && !uiOrientRightHand;
    powerup_time->setScaleX(flipped ? -s : s);
    // A flipped button extends left from its origin, so the origin moves right by one width to
    // keep the same box: for x 900 and width 80 it sits at 980. The x value must match boostX in
    // reorientUI().
    powerup_time->setX(f(flipped ? x + powerup_time->width() : x));
}

// Despite its name this does not mirror anything: it places the right-handed coordinates, and
// mirrorUISwap() turns them round.
void Hud::reorientUI() {
    if (!powerup_time) return;
    const GameRect r = Constants::TILERECT;
    const double b = Constants::BOOSTBASESCALE;
    const double w = stageW();
    const double h = stageH();
    const double m = 0.02 * h;
    const double step = (r.height + r.y / 2) * b;

    const double boostX = w - (r.width + r.x) * b;
    // The column is built upwards from the bottom, each boost from the y of the one below. With
    // stage height 1000, r.height 100, r.y 20 and b 1, add-tiles lands at 810, collapse at 700 and
    // time at 590.
    powerup_layer->setPosition(f(boostX), f(h - (1.5 * r.height + 2 * r.y) * b));
    powerup_collapse->setPosition(f(boostX), f(powerup_layer->y() - step));
    powerup_time->setY(f(powerup_collapse->y() - step));
    placeAddTime();

    const double plateX = w - r.width / 2 * b;
    ui_rect_1->setPosition(f(plateX), f(powerup_layer->y() - r.y * b));
    ui_rect_2->setPosition(f(plateX), f(powerup_collapse->y() - r.y * b));
    ui_rect_3->setPosition(f(plateX), f(powerup_time->y() - r.y * b));
    // The fourth plate carries no count; it sits one step above plate 3, where the next plate of
    // the column would be. In the numbers above, plate 3 is at 570 and this one at 460.
    ui_rect_4->setPosition(f(plateX), f(powerup_time->y() - (r.height + 1.5 * r.y) * b));

    placeCount(*txt_time_cnt, *ui_rect_3);
    placeCount(*txt_collapse_cnt, *ui_rect_2);
    placeCount(*txt_layer_cnt, *ui_rect_1);

    if (timer) {
        timer->setPosition(f(0.02 * w + timer->width() / 2), f(h - 2 * m - 2 * txt_score->height()));
    }
    updateLevelScoreDisplay();
}

void Hud::updateLevelScoreDisplay(bool) {
    if (!txt_score) return;
    // The texts follow the layout: flipped back inside the mirrored container. (`swap` says the
    // layout just changed; the scales are set from it either way, so repeated calls stay right.)
    const float sign = uiOrientRightHand ? 1.f : -1.f;
    const double s = Constants::TILERECT.width * 0.125;
    // Listed from the bottom up. The moves label and number come last, so hiding them leaves no
    // gap below the level label.
    engine::TextField* stack[] = {txt_score.get(), txt_lvl.get(), txt_moveslbl.get(), txt_moves.get()};
    double bottom = stageH() - s;
    for (engine::TextField* t : stack) {
        // Set on every call because these fields grow with their text, and a pivot from the old
        // width would no longer be at the right edge.
        t->setPivotX(t->boxWidth());
        t->setScaleX(sign * std::abs(t->scaleX()));
        // Pivot at the right edge: unflipped the field extends left of x, flipped to its right.
        t->setX(f(sign > 0 ? s + t->width() : s));
        t->setY(f(bottom - t->height()));
        // Each field rests on the one before it: with stage height 1000, margin 10 and heights of
        // 30, the score is at 960 and the level label at 930.
        bottom -= t->height();
    }
}

void Hud::mirrorUISwap() {
    engine::Container& swap = layers_.uiswap;
    // Measured from the current contents, so all children must be placed before this runs.
    const float pivot = swap.width() / 2;
    swap.setPivotX(pivot);
    swap.setScaleX(uiOrientRightHand ? 1.f : -1.f);
    // In the left-handed case a child point c lands at stage width minus c, whatever the pivot.
    // With a stage of 1000 and contents 960 wide, the pivot is 480 and x is 520, so point 10
    // appears at 990. Right-handed, points stay where they are.
    swap.setX(uiOrientRightHand ? pivot : f(stageW()) - 2 * pivot + pivot);
}

// Fits the HUD to a changed stage size without changing handedness. The order is the same as in
// swapUIOrient(), and the mirror is redone because its offset depends on the stage width.
void Hud::relayout() {
    if (!logo) return;
    logo->setPosition(f(0.02 * stageW()), f(0.02 * stageH()));
    if (_bgtiled) _bgtiled->setSize(f(stageW()), f(stageH()));
    realignMenuItems();
    reorientUI();
    swapPowerUpDisplay();
    mirrorUISwap();
}

// ---------------------------------------------------------------- texts the controller fills

void Hud::setLevelLabel(const std::string& text) {
    if (!txt_lvl) return;
    txt_lvl->setText(text);
    // New text changes the field's width and with it the pivot and x, so the stack is laid out
    // after each text change.
    updateLevelScoreDisplay();
}

void Hud::setScoreText(const std::string& text) {
    if (!txt_score) return;
    txt_score->setText(text);
    updateLevelScoreDisplay();
}

void Hud::setMovesText(const std::string& text, uint32_t color) {
    if (!txt_moves) return;
    txt_moves->setText(text);
    txt_moves->setColor(engine::Color::rgb(color));
    updateLevelScoreDisplay();
}

void Hud::showMoves(bool shown) {
    // Stored before the widget check, so movesShown() reports the last request even when there are
    // no fields yet.
    movesShown_ = shown;
    if (!txt_moves) return;
    txt_moves->setVisible(shown);
    txt_moveslbl->setVisible(shown);
}

bool Hud::movesShown() const { return movesShown_; }

}  // namespace quiblo
