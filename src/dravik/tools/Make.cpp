/*
 * Builds display objects and UI widgets from plain arguments. The usual path is to cut the
 * numbers, look up or draw textures, configure the object and hand it to `place` last, so a parent
 * receives it finished. Drawn shapes and solid-colour buttons take their textures from two caches
 * held in one static, which grow with each new set of parameters until `reset`. Particle systems
 * are also tied to the main juggler, which drives them and ends the timed ones.
 */
#include "dravik/tools/Make.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <limits>

namespace dravik::tools {

using namespace platform::display;
namespace ui = platform::ui;

namespace {

// The seven values before the texture are the key and must all match. Two borderless shapes that
// differ only in border colour therefore get an entry each.
struct ShapeEntry {
    double width, height;
    bool fill;
    uint32_t fillColor, borderColor;
    double borderThickness;
    int32_t roundedCorners;
    std::shared_ptr<Texture> texture; // its pixels are the entry's buffer
};

// The key holds the cut size and the colours as passed, before masking: 0xFF112233 and 0x112233
// make two entries, though their textures are filled with the same colour.
struct ColorButtonEntry {
    int width, height;
    uint32_t idle, over, down;
    std::shared_ptr<Texture> idleTexture, overTexture, downTexture;
};

struct Caches {
    std::vector<ShapeEntry> shapes;
    std::vector<ColorButtonEntry> buttons;
    // Goes up once per miss in `shapeImage`, including the misses of skins drawn for scroll
    // containers and check boxes.
    size_t drawings = 0;
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
Caches& caches() {
    static Caches c;
    return c;
}

// The caches live for the whole run; the test reset empties them.

template <class T>
std::shared_ptr<T> place(const Make::Parent& parent, std::shared_ptr<T> obj) {
    if (parent && obj) parent->addChild(obj);
    return obj;
}

// An empty name means that no texture is wanted and is not logged; an unknown name is logged. Both
// give null, so callers cannot tell them apart.
std::shared_ptr<Texture> texture(const std::string& name) {
    if (name.empty()) return nullptr;
    auto t = base::Assets::getTexture(name);
    if (!t) platform::core::Log::debugLine("Make: no texture named " + name);
    return t;
}

// Returns null instead of an image without a texture, which lets callers such as `checkBox` fall
// back to a drawn default.
std::shared_ptr<Image> imageOf(const std::string& name) {
    auto t = texture(name);
    return t ? Image::create(t) : nullptr;
}

} // namespace

void Make::reset() { caches() = Caches{}; }

int32_t Make::cut(double v) {
    // This test has to come first: NaN fails both range comparisons and would reach the integer
    // conversion, which is undefined for it.
    if (std::isnan(v)) return 0;
    // Converting an out-of-range double is undefined too, so both ends are clamped beforehand: 3e9
    // gives 2147483647, and so does positive infinity.
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(std::trunc(v));
}

ImagePtr Make::image(const Parent& parent, const std::string& imageID, double x, double y) {
    auto img = Image::create(texture(imageID));
    img->setPosition(cut(x), cut(y));
    return place(parent, img);
}

std::shared_ptr<Quad> Make::quad(const Parent& parent, double x, double y, double width, double height,
                                 uint32_t color, double alpha, double rotation) {
    auto q = Quad::create(cut(width), cut(height), color);
    q->setPosition(cut(x), cut(y));
    q->setAlpha(alpha);
    q->setRotation(rotation);
    return place(parent, q);
}

ImagePtr Make::shapeImage(const Parent& parent, double x, double y, double width, double height, bool fill,
                          uint32_t fillColor, uint32_t borderColor, double borderThickness, int32_t roundedCorners) {
    auto& c = caches();
    std::shared_ptr<Texture> tex;
    // Sizes are compared exactly and uncut, so widths of 10 and 10.5 are drawn and kept
    // separately.
    for (auto& e : c.shapes)
        if (e.width == width && e.height == height && e.fill == fill && e.fillColor == fillColor &&
            e.borderColor == borderColor && e.borderThickness == borderThickness &&
            e.roundedCorners == roundedCorners) {
            tex = e.texture;
            break;
        }
    if (!tex) {
        Graphics g;
        if (borderThickness > 0) g.lineStyle(borderThickness, borderColor);
        if (fill) {
            g.beginFill(fillColor);
            // With width, height and `roundedCorners` all 40, each corner spans 20 units each way
            // and the four meet as a circle.
            if (roundedCorners > 0) g.drawRoundRect(0, 0, width, height, roundedCorners, roundedCorners);
            else g.drawRect(0, 0, width, height);
            g.endFill();
        } else if (roundedCorners > 0) {
            g.drawRoundRect(0, 0, width, height, roundedCorners, roundedCorners);
        } else {
            // The path counts for the bounds even without a line.
            g.moveTo(0, 0);
            g.lineTo(width, 0);
            g.lineTo(width, height);
            g.lineTo(0, height);
            g.lineTo(0, 0);
        }
        tex = g.toTexture(1);
        // A drawing without a size yields null. The empty texture stored in its place keeps the
        // entry usable: with null, every later hit would look like a miss, draw again and append a
        // duplicate.
        if (!tex) tex = Texture::empty(0, 0);
        ++c.drawings;
        c.shapes.push_back({width, height, fill, fillColor, borderColor, borderThickness, roundedCorners, tex});
    }
    // Only the texture is shared; each call makes a new image, so callers can place them
    // independently.
    auto img = Image::create(tex);
    img->setPosition(x, y);
    return place(parent, img);
}

ButtonPtr Make::button(const Parent& parent, double x, double y, const std::string& idleImageID,
                       const std::string& overImageID, const std::string& downImageID, const std::string& text,
                       const std::string& fontName, double fontSize, uint32_t fontColor, bool fontBold) {
    // The fourth argument is the pressed look, the fifth the hover look.
    auto pressed = overImageID.empty() ? nullptr : texture(overImageID);
    auto hover = downImageID.empty() ? nullptr : texture(downImageID);
    auto b = Button::create(texture(idleImageID), "", pressed, hover);
    if (!text.empty()) {
        // Starting from the button's current format keeps the settings that have no argument here,
        // such as its alignment.
        TextFormat f = b->textFormat();
        f.font = fontName;
        f.size = fontSize;
        f.color = fontColor & 0xFFFFFF;
        f.bold = fontBold;
        b->setTextFormat(f);
        b->setText(text);
    }
    b->setPosition(x, y);
    return place(parent, b);
}

ButtonPtr Make::emptyButton(const Parent& parent, double x, double y, double width, double height) {
    // A negative size is raised to zero after the cut: -5.5 becomes -5, then 0.
    auto b = Button::create(Texture::empty(std::max(0, cut(width)), std::max(0, cut(height))));
    b->setPosition(cut(x), cut(y));
    return place(parent, b);
}

TextFieldPtr Make::text(const Parent& parent, double x, double y, double width, double height,
                        const std::string& text, const std::string& fontName, double fontSize, uint32_t color,
                        bool bold, const std::string& hAlign, const std::string& vAlign) {
    // Nothing is created or attached in this mode, so callers must test the result before using
    // it.
    if (base::Application::settings().displayListMode) return nullptr;
    TextFormat f(fontName, fontSize, color, TextFormat::hAlignFromText(hAlign, HAlign::Left),
                 TextFormat::vAlignFromText(vAlign, VAlign::Center));
    f.bold = bold;
    auto tf = TextField::create(cut(width), cut(height), text, f);
    tf->setPosition(cut(x), cut(y));
    return place(parent, tf);
}

ui::TextInputPtr Make::textInput(const Parent& parent, double x, double y, double width, double height,
                                 ui::TextEditorFactory textEditorFactory, const std::string& prompt,
                                 ui::PromptFactory promptFactory, const std::string& backgroundImageID,
                                 double padding) {
    auto in = ui::TextInput::create(cut(width), cut(height));
    in->setPosition(cut(x), cut(y));
    in->setPadding(cut(padding));
    // Without a factory the setter is skipped, and the input keeps the one it was created with.
    if (textEditorFactory) in->setTextEditorFactory(std::move(textEditorFactory));
    if (promptFactory) in->setPromptFactory(std::move(promptFactory));
    if (!prompt.empty()) in->setPrompt(prompt);
    if (!backgroundImageID.empty()) {
        if (auto bg = imageOf(backgroundImageID)) in->setBackgroundSkin(bg);
    }
    // Runs after the setters above, so it works with the final padding, factories, prompt and
    // skin.
    in->refresh();
    return place(parent, in);
}

ui::TextEditorFactory Make::textFactory(const std::string& fontFamily, double fontSize, uint32_t fontColor,
                                        bool displayAsPassword, const std::string& align) {
    TextFormat f = ui::TextEditor::defaultFormat();
    f.font = fontFamily;
    f.size = fontSize;
    f.color = fontColor & 0xFFFFFF;
    f.horizontalAlign = TextFormat::hAlignFromText(align, HAlign::Left);
    // The format and the masking flag are captured by value, so the factory can outlive this call
    // and gives each editor the same settings.
    return [f, displayAsPassword] { return ui::TextEditor::create(f, displayAsPassword); };
}

ui::PromptFactory Make::promptFactory(const std::string& fontFamily, double fontSize, uint32_t fontColor, bool isBold,
                                      bool isItalic, const std::string& align) {
    TextFormat f(fontFamily, fontSize, fontColor, TextFormat::hAlignFromText(align, HAlign::Left), VAlign::Center);
    f.bold = isBold;
    f.italic = isItalic;
    // Only the format is fixed here; the field starts with no size and no text.
    return [f] { return TextField::create(0, 0, "", f); };
}

ui::ScrollContainerPtr Make::scrollContainer(const Parent& parent, double x, double y, double width, double height,
                                             const std::string& direction, double gap, double padding,
                                             const std::string& bgSkin, double bgColor, uint32_t borderColor,
                                             double borderThickness, const std::string& vAlign,
                                             const std::string& hAlign) {
    int w = cut(width), h = cut(height);
    auto sc = ui::ScrollContainer::create(w, h);
    sc->setPosition(cut(x), cut(y));
    sc->setScrollBarDisplayMode(ui::ScrollContainer::ScrollBarDisplayMode::Fixed);
    sc->setInteractionMode(ui::ScrollContainer::InteractionMode::Mouse);
    sc->snapScrollPositionsToPixels = true;
    if (direction == "vertical") sc->setLayout(ui::Layout::vertical(cut(gap), cut(padding), vAlign));
    else if (direction == "horizontal") sc->setLayout(ui::Layout::horizontal(cut(gap), cut(padding), hAlign));
    // Cut before the zero test below, so a border of 0.8 counts as none and gives a plain quad.
    int border = cut(borderThickness);
    if (!bgSkin.empty()) {
        // A skin name rules out `bgColor` even when the image is not found; the container then
        // gets no background here.
        if (auto bg = imageOf(bgSkin)) sc->setBackgroundSkin(bg);
    } else if (!std::isnan(bgColor)) {
        // The colour is a double so that NaN can mean none. Negative and infinite values give
        // black, and only the low 24 bits are kept: 0x1FF8800 becomes 0xFF8800.
        uint32_t color = std::isfinite(bgColor) && bgColor > 0 ? uint32_t(int64_t(bgColor)) & 0xFFFFFF : 0;
        if (border == 0) sc->setBackgroundSkin(Quad::create(w, h, color));
        else sc->setBackgroundSkin(shapeImage(nullptr, 0, 0, w, h, true, color, borderColor, border));
    }
    return place(parent, sc);
}

ui::CheckBoxPtr Make::checkBox(const Parent& parent, double width, double x, double y, const std::string& bgSkin,
                               const std::string& checkSkin, bool selected, const std::string& label,
                               const std::string& fontName, double fontSize, uint32_t color, bool bold) {
    int w = cut(width);
    auto cb = ui::CheckBox::create();
    cb->setPosition(cut(x), cut(y));
    cb->setBoxSize(w, w);
    DisplayObjectPtr bg = bgSkin.empty() ? nullptr : imageOf(bgSkin);
    // Reached for an empty name and for one that is not found.
    if (!bg) bg = shapeImage(nullptr, 0, 0, w, w, true, 0xFFFFFF, 0x000000, 1);
    cb->setUpSkin(bg);
    DisplayObjectPtr mark = checkSkin.empty() ? nullptr : imageOf(checkSkin);
    if (!mark) {
        auto cross = Shape::create();
        auto& g = cross->graphics();
        g.lineStyle(3, 0x000000);
        g.moveTo(0, 0);
        // Dividing by 2.0 avoids integer division: a width of 25 gives a cross of 12.5, which
        // placed at 6.25 ends at 18.75, as far from the right edge as from the left.
        g.lineTo(w / 2.0, w / 2.0);
        g.moveTo(w / 2.0, 0);
        g.lineTo(0, w / 2.0);
        mark = cross;
    }
    // Placed by hand a quarter of the width in, which centres the drawn cross.
    mark->setPosition(w / 4.0, w / 4.0);
    cb->setCheckMark(mark);
    if (!label.empty()) {
        TextFormat f(fontName, fontSize, color, HAlign::Left, VAlign::Center);
        f.bold = bold;
        // The width starts at zero because the horizontal auto-size sets it from the text; the
        // height matches the box so that the centred text lines up with it.
        auto tf = TextField::create(0, w, label, f);
        tf->setAutoSize(TextFieldAutoSize::Horizontal);
        cb->setLabel(tf);
    }
    cb->setSelected(selected);
    return place(parent, cb);
}

SpritePtr Make::sprite(const std::vector<DisplayObjectPtr>& children) {
    auto s = Sprite::create();
    // Null children are skipped, so the null that `text` returns in display-list mode can be
    // passed straight in.
    for (auto& c : children)
        if (c) s->addChild(c);
    return s;
}

SpritePtr Make::spriteButton(const Parent& parent, double x, double y, double width, double height,
                             uint32_t idleColor, uint32_t overColor, uint32_t downColor, const std::string& fontName,
                             const std::string& text, uint32_t fontColor, double fontSize, bool bold,
                             const std::string& hAlign, const std::string& vAlign) {
    // Cutting before the lookup lets widths of 100.2 and 100.9 share one entry.
    int w = std::max(0, cut(width)), h = std::max(0, cut(height));
    auto& c = caches();
    const ColorButtonEntry* entry = nullptr;
    for (auto& e : c.buttons)
        if (e.width == w && e.height == h && e.idle == idleColor && e.over == overColor && e.down == downColor) {
            entry = &e;
            break;
        }
    if (!entry) {
        c.buttons.push_back({w, h, idleColor, overColor, downColor, Texture::solid(w, h, idleColor & 0xFFFFFF),
                             Texture::solid(w, h, overColor & 0xFFFFFF), Texture::solid(w, h, downColor & 0xFFFFFF)});
        // This points into the vector and is valid only until the next append, so the textures are
        // read from it right below and it is not kept.
        entry = &c.buttons.back();
    }
    auto holder = Sprite::create();
    holder->setPosition(x, y);
    // The pressed texture goes before the hover one, the reverse of this method's own colour
    // order.
    auto b = Button::create(entry->idleTexture, "", entry->downTexture, entry->overTexture);
    holder->addChild(b);
    TextFormat f(fontName, fontSize, fontColor, TextFormat::hAlignFromText(hAlign, HAlign::Center),
                 TextFormat::vAlignFromText(vAlign, VAlign::Center));
    f.bold = bold;
    auto tf = TextField::create(w, h, text, f);
    // The label covers the whole button and would otherwise take the touches meant for it.
    tf->setTouchable(false);
    holder->addChild(tf);
    return place(parent, holder);
}

// Bypasses the shape cache and is not counted in `shapeDrawings`.
Make::TexturePtr Make::textureFromShape(const Graphics& shape) { return shape.toTexture(1); }

ui::ScrollContainer::ScrollBarFactory Make::scrollBarFactory(const std::string& idleID, const std::string& overID,
                                                             const std::string& downID, const std::string& trackID) {
    // The names are captured by value and looked up each time a bar is made, so the textures must
    // be registered by then, not when the factory is built.
    return [idleID, overID, downID, trackID](ui::ScrollBar::Direction d) {
        auto bar = ui::ScrollBar::create(d);
        bar->setThumbSkins(imageOf(idleID), imageOf(overID), imageOf(downID));
        bar->setTrackSkin(imageOf(trackID));
        return bar;
    };
}

ParticleSystemPtr Make::particle(const Parent& parent, const std::string& pexID, const std::string& imageID, double x,
                                 double y, std::optional<double> duration) {
    std::optional<ParticleSystem::Config> config;
    if (auto xml = base::Assets::getXML(pexID)) config = ParticleSystem::Config::parse(xml->toXMLString());
    if (!config) {
        platform::core::Log::debugLine("Make: no particle configuration named " + pexID);
        // Default settings stand in for a missing configuration, so the caller still gets a
        // system.
        config = ParticleSystem::Config{};
    }
    auto ps = ParticleSystem::create(*config, texture(imageID));
    ps->setPosition(x, y);
    place(parent, ps);
    auto& juggler = platform::animation::Juggler::main();
    // Needed in both cases below, since the juggler is what advances the particles.
    juggler.add(ps->animatable());
    if (!duration || std::isinf(*duration)) {
        ps->start(INFINITY);
        return ps;
    }
    ps->start(*duration);
    // The lambda holds a raw pointer, so the owner passed last must stay the system itself. A
    // negative or NaN duration gives a delay of 0; infinite ones have already returned above.
    juggler.delayCall(
        [p = ps.get()] {
            p->stop();
            p->removeFromParent(true);
        },
        std::max(0.0, std::isfinite(*duration) ? *duration : 0.0), platform::core::Owner::of(ps));
    return ps;
}

size_t Make::shapeCacheSize() { return caches().shapes.size(); }
// Equals `shapeCacheSize`, because a miss raises both by one and `reset` clears both.
size_t Make::shapeDrawings() { return caches().drawings; }
size_t Make::spriteButtonCacheSize() { return caches().buttons.size(); }

} // namespace dravik::tools
