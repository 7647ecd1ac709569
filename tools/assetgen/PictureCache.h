#pragma once

#include <cairo.h>
#include <map>
#include <string>

#include "Palette.h"
#include "Recipe.h"

namespace assetgen {

// Every picture of the recipe book by name, drawn on first use and kept until the cache goes.
class PictureCache {
public:
    PictureCache(const RecipeBook& book, const Palette& palette);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Null when the book has no such picture or it cannot be drawn. Owned by the cache.
    cairo_surface_t* get(const std::string& name);

private:
    const Palette& m_palette;
    std::map<std::string, const Recipe*> m_recipes;
    std::map<std::string, cairo_surface_t*> m_surfaces;
};

}  // namespace assetgen
