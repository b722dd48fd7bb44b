// The menus and alerts by type: panels built per showing, handed to the panel stack, and their answers.
#include "game/MenuRouter.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "engine/display/TextField.h"
#include "engine/ui/PanelStack.h"
#include "game/AddPIPs.h"
#include "game/Alert.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Credits.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/Gameboard.h"
#include "game/Rating.h"
#include "game/Timer.h"
#include "game/Winner.h"
#include "game/ui/QuibloButton.h"
#include "game/data/GameData.h"
#include "game/manager/AnalyticsManager.h"
#include "game/manager/SoundManager.h"

namespace quiblo {
namespace {

// Membership in this experiment sends both shop menus to "upgrades" through menuType and changes
// the button label of the boost warning to match.
constexpr int EXP_BOOST_REMINDER_ALWAYS = 12;
constexpr int EVENT_POWERUP_ADDED = 90;
constexpr int EVENT_INAPP_REWARD = 92;
// Recorded once per reward video watched to the end from the pips menu; the continue video records
// no pips.
constexpr int PIPS_VIDEO_REWARD = 500;

// Outside addresses and the game's handle.
const std::string kGameUrl = "https://www.example.com/quiblo";
// Opened as it stands by the credits actions, whereas kGameUrl goes through encodeUri because it
// is embedded in the query string of another address.
const std::string kComposerUrl = "https://www.example.com/quiblo/music";
const std::string kMakerUrl = "https://www.example.com/";
const std::string kSupportEmail = "support@example.com";
const std::string kSocialHandle = "@quiblo";

// Dereferences with no check, so Common::Data has to be set before a menu is shown or an answer
// runs.
GameData& data() { return *Common::Data; }

bool boostReminderAlways() { return AnalyticsManager::isUserInExperiment(EXP_BOOST_REMINDER_ALWAYS); }

// Percent-encoding of everything but the unreserved characters.
std::string encodeUri(const std::string& text) {
    // Works byte by byte, so a UTF-8 character of several bytes becomes one %XX group per byte.
    // The percent sign itself is encoded too, so text that is already encoded must not be passed
    // in: "%20" would come out as "%2520".
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned on purpose. A signed char above 0x7F would be negative, which
    // std::isalnum does not accept and which would index hex out of range below.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High four bits first, then the low four: '/' is 0x2F, so hex[2] and hex[15] give
            // "%2F".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Stands in for a screen whose own panel is not part of the game yet: its
// header and one button per answer, in a column, each sending its action.
class ScreenStandIn : public Menu {
public:
    // Hands the base only a header, so the panel has no content line and no bottom row. Setting
    // the action callback in the constructor body is early enough, because init does not run until
    // build().
    ScreenStandIn(std::string header, std::vector<std::pair<std::string, std::string>> controls, ActionCallback f)
        : Menu(MenuArgs{.h = std::move(header)}), controls_(std::move(controls)) {
        actionCallback = std::move(f);
    }

protected:
    // Replaces the base build steps altogether. The background and header must be made first,
    // since hdrtxt is dereferenced for the first block; stack then sizes the background from the
    // finished list of blocks.
    void init() override {
        makeBackground();
        initHeader();
        std::vector<Block> blocks{blockOf(*hdrtxt)};
        for (const auto& [label, action] : controls_) {
            // The buttons join the focus order as they are added, so keyboard navigation follows
            // the column from top to bottom in the order of controls_.
            blocks.push_back(blockOf(addActionButton(label, 300, Constants::MENUBTNBASESCALE, action)));
        }
        stack(blocks);
    }

private:
    std::vector<std::pair<std::string, std::string>> controls_;
};

}  // namespace

// The handlers built below capture this router and go on using game_ and panels_ later, so the
// router and the Game have to outlive the panels they are attached to.
MenuRouter::MenuRouter(Game& game) : game_(game), panels_(game.panels()) {}

// The type under which a requested menu is really opened. With the experiment on, "addboosts" and
// "addpips" both become "upgrades"; other names pass through. Mapping a name twice is harmless, so
// handlers may pass an already mapped type to hideMenu. Code that asks the panel stack directly
// has to map the name itself.
std::string MenuRouter::menuType(const std::string& type) {
    if ((type == "addboosts" || type == "addpips") && boostReminderAlways()) return "upgrades";
    return type;
}

// ---------------------------------------------------------------- opening and closing

void MenuRouter::showMenu(const std::string& requested, bool hideAll, std::function<void()> backCallback) {
    // From here on the mapped type is used for tracking, building, the hiding list and the stack,
    // so that hideMenu, which maps its argument the same way, finds the same entry.
    const std::string type = menuType(requested);
    AnalyticsManager::trackScreen(type, "");
    if (type == "start") SoundManager::playMenu();
    if ((type == "addboosts" || type == "upgrades") && data().ShowAddBoostsReminder) data().recordAddBoostsShown();

    // The handlers need to know which panel they belong to, but they are passed to its constructor
    // before it exists. They share this cell instead, which stays null during the build and
    // receives the panel's address afterwards.
    auto showing = std::make_shared<const engine::DisplayObject*>(nullptr);
    std::unique_ptr<Menu> panel = buildMenu(type, showing, std::move(backCallback));
    // An unknown type leaves here before the hiding list, the play scene or the stack has been
    // touched.
    if (!panel) {
        engine::log("menu not found");
        return;
    }
    // The types of the open menus that keep the play scene hidden. The scene comes back only when
    // the list is empty, so closing one of two such menus leaves it hidden.
    std::vector<std::string>& hiding = game_.hideAllMenus_;
    // Removing the type first keeps it in the list at most once when a menu is shown again. It
    // also drops an old entry if the same menu now opens without hideAll.
    std::erase(hiding, type);
    if (hideAll) {
        hiding.push_back(type);
        game_.showPlayScene(false);
        game_.hideBanner();
    } else if (hiding.empty()) {
        game_.showPlayScene(true);
    }
    *showing = panel.get();
    // Has to come before the move on the next line, which hands ownership to the stack and leaves
    // panel null.
    place(*panel);
    panels_.showMenu(type, std::move(panel));
    game_.syncFlags();
    // Runs last, when the start menu is already on the stack and the flags are in step with it.
    if (type == "start") game_.checkForRating();
}

void MenuRouter::hideMenu(const std::string& requested) {
    const std::string type = menuType(requested);
    std::vector<std::string>& hiding = game_.hideAllMenus_;
    // Remembers whether this menu was itself one that hid the scene. Closing a menu that was not,
    // or closing the same one a second time, leaves the play scene as it is.
    const bool wasHiding = std::erase(hiding, type) > 0;
    if (wasHiding && hiding.empty()) {
        game_.showPlayScene(true);
        game_.hideBanner();
    }
    // Depends on the type alone, not on whether the pause menu is open, so a caller that is unsure
    // should ask the stack first. It also means that handlers closing "paused" need not resume the
    // sounds themselves.
    if (type == "paused") SoundManager::resumeAll();
    panels_.hideMenu(type);
    game_.syncFlags();
}

void MenuRouter::showAlert(const std::string& type, AlertData alertData) {
    // The stack gets a factory rather than a panel: tracking, building and placing happen when it
    // calls this. The alert data is moved into the closure because the caller's copy may be gone
    // by then. An unknown type yields null.
    panels_.showAlert(type, [this, type, alertData = std::move(alertData)]() -> std::unique_ptr<engine::DisplayObject> {
        AnalyticsManager::trackScreen(type, "alert");
        auto showing = std::make_shared<const engine::DisplayObject*>(nullptr);
        std::unique_ptr<Menu> panel = buildAlert(type, showing, alertData);
        if (!panel) {
            engine::log("alert not found");
            return nullptr;
        }
        *showing = panel.get();
        place(*panel);
        return panel;
    });
    game_.syncFlags();
}

// Unlike showAlert, builds the panel at once and hands over the finished object, so values such as
// the pip bank are those of the moment of this call. An unknown type is logged and nothing reaches
// the stack.
void MenuRouter::showAlertQueued(const std::string& type, AlertData alertData) {
    AnalyticsManager::trackScreen(type, "alert");
    auto showing = std::make_shared<const engine::DisplayObject*>(nullptr);
    std::unique_ptr<Menu> panel = buildAlert(type, showing, alertData);
    if (!panel) {
        engine::log("alert not found");
        return;
    }
    *showing = panel.get();
    place(*panel);
    panels_.showAlertQueued(type, std::move(panel));
    game_.syncFlags();
}

void MenuRouter::hideAlert(const std::string& type) {
    panels_.hideAlert(type);
    game_.syncFlags();
}

void MenuRouter::hideAlertQueued(const std::string& type) {
    panels_.hideAlertQueued(type);
    game_.syncFlags();
}

void MenuRouter::hideAllAlerts() {
    panels_.hideAllAlerts();
    game_.syncFlags();
}

// A panel's origin is its centre, so putting that origin on the centre of the game area centres
// the panel whatever its size.
void MenuRouter::place(engine::DisplayObject& panel) const {
    const GameRect::Center c = Constants::GAMEAREA.center();
    panel.setPosition(static_cast<float>(c.x), static_cast<float>(c.y));
}

// Wraps a button handler so that it acts only for the panel it was built with. Each showing has
// its own cell, so a late press from an earlier panel of the same type is dropped once the stack
// holds a different one or none.
ButtonHandler MenuRouter::answer(const std::string& type, const Showing& showing, std::function<void()> fn) {
    return [this, type, showing, fn = std::move(fn)] {
        // The stored address is only compared here, not followed, so it does not matter if that
        // panel is already gone. The check is made once, on entry: fn may close the panel and
        // still carry on with its later steps.
        if (*showing == nullptr || panels_.find(type) != *showing) return;
        fn();
    };
}

// The same guard as answer, for controls inside a panel that report an action string instead of
// having a handler of their own.
ActionCallback MenuRouter::actions(const std::string& type, const Showing& showing,
                                   std::function<void(const std::string&)> onAction) {
    return [this, type, showing, onAction = std::move(onAction)](const std::string& action) {
        if (*showing == nullptr || panels_.find(type) != *showing) return;
        onAction(action);
    };
}

std::unique_ptr<Menu> MenuRouter::plainMenu(MenuArgs args) { return Menu::make<Menu>(std::move(args)); }

// ---------------------------------------------------------------- the menus

std::unique_ptr<Menu> MenuRouter::buildMenu(const std::string& type, const Showing& showing,
                                            std::function<void()> back) {
    // Captures by reference, which is fine only because it is used during this call and is not
    // stored. The handler that answer returns keeps its own copies of type and showing.
    const auto on = [&](std::function<void()> fn) { return answer(type, showing, std::move(fn)); };
    // Back to the back action, or to `fallback` opened over a hidden play scene.
    const auto backTo = [this, type, back](const std::string& fallback) {
        return [this, type, back, fallback] {
            // The current menu is closed before the next one opens. The play scene may come back
            // for a moment in the hiding logic, and the next showMenu with hideAll hides it again.
            hideMenu(type);
            if (back) {
                back();
            } else {
                game_.showMenu(fallback, true);
            }
        };
    };

    if (type == "start") {
        std::vector<std::pair<std::string, std::string>> controls = {{"NEW GAME", "newgame"}};
        // RESUME is offered only when there is a saved game at the time the menu is built.
        if (data().checkExistingGame()) controls.emplace_back("RESUME", "continue");
        controls.emplace_back(data().isPuzzleMode() ? "TIMED MODE" : "PUZZLE MODE", "gamemode");
        controls.emplace_back("ADD BOOSTS", "addboosts");
        controls.emplace_back("TROPHIES", "trophies");
        controls.emplace_back("CREDITS", "credits");
        // The actions do not close the start menu by themselves; onStartAction decides that per
        // action, since some of them put an alert over it.
        return Menu::make<ScreenStandIn>("QUIBLO", std::move(controls),
                                         actions(type, showing, [this](const std::string& a) { onStartAction(a); }));
    }
    if (type == "addboosts") {
        // Leaves for "addpips" with a back action that closes it and reopens "addboosts" with the
        // original back. The first caller's way out is thus kept however often the player goes to
        // and fro.
        ButtonHandler addPips = on([this, type, back] {
            hideMenu(type);
            game_.showMenu("addpips", true, [this, back] {
                hideMenu("addpips");
                game_.showMenu("addboosts", true, back);
            });
        });
        return plainMenu({.h = "ADD BOOSTS",
                          .ba = std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}, ButtonSpec{"ADD PIPS", 220}},
                          .btncallbacks = std::vector<ButtonHandler>{on(backTo("start")), std::move(addPips)}});
    }
    if (type == "addpips") {
        // Settles how the panel is drawn at build time only; onPIPsReward asks again when the
        // control is tapped.
        const bool ready = GameServices::isRewardReady(GameData::REWARD_PIPS);
        auto f = actions(type, showing, [this, back](const std::string& action) {
            if (action == "reward-video") onPIPsReward(back);
        });
        // The back action, or the boost shop.
        ButtonHandler backHandler = on([this, type, back] {
            hideMenu(type);
            // When opened from "addboosts", back hides "addpips" a second time. The type has left
            // the hiding list by then, so the second call does not switch the play scene again.
            if (back) {
                back();
            } else {
                game_.showMenu("addboosts", true);
            }
        });
        return Menu::make<AddPIPs>(std::move(f), std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}},
                                   std::vector<ButtonHandler>{std::move(backHandler)}, ready);
    }
    if (type == "upgrades") {
        // Fifteen slots, of which only indexes 8 and 13 are filled. The empty ones make no button
        // but still count when the row is spread, so the indexes set where the two buttons stand.
        // Handlers are matched by index, so row and handlers must change together.
        std::vector<ButtonSlot> row(15);
        std::vector<ButtonHandler> handlers(15);
        ButtonHandler redeem = on([this] {
            AlertData alert;
            alert.redeem = [this](const std::string& code) { redeemCode(code); };
            game_.showAlert("redeem-code", std::move(alert));
        });
        row[8] = ButtonSpec{"REDEEM", 200};
        handlers[8] = std::move(redeem);
        row[13] = ButtonSpec{"BACK", 150};
        handlers[13] = on(backTo("start"));
        return plainMenu({.h = "UPGRADES", .ba = std::move(row), .btncallbacks = std::move(handlers)});
    }
    if (type == "winner") {
        auto f = actions(type, showing, [this](const std::string& action) {
            // The status text is already percent-encoded in the literal; only the raw game address
            // goes through encodeUri.
            if (action == "twitter") {
                game_.navigateToURL("https://twitter.com/home?status="
                                    "I%20am%20Champion.%20%20Fear%20my%20otherworldly%20tile%20tapping%20awesomeness."
                                    "%20" +
                                    encodeUri(kGameUrl) + "%20%23IWentTheDeepest");
            } else if (action == "facebook") {
                game_.navigateToURL("https://www.facebook.com/sharer/sharer.php?src=sp&u=" + encodeUri(kGameUrl));
            }
        });
        // The start menu is opened first and back runs after it, so whatever back shows comes on
        // top of the start menu instead of replacing it as in backTo.
        ButtonHandler ok = on([this, type, back] {
            hideMenu(type);
            game_.showMenu("start", true);
            if (back) back();
        });
        return Menu::make<Winner>(std::move(f), std::vector<ButtonSlot>{ButtonSpec{"OK", 120}},
                                  std::vector<ButtonHandler>{std::move(ok)});
    }
    if (type == "credits") {
        auto f = actions(type, showing, [this](const std::string& action) {
            if (action == "harpleton") game_.navigateToURL(kComposerUrl);
            if (action == "tandemic") game_.navigateToURL(kMakerUrl);
        });
        return Menu::make<Credits>(std::move(f), std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}},
                                   std::vector<ButtonHandler>{on(backTo("start"))});
    }
    if (type == "achievements") {
        return plainMenu({.h = "TROPHIES",
                          .ba = std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}},
                          .btncallbacks = std::vector<ButtonHandler>{on(backTo("start"))}});
    }
    if (type == "continue") {
        // Decides whether WATCH starts disabled. The button is not updated here afterwards, so
        // watchContinueVideo checks readiness again.
        const bool ready = GameServices::isRewardReady(GameData::REWARD_CONTINUE);
        // The menu stays open while the video runs. If it is not watched to the end, the player is
        // still here with the other two choices.
        ButtonHandler watch = on([this] { watchContinueVideo(); });
        ButtonHandler carryOn = on([this, type] {
            hideMenu(type);
            // The back action replaces the shop's usual return to the start menu: leaving the shop
            // goes on with the game.
            game_.showMenu("addboosts", true, [this] { game_.continueGame(); });
        });
        ButtonHandler skip = on([this, type] {
            hideMenu(type);
            game_.showMenu("gameover");
        });
        return plainMenu({.h = "OOH, SO CLOSE!",
                          .ba = std::vector<ButtonSlot>{ButtonSpec{"WATCH", 180, !ready}, ButtonSpec{"CONTINUE", 260},
                                                        ButtonSpec{"SKIP", 120}},
                          .btncallbacks = std::vector<ButtonHandler>{std::move(watch), std::move(carryOn), std::move(skip)},
                          .content = CONTINUE_MESSAGE,
                          .useAltSpaceBtns = true});
    }
    if (type == "gameover") {
        // Neither button closes the menu directly. gameoverAnswer may first put the boost warning
        // over it and closes it once the player has chosen.
        return plainMenu({.h = "GAME OVER",
                          .ba = std::vector<ButtonSlot>{ButtonSpec{"RESTART", 220}, ButtonSpec{"QUIT", 150}},
                          .btncallbacks = std::vector<ButtonHandler>{on([this] { gameoverAnswer(true); }),
                                                                     on([this] { gameoverAnswer(false); })},
                          .content = GAMEOVER_MESSAGE});
    }
    if (type == "paused") {
        // Only the countdown is restarted here, because hideMenu already resumes the sounds for
        // "paused".
        ButtonHandler resume = on([this, type] {
            hideMenu(type);
            game_.resumeCountdown();
        });
        return plainMenu({.h = "GAME PAUSED",
                          .ba = std::vector<ButtonSlot>{ButtonSpec{"RESUME", 220}},
                          .btncallbacks = std::vector<ButtonHandler>{std::move(resume)},
                          .content = PAUSED_MESSAGE});
    }
    // No such type: showMenu logs it and changes nothing on the display.
    return nullptr;
}

