#include "support/PlainScreen.h"
#include "support/ScreenBoot.h"

namespace testsupport {

void PlainScreen::init() { drawPlainScreen(*this); }

} // namespace testsupport
