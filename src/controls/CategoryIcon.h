#pragma once
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <memory>
#include <string>

namespace controls {

// A circular control showing a category's icon and a question's score multiplier; it can mark the
// question as answered right or wrong.
class CategoryIcon : public platform::display::Sprite {
public:
    static const std::string CATEGORY_CIRCLE; // "category_circle"
    static const std::string GROUP_CREATION;  // "group"
    static const std::string WHEEL;           // "wheel"
    static const std::string SPLASH;          // "splash"

    static std::shared_ptr<CategoryIcon> create(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                double x, double y, int32_t categoryID, int32_t multiplier = 1,
                                                const std::string& type = CATEGORY_CIRCLE, bool hideIcon = false,
                                                bool grey = false);

    // Visible; 25 up and back down to its place, to alpha 1, over 0.25 s after `delay`.
    void animateIn(double delay = 0);
    // The icon pops in (and the badge after it) unless it already shows.
    void popIn(double delay = 0);
    // Marks the question right or wrong with an outline and a pulse.
    void onQuestionAnswer(bool correct = false);
    // Shows another category and multiplier.
    void change(int32_t categoryID, int32_t multiplier, bool grey = false);

    // The base unit: the design width / 12.
    static double unit();

    int32_t multiplier = 1;
    const std::string& type() const { return type_; }
    platform::display::ImagePtr bg, icon, multiplierBG, outline;
    platform::display::TextFieldPtr multiplierText;

private:
    void place();
    void setBadge(int32_t value);
    std::string type_;
    double discW_ = 0, discH_ = 0;
    double homeY_ = 0;
};

using CategoryIconPtr = std::shared_ptr<CategoryIcon>;

} // namespace controls