// Actions that lead to another screen close "start" first. "newgame" and "continue" leave it open
// until the game really starts, so an alert can be cancelled back to it.
void MenuRouter::onStartAction(const std::string& action) {
    if (action == "newgame") {
        // A new game would overwrite a saved one, so it is confirmed first; with nothing saved the
        // game can start after the boost check.
        if (data().checkExistingGame()) {
            game_.showAlert("newgame-confirm");
        } else {
            startWithBoostWarning(true);
        }
    } else if (action == "continue") {
        startWithBoostWarning(false);
    } else if (action == "addboosts") {
        hideMenu("start");
        game_.showMenu("addboosts", true);
    } else if (action == "trophies") {
        hideMenu("start");
        game_.showMenu("achievements", true);
    } else if (action == "credits") {
        hideMenu("start");
        game_.showMenu("credits", true);
    } else if (action == "rate") {
        GameServices::openRatingPage();
    } else if (action == "share") {
        GameServices::share();
    } else if (action == "gamemode") {
        data().changeGameMode();
        SoundManager::playMenu();
        game_.redrawBG();
        game_.redrawUIButtons();
    }
}

// Starts the game at once, or first offers the shop when the game asks for the warning. The same
// start closure serves both paths: run directly, or given to the alert as its skip action.
void MenuRouter::startWithBoostWarning(bool newgame) {
    // Captures newgame by value because the alert may call it long after this function has
    // returned.
    const auto start = [this, newgame] {
        hideMenu("start");
        game_.startGame(newgame);
    };
    if (!game_.checkShowAddBoostsWarning()) {
        start();
        return;
    }
    game_.showAlert("boost-warning", boostWarning("Woah There, Fella!", "Looks like you're a little low on boosts. ",
                                                  [this] {
                                                      hideMenu("start");
                                                      game_.showMenu("addboosts", true);
                                                  },
                                                  start));
}

