// The gallery's pictures of the title screen, the two boost shops and the trophies screen, with the player data each needs.
#include "tools/gallery/GalleryCatalogue.h"

#include "game/Achievements.h"
#include "game/AddBoosts.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/Menu.h"
#include "game/Start.h"
#include "game/Upgrades.h"
#include "game/data/AchievementDefinition.h"
#include "game/data/GameData.h"

namespace gallery {
namespace {

using quiblo::Menu;

// Dereferences without a check, so the player data must exist before any prepare step here runs.
// The gallery's main creates it before it shows a picture.
quiblo::GameData& data() { return *quiblo::Common::Data; }

// The mode and the group reached: a timed group above 1 is a saved game.
void reach(bool puzzle, int group) {
    // The mode is changed first and the group set afterwards, so the group is applied to the mode
    // just chosen.
    data().changeGameMode(puzzle ? quiblo::Constants::GAMEMODE_PUZZLE : quiblo::Constants::GAMEMODE_TIMED);
    // In puzzle mode the group is ignored: reach(true, 100) has the same effect as reach(true, 1).
    if (!puzzle) data().setGroupIndex(group);
}

// Player data is shared by all pictures, so this puts every value the screens depend on into a
// known state. Call it first in a prepare step; later lines may then override single values.
void player(int bank, int rank, int groupRank) {
    data().Bank = bank;
    data().PlayerRank = rank;
    data().GroupRank = groupRank;
    // Drops a rank name left by an earlier picture, which would not match the new rank.
    data().PlayerRankName.clear();
    // Replaces the whole set, so boosts from a saturated picture do not carry over into the next
    // one.
    data().PaidPowerUps = {{"addtime", 10}, {"collapse", 3}, {"addtiles", 24}};
}

// Copies the report and the name, because the panel may call back after the Report passed to make
// is gone.
quiblo::ActionCallback sends(const Report& report, const std::string& panel) {
    return [report, panel](const std::string& action) { report(panel + ": " + action); };
}

// Stores prepare in the entry without running it. The scene calls it before each make, so the
// title screen is built from the data it sets.
GalleryEntry start(const std::string& name, std::function<void()> prepare) {
    return {name,
            [name](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                return Menu::make<quiblo::Start>(sends(r, name));
            },
            true, std::move(prepare)};
}

quiblo::ButtonHandler says(const Report& report, const std::string& what) {
    return [report, what] { report(what); };
}

// Handlers are listed in the order of the buttons: BACK, then ADD PIPS.
GalleryEntry addBoosts(const std::string& name, std::function<void()> prepare) {
    return {name,
            [name](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                return Menu::make<quiblo::AddBoosts>(
                    sends(r, name),
                    std::vector<quiblo::ButtonSlot>{quiblo::ButtonSpec{"BACK", 150}, quiblo::ButtonSpec{"ADD PIPS", 220}},
                    std::vector<quiblo::ButtonHandler>{says(r, name + ": BACK"), says(r, name + ": ADD PIPS")});
            },
            true, std::move(prepare)};
}

// The owner's row of 15 slots: REDEEM in the 9th, BACK in the 14th.
GalleryEntry upgrades(const std::string& name, bool videoReady, std::function<void()> prepare) {
    return {name,
            [name, videoReady](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                // Slots and handlers go by the same index, so both rows have 15 places and a
                // button at 8 needs its handler at 8. The places not filled below stay empty.
                std::vector<quiblo::ButtonSlot> row(15);
                std::vector<quiblo::ButtonHandler> handlers(15);
                row[8] = quiblo::ButtonSpec{"REDEEM", 200};
                row[13] = quiblo::ButtonSpec{"BACK", 150};
                handlers[8] = says(r, name + ": REDEEM");
                handlers[13] = says(r, name + ": BACK");
                // A chosen card is reported by its name. The video state is passed as a function,
                // so the screen asks for it and here gets the same fixed answer each time.
                return Menu::make<quiblo::Upgrades>(
                    [r, name](const quiblo::UpgradeCard& card) { r(name + ": " + card.name); }, row, handlers,
                    [videoReady] { return videoReady; }, "gallery-device");
            },
            true, std::move(prepare)};
}

// This screen takes no action callback, so BACK is the one thing it reports.
GalleryEntry trophies(const std::string& name, std::function<void()> prepare) {
    return {name,
            [name](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                return Menu::make<quiblo::Achievements>("hdr-gameover",
                                                        std::vector<quiblo::ButtonSlot>{quiblo::ButtonSpec{"BACK", 150}},
                                                        std::vector<quiblo::ButtonHandler>{says(r, name + ": BACK")});
            },
            true, std::move(prepare)};
}

// Every trophy held, earned in a spread of group ranks (101: no colour word).
void holdEverything() {
    static const int ranks[] = {2, 3, 4, 5, 6, 7, 8, 100, 101};
    data().PlayerAchievements.clear();
    int i = 0;
    for (const quiblo::AchievementDefinition& def : quiblo::achievementDefinitions()) {
        // Daily ones are left out and do not use up a rank, as the index moves on only below.
        if (def.isDaily()) continue;
        // The rank is written to a copy, which leaves the shared definitions unchanged.
        quiblo::AchievementDefinition held = def;
        // Ranks repeat after nine: the first trophy gets 2, the ninth 101, and the tenth 2 again.
        held.grouprank = ranks[i++ % 9];
        data().PlayerAchievements.push_back(held);
    }
}

}  // namespace

// Each entry carries its own prepare step, so the pictures can be shown in any order.
void GalleryCatalogue::addScreens(std::vector<GalleryEntry>& out) {
    out.push_back(start("start-timed", [] {
        player(1250, 0, -1);
        reach(false, 1);
    }));
    out.push_back(start("start-timed-resume", [] {
        player(1250, 2500, 3);
        reach(false, 4);
    }));
    out.push_back(start("start-puzzle", [] {
        player(1250, 0, -1);
        reach(true, 100);
    }));
    out.push_back(start("start-puzzle-ranked", [] {
        // 2147483647 is the largest 32-bit signed value, which tests the layout with the longest
        // bank number.
        player(2147483647, 10000001, 100);
        reach(true, 100);
    }));
    out.push_back(addBoosts("addboosts", [] { player(1250, 0, -1); }));
    out.push_back(addBoosts("addboosts-saturated", [] {
        player(2147483647, 0, -1);
        // Must come after player(), which would put the boosts back to 10, 3 and 24.
        data().PaidPowerUps = {{"addtime", 2147483647}, {"collapse", 99999}, {"addtiles", 888}};
    }));
    out.push_back(upgrades("upgrades-timed", true, [] {
        player(100, 0, -1);
        reach(false, 1);
    }));
    out.push_back(upgrades("upgrades-timed-no-video", false, [] {
        player(5000, 0, -1);
        reach(false, 3);
    }));
    out.push_back(upgrades("upgrades-puzzle", true, [] {
        player(1250, 0, -1);
        reach(true, 100);
    }));
    out.push_back(upgrades("upgrades-saturated", true, [] {
        player(2147483647, 0, -1);
        data().PaidPowerUps = {{"addtime", 500}, {"collapse", 2147483647}, {"addtiles", 499}};
        reach(false, 8);
    }));
    out.push_back(trophies("trophies-empty", [] {
        player(1250, 0, -1);
        // Trophies stay in the player data between pictures, so the empty screen has to clear them
        // itself.
        data().PlayerAchievements.clear();
    }));
    out.push_back(trophies("trophies-full", [] {
        player(1250, 10000001, 8);
        holdEverything();
    }));
}

}  // namespace gallery
