/*
 * Shows the connection text on a message box, then sets the close callback, because show itself
 * overwrites that callback.
 */
#include "components/ConnectionFailed.h"
#include "components/CustomError.h"

namespace components {

void showConnectionFailed(const std::shared_ptr<CustomError>& box, std::function<void()> onClose) {
    auto shown = box ? box : CustomError::state().current;
    if (!shown) return;
    shown->show(CONNECTION_FAILED_TEXT);
    shown->onDestroy = std::move(onClose);
}

} // namespace components