// Works like startWithBoostWarning for the end of a game. proceed carries the player's choice, so
// skipping the warning still restarts or quits as first asked, while accepting it drops that
// choice and opens the shop.
void MenuRouter::gameoverAnswer(bool restart) {
    const auto proceed = [this, restart] {
        hideMenu("gameover");
        if (restart) {
            game_.restartWithAd(true);
        } else {
            game_.showMenu("start", true);
        }
    };
    if (!game_.checkShowAddBoostsWarning()) {
        proceed();
        return;
    }
    game_.showAlert("boost-warning",
                    boostWarning("Need some help?", "Looks like you could use a reload before your next game. ",
                                 [this] {
                                     hideMenu("gameover");
                                     game_.showMenu("addboosts", true);
                                 },
                                 proceed));
}

// Packs the texts and the two answers for the "boost-warning" alert. The message is only the first
// part: buildAlert appends BOOST_WARNING_TEXT with nothing between, so callers end theirs with a
// space.
AlertData MenuRouter::boostWarning(std::string header, std::string message, std::function<void()> ok,
                                   std::function<void()> skip) const {
    AlertData alert;
    alert.header = std::move(header);
    alert.message = std::move(message);
    alert.ok = std::move(ok);
    alert.skip = std::move(skip);
    return alert;
}

