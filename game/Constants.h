// The app's static configuration: flags, stage and design sizes, every scale factor, service settings.
#pragma once

#include <string>

#include "game/core/GameRect.h"

namespace quiblo {

// Which set of layout factors the device gets at start-up.
enum class DeviceLayout { Phone, Tablet };

// Static configuration. Fixed values are constants; the values that depend on
// the device are plain statics that start-up sets once (setDeviceScaling).
class Constants {
public:
    Constants() = delete;

    // Set at start-up.
    static inline bool IOS = false;
    static inline bool GAMEMODE_RESTRAINED = false;
    // The board keeps at most three layers of a group built; follows restrained mode.
    static inline bool SHOWLIMITEDGROUPS = false;

    static constexpr int STAGE_WIDTH = 960;
    static constexpr int STAGE_HEIGHT = 640;
    static inline int PLAYERWIDTH = STAGE_WIDTH;
    static inline int PLAYERHEIGHT = STAGE_HEIGHT;
    // The 960 x 640 design area, centred on the stage.
    static inline GameRect GAMEAREA{0, 0, 960, 640};

    // Base tile: x and y are the gaps between tiles, width and height the tile's size.
    static inline GameRect TILERECT{3.5, 3.5, 96, 48};

    static inline double TILEBASESCALE = 0.5;
    static inline double BGBASESCALE = 0.5;
    static inline double BTNBASESCALE = 0.5;
    static inline double MENUBASESCALE = 0.5;
    static inline double MENULGBTNSCALE = 0.5;
    static inline double MENUBGBASEWIDTH = 0.75;
    static inline double MENUBTNBASESCALE = 0.5;
    static inline double MENUTEXTBASESCALE = 0.5;
    static inline double MENUTEXTSMALLBASESCALE = 0.5;
    static inline double BOOSTBASESCALE = 0.5;
    static inline double BOOSTMENUBASESCALE = 0.5;
    static inline double LOGOBASESCALE = 0.5;
    static inline double LOGOLARGESCALE = 1.0;
    static inline double SCOREBASESCALE = 1;
    static inline double TIMERBASESCALE = 1;
    static inline double SOCIALICONSCALE = 0.5;
    static inline double GAMEBOARDBASESCALE = 1;
    static inline double GAMEBOARD_SCALEMIN = 0.5;
    static inline double GAMEBOARD_SCALEMAX = 3;

    static constexpr int TOUCHMOVETHRESHOLD = 5;
    static inline const std::string DEFAULTSMOOTHING = "trilinear";
    static inline const std::string BUILD_VERSION = "1.1.3";
    static constexpr int TIMERSTART = 20000;
    static inline const std::string GAMEMODE_TIMED = "TIMED";
    static inline const std::string GAMEMODE_PUZZLE = "PUZZLE";
    static inline const std::string SOUND_MENU = "Menu";
    static inline const std::string SOUND_MENU_PUZZLE = "quiblo-christmas";
    static inline const std::string TD_GAMENAME = "Quiblo";

    // Outside-service settings: compiled in from the build's settings, never logged.
    static const int TD_GAMEID;
    static const std::string TD_GAMEAPI_ID;
    static const std::string REDEEM_HOST;
    static const std::string ADPROVIDER_ID;
    static const std::string ADPROVIDER_ID_IOS;
    static const std::string ADPROVIDER_INSTKEY;
    static const std::string ADPROVIDER_INSTKEY_IOS;
    static const std::string ADPROVIDER_REWARDKEY;
    static const std::string ADPROVIDER_REWARDKEY_IOS;
    static const std::string CROSSPROMO_ID;
    static const std::string CROSSPROMO_KEY;
    static const std::string CROSSPROMO_ID_IOS;
    static const std::string CROSSPROMO_KEY_IOS;
    static const std::string ANALYTICS_GAME_KEY;
    static const std::string ANALYTICS_SECRET_KEY;
    static const std::string ANALYTICS_TRACKING_ID;

    // Every scale factor, the zoom limits and TILERECT back to their base values.
    static void resetScaling();
    // resetScaling, then the device's factors (reads Assets::ASSETSCALEFACTOR).
    static void setDeviceScaling(DeviceLayout layout);
    // Centres the design area on a stage of the given size.
    static void centerGameArea(double stageWidth, double stageHeight);
};

}  // namespace quiblo
