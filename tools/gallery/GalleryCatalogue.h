// Everything the gallery can show, in the order it pages through them.
#pragma once

#include <vector>

#include "tools/gallery/GalleryEntry.h"

namespace gallery {

class GalleryCatalogue {
public:
    GalleryCatalogue() = delete;

    // Every dialog of the alert table with its texts, the plain menus, the
    // derived panels and the banner. A new screen adds its entries to all().
    static std::vector<GalleryEntry> all();

private:
    static void addMenus(std::vector<GalleryEntry>& out);
    static void addAlerts(std::vector<GalleryEntry>& out);
    static void addPanels(std::vector<GalleryEntry>& out);
    // The start screen, both shops and the trophies screen (GalleryScreens.cpp).
    static void addScreens(std::vector<GalleryEntry>& out);
};

}  // namespace gallery
