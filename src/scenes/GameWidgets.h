#pragma once
#include "components/ModelWidgets.h"

namespace scenes {

// The game's answers to the model: the widgets' (`components::ModelWidgets`), and what the
// screens hold: the host's invitation list (`saveInvite` of `CreateGroup`) and the results
// screen's `declineRematchOnExit`.
class GameWidgets : public components::ModelWidgets {
public:
    void saveInvite(int userid) override;
    void setDeclineRematchOnExit(bool on) override;
};

} // namespace scenes
