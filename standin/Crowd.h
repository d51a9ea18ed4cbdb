#pragma once
#include "standin/State.h"
#include <nlohmann/json.hpp>

namespace standin {

// The fixture's "crowd": many quiet players made from one description, so leaderboards are long
// enough to scroll and to set the viewer's own row apart. They have no credential (nobody signs
// in as them) and are no simulated opponents.
//   "crowd": {"count": 24, "firstId": 5000, "versusScore": 7000, "groupScore": 3600, "step": 150,
//             "event": 1}
// Player i (from 0) is "crowd_NN", shown as "Crowd Player NN", with the scores lowered by i
// steps; with an event, each entered it and holds a score there, lowered likewise.
void readCrowd(const nlohmann::json& fixture, State& s);

} // namespace standin
