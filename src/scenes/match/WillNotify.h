#pragma once

namespace scenes::match {

// Set by the waiting room when the player chose to play alone: the results screen then waits for
// the other players and shows no rank dialog. Cleared by every waiting room on entry.
extern bool willNotify;

} // namespace scenes::match
