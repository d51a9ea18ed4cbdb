// A frame is drawn only where it differs from the last one, into what the last one left: the
// picture must come out exactly as if the whole frame had been drawn afresh, whatever changed.
#include "platform/core/Reset.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace platform::display;
using platform::render::DrawList;
using platform::render::FrameDamage;
using platform::render::Window;

namespace {

constexpr int kW = 160, kH = 120;

std::vector<uint8_t> readAll() {
    std::vector<uint8_t> px(size_t(kW) * kH * 4);
    // A picture asked for draws the pending frame first.
    Window::get().pixel(0, 0);
    // Reads the whole target with rows packed tightly, kW * 4 bytes each, which is the layout
    // differing() steps through.
    SDL_RenderReadPixels(Window::get().renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), kW * 4);
    return px;
}

// Counts pixels, not bytes: a pixel with several changed channels counts once. Both pictures must
// have the same size, as b is read up to the length of a.
int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 4) != 0;
    return n;
}

// A small screen: a backdrop panel, a textured image, a clipped (masked) bar, a label and a
// translucent quad over part of it all.
struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(kW, kH, 0xFFFFFF);
    std::shared_ptr<Quad> backdrop = Quad::create(kW, kH, 0xFFFFFF);
    std::shared_ptr<Quad> panel = Quad::create(100, 40, 0x009FD3);
    // Must stay declared above image, which is created from it, since members are initialised in
    // the order of declaration.
    std::shared_ptr<Texture> checker = Texture::fromPixels(4, 4, [] {
        std::vector<uint8_t> px(64);
        for (int i = 0; i < 16; ++i) {
            // Row plus column, odd meaning on: texel 0 gives 0 + 0, off, and texel 1 gives 0 + 1,
            // on. Neighbours always differ, so a misplaced texture shows.
            const bool on = (i / 4 + i % 4) % 2 != 0;
            px[size_t(i) * 4] = on ? 200 : 20;
            px[size_t(i) * 4 + 1] = 90;
            px[size_t(i) * 4 + 2] = on ? 30 : 220;
            px[size_t(i) * 4 + 3] = 255;
        }
        return px;
    }());
    std::shared_ptr<Image> image = Image::create(checker);
    std::shared_ptr<Quad> bar = Quad::create(120, 8, 0xABC233);
    // Same size and place as the bar, so at first nothing is cut off. Scaled to 0.37 it lets about
    // 44 of the 120 pixels through.
    std::shared_ptr<Quad> barMask = Quad::create(120, 8);
    std::shared_ptr<TextField> label = TextField::create(90, 30, "1758 pts", TextFormat("Roboto", 20, 0xFFFFFF));
    std::shared_ptr<Quad> veil = Quad::create(60, 60, 0x202020);
    // Holds nothing but the label, so that the label can be turned in depth by way of its parent.
    std::shared_ptr<Sprite> group = Sprite::create();

    // The order of adding is the order of drawing, so the veil comes last and blends with what
    // lies under it.
    Scene() {
        stage->addChild(backdrop);
        panel->setPosition(10, 30);
        stage->addChild(panel);
        image->setPosition(120, 80);
        // The 4 x 4 texture becomes 20 x 20 pixels, from (120, 80) to (140, 100), wholly under the
        // veil.
        image->setScale(5);
        stage->addChild(image);
        bar->setPosition(20, 20);
        barMask->setPosition(20, 20);
        bar->setMask(barMask);
        stage->addChild(bar);
        stage->addChild(barMask);
        label->setPosition(14, 34);
        group->addChild(label);
        stage->addChild(group);
        // Covers 90 to 150 by 50 to 110, which overlaps the panel's right end. Without that
        // overlap, swapping the two in depth would barely be tested.
        veil->setPosition(90, 50);
        veil->setAlpha(0.4);
        stage->addChild(veil);
    }
};

struct KeptFrame : ::testing::Test {
    void SetUp() override {
        platform::core::Reset::all();
        // A fatal failure here keeps the test body from running, so the tests can use the renderer
        // without checking it.
        ASSERT_TRUE(Window::get().open(kW, kH, true));
    }
    void TearDown() override { platform::core::Reset::all(); }
};

