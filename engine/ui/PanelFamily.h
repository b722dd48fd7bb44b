// The two families of panels: full-screen menus and the smaller alerts above them.
#pragma once

namespace engine {

enum class PanelFamily { Menu, Alert };

}  // namespace engine
