// Every menu and alert of the game by its type: what is built for it, with which texts and buttons, and what each answer does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Menu.h"
#include "game/data/AchievementDefinition.h"
#include "game/data/LevelRecord.h"

namespace engine {
class DisplayObject;
class PanelStack;
}  // namespace engine

namespace quiblo {

class Game;

// What a caller hands to an alert, by type: "ok" and "boost-warning" take the
// header, the message and the ok (and skip) actions; "achievement" the
// achievement; "redeem-code" the redeem action; "tutorial" the level's alert.
struct AlertData {
    std::optional<std::string> header;
    std::optional<std::string> message;
    std::function<void()> ok;
    std::function<void()> skip;
    std::function<void(const std::string& code)> redeem;
    std::optional<AchievementDefinition> achievement;
    std::optional<LevelAlert> tutorial;
};

// The routing half of the game controller. Panels are built here each time
// their type is shown and handed to the panel stack, which owns them; the
// answers call back into Game. An answer counts only while its panel is the
// open panel of its type, so a second tap on a button whose panel has just
// closed (or been replaced) does nothing.
class MenuRouter {
public:
    explicit MenuRouter(Game& game);
    MenuRouter(const MenuRouter&) = delete;
    MenuRouter& operator=(const MenuRouter&) = delete;

    void showMenu(const std::string& type, bool hideAll, std::function<void()> backCallback);
    void hideMenu(const std::string& type);
    void showAlert(const std::string& type, AlertData data);
    void showAlertQueued(const std::string& type, AlertData data);
    void hideAlert(const std::string& type);
    void hideAlertQueued(const std::string& type);
    void hideAllAlerts();

    // Under experiment 12 both boost shops are the upgrades screen.
    static std::string menuType(const std::string& type);

    static inline const std::string CONTINUE_MESSAGE =
        "Want to keep going?\nWATCH a video to retry this layer, or CONTINUE to reload your boosts and pick up "
        "where you left off.";
    static inline const std::string GAMEOVER_MESSAGE = "Aww shucks. I'm sure you'll do \n better next time!";
    static inline const std::string PAUSED_MESSAGE = "Y'all come right back now, kay?";
    static inline const std::string BOOST_WARNING_TEXT = "Did you know you can redeem your Earned PIPs for more Boosts?";

private:
    // The open panel a button's answer belongs to, filled once the panel is built.
    using Showing = std::shared_ptr<const engine::DisplayObject*>;

    std::unique_ptr<Menu> buildMenu(const std::string& type, const Showing& showing,
                                    std::function<void()> backCallback);
    std::unique_ptr<Menu> buildAlert(const std::string& type, const Showing& showing, const AlertData& data);
    // A handler that runs `answer` only while `showing` is the open panel of `type`.
    ButtonHandler answer(const std::string& type, const Showing& showing, std::function<void()> answer);
    ActionCallback actions(const std::string& type, const Showing& showing,
                           std::function<void(const std::string&)> onAction);
    void place(engine::DisplayObject& panel) const;

    // The menus' answers.
    void onStartAction(const std::string& action);
    void startWithBoostWarning(bool newgame);
    void onShopAction(const std::string& action);
    void onUpgradesAction(const std::string& action);
    void onPIPsReward(std::function<void()> backCallback);
    void gameoverAnswer(bool restart);
    void watchContinueVideo();
    void redeemCode(const std::string& code);

    std::unique_ptr<Menu> plainMenu(MenuArgs args);
    AlertData boostWarning(std::string header, std::string message, std::function<void()> ok,
                           std::function<void()> skip) const;

    Game& game_;
    engine::PanelStack& panels_;
};

}  // namespace quiblo
