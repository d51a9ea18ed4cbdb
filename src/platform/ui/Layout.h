#pragma once
#include <string>

namespace platform::ui {

// How a scroll container places its items: in one column (vertical) or one row (horizontal),
// `gap` apart, inside the padding. Along the stacking direction the whole stack is aligned when
// it is shorter than the view; across it each item is aligned on its own.
// Horizontal alignment: "left", "center", "right"; vertical: "top", "middle" (or "center"),
// "bottom".
struct Layout {
    enum class Direction { Vertical, Horizontal };
    Direction direction = Direction::Vertical;
    double gap = 0;
    double paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;
    std::string horizontalAlign = "left";
    std::string verticalAlign = "top";

    void setPadding(double all) { paddingTop = paddingRight = paddingBottom = paddingLeft = all; }

    static Layout vertical(double gap = 0, double padding = 0, std::string verticalAlign = "top") {
        Layout l;
        l.direction = Direction::Vertical;
        l.gap = gap;
        l.setPadding(padding);
        l.verticalAlign = std::move(verticalAlign);
        return l;
    }
    static Layout horizontal(double gap = 0, double padding = 0, std::string horizontalAlign = "left") {
        Layout l;
        l.direction = Direction::Horizontal;
        l.gap = gap;
        l.setPadding(padding);
        l.horizontalAlign = std::move(horizontalAlign);
        return l;
    }
};

} // namespace platform::ui
