// The stand-in's advertisement pictures cover the screen the game asked for, and a full page
// shows its close mark where the game's close area is; player photos are portraits, not blanks.
#include "standin/Service.h"
#include <cairo.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Reader {
    const std::string* bytes;
    size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(r->bytes->data() + r->at, length, data);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface decode(const std::string& png) {
    Reader r{&png};
    Surface s(cairo_image_surface_create_from_png_stream(readBytes, &r), cairo_surface_destroy);
    EXPECT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
    return s;
}

// The pixel at (x, y) as 0xAARRGGBB (premultiplied, as Cairo keeps it).
uint32_t pixel(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool nearWhite(uint32_t argb) {
    return (argb >> 24) == 0xFF && ((argb >> 16) & 0xFF) > 235 && ((argb >> 8) & 0xFF) > 235 && (argb & 0xFF) > 235;
}

class StandinImages : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(service.loadFixtureFile(standin::Service::defaultFixturePath(), &error)) << error;
    }
    // The picture that GetTargetedAd links to for this kind of advertisement and screen.
    Surface adPicture(bool banner, bool tablet) {
        auto reply = service.handle("GetTargetedAd",
                                    {{"userid", "1"}, {"isBanner", banner ? "true" : "false"},
                                     {"isTablet", tablet ? "true" : "false"}, {"categoryID", "null"},
                                     {"priority", "false"}},
                                    "http://127.0.0.1:9")
                         .toXML();
        const auto at = reply.find("/__images/");
        EXPECT_NE(at, std::string::npos) << reply;
        const auto end = reply.find(".png", at);
        auto png = service.image(reply.substr(at + 10, end + 4 - at - 10));
        EXPECT_TRUE(png);
        return decode(png.value_or(""));
    }
    standin::Service service;
};

struct AdCase {
    bool banner, tablet;
    int width, height;
};

class AdSizes : public StandinImages, public ::testing::WithParamInterface<AdCase> {};

// A phone's full page is as tall as a 9:19.5 screen, a tablet's picture as wide as a 3:4 one,
// so neither leaves a bar of the black behind it.
TEST_P(AdSizes, CoverTheScreenTheGameAskedFor) {
    const AdCase c = GetParam();
    Surface s = adPicture(c.banner, c.tablet);
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), c.width);
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), c.height);
    for (int x : {0, c.width / 2, c.width - 1})
        for (int y : {0, c.height - 1}) EXPECT_EQ(pixel(s.get(), x, y) >> 24, 0xFFu) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdSizes,
                         ::testing::Values(AdCase{true, false, 1080, 216}, AdCase{true, true, 1440, 216},
                                           AdCase{false, false, 1080, 2340}, AdCase{false, true, 1440, 1920}));

TEST_F(StandinImages, AFullPageDrawsItsCloseMarkInsideTheCloseArea) {
    for (bool tablet : {false, true}) {
        Surface s = adPicture(false, tablet);
        const int w = cairo_image_surface_get_width(s.get());
        // The mark's white disc, well inside the 360 x 360 corner; nothing of it outside.
        EXPECT_TRUE(nearWhite(pixel(s.get(), w - 110 - 45, 110))) << tablet;
        EXPECT_FALSE(nearWhite(pixel(s.get(), w - 400, 110))) << tablet;
        EXPECT_FALSE(nearWhite(pixel(s.get(), w - 110, 400))) << tablet;
    }
}

TEST_F(StandinImages, APhotoIsAPortraitFillingItsDisc) {
    auto png = service.image("standin_photo_1.png");
    ASSERT_TRUE(png);
    Surface s = decode(*png);
    ASSERT_EQ(cairo_image_surface_get_width(s.get()), 400);
    // Opaque across the disc, down to its bottom edge (the shoulders run out under it).
    for (auto [x, y] : {std::pair{200, 5}, {200, 200}, {200, 395}, {5, 200}, {395, 200}})
        EXPECT_EQ(pixel(s.get(), x, y) >> 24, 0xFFu) << x << "," << y;
    // The face, the shoulders and the backdrop are three colours.
    EXPECT_NE(pixel(s.get(), 200, 180), pixel(s.get(), 200, 380));
    EXPECT_NE(pixel(s.get(), 200, 180), pixel(s.get(), 40, 120));
    EXPECT_NE(pixel(s.get(), 200, 380), pixel(s.get(), 40, 120));
}

TEST_F(StandinImages, UnknownPictureNamesAreRefused) {
    for (const char* name : {"standin_ad_99.png", "standin_ad__tablet.png", "standin_ad_1_tablet.jpg",
                             "standin_ad_x_tablet.png", "_tablet.png", "standin_photo_1_tablet.png"})
        EXPECT_FALSE(service.image(name)) << name;
}

} // namespace
