// The app's static configuration: flags, stage and design sizes, every scale factor, service settings.
#pragma once

#include <string>

#include "game/core/GameRect.h"
#include "game/core/RuntimeField.h"
#include "game/core/RuntimeRect.h"

namespace quiblo {

// Which set of layout factors the device gets at start-up.
enum class DeviceLayout { Phone, Tablet };

// Static configuration. Fixed values are constants; the values that depend on
// the device (set once by start-up) and the restrained-mode flags live in the
// current GameRuntime's Constants::State, reached through the same static
// names (RuntimeField), so every runtime starts from the base values.
class Constants {
public:
    Constants() = delete;

    static constexpr int STAGE_WIDTH = 960;
    static constexpr int STAGE_HEIGHT = 640;

    // The runtime's copy of every value that can change, at its base value.
    struct State {
        bool IOS = false;
        bool GAMEMODE_RESTRAINED = false;
        bool SHOWLIMITEDGROUPS = false;
        int PLAYERWIDTH = STAGE_WIDTH;
        int PLAYERHEIGHT = STAGE_HEIGHT;
        GameRect GAMEAREA{0, 0, 960, 640};
        GameRect TILERECT{3.5, 3.5, 96, 48};
        double TILEBASESCALE = 0.5;
        double BGBASESCALE = 0.5;
        double BTNBASESCALE = 0.5;
        double MENUBASESCALE = 0.5;
        double MENULGBTNSCALE = 0.5;
        double MENUBGBASEWIDTH = 0.75;
        double MENUBTNBASESCALE = 0.5;
        double MENUTEXTBASESCALE = 0.5;
        double MENUTEXTSMALLBASESCALE = 0.5;
        double BOOSTBASESCALE = 0.5;
        double BOOSTMENUBASESCALE = 0.5;
        double LOGOBASESCALE = 0.5;
        double LOGOLARGESCALE = 1.0;
        double SCOREBASESCALE = 1;
        double TIMERBASESCALE = 1;
        double SOCIALICONSCALE = 0.5;
        double GAMEBOARDBASESCALE = 1;
        double GAMEBOARD_SCALEMIN = 0.5;
        double GAMEBOARD_SCALEMAX = 3;
    };
    // The current runtime's State.
    static State& state();

private:
    template <auto Member>
    using Field = RuntimeField<&Constants::state, Member>;
    template <auto Member>
    using Rect = RuntimeRect<&Constants::state, Member>;

public:
    // Set at start-up.
    static inline Field<&State::IOS> IOS{};
    static inline Field<&State::GAMEMODE_RESTRAINED> GAMEMODE_RESTRAINED{};
    // The board keeps at most three layers of a group built; follows restrained mode.
    static inline Field<&State::SHOWLIMITEDGROUPS> SHOWLIMITEDGROUPS{};

    static inline Field<&State::PLAYERWIDTH> PLAYERWIDTH{};
    static inline Field<&State::PLAYERHEIGHT> PLAYERHEIGHT{};
    // The 960 x 640 design area, centred on the stage.
    static inline Rect<&State::GAMEAREA> GAMEAREA{};

    // Base tile: x and y are the gaps between tiles, width and height the tile's size.
    static inline Rect<&State::TILERECT> TILERECT{};

    static inline Field<&State::TILEBASESCALE> TILEBASESCALE{};
    static inline Field<&State::BGBASESCALE> BGBASESCALE{};
    static inline Field<&State::BTNBASESCALE> BTNBASESCALE{};
    static inline Field<&State::MENUBASESCALE> MENUBASESCALE{};
    static inline Field<&State::MENULGBTNSCALE> MENULGBTNSCALE{};
    static inline Field<&State::MENUBGBASEWIDTH> MENUBGBASEWIDTH{};
    static inline Field<&State::MENUBTNBASESCALE> MENUBTNBASESCALE{};
    static inline Field<&State::MENUTEXTBASESCALE> MENUTEXTBASESCALE{};
    static inline Field<&State::MENUTEXTSMALLBASESCALE> MENUTEXTSMALLBASESCALE{};
    static inline Field<&State::BOOSTBASESCALE> BOOSTBASESCALE{};
    static inline Field<&State::BOOSTMENUBASESCALE> BOOSTMENUBASESCALE{};
    static inline Field<&State::LOGOBASESCALE> LOGOBASESCALE{};
    static inline Field<&State::LOGOLARGESCALE> LOGOLARGESCALE{};
    static inline Field<&State::SCOREBASESCALE> SCOREBASESCALE{};
    static inline Field<&State::TIMERBASESCALE> TIMERBASESCALE{};
    static inline Field<&State::SOCIALICONSCALE> SOCIALICONSCALE{};
    static inline Field<&State::GAMEBOARDBASESCALE> GAMEBOARDBASESCALE{};
    static inline Field<&State::GAMEBOARD_SCALEMIN> GAMEBOARD_SCALEMIN{};
    static inline Field<&State::GAMEBOARD_SCALEMAX> GAMEBOARD_SCALEMAX{};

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
