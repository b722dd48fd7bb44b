// A review sheet: every texture of one scale on a neutral ground with its name.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

class ContactSheet {
public:
    static bool write(const std::vector<std::string>& names, const std::vector<cairo_surface_t*>& images,
                      const std::string& path);
};

}  // namespace artgen
