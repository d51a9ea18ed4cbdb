/*
 * Builds a store page and keeps its layout in step with the button's size and the price. Creation
 * makes the parts, then scales the button, which places everything from top to bottom, and then
 * sets the price. Scaling and a new price both end by centring the cost line again, because either
 * one changes widths it depends on.
 */
#include "scenes/store/StorePage.h"
#include "architecture/ImageMap.h"
#include "dravik/tools/Make.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"

namespace scenes::store {

namespace {
constexpr double DESCRIPTION_WIDTH = 760, COST_GAP = 15, COIN_GAP = 8;
} // namespace

std::shared_ptr<StorePage> StorePage::create(const Content& content, int32_t price) {
    auto page = std::make_shared<StorePage>();
    page->content = content;
    page->button = dravik::tools::Make::button(page, 0, 0, content.buttonImage);
    const auto box = [](double h) { return tools::QuiboText::Props{{"w", DESCRIPTION_WIDTH}, {"h", h}}; };
    auto props = box(TITLE_HEIGHT);
    props.insert({{"style", "black"}, {"size", TITLE_SIZE}, {"text", content.title}});
    page->title = tools::QuiboText::create(page, props);
    props = box(DESCRIPTION_HEIGHT);
    props.insert({{"style", "black"}, {"size", DESCRIPTION_SIZE}, {"text", content.description}});
    page->description = tools::QuiboText::create(page, props);
    page->cost = tools::QuiboText::create(page, {{"style", "black_small"}, {"size", COST_SIZE}, {"text", "cost"},
                                                 {"h", COST_HEIGHT}});
    page->price = tools::QuiboText::create(page, {{"style", "green_medium"}, {"size", PRICE_SIZE}, {"text", "0"},
                                                  {"h", COST_HEIGHT}});
    page->coin = dravik::tools::Make::image(page, architecture::ImageMap::IMG_COIN);
    page->coin->setScale(COIN_SCALE);
    // Every part must exist by now, because this call positions all of them.
    page->setButtonScale(1);
    page->setPrice(price);
    return page;
}

void StorePage::setButtonScale(double scale) {
    button->setScale(scale);
    const double middle = button->width() / 2;
    // y runs down from the scaled button's foot: with a button 400 high, the title is at 400, the
    // description at 490 and the cost line at 800.
    double y = button->height();
    title->setPosition(middle - DESCRIPTION_WIDTH / 2, y);
    y += TITLE_HEIGHT;
    description->setPosition(middle - DESCRIPTION_WIDTH / 2, y);
    y += DESCRIPTION_HEIGHT;
    cost->setY(y);
    price->setY(y);
    coin->setY(y + (COST_HEIGHT - coin->height()) / 2);
    placeCost();
}

void StorePage::setPrice(int32_t value) {
    price->setText(tools::Helper::formatNumber(value));
    placeCost();
}

// "cost", the price and the coin on one line, centred under the button as a whole.
void StorePage::placeCost() {
    // With a button 600 wide and parts of 70, 100 and 52, the total is 245, so "cost" starts at
    // 177.5, the price at 262.5 and the coin at 370.5.
    const double total = cost->width() + COST_GAP + price->width() + COIN_GAP + coin->width();
    double x = button->width() / 2 - total / 2;
    cost->setX(x);
    x += cost->width() + COST_GAP;
    price->setX(x);
    coin->setX(x + price->width() + COIN_GAP);
}

// The result holds until the next `setButtonScale`, which moves the description.
double StorePage::descriptionMiddle() const { return description->y() + description->height() / 2; }

} // namespace scenes::store
