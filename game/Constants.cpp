// The scaling rules of the configuration and the settings compiled in from the build.
#include "game/Constants.h"

#include "game/Assets.h"
#include "game/GameRuntime.h"
#include "quiblo_settings.h"

namespace quiblo {

namespace {

// The catalogue number is a setting given as text; a malformed one counts as 0.
constexpr int parseGameId(const char* text) {
    // Supplies the configuration's values. Service settings become constants at program start,
    // while the scale factors live in the current runtime's state and can be set again.
    // setDeviceScaling resets them, applies the phone factors and then adjusts those for a tablet,
    // so the order of its lines matters. centerGameArea is independent and changes only GAMEAREA.
    int value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        // The limit is tested before multiplying: the largest value let through, 100000000, grows
        // to at most 1000000009, which fits a 32-bit int. A sign or a space also gives 0.
        if (*p < '0' || *p > '9' || value > 100000000) {
            return 0;
        }
        value = value * 10 + (*p - '0');
    }
    return value;
}

}  // namespace

const int Constants::TD_GAMEID = parseGameId(settings::TD_GAMEID);
// These strings may be built at program start in an unspecified order relative to other source
// files, so static objects elsewhere cannot count on them.
const std::string Constants::TD_GAMEAPI_ID = settings::TD_GAMEAPI_ID;
const std::string Constants::REDEEM_HOST = settings::REDEEM_HOST;
const std::string Constants::ADPROVIDER_ID = settings::ADPROVIDER_ID;
const std::string Constants::ADPROVIDER_ID_IOS = settings::ADPROVIDER_ID_IOS;
const std::string Constants::ADPROVIDER_INSTKEY = settings::ADPROVIDER_INSTKEY;
const std::string Constants::ADPROVIDER_INSTKEY_IOS = settings::ADPROVIDER_INSTKEY_IOS;
const std::string Constants::ADPROVIDER_REWARDKEY = settings::ADPROVIDER_REWARDKEY;
const std::string Constants::ADPROVIDER_REWARDKEY_IOS = settings::ADPROVIDER_REWARDKEY_IOS;
const std::string Constants::CROSSPROMO_ID = settings::CROSSPROMO_ID;
const std::string Constants::CROSSPROMO_KEY = settings::CROSSPROMO_KEY;
const std::string Constants::CROSSPROMO_ID_IOS = settings::CROSSPROMO_ID_IOS;
const std::string Constants::CROSSPROMO_KEY_IOS = settings::CROSSPROMO_KEY_IOS;
const std::string Constants::ANALYTICS_GAME_KEY = settings::ANALYTICS_GAME_KEY;
const std::string Constants::ANALYTICS_SECRET_KEY = settings::ANALYTICS_SECRET_KEY;
const std::string Constants::ANALYTICS_TRACKING_ID = settings::ANALYTICS_TRACKING_ID;

Constants::State& Constants::state() { return GameRuntime::current().constants; }

// Repeats the defaults in Constants::State, so change both together. The flags, the player size
// and GAMEAREA are left alone.
void Constants::resetScaling() {
    TILEBASESCALE = 0.5;
    BGBASESCALE = 0.5;
    BTNBASESCALE = 0.5;
    MENUBASESCALE = 0.5;
    MENULGBTNSCALE = 0.5;
    MENUBGBASEWIDTH = 0.75;
    MENUBTNBASESCALE = 0.5;
    MENUTEXTBASESCALE = 0.5;
    MENUTEXTSMALLBASESCALE = 0.5;
    BOOSTBASESCALE = 0.5;
    BOOSTMENUBASESCALE = 0.5;
    LOGOBASESCALE = 0.5;
    LOGOLARGESCALE = 1.0;
    SCOREBASESCALE = 1;
    TIMERBASESCALE = 1;
    SOCIALICONSCALE = 0.5;
    GAMEBOARDBASESCALE = 1;
    GAMEBOARD_SCALEMIN = 0.5;
    GAMEBOARD_SCALEMAX = 3;
    TILERECT = GameRect{3.5, 3.5, 96, 48};
}

void Constants::setDeviceScaling(DeviceLayout layout) {
    // The factors below multiply what is there, so without the reset a second call would take
    // TILEBASESCALE from 0.75 to 1.125.
    resetScaling();
    TILEBASESCALE *= 1.5;
    // ASSETSCALEFACTOR is read once here; set it before this call, as later changes do not carry
    // over.
    BGBASESCALE *= 2 * Assets::ASSETSCALEFACTOR;
    BTNBASESCALE *= 2;
    MENUBASESCALE *= 2;
    MENULGBTNSCALE = MENUBASESCALE * 0.8;
    MENUBGBASEWIDTH = 0.75;
    MENUBTNBASESCALE *= 1.6;
    MENUTEXTBASESCALE *= 2;
    BOOSTBASESCALE *= 2;
    // Derived from the value doubled just above: 0.5 becomes 1, and half of that is 0.5.
    BOOSTMENUBASESCALE = BOOSTBASESCALE * 0.5;
    LOGOBASESCALE *= 0.75;
    TIMERBASESCALE *= 0.75;
    // Gaps and size follow the tile scale so the grid stays proportional.
    TILERECT = GameRect{7 * TILEBASESCALE, 7 * TILEBASESCALE, 96 * 2 * TILEBASESCALE, 48 * 2 * TILEBASESCALE};
    GAMEBOARDBASESCALE *= 1.5;
    GAMEBOARD_SCALEMIN = 0.5;
    GAMEBOARD_SCALEMAX = 3;

    if (layout == DeviceLayout::Tablet) {
        // A tablet's larger screen takes smaller menus and a narrower zoom range.
        MENUBASESCALE *= 0.8;
        // Computed again from the reduced MENUBASESCALE, replacing the phone value of 0.8: 1 * 0.8
        // * 0.9 = 0.72.
        MENULGBTNSCALE = MENUBASESCALE * 0.9;
        MENUBTNBASESCALE *= 0.8;
        MENUTEXTBASESCALE *= 0.75;
        MENUTEXTSMALLBASESCALE *= 0.75;
        BTNBASESCALE *= 0.7;
        MENUBGBASEWIDTH = 2.0 / 3.0;
        GAMEBOARD_SCALEMAX = 2;
    }
}

void Constants::centerGameArea(double stageWidth, double stageHeight) {
    // A 1024 x 768 stage puts the origin at (32, 64); a stage smaller than the design area gives a
    // negative origin.
    GAMEAREA = GameRect{(stageWidth - STAGE_WIDTH) / 2, (stageHeight - STAGE_HEIGHT) / 2, STAGE_WIDTH, STAGE_HEIGHT};
}

}  // namespace quiblo
