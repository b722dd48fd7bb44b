// The gallery's pictures of the title screen, the two boost shops and the trophies screen, with the player data each needs.
#include "tools/gallery/GalleryCatalogue.h"

#include "game/Common.h"
#include "game/Constants.h"
#include "game/Menu.h"
#include "game/Start.h"
#include "game/data/GameData.h"

namespace gallery {
namespace {

using quiblo::Menu;

quiblo::GameData& data() { return *quiblo::Common::Data; }

// The mode and the group reached: a timed group above 1 is a saved game.
void reach(bool puzzle, int group) {
    data().changeGameMode(puzzle ? quiblo::Constants::GAMEMODE_PUZZLE : quiblo::Constants::GAMEMODE_TIMED);
    if (!puzzle) data().setGroupIndex(group);
}

void player(int bank, int rank, int groupRank) {
    data().Bank = bank;
    data().PlayerRank = rank;
    data().GroupRank = groupRank;
    data().PlayerRankName.clear();
    data().PaidPowerUps = {{"addtime", 10}, {"collapse", 3}, {"addtiles", 24}};
}

quiblo::ActionCallback sends(const Report& report, const std::string& panel) {
    return [report, panel](const std::string& action) { report(panel + ": " + action); };
}

GalleryEntry start(const std::string& name, std::function<void()> prepare) {
    return {name,
            [name](const Report& r) -> std::unique_ptr<engine::DisplayObject> {
                return Menu::make<quiblo::Start>(sends(r, name));
            },
            true, std::move(prepare)};
}

}  // namespace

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
        player(2147483647, 10000001, 100);
        reach(true, 100);
    }));
}

}  // namespace gallery
