/*
 * Stacks text inputs from the top down and keeps the buttons placed under them. init lays the
 * first two inputs and fills fields and objects; addField extends both lists, and isValid goes
 * through fields. addField and addButton take their position from the last entry of objects, so
 * init must run before either. Buttons do not join objects, so two of them with equal padding land
 * at the same height.
 */
#include "components/LoginInfo.h"

ZV_CLASS_DEF(components::LoginInfo, "components", dravik::components::Component)

namespace components {

using controls::QuiboButton;
using controls::QuiboInput;
using controls::QuiboInputPtr;
using controls::QuiboButtonPtr;

void LoginInfo::init() {
    auto self = std::static_pointer_cast<LoginInfo>(shared_from_this());
    email = QuiboInput::create(self, 0, "username");
    email->setRegex(QuiboInput::EMAIL);
    email->disallow(" \t\n");
    password = QuiboInput::create(self, 0, "password");
    password->setDisplayAsPassword(true);
    password->setRegex(QuiboInput::PASSWORD);
    // Half of each height plus the gap separates the two positions: inputs 100 high stand 50 + 75
    // + 50 = 175 apart.
    password->setY(email->y() + email->height() / 2 + OFFSET + password->height() / 2);
    password->setVisible(false);
    fields = {email, password};
    objects = {email, password};
}

void LoginInfo::addField(const QuiboInputPtr& field, const std::optional<std::string>& regex) {
    if (!field) return;
    const auto& last = objects.back();
    QuiboInput::center({field});
    field->setY(last->y() + last->height() / 2 + OFFSET + field->height() / 2);
    if (regex) field->setRegex(*regex);
    fields.push_back(field);
    objects.push_back(field);
    addChild(field);
}

QuiboButtonPtr LoginInfo::addButton(const std::string& text, std::function<void()> onClick, double yPadding) {
    const auto& last = objects.back();
    auto self = std::static_pointer_cast<LoginInfo>(shared_from_this());
    auto button = QuiboButton::pill(self, last->y() + last->height() * 1.75 + yPadding, text,
                                    QuiboButton::HALVEX_BLUE, std::move(onClick));
    // A second button with the same text replaces the first in this map, and getButton then finds
    // only the newer one.
    buttons[text] = button;
    return button;
}

QuiboButtonPtr LoginInfo::getButton(const std::string& text) const {
    auto it = buttons.find(text);
    return it == buttons.end() ? nullptr : it->second;
}

bool LoginInfo::isValid() const {
    // The password is asked as well, even on a screen that has not made it visible.
    for (const auto& f : fields)
        if (!f->isValid()) return false;
    return true;
}

} // namespace components
