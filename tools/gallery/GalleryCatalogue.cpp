// The gallery's pictures: the owner's texts and buttons for every dialog, the plain menus, the panels, the banner.
#include "tools/gallery/GalleryCatalogue.h"

#include "engine/services/Services.h"
#include "engine/textentry/TextEntry.h"
#include "game/AddPIPs.h"
#include "game/Alert.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Credits.h"
#include "game/Menu.h"
#include "game/Notification.h"
#include "game/Rating.h"
#include "game/Winner.h"
#include "game/data/AchievementDefinition.h"
#include "game/data/GameData.h"

namespace gallery {
namespace {

using quiblo::AlertArgs;
using quiblo::ButtonHandler;
using quiblo::ButtonSlot;
using quiblo::ButtonSpec;
using quiblo::Menu;

// The game's social handle is a setting of the release build; a sample stands in.
const std::string kSocialHandle = "@quiblogame";

// Copies the report and the text into the handler. The caller's Report may be a temporary, as in
// the window browser, and is gone by the time a button is pressed.
ButtonHandler says(const Report& report, const std::string& what) {
    return [report, what] { report(what); };
}

// For panels that tell their owner about actions by name: the action is appended to the panel's
// name, so an action X of the credits is reported as "credits: X". Both parts are copied, as in
// says().
quiblo::ActionCallback sends(const Report& report, const std::string& panel) {
    return [report, panel](const std::string& action) { report(panel + ": " + action); };
}

// Gives "0" when there is no player data. It is called while an alert's arguments are being
// filled, so the footer shows the bank as it stands when the picture is built, not when the
// catalogue was.
std::string bank() { return std::to_string(quiblo::Common::Data ? quiblo::Common::Data->Bank : 0); }

// Used as the prepare step of the winner pictures, which share one builder and differ just in the
// game mode.
void setPuzzle(bool puzzle) {
    // Without player data there is no mode to change, so the call does nothing.
    if (!quiblo::Common::Data) return;
    const std::string& mode = puzzle ? quiblo::Constants::GAMEMODE_PUZZLE : quiblo::Constants::GAMEMODE_TIMED;
    // The prepare step runs again for every colour and size of a picture. The mode is therefore
    // changed only when it differs, and changeGameMode() is not repeated on data already in that
    // mode.
    if (quiblo::Common::Data->GameMode != mode) quiblo::Common::Data->changeGameMode(mode);
}

// An alert entry; `fill` gives the arguments, with the answers reported by name.
GalleryEntry alert(const std::string& name, std::function<AlertArgs(const Report&)> fill) {
    // The entry keeps its own copy of fill and calls it at each make, so every showing gets a new
    // alert with fresh arguments and the Report of that showing.
    return {name, [fill](const Report& report) -> std::unique_ptr<engine::DisplayObject> {
                return Menu::make<quiblo::Alert>(fill(report));
            }};
}

// The common kinds of the alert table.
GalleryEntry backOk(const std::string& name, std::string hdr, std::string msg) {
    // For a question with two answers. The entry's name also starts the reported text: pressing OK
    // in "quit-confirm" reports "quit-confirm: OK". Name, header and message are captured by value
    // because the entry outlives this call.
    return alert(name, [name, hdr, msg](const Report& r) {
        return AlertArgs{.hdr = hdr, .msg = msg, .ok = says(r, name + ": OK"), .back = says(r, name + ": BACK")};
    });
}

// For a message that can only be accepted: the back button is hidden and no back handler is given.
// The footer and the extra bottom padding are optional, and pad comes last, so a caller that wants
// padding alone must pass an empty footer first.
GalleryEntry okOnly(const std::string& name, std::string hdr, std::string msg, std::string ftr = "", int pad = 0) {
    return alert(name, [name, hdr, msg, ftr, pad](const Report& r) {
        return AlertArgs{.hdr = hdr, .msg = msg, .ok = says(r, name + ": OK"), .hideBack = true, .ftr = ftr,
                         .paddingBtmMult = pad};
    });
}

// With yesNo set, the ok handler stands for YES and the back handler for NO, and the reports use
// those words. A bgwidth of 0 is what the alert gets unless the caller asks for a width, as the
// rating prompt does with 600.
GalleryEntry noYes(const std::string& name, std::string hdr, std::string msg, double bgwidth = 0) {
    return alert(name, [name, hdr, msg, bgwidth](const Report& r) {
        return AlertArgs{.hdr = hdr, .msg = msg, .ok = says(r, name + ": YES"), .back = says(r, name + ": NO"),
                         .yesNo = true, .bgwidth = bgwidth};
    });
}

// The caller's msg is put directly in front of the shared sentence with no separator. It must end
// in a space or be empty, or the two sentences run together.
GalleryEntry boostWarning(const std::string& name, std::string hdr, std::string msg, ButtonSpec ok) {
    return alert(name, [name, hdr, msg, ok](const Report& r) {
        // The button's label is also the reported answer, so {"ADD BOOSTS", 260} in
        // "boost-warning" reports "boost-warning: ADD BOOSTS". Changing the label changes the
        // report with it.
        return AlertArgs{.hdr = hdr,
                         .msg = msg + "Did you know you can redeem your Earned PIPs for more Boosts?",
                         .ok = says(r, name + ": " + ok.label),
                         .hideBack = true,
                         .skip = says(r, name + ": SKIP"),
                         .ftr = "PIP BANK: " + bank(),
                         .okBtn = ok,
                         .paddingBtmMult = 1};
    });
}

// Shared by the empty and the typed redeem pictures, so both report under the "redeem-code" prefix
// whatever the entry's own name is. There is no msg; showInput asks for the text field.
AlertArgs redeemArgs(const Report& r) {
    return AlertArgs{.hdr = "REDEEM PIP CODE",
                     .ok = says(r, "redeem-code: REDEEM"),
                     .back = says(r, "redeem-code: BACK"),
                     .ftr = "PIP BANK: " + bank() + "\n\nFollow " + kSocialHandle + " for more codes",
                     .okBtn = ButtonSpec{"REDEEM", 200},
                     .paddingBtmMult = 1,
                     .showInput = true};
}

// The counterpart of alert() for dialogs that are a bare Menu: fill runs at each make and its
// MenuArgs go straight to the menu.
GalleryEntry plainMenu(const std::string& name, std::function<quiblo::MenuArgs(const Report&)> fill) {
    return {name, [fill](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                return Menu::make<Menu>(fill(r));
            }};
}

// Both continue pictures come from here. videoReady reaches only the third value of the WATCH
// button, which is true when no video is ready. Buttons and callbacks are listed in the same
// order, so a button added to one list needs its handler at the same place in the other.
GalleryEntry continueMenu(const std::string& name, bool videoReady) {
    return {name, [name, videoReady](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                return Menu::make<Menu>(quiblo::MenuArgs{
                    .h = "OOH, SO CLOSE!",
                    .ba = std::vector<ButtonSlot>{ButtonSpec{"WATCH", 180, !videoReady}, ButtonSpec{"CONTINUE", 260},
                                                  ButtonSpec{"SKIP", 120}},
                    .btncallbacks = std::vector<ButtonHandler>{says(r, name + ": WATCH"), says(r, name + ": CONTINUE"),
                                                               says(r, name + ": SKIP")},
                    .content = "Want to keep going?\nWatch a video to retry this layer, or continue to reload your "
                               "boosts and pick up where you left off.",
                    .useAltSpaceBtns = true});
            }};
}

}  // namespace

// Adds the menus that need no player data set-up, so none of these entries has a prepare step.
void GalleryCatalogue::addMenus(std::vector<GalleryEntry>& out) {
    out.push_back(plainMenu("paused", [](const Report& r) {
        return quiblo::MenuArgs{.h = "GAME PAUSED",
                                .b = ButtonSpec{"RESUME", 220},
                                .f = says(r, "paused: RESUME"),
                                .content = "Y'all come right back now, kay?"};
    }));
    // The line break and the spaces around it are part of the text, and the focused variant below
    // repeats the same string so that the two pictures differ only in focus.
    out.push_back(plainMenu("gameover", [](const Report& r) {
        return quiblo::MenuArgs{
            .h = "GAME OVER",
            .ba = std::vector<ButtonSlot>{ButtonSpec{"RESTART", 220}, ButtonSpec{"QUIT", 150}},
            .btncallbacks = std::vector<ButtonHandler>{says(r, "gameover: RESTART"), says(r, "gameover: QUIT")},
            .content = "Aww shucks. I'm sure you'll do \n better next time!"};
    }));
    // The keyboard's focus on the first button.
    out.push_back({"gameover-focused", [](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                       // Kept in a variable instead of being returned at once, because the menu
                       // must still receive a key before it is handed over.
                       auto m = Menu::make<Menu>(quiblo::MenuArgs{
                           .h = "GAME OVER",
                           .ba = std::vector<ButtonSlot>{ButtonSpec{"RESTART", 220}, ButtonSpec{"QUIT", 150}},
                           .btncallbacks = std::vector<ButtonHandler>{says(r, "gameover: RESTART"),
                                                                      says(r, "gameover: QUIT")},
                           .content = "Aww shucks. I'm sure you'll do \n better next time!"});
                       // The key goes directly to the menu, which is not on the stage yet. The
                       // focus is thus already set when the scene adds the panel, and a headless
                       // picture needs no input events.
                       m->handleKey({"Tab"});
                       return m;
                   }});
    out.push_back(continueMenu("continue", true));
    // Same texts and handlers as the entry before it; only the flag on WATCH differs, so the pair
    // shows both states of that button.
    out.push_back(continueMenu("continue-no-video", false));
}

// Adds the alerts in the order they are paged through. Most use one of the helpers above; those
// with unusual buttons or set-up fill their arguments here.
void GalleryCatalogue::addAlerts(std::vector<GalleryEntry>& out) {
    out.push_back(alert("tutorial", [](const Report& r) {
        return AlertArgs{.hdr = "TUTORIAL",
                         .msg = "Welcome to the Quiblo!\n\nJust bear with us while we run through everything you'll "
                                "need to know.",
                         .ok = says(r, "tutorial: OK"),
                         .hideBack = true,
                         .skip = says(r, "tutorial: SKIP")};
    }));
    out.push_back(backOk("quit-confirm", "Are you sure?", "But, you were doing so well!\nQuit?"));
    out.push_back(backOk("restart-confirm", "Are you sure?",
                         "This will reset your game to \nthe previous save point.  Continue?"));
    out.push_back(backOk("help-confirm", "Are you sure?", "This will reset your current game.\nContinue?"));
    out.push_back(backOk("newgame-confirm", "Are you sure?", "This will reset your previously\n saved game.  Continue?"));
    // The text ends in a space because boostWarning() appends its own sentence directly after it.
    out.push_back(boostWarning("boost-warning", "Woah There, Fella!", "Looks like you're a little low on boosts. ",
                               ButtonSpec{"ADD BOOSTS", 260}));
    out.push_back(boostWarning("boost-warning-gameover", "Need some help?",
                               "Looks like you could use a reload before your next game. ",
                               ButtonSpec{"ADD BOOSTS", 260}));
    // With an empty text the shared sentence from boostWarning() is the whole message.
    out.push_back(boostWarning("boost-warning-upgrades", "HEY, THERE!", "", ButtonSpec{"UPGRADES", 220}));
    out.push_back(alert("achievement", [](const Report& r) {
        // The first definition serves as the sample, so the table must not be empty: front() on an
        // empty container is undefined. The reference is used only while the arguments are filled.
        const quiblo::AchievementDefinition& a = quiblo::achievementDefinitions().front();
        return AlertArgs{.hdr = "ACHIEVEMENT", .msg = a.title, .ok = says(r, "achievement: OK"), .hideBack = true,
                         .ftr = a.rewardText};
    }));
    // The empty string fills the footer's place so that the padding of 1 can be given after it.
    out.push_back(okOnly("ok-woot", "WOOT!", "Code redeemed successfully.", "", 1));
    out.push_back(okOnly("ok-doh", "DOH!", "Sorry, that code was already redeemed.", "", 1));
    // redeemArgs already has the signature that alert() expects, so it is passed as the fill
    // function itself.
    out.push_back(alert("redeem-code", redeemArgs));
    out.push_back({"redeem-code-typed", [](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                       auto a = Menu::make<quiblo::Alert>(redeemArgs(r));
                       // The order matters: the text below is sent to the shared text entry
                       // service and not to this alert, so the alert's field has to hold the focus
                       // first.
                       a->focusInput();
                       engine::services().textEntry().typeText("Quiblo500");
                       return a;
                   }});
    out.push_back(okOnly("reward-failed", "Oops!", "That didn't quite work.\nTry again later?"));
    out.push_back(noYes("gamemode-restrained-detected", "RESTRAINED PERFORMANCE DETECTED",
                        "Some features have been disabled due to previous device performance issues.\n\nContinue in "
                        "restrained mode?"));
    out.push_back(okOnly("gamemode-restrained", "PERFORMANCE ISSUES FOUND",
                         "It looks like your device is having difficulty keeping up. To help boost overall "
                         "performance, some features have been disabled. Upon closing and re-opening this app, you "
                         "will be reminded of this setting and given a chance to re-enable these features."));
    // Asks for a width of 600 in place of the default 0. The trailing line breaks belong to the
    // message.
    out.push_back(noYes("rating-prompt", "PSST!", "Are you loving Quiblo?\n\n", 600));
    // Rating has two ways to answer: its actions arrive through the sends() callback, while the NO
    // THANKS button has a handler of its own.
    out.push_back({"rating", [](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                       return Menu::make<quiblo::Rating>(sends(r, "rating"),
                                                         std::vector<ButtonSlot>{ButtonSpec{"NO THANKS", 240}},
                                                         std::vector<ButtonHandler>{says(r, "rating: NO THANKS")});
                   }});
    out.push_back(noYes("rating-failed", "OH NOES!",
                        "We're SOO sorry to hear that!\nWe'd love to hear about it so we can make it better. Care to "
                        "email us?\n\n"));
    // The handle is joined into the text when the catalogue is built, since it is a constant,
    // unlike the bank, which is read at each make.
    out.push_back(okOnly("rating-failed-nofollowup", "WE'RE SORRY!",
                         "We're really sorry that you don't absolutely love Quiblo. Feel free to reach out on twitter (" +
                             kSocialHandle + ") if you change your mind!\n\n"));
}

void GalleryCatalogue::addPanels(std::vector<GalleryEntry>& out) {
    // One builder serves both winner entries. It captures nothing, so it can be copied into each,
    // and both report under "winner".
    auto winner = [](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
        return Menu::make<quiblo::Winner>(sends(r, "winner"), std::vector<ButtonSlot>{ButtonSpec{"OK", 120}},
                                          std::vector<ButtonHandler>{says(r, "winner: OK")});
    };
    // The scene runs the prepare step before the builder, so the panel is made with the mode
    // already set.
    out.push_back({"winner-timed", winner, true, [] { setPuzzle(false); }});
    out.push_back({"winner-puzzle", winner, true, [] { setPuzzle(true); }});
    out.push_back({"credits", [](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                       return Menu::make<quiblo::Credits>(sends(r, "credits"),
                                                          std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}},
                                                          std::vector<ButtonHandler>{says(r, "credits: BACK")});
                   }});
    // Returns a builder for the given video state. The inner lambda must capture ready by value,
    // because the parameter is gone once this call returns, long before the builder runs.
    auto addPips = [](bool ready) {
        return [ready](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
            return Menu::make<quiblo::AddPIPs>(sends(r, "addpips"), std::vector<ButtonSlot>{ButtonSpec{"BACK", 150}},
                                               std::vector<ButtonHandler>{says(r, "addpips: BACK")}, ready,
                                               "gallery-device");
        };
    };
    out.push_back({"addpips", addPips(true)});
    out.push_back({"addpips-no-video", addPips(false)});
    // The false at the end of this entry keeps the scene from adding the backdrop and from moving
    // the banner, so the banner sets its own y: with a stage height of 640 and a banner height of
    // 100, that is 640 - 90 = 550.
    out.push_back({"notification",
                   [](const Report&) -> std::unique_ptr<engine::DisplayObject> {
                       auto banner = std::make_unique<quiblo::Notification>();
                       const quiblo::AchievementDefinition& a = quiblo::achievementDefinitions().front();
                       banner->update(quiblo::Notification::ACHIEVEMENT_TITLE, a.title);
                       // At the top of its slide.
                       banner->setY(static_cast<float>(quiblo::Constants::PLAYERHEIGHT - 0.9 * banner->bannerHeight()));
                       // The banner is shown explicitly here, after its text and position are set,
                       // as the scene only adds it to the stage.
                       banner->setVisible(true);
                       return banner;
                   },
                   false});
}

// Builds a new list at each call, so a caller may move entries out of it. The order of the calls
// is the paging order. Names must differ from one another, because they become file names and a
// repeated one would have its picture overwritten.
std::vector<GalleryEntry> GalleryCatalogue::all() {
    std::vector<GalleryEntry> out;
    addMenus(out);
    addAlerts(out);
    addPanels(out);
    addScreens(out);
    return out;
}

}  // namespace gallery
