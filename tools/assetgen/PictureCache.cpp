/*
 * Maps picture names to recipes and keeps each rendered surface for later calls. It holds pointers
 * to the book's recipes and a reference to the palette, so both must outlive it.
 */
#include "PictureCache.h"

#include "PictureBuilder.h"

namespace assetgen {

PictureCache::PictureCache(const RecipeBook& book, const Palette& palette) : m_palette(palette) {
    for (const Recipe& r : book.entries())
        if (r.head.op == "pic") m_recipes[r.head.str(0)] = &r;
}

PictureCache::~PictureCache() {
    for (auto& [name, s] : m_surfaces)
        if (s) cairo_surface_destroy(s);
}

cairo_surface_t* PictureCache::get(const std::string& name) {
    auto it = m_surfaces.find(name);
    if (it != m_surfaces.end()) return it->second;
    auto r = m_recipes.find(name);
    cairo_surface_t* s = r == m_recipes.end() ? nullptr : PictureBuilder::render(*r->second, m_palette);
    // Null is stored too, so a failing picture is tried only once.
    return m_surfaces[name] = s;
}

}  // namespace assetgen
