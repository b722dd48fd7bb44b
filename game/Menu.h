// The panel every screen and dialog is built on: background, header, content line and the bottom button row.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/KeyEvent.h"
#include "engine/app/OwnerScope.h"
#include "engine/display/Container.h"
#include "engine/display/Texture.h"
#include "engine/ui/FocusGroup.h"

namespace engine {
class Image;
class NineSliceImage;
class TextField;
}  // namespace engine

namespace quiblo {

class GameButton;
class QuibloButton;

// One slot of a bottom row: its label, its width at texture scale, and whether it starts disabled.
struct ButtonSpec {
    std::string label;
    double width = 0;
    bool disabled = false;
};
// An empty slot makes no button but still counts when the row is spread.
using ButtonSlot = std::optional<ButtonSpec>;
// Called when a touch that went down on a button ends inside it (or the
// button is pressed from the keyboard). May close and destroy the panel.
using ButtonHandler = std::function<void()>;
// How a derived panel reports its own controls: an action string.
using ActionCallback = std::function<void(const std::string&)>;

// The constructor's arguments, by the names the panels' design gives them.
struct MenuArgs {
    std::string h;                                        // header
    ButtonSlot b;                                         // the short form's one button
    std::function<void()> f;                              // the short form's callback
    std::optional<std::vector<ButtonSlot>> ba;            // the whole row (replaces b)
    std::optional<std::vector<ButtonHandler>> btncallbacks;  // one per slot (replaces f)
    std::string content;                                  // the content line; empty for none
    bool revBtn = false;                                  // reverse the row
    bool useAltSpaceBtns = false;                         // pack the row tightly
};

// A panel's origin is its centre: the background is centred on x = 0 and, once
// sized, on y = 0. Vertical spacing is counted in gaps (PLAYERHEIGHT / 36).
// Construction only stores the arguments; build() (or Menu::make) then runs the
// most-derived panel's init once, with the derived panel's own values in place.
// A panel reports presses to its owner and never closes itself; the owner takes
// it off the display and drops it, and everything it made goes with it.
class Menu : public engine::Container {
public:
    explicit Menu(MenuArgs args);
    ~Menu() override;

    // Constructs a panel and builds it.
    template <class P, class... A>
    static std::unique_ptr<P> make(A&&... args) {
        auto panel = std::make_unique<P>(std::forward<A>(args)...);
        panel->build();
        return panel;
    }
    // Runs init once; later calls do nothing.
    void build();
    bool built() const { return built_; }

    // Alerts (Alert, Rating) are closed together by the owner's close-all-alerts.
    bool isAlert = false;

    // Keyboard navigation of the panel's controls (Tab, arrows, Enter, Space).
    bool handleKey(const engine::KeyEvent& key) { return focus_.handleKey(key); }
    engine::FocusGroup& focusGroup() { return focus_; }

    engine::NineSliceImage* background() const { return bg; }
    engine::TextField* header() const { return hdrtxt; }
    engine::TextField* contentField() const { return cnttxt; }
    const std::vector<QuibloButton*>& buttons() const { return btns; }
    // The background in the panel's space.
    engine::Rect backgroundRect() const;
    double bgWidth() const;
    double bgHeight() const;

    // One gap (PLAYERHEIGHT / 36) and the horizontal unit (PLAYERWIDTH / 48).
    static double gap();
    static double unit();
    // A button's drawn width and the height of its texture, at its scale.
    static double widthOf(const QuibloButton& button);
    static double heightOf(const QuibloButton& button);
    // ASCII letters to upper case; other characters unchanged.
    static std::string upper(std::string text);

protected:
    // The build steps, in this order by the base init.
    virtual void init();
    virtual void initHeader();
    virtual void initContent(const std::string& val);
    virtual void initButtons();

    // Helpers for derived panels.
    // The background at its natural width, or `width` panel points wide; top at y = 0.
    void makeBackground(double width = 0);
    void setBgWidth(double width);
    // Sets the height and centres the background on the origin.
    void setBgHeightCentred(double height);
    // A centred text field `width` panel points wide, scaled by `scale`, growing downwards.
    engine::TextField& addText(const std::string& text, const std::string& font, float size, uint32_t color,
                               double width, double scale);
    double bgTop() const;
    double bgBottom() const;
    // Puts an object's top edge at y (its own bounds, in the panel's space).
    static void placeTop(engine::DisplayObject& object, double y);
    static double bottomOf(const engine::DisplayObject& object);

    // A block of a panel's column: its height and how to put its top edge at y.
    struct Block {
        double height;
        std::function<void(double top)> place;
    };
    static Block blockOf(engine::DisplayObject& object);
    // Sizes the background to one gap, the blocks one gap apart and 3 + extraGaps
    // gaps below them, centres it on the origin and places the blocks.
    void stack(const std::vector<Block>& blocks, int extraGaps = 0);

    // A QuibloButton of the level-type colour at `scale`, centred on x = 0,
    // reporting `action` through the action callback; it joins the focus order.
    QuibloButton& addActionButton(const std::string& label, double width, double scale, const std::string& action);
    // A GameButton of the named texture at `scale`, centred on x = 0, reporting
    // `action` through the action callback; it joins the focus order.
    GameButton& addImageButton(const std::string& texture, double scale, const std::string& action);
    // A handler that sends `action` through the action callback.
    ButtonHandler sends(std::string action);

    // The derived panel's own controls report here (set before build()).
    ActionCallback actionCallback;

    engine::NineSliceImage* bg = nullptr;
    engine::TextField* hdrtxt = nullptr;
    std::vector<QuibloButton*> btns;
    ButtonSlot btnt;
    std::vector<ButtonSlot> btna;
    std::optional<std::vector<ButtonHandler>> btna_callbacks;
    std::string strHeader;
    std::string str_content;
    engine::TextField* cnttxt = nullptr;
    std::function<void()> callback;
    bool reverseButtons = false;
    bool useAltSpaceButtons = false;
    int hdrFontSize = 48;
    int defFontSize = 36;
    // A header image some panels show instead of the header line.
    engine::Image* hdr = nullptr;
    engine::TextureRef hdrt;

    engine::FocusGroup focus_;
    // The panel's late work (delayed calls, tweens, frame callbacks, requests)
    // goes through this scope, so none of it outlives the panel.
    engine::OwnerScope scope;

private:
    bool built_ = false;
};

}  // namespace quiblo