TEST_F(KeptFrame, DrawingOnlyTheChangesGivesTheWholeFramesPicture) {
    struct Change {
        const char* what;
        std::function<void(Scene&)> apply;
    };
    // Each change is applied to a scene of its own, so none builds on the one before.
    const Change changes[] = {
        {"a panel moved", [](Scene& s) { s.panel->setX(25); }},
        {"a panel recoloured", [](Scene& s) { s.panel->setColor(0xCF2030); }},
        {"the clipped bar shortened", [](Scene& s) { s.barMask->setScaleX(0.37); }},
        {"the bar recoloured", [](Scene& s) { s.bar->setColor(0xF8E71C); }},
        {"a label's text", [](Scene& s) { s.label->setText("1757 pts"); }},
        {"a label's longer text", [](Scene& s) { s.label->setText("17 pts and more"); }},
        {"a texture's pixels", [](Scene& s) { s.checker->data()->pixels()[5] = 0; s.checker->data()->touch(); }},
        {"an image hidden", [](Scene& s) { s.image->setVisible(false); }},
        {"the order of two children", [](Scene& s) { s.stage->swapChildren(s.panel.get(), s.veil.get()); }},
        {"a child removed", [](Scene& s) { s.stage->removeChild(s.veil); }},
        {"a child added", [](Scene& s) { s.stage->addChild(Quad::create(7, 9, 0x112233)); }},
        {"the translucent quad faded", [](Scene& s) { s.veil->setAlpha(0.75); }},
        {"a group moved in depth", [](Scene& s) { s.group->setRotationY(0.3); }},
        {"the stage colour", [](Scene& s) { s.stage->setColor(0x333333); s.backdrop->setVisible(false); }},
    };
    auto& win = Window::get();
    for (const Change& c : changes) {
        // What the change draws over the last frame...
        Scene scene;
        win.render(*scene.stage);
        const auto before = readAll();
        c.apply(scene);
        win.render(*scene.stage);
        const auto kept = readAll();
        // Guards the comparison below: if a change did not show, stale and fresh pictures would
        // agree and prove nothing.
        EXPECT_NE(differing(before, kept), 0) << c.what << ": the change shows";
        // ... is what a fresh surface shows of the changed scene.
        win.open(kW, kH, true);
        // The surface has just been opened again, so there is no earlier picture to draw into and
        // the scene is drawn from nothing.
        win.render(*scene.stage);
        // Not a single pixel may differ, which also catches translucent parts blended twice over a
        // kept picture.
        EXPECT_EQ(differing(kept, readAll()), 0) << c.what;
    }
}

TEST_F(KeptFrame, ASmallChangeRedrawsASmallArea) {
    auto& win = Window::get();
    Scene scene;
    win.render(*scene.stage);
    EXPECT_EQ(win.lastPixelsDrawn(), int64_t(kW) * kH) << "the first frame is drawn whole";
    scene.barMask->setScaleX(0.5);
    win.render(*scene.stage);
    EXPECT_GT(win.lastPixelsDrawn(), 0);
    // The bar is 120 x 8, or 960 pixels. The limit of 1560 leaves a few pixels around it for
    // rounding outwards and is still about 8% of the 19200 in the frame.
    EXPECT_LE(win.lastPixelsDrawn(), 130 * 12) << "about the bar's box";
    // The scene does not change after this, so the full count that follows can only come from the
    // request.
    win.invalidate();
    win.render(*scene.stage);
    EXPECT_EQ(win.lastPixelsDrawn(), int64_t(kW) * kH) << "asked to, the whole frame is drawn";
}

DrawList::Batch quadBatch(float x, float y, float size, SDL_Color c, SDL_Texture* tex = nullptr) {
    DrawList::Batch b;
    b.texture = tex;
    // Corners in the order top left, top right, bottom left, bottom right; the two triangles share
    // the diagonal from top right to bottom left.
    b.vertices = {{{x, y}, c, {0, 0}}, {{x + size, y}, c, {1, 0}}, {{x, y + size}, c, {0, 1}},
                  {{x + size, y + size}, c, {1, 1}}};
    b.indices = {0, 1, 2, 1, 3, 2};
    return b;
}

// The union of x and r equals x exactly when r lies within x. One rectangle has to hold r alone:
// an area covered by two of them together gives false.
bool covers(const FrameDamage& d, const SDL_Rect& r) {
    for (const SDL_Rect& x : d.rects) {
        SDL_Rect u;
        SDL_UnionRect(&x, &r, &u);
        if (SDL_RectEquals(&u, &x)) return true;
    }
    return false;
}

