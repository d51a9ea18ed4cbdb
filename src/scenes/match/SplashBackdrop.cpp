/*
 * Builds a diagonally split backdrop from four layers and slides it in and out. The constructor
 * works out the geometry from the visible screen and inserts the layers at the bottom of the
 * parent. animateIn then moves them from off screen to their resting places, and animateOut sends
 * them back by the same distance, offScreen_.
 */
#include "scenes/match/SplashBackdrop.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include <cmath>

namespace scenes::match {

using dravik::device::Screen;
using platform::animation::Juggler;
using platform::display::Point;

SplashBackdrop::SplashBackdrop(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent) {
    const double left = Screen::left(), top = Screen::top(), right = Screen::right(), bottom = Screen::bottom();
    const double width = Screen::width();
    offScreen_ = width * 1.2;
    // The field reaches beyond the left edge so that it still covers the corner while it slides.
    const double extra = 110 * (Screen::aspectRatioFloat() / 0.5625);
    const Point low{left, bottom - DIAGONAL_RISE}, high{right, top};
    // Negative, as y grows downwards; it carries the diagonal on past the left edge. On a 1080 by
    // 1920 screen at the origin it is -1720 / 1080, about -1.59, so with an extra of 110 the
    // field's left corner lies at about y 1895.
    const double slope = (high.y - low.y) / (high.x - low.x);

    black = dravik::tools::Make::quad(nullptr, left, top, width, Screen::height(), 0x000000);
    black->setAlpha(0);

    field = platform::display::Canvas::create();
    field->beginFill(FIELD_COLOR);
    field->drawPolygon({{left - extra, low.y - slope * extra}, high, {right, bottom}, {left - extra, bottom}});

    triangle = platform::display::Canvas::create();
    triangle->beginFill(0xFFFFFF);
    triangle->drawPolygon({{left - extra, top}, high, {left - extra, low.y - slope * extra}});

    shadow = dravik::tools::Make::image(nullptr, "menu_shadow");
    const double angle = std::atan2(high.y - low.y, high.x - low.x);
    // An image without width is left unscaled and unplaced.
    if (shadow->width() > 0) {
        shadow->setWidth(width * 1.1);
        // Centred on the diagonal's middle, just below it, on the field's side.
        shadow->setPivotX(shadow->texture() ? shadow->texture()->width() / 2.0 : 0);
        shadow->setPosition((low.x + high.x) / 2, (low.y + high.y) / 2);
        shadow->setRotation(angle);
    }

    int index = 0;
    // The index grows with each layer, so the list runs from back to front: the triangle covers
    // the shadow, and the shadow falls on the field.
    for (const platform::display::DisplayObjectPtr& o : std::initializer_list<platform::display::DisplayObjectPtr>{
             black, field, shadow, triangle})
        parent->addChildAt(o, index++);
}

void SplashBackdrop::animateIn() {
    auto& j = Juggler::main();
    j.tween(black, 2)->setDelay(0.15).animate("alpha", 1);
    field->setX(offScreen_);
    j.tween(field, 1)->animate("x", 0);
    // The shadow rests at the diagonal's middle and not at 0 like the drawn layers, so its place
    // is kept before it is moved away.
    const double shadowX = shadow->x();
    triangle->setX(-offScreen_);
    shadow->setX(shadowX - offScreen_);
    j.tween(triangle, 1)->animate("x", 0);
    j.tween(shadow, 1)->animate("x", shadowX);
}

void SplashBackdrop::animateOut(double slideDelay, double fadeDelay) {
    auto& j = Juggler::main();
    j.tween(field, 0.5)->setDelay(slideDelay).animate("x", offScreen_);
    j.tween(triangle, 0.5)->setDelay(slideDelay).animate("x", -offScreen_);
    j.tween(shadow, 0.5)->setDelay(slideDelay).animate("x", shadow->x() - offScreen_);
    j.tween(black, 0.7)->setDelay(fadeDelay).animate("alpha", 0);
}

} // namespace scenes::match
