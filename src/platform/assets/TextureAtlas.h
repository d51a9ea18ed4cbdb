#pragma once
#include "platform/display/Texture.h"
#include "platform/xml/XMLNode.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::assets {

// Named regions of one texture, read from the usual atlas description:
//   <TextureAtlas imagePath="sheet.png">
//     <SubTexture name="button" x="0" y="0" width="120" height="40"
//                 frameX="-2" frameY="-1" frameWidth="124" frameHeight="42" rotated="false"/>
//   </TextureAtlas>
// frameX/frameY/frameWidth/frameHeight describe the untrimmed frame around a trimmed region
// (frameX and frameY are the region's offset inside it, negated). A SubTexture without a name,
// with a missing or unreadable number, or whose region does not lie inside the texture is left
// out (with a warning); the rest of the atlas is used.
class TextureAtlas {
public:
    static std::shared_ptr<TextureAtlas> create(std::shared_ptr<display::Texture> texture,
                                                const xml::XMLNode& description);

    // Whether the element is an atlas description (its name is "TextureAtlas").
    static bool isAtlas(const xml::XMLNode& element);
    // The imagePath attribute of a description, when it has one.
    static std::optional<std::string> imagePath(const xml::XMLNode& description);

    // The region of that name, or null.
    std::shared_ptr<display::Texture> getTexture(const std::string& name) const;
    // Every region's name, in alphabetical order.
    std::vector<std::string> names() const;
    const std::shared_ptr<display::Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<display::Texture> texture_;
    std::map<std::string, std::shared_ptr<display::Texture>> regions_;
};

using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

} // namespace platform::assets