void MenuRouter::onPIPsReward(std::function<void()> back) {
    // Readiness is asked again at the tap: the offer may have gone since the panel was built.
    if (!GameServices::isRewardReady(GameData::REWARD_PIPS)) return;
    // The video can end after the game has gone. The weak token does not keep the game alive but
    // lets the callback find out.
    std::weak_ptr<const void> life = game_.lifetimeToken();
    GameServices::showRewardVideo(GameData::REWARD_PIPS, [this, life, back](bool watched) {
        // The token must be tested before anything else, since the lines below use this. An
        // unwatched video changes nothing and leaves the menu as it was.
        if (life.expired() || !watched) return;
        GameServices::disableReward(GameData::REWARD_PIPS);
        // The pips are recorded before the menu is looked at, so the player gets them even if the
        // menu has been closed meanwhile.
        data().recordInAppReward(GameData::REWARD_PIPS, PIPS_VIDEO_REWARD);
        AnalyticsManager::trackEvent(EVENT_INAPP_REWARD, -1, GameData::REWARD_PIPS);
        // isOpen needs the mapped name, as the menu may be open as "upgrades"; hideMenu maps the
        // name on its own.
        if (panels_.isOpen(menuType("addpips"))) hideMenu("addpips");
        if (back) {
            back();
        } else {
            game_.showMenu("addboosts", true);
        }
    });
}

