/*
 * Forwards two requests from the model to state that the group-creation and results screens hold.
 */
#include "scenes/GameWidgets.h"
#include "scenes/match/Results.h"
#include "scenes/social/CreateGroup.h"

namespace scenes {

void GameWidgets::saveInvite(int userid) { CreateGroup::saveInvite(userid); }

void GameWidgets::setDeclineRematchOnExit(bool on) { Results::state().declineRematchOnExit = on; }

} // namespace scenes
