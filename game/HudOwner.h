// What the play HUD asks of the game controller that owns it: alerts, pause, moves, the board and the countdown.
#pragma once

#include <string>

namespace quiblo {

class Gameboard;
class Timer;

// The HUD never reaches into the controller: its buttons report here, and the
// board and countdown its boosts act on are lent through here. The names carry
// a "hud" prefix so that they do not collide with the controller's own
// operations of similar purpose.
class HudOwner {
public:
    // Raise the alert of that type ("quit-confirm", "restart-confirm", "help-confirm").
    virtual void hudShowAlert(const std::string& type) = 0;
    // The pause button: the controller's pause.
    virtual void hudPause() = 0;
    // The add-moves boost in puzzle mode: one more move (the controller's updateMoves(1)).
    virtual void hudUpdateMoves(int moves) = 0;
    // The board that add-tiles and collapse act on; nullptr before it exists.
    virtual Gameboard* hudGameboard() = 0;
    // The countdown the HUD places and add-time pushes back; nullptr before it exists.
    virtual Timer* hudTimer() = 0;

protected:
    ~HudOwner() = default;
};

}  // namespace quiblo
