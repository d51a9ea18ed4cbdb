/*
 * Builds a table of named sub-textures from an XML description and one texture. create() checks
 * each SubTexture on its own and skips a bad one, so a description with no usable entry still
 * gives an atlas, an empty one. Position and size are required, while the frame is optional and
 * falls back to none. Lookups and name lists then read the finished map.
 */
#include "platform/assets/TextureAtlas.h"
#include "platform/core/Log.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace platform::assets {

namespace {
// A number attribute: nullopt when absent, NaN when present but not a finite number.
std::optional<double> number(const xml::XMLNode& e, const char* name) {
    auto v = e.attribute(name);
    if (!v) return std::nullopt;
    const char* s = v->c_str();
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(s, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Trailing spaces and tabs are accepted, but other leftover text is not: "12px" parses as 12,
    // stops at the "p" and so becomes NaN, as does a value out of range.
    if (end == s || (end && *end) || errno == ERANGE || !std::isfinite(d)) return std::nan("");
    return d;
}
} // namespace

bool TextureAtlas::isAtlas(const xml::XMLNode& element) { return element.name() == "TextureAtlas"; }

std::optional<std::string> TextureAtlas::imagePath(const xml::XMLNode& description) {
    return description.attribute("imagePath");
}

std::shared_ptr<TextureAtlas> TextureAtlas::create(std::shared_ptr<display::Texture> texture,
                                                   const xml::XMLNode& description) {
    if (!texture) return nullptr;
    auto atlas = std::make_shared<TextureAtlas>();
    atlas->texture_ = texture;
    const double texW = texture->region().width, texH = texture->region().height;
    for (auto& sub : description.children("SubTexture")) {
        auto name = sub->attribute("name");
        auto x = number(*sub, "x"), y = number(*sub, "y");
        auto w = number(*sub, "width"), h = number(*sub, "height");
        // Absent and unreadable values count alike from here on.
        auto bad = [](const std::optional<double>& v) { return !v || std::isnan(*v); };
        if (!name || bad(x) || bad(y) || bad(w) || bad(h)) {
            core::Log::warn("TextureAtlas: SubTexture left out (name or size missing or unreadable): " +
                            sub->toXMLString());
            continue;
        }
        auto rotated = sub->attribute("rotated");
        const bool isRotated = rotated && (*rotated == "true" || *rotated == "1");
        // A rotated region is stored turned by a quarter in the texture: its extent there is swapped.
        const double extentW = isRotated ? *h : *w, extentH = isRotated ? *w : *h;
        // Touching the far edge is allowed. In a 256 by 256 texture, a rotated region at x=200,
        // y=0 with width 120 and height 40 reaches 240 across and 120 down, so it fits; unrotated
        // it would reach 320 and be left out.
        if (*x < 0 || *y < 0 || *w < 0 || *h < 0 || *x + extentW > texW || *y + extentH > texH) {
            core::Log::warn("TextureAtlas: SubTexture \"" + *name + "\" lies outside its texture");
            continue;
        }
        auto fx = number(*sub, "frameX"), fy = number(*sub, "frameY");
        auto fw = number(*sub, "frameWidth"), fh = number(*sub, "frameHeight");
        // The region keeps the unswapped width and height; the rotation is passed on separately.
        display::Rectangle region{*x, *y, *w, *h};
        std::shared_ptr<display::Texture> t;
        // A frame needs both sizes above 0, and a bad offset counts as 0. Without a usable frame
        // the region is still added, untrimmed.
        if (!bad(fw) && !bad(fh) && *fw > 0 && *fh > 0) {
            display::Rectangle frame{bad(fx) ? 0.0 : *fx, bad(fy) ? 0.0 : *fy, *fw, *fh};
            t = display::Texture::fromTexture(texture, region, &frame, isRotated);
        } else {
            t = display::Texture::fromTexture(texture, region, nullptr, isRotated);
        }
        // A later SubTexture of the same name replaces the earlier one.
        atlas->regions_[*name] = t;
    }
    return atlas;
}

std::shared_ptr<display::Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::names() const {
    std::vector<std::string> v;
    v.reserve(regions_.size());
    for (auto& [n, t] : regions_) v.push_back(n);
    return v;
}

} // namespace platform::assets