// Follows onPIPsReward, but the reward is another try at the last level, so it depends on the menu
// still being open.
void MenuRouter::watchContinueVideo() {
    if (!GameServices::isRewardReady(GameData::REWARD_CONTINUE)) return;
    std::weak_ptr<const void> life = game_.lifetimeToken();
    GameServices::showRewardVideo(GameData::REWARD_CONTINUE, [this, life](bool watched) {
        if (life.expired() || !watched) return;
        AnalyticsManager::trackEvent(EVENT_INAPP_REWARD, -1, GameData::REWARD_CONTINUE);
        GameServices::disableReward(GameData::REWARD_CONTINUE);
        // The event is tracked and the offer disabled in either case. If the player has left the
        // menu meanwhile, the level is not reloaded over whatever is showing now.
        if (!panels_.isOpen("continue")) return;
        hideMenu("continue");
        game_.retryLastLevel();
    });
}

void MenuRouter::redeemCode(const std::string&) {}

// ---------------------------------------------------------------- the alerts

std::unique_ptr<Menu> MenuRouter::buildAlert(const std::string& type, const Showing& showing, const AlertData& d) {
    const auto on = [&](std::function<void()> fn) { return answer(type, showing, std::move(fn)); };
    // Unguarded on its own; it is wrapped in on() wherever it is used as a button's handler.
    const auto close = [this, type] { hideAlert(type); };
    // BACK on a confirmation: play goes on as it was.
    const auto backToPlay = on([this, type] {
        // Closes the alert, then restores what the pause held back: the sounds and the countdown.
        // Shared by the confirmations that are raised during play.
        hideAlert(type);
        SoundManager::resumeAll();
        game_.resumeCountdown();
    });
    const auto make = [](AlertArgs args) { return Menu::make<Alert>(std::move(args)); };

    if (type == "tutorial") {
        // Missing tutorial data gives a default LevelAlert, and an empty header or message falls
        // back to "ALERT" or "Oops!", so the alert still has text.
        const LevelAlert alert = d.tutorial.value_or(LevelAlert{});
        AlertArgs args{.hdr = alert.header.empty() ? "ALERT" : alert.header,
                       .msg = alert.message.empty() ? "Oops!" : alert.message,
                       .ok = on([this, type, skipLayer = alert.skipLayer] {
                           hideAlert(type);
                           // Without skipLayer, OK only closes the alert. With it, the top
                           // tutorial layer is cleared before the next level is loaded.
                           if (!skipLayer) return;
                           game_.gameboard().clearTopTutorialLayer();
                           game_.loadNextLevel();
                       }),
                       .hideBack = true};
        // The skip button exists only for alerts that allow leaving the whole tutorial. It marks
        // the tutorial as shown, sets the score to 0, then loads the current level group and
        // starts the countdown.
        if (alert.allowSkipAll) {
            args.skip = on([this, type] {
                hideAlert(type);
                data().recordTutorialShown();
                game_.updateScore(0);
                game_.loadLevelGroup(data().CurrentGroupIndex, true);
                game_.startCountdown();
            });
        }
        return make(std::move(args));
    }
    if (type == "quit-confirm") {
        return make({.hdr = "Are you sure?",
                     .msg = "But, you were doing so well!\nQuit?",
                     .ok = on([this, type] {
                         hideAlert(type);
                         game_.gameboard().clear();
                         data().savePlayerData();
                         // Has to come before the start menu is opened, because showing "start"
                         // begins the menu music, which a later stopAll would cut off.
                         SoundManager::stopAll();
                         game_.showMenu("start", true);
                         game_.timer().stop();
                     }),
                     .back = backToPlay});
    }
    if (type == "restart-confirm") {
        return make({.hdr = "Are you sure?",
                     .msg = "This will reset your game to \nthe previous save point.  Continue?",
                     .ok = on([this, type] {
                         hideAlert(type);
                         game_.gameboard().clear();
                         game_.restart();
                     }),
                     .back = backToPlay});
    }
    if (type == "help-confirm") {
        return make({.hdr = "Are you sure?",
                     .msg = "This will reset your current game.\nContinue?",
                     .ok = on([this, type] {
                         hideAlert(type);
                         // Reset before startGame, so the new game begins with the tutorial marked
                         // as not yet shown.
                         data().resetTutorialShown();
                         game_.startGame(true);
                     }),
                     .back = backToPlay});
    }
    // Raised from the start menu, not during play: OK also has to close "start", and BACK only
    // closes the alert since there is no countdown to resume.
    if (type == "newgame-confirm") {
        return make({.hdr = "Are you sure?",
                     .msg = "This will reset your previously\n saved game.  Continue?",
                     .ok = on([this, type] {
                         hideAlert(type);
                         hideMenu("start");
                         game_.startGame(true);
                     }),
                     .back = on(close)});
    }
    if (type == "boost-warning") {
        // Keeps the button label in step with menuType: the callers' ok action asks for
        // "addboosts", which opens as "upgrades" when the experiment is on.
        const bool upgrades = boostReminderAlways();
        return make({.hdr = d.header.value_or("HEY, THERE!"),
                     .msg = d.message.value_or("") + BOOST_WARNING_TEXT,
                     .ok = on([this, type, ok = d.ok] {
                         // The alert is closed before the caller's action runs, as that action
                         // usually opens another menu or starts the game. Both actions may be
                         // empty, in which case the button just closes the alert.
                         hideAlert(type);
                         if (ok) ok();
                     }),
                     .hideBack = true,
                     .skip = on([this, type, skip = d.skip] {
                         hideAlert(type);
                         if (skip) skip();
                     }),
                     .ftr = "PIP BANK: " + std::to_string(data().Bank),
                     .okBtn = upgrades ? ButtonSpec{"UPGRADES", 220} : ButtonSpec{"ADD BOOSTS", 260},
                     .paddingBtmMult = 1});
    }
    if (type == "achievement") {
        // Without achievement data a default definition is used instead of failing.
        const AchievementDefinition a = d.achievement.value_or(AchievementDefinition{});
        return make({.hdr = "ACHIEVEMENT", .msg = a.title, .ok = on(close), .hideBack = true, .ftr = a.rewardText});
    }
    if (type == "ok") {
        return make({.hdr = d.header.value_or(""),
                     .msg = d.message.value_or(""),
                     .ok = on([this, type, ok = d.ok] {
                         hideAlert(type);
                         if (ok) ok();
                     }),
                     .hideBack = true,
                     .paddingBtmMult = 1});
    }
    if (type == "redeem-code") {
        return make({.hdr = "REDEEM PIP CODE",
                     .msg = "",
                     .ok = on([this, type, showing, redeem = d.redeem] {
                         // The typed code must be read before hideAlert, which takes the panel
                         // away. Following the stored pointer is possible here because the guard
                         // in answer has just matched it with the open alert. No input gives an
                         // empty string.
                         const auto* alert = dynamic_cast<const Alert*>(*showing);
                         const std::string code = alert ? alert->getInput().value_or("") : std::string();
                         hideAlert(type);
                         if (redeem) redeem(code);
                     }),
                     .back = on(close),
                     .ftr = "PIP BANK: " + std::to_string(data().Bank) + "\n\nFollow " + kSocialHandle +
                            " for more codes",
                     .okBtn = ButtonSpec{"REDEEM", 200},
                     .paddingBtmMult = 1,
                     .showInput = true});
    }
    if (type == "reward-failed") {
        return make({.hdr = "Oops!", .msg = "That didn't quite work.\nTry again later?", .ok = on(close),
                     .hideBack = true});
    }
    if (type == "gamemode-restrained-detected") {
        return make({.hdr = "RESTRAINED PERFORMANCE DETECTED",
                     .msg = "Some features have been disabled due to previous device performance issues.\n\n"
                            "Continue in restrained mode?",
                     .ok = on(close),
                     .back = on([this, type] {
                         hideAlert(type);
                         game_.enableGameModeRestrained(true);
                     }),
                     .yesNo = true});
    }
    if (type == "gamemode-restrained") {
        return make({.hdr = "PERFORMANCE ISSUES FOUND",
                     .msg = "It looks like your device is having difficulty keeping up. To help boost overall "
                            "performance, some features have been disabled. Upon closing and re-opening this app, "
                            "you will be reminded of this setting and given a chance to re-enable these features.",
                     .ok = on([this, type] {
                         hideAlert(type);
                         // The check matters: hideMenu("paused") resumes the sounds even when no
                         // pause menu is open. Other alerts are then cleared as well, so that
                         // nothing is left over the restarted game.
                         if (panels_.isOpen("paused")) hideMenu("paused");
                         hideAllAlerts();
                         game_.restart(false, true);
                     }),
                     .hideBack = true});
    }
    if (type == "rating-prompt") {
        // First step of a chain in which each alert closes itself before the next opens: OK leads
        // to "rating", BACK to "rating-failed", and BACK there to "rating-failed-nofollowup".
        return make({.hdr = "PSST!",
                     .msg = "Are you loving Quiblo?\n\n",
                     .ok = on([this, type] {
                         hideAlert(type);
                         game_.showAlert("rating");
                     }),
                     .back = on([this, type] {
                         hideAlert(type);
                         game_.showAlert("rating-failed");
                     }),
                     .yesNo = true,
                     .bgwidth = 600});
    }
    if (type == "rating") {
        // The panel's own controls answer through action strings, while NO THANKS is an ordinary
        // row button with its own handler. The three answers close the alert before telling
        // GameServices; other strings are ignored.
        auto f = actions(type, showing, [this, type](const std::string& action) {
            if (action == "ratenow") {
                hideAlert(type);
                GameServices::openRatingPage();
            } else if (action == "later") {
                hideAlert(type);
                GameServices::ratingLater();
            }
        });
        ButtonHandler never = on([this, type] {
            hideAlert(type);
            GameServices::ratingNever();
        });
        return Menu::make<Rating>(std::move(f), std::vector<ButtonSlot>{ButtonSpec{"NO THANKS", 240}},
                                  std::vector<ButtonHandler>{std::move(never)});
    }
    if (type == "rating-failed") {
        return make({.hdr = "OH NOES!",
                     .msg = "We're SOO sorry to hear that!\nWe'd love to hear about it so we can make it better. "
                            "Care to email us?\n\n",
                     .ok = on([this, type] {
                         hideAlert(type);
                         game_.navigateToURL("mailto:" + kSupportEmail);
                     }),
                     .back = on([this, type] {
                         hideAlert(type);
                         game_.showAlert("rating-failed-nofollowup");
                     }),
                     .yesNo = true});
    }
    if (type == "rating-failed-nofollowup") {
        return make({.hdr = "WE'RE SORRY!",
                     .msg = "We're really sorry that you don't absolutely love Quiblo. Feel free to reach out on "
                            "twitter (" +
                            kSocialHandle + ") if you change your mind!\n\n",
                     .ok = on(close),
                     .hideBack = true});
    }
    // No such type: showAlert's factory returns null to the stack, and showAlertQueued returns
    // without queuing anything.
    return nullptr;
}

}  // namespace quiblo
