#pragma once
#include "components/ModalPanel.h"
#include "controls/QuiboButton.h"
#include "controls/QuiboInput.h"
#include "dravik/components/Component.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <functional>
#include <memory>
#include <string>

namespace components {

// The modal form that asks for the user name and transfer code of a profile that is to move to
// this device. It closes on "Submit" or on a tap on the dim area beside it; its callback learns
// which, so that a form dismissed beside it sends nothing.
class TransferDialog : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr double SIZE = 1000;
    // Told, when the form has gone, whether "Submit" closed it.
    using Callback = std::function<void(bool submitted)>;

    void init() override;
    void show(Callback callback);
    // Closes the form as a tap beside it does (not submitted).
    void hide();

    std::string username() const { return usernameField ? usernameField->text() : ""; }
    std::string code() const { return codeField ? codeField->text() : ""; }

    // Parts, for tests and tools.
    std::shared_ptr<platform::display::Sprite> dialog;
    platform::display::TextFieldPtr title;
    controls::QuiboInputPtr usernameField, codeField;
    controls::QuiboButtonPtr submit;
    const ModalPanelPtr& modal() const { return modal_; }
    double centerY() const { return modal_ ? modal_->centerY() : 0; }

private:
    void close(bool submitted);
    ModalPanelPtr modal_;
    Callback onDestroy_;
};

} // namespace components