TEST(FrameDamageRects, CoverWhereAThingWasAndWhereItIs) {
    const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    DrawList a, b;
    a.setBackground(0xFFFFFF);
    b.setBackground(0xFFFFFF);
    a.add(quadBatch(0, 0, 10, blue));
    b.add(quadBatch(0, 0, 10, blue));
    // One batch of two quads; the second moves.
    auto two = [&](float x) {
        DrawList::Batch q = quadBatch(100, 100, 10, red), m = quadBatch(x, 300, 20, red);
        // The second quad's vertices are appended after the first quad's four, so its indices move
        // up by 4: 0, 1, 2 become 4, 5, 6.
        for (int& i : m.indices) i += 4;
        q.vertices.insert(q.vertices.end(), m.vertices.begin(), m.vertices.end());
        q.indices.insert(q.indices.end(), m.indices.begin(), m.indices.end());
        return q;
    };
    a.add(two(200));
    b.add(two(260));
    const FrameDamage d = FrameDamage::between(a, b, 1000, 1000);
    // Fatal, because the rectangles checked below say nothing about a frame that is to be drawn
    // whole.
    ASSERT_FALSE(d.whole);
    EXPECT_TRUE(covers(d, {200, 300, 20, 20})) << "where it was";
    EXPECT_TRUE(covers(d, {260, 300, 20, 20})) << "where it is";
    // Both quads are in one batch, so this holds only if the comparison looks inside a batch and
    // does not take its whole box.
    for (const SDL_Rect& r : d.rects) {
        const SDL_Rect still{100, 100, 10, 10};
        EXPECT_FALSE(SDL_HasIntersection(&r, &still)) << "the quad that stayed is not drawn again";
    }
    EXPECT_TRUE(FrameDamage::between(a, a, 1000, 1000).empty());
    DrawList other = a;
    other.setBackground(0);
    // The background can show anywhere, so a new colour cannot be narrowed down to rectangles even
    // though the batches are equal.
    EXPECT_TRUE(FrameDamage::between(a, other, 1000, 1000).whole);
    // A batch more or less: both frames' batches from there on count.
    DrawList c = b;
    c.add(quadBatch(500, 500, 50, blue));
    const FrameDamage added = FrameDamage::between(b, c, 1000, 1000);
    EXPECT_TRUE(covers(added, {500, 500, 50, 50}));
    // Changes that cover most of the target are drawn whole.
    DrawList big = a;
    // 900 x 900 is 81% of the 1000 x 1000 target, against 0.25% for the 50 x 50 quad above.
    big.add(quadBatch(0, 0, 900, blue));
    EXPECT_TRUE(FrameDamage::between(a, big, 1000, 1000).whole);
}

// Fills are dropped from the front only, as long as they are opaque and of the background's
// colour. In white, white, grey, white the first two go and 2 are left: the last white covers the
// grey and has to stay.
TEST(DrawList, LeavesOutOnlyFillsTheClearAlreadyPainted) {
    const SDL_Color white{255, 255, 255, 255}, faint{255, 255, 255, 128}, grey{200, 200, 200, 255};
    struct Case {
        const char* what;
        uint32_t background;
        std::vector<SDL_Color> fills; // untextured batches, in order
        size_t left;
    };
    const Case cases[] = {
        {"white over white", 0xFFFFFF, {white, grey}, 1},
        {"two white fills first", 0xFFFFFF, {white, white, grey, white}, 2},
        {"white over black", 0x000000, {white, grey}, 2},
        {"a translucent white", 0xFFFFFF, {faint, grey}, 2},
        {"grey first", 0xFFFFFF, {grey, white}, 2},
    };
    for (const Case& c : cases) {
        DrawList l;
        l.setBackground(c.background);
        // The quads all lie in the same place, so what is dropped depends on colour and order
        // alone.
        for (const SDL_Color& f : c.fills) l.add(quadBatch(0, 0, 50, f));
        l.dropHiddenFills();
        EXPECT_EQ(l.batches().size(), c.left) << c.what;
    }
    // A textured batch is never left out, whatever its colour.
    DrawList t;
    t.setBackground(0xFFFFFF);
    // A made-up pointer that only has to differ from null. Nothing may draw this list, as there is
    // no texture behind it.
    t.add(quadBatch(0, 0, 50, white, reinterpret_cast<SDL_Texture*>(uintptr_t(16))));
    t.dropHiddenFills();
    EXPECT_EQ(t.batches().size(), 1u);
}

} // namespace
