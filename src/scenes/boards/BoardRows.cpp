/*
 * Row helpers for the leaderboard screens. The two that deal with layout work on the shared
 * `ProfileBar::state().bars`, which has to be in the order the rows are listed.
 */
#include "scenes/boards/BoardRows.h"
#include "dravik/tools/Make.h"
#include "tools/Helper.h"
#include <algorithm>

namespace scenes::boards {

using controls::ProfileBar;

std::vector<platform::xml::XMLNodePtr> BoardRows::of(const platform::xml::XMLNodePtr& reply) {
    std::vector<platform::xml::XMLNodePtr> rows;
    if (!reply) return rows;
    for (const auto& row : reply->children())
        if (!tools::Helper::xmlHasError(row)) rows.push_back(row);
    return rows;
}

bool BoardRows::isOwn(const architecture::game::User& user) {
    const auto& me = architecture::game::User::state().current;
    return me && (user.id == me->id || user.usersID == me->id);
}

void BoardRows::closeGap(const controls::ProfileBarPtr& row) {
    auto& bars = ProfileBar::state().bars;
    auto it = std::find(bars.begin(), bars.end(), row);
    if (it == bars.end()) return;
    // With rows 100 high at 0, 100 and 200, closing the first moves the others to 0 and 100. A row
    // that is not listed moves nothing.
    for (auto next = it + 1; next != bars.end(); ++next) (*next)->setY((*next)->y() - row->rowHeight());
}

void BoardRows::endStrip(const platform::ui::ScrollContainerPtr& list) {
    double bottom = 0;
    for (const auto& bar : ProfileBar::state().bars)
        if (bar->parent() == list->content().get()) bottom = std::max(bottom, bar->y() + bar->rowHeight());
    dravik::tools::Make::quad(list, 0, bottom, list->explicitWidth(), 1, 0xFFFFFF);
}

} // namespace scenes::boards
