/*
 * Shows the player's achievements as a scrolling list of progress rows. init builds the header and
 * the scroll area and then calls createList, which takes the list kept by onData or else the
 * player's own, turns each entry into texts and a fill share through rowFor, and stacks the rows.
 * Progress comes from the player's fields for wins and level, and from counters saved on the
 * device for the rest.
 */
#include "scenes/profile/Achievements.h"
#include "architecture/ImageMap.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/User.h"
#include "components/AchievementProgress.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/utilities/Save.h"
#include "tools/Helper.h"
#include <algorithm>

ZV_CLASS_DEF(scenes::Achievements, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::Achievement;
using architecture::game::User;
using dravik::device::Screen;
using dravik::utilities::Save;
using tools::Helper;

Achievements::State& Achievements::state() {
    static State s;
    return s;
}

namespace {

constexpr double ROW_GAP = 30;
constexpr int CATEGORIES = 6;

// A stored counter of the player: its text as stored and its number; "0" when none is stored.
std::pair<std::string, int64_t> counter(const std::string& name, int32_t playerID) {
    // The player's id is appended to the name, so players sharing a device keep separate counters.
    const auto v = Save::data(name + std::to_string(playerID));
    if (v.isAbsent()) return {"0", 0};
    return {v.asText(), v.asInt()};
}
} // namespace

void Achievements::reset() { state() = {}; }

void Achievements::onData(const List& list, std::function<void()> callback) {
    // Stored before the callback runs, so the callback can already read the new list.
    state().achievementList = list;
    if (callback) callback();
}

// Gives 0 to 10 for how evenly the categories are filled. Each count is capped at the threshold,
// so a strong category cannot make up for a weak one: with a threshold of 50, counts of 50, 80,
// 20, 0, 0 and 50 add up to 170, and 1700 / 300 is cut to 5. Only all six at the threshold give
// 10.
int32_t Achievements::wellRounded(int64_t threshold, int32_t playerID) {
    // Keeps the division below from a zero divisor and the clamp from an upper limit under its
    // lower one.
    if (threshold <= 0) return 0;
    int64_t sum = 0;
    for (int category = 1; category <= CATEGORIES; ++category) {
        const int64_t n = counter("correctAnswersIn_" + std::to_string(category), playerID).second;
        sum += std::clamp<int64_t>(n, 0, threshold);
    }
    return int32_t(sum * 10 / (CATEGORIES * threshold));
}

Achievements::Row Achievements::rowFor(const Achievement& a, const User& player) {
    Row row;
    // A rank below 0 from the service counts as none reached.
    const size_t rank = size_t(std::max(a.rank, 0));
    // The rank is the number of steps reached and so also the index of the next one: with
    // thresholds 10, 50 and 100, rank 1 aims at 50 and rank 3 is complete. An empty list counts as
    // complete.
    const bool complete = rank >= a.thresholds.size();
    row.threshold = complete ? components::AchievementProgress::COMPLETE : Helper::formatNumber(a.thresholds[rank]);
    // The reward shown is that of the next step; past the end the last one stays.
    if (rank < a.coinRewards.size()) row.reward = Helper::formatNumber(a.coinRewards[rank]);
    else row.reward = a.coinRewards.empty() ? "0" : Helper::formatNumber(a.coinRewards.back());

    const std::string name = a.name.value_or("");
    int64_t progress = 0;
    if (name == Achievement::ACHIEVEMENT_GAMES_WON) {
        progress = player.lifetimeWins;
        row.progress = Helper::formatNumber(double(progress));
    } else if (name == Achievement::ACHIEVEMENT_PLAYER_LEVEL) {
        progress = player.level;
        row.progress = Helper::formatNumber(double(progress));
    } else if (name == Achievement::ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY) {
        int64_t t = 0;
        // A finished achievement is measured against its last threshold, 100 in a list of 10, 50
        // and 100 at rank 3. With no thresholds t stays 0, and so does the progress.
        if (!complete) t = a.thresholds[rank];
        else if (rank >= 1 && rank - 1 < a.thresholds.size()) t = a.thresholds[rank - 1];
        progress = wellRounded(t, player.id);
        row.progress = std::to_string(progress);
    } else {
        auto [text, number] = counter(name, player.id);
        // Shown as stored, without number formatting.
        row.progress = text;
        progress = number;
    }
    // The threshold is read only while incomplete, as the rank would otherwise index past the end.
    row.share = components::AchievementProgress::fill(progress, complete ? 0 : a.thresholds[rank], complete);
    return row;
}

void Achievements::init() {
    auto me = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    header = controls::BlueHeader::create(me, "Achievements");
    const double top = Screen::top() + controls::BlueHeader::HEIGHT;
    // Rows are stacked by their own origins: a row's reward box reaches left of its origin, and a
    // layout by bounds would push the whole row right by that much.
    list = dravik::tools::Make::scrollContainer(me, Screen::left(), top, Screen::width(), Screen::bottom() - top,
                                                "none");
    list->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    list->setHorizontalScrollPolicy(platform::ui::ScrollContainer::ScrollPolicy::Off);
    auto strip = dravik::tools::Make::quad(nullptr, 0, 0, Screen::width(), 1, 0xFFFFFF);
    strip->setTouchable(false);
    list->addChild(strip);
    // The current player always holds a list, loaded or not, so the rows are filled at once.
    createList();
}

void Achievements::createList() {
    auto player = User::state().current;
    if (!player) return;
    // A list from onData wins even when it is empty; the player's own is used only if none was
    // stored.
    const List& shown = state().achievementList ? *state().achievementList : player->achievements;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& a = shown[i];
        if (!a) continue;
        auto picture = architecture::ImageMap::achievementFromName(a->name.value_or(""));
        // An achievement without a picture gets no row.
        if (!picture) continue;
        const Row row = rowFor(*a, *player);
        auto item = components::AchievementProgress::create(*picture, std::max(a->rank, 0), row.reward,
                                                            a->name.value_or(""), a->instructions.value_or(""),
                                                            row.progress, row.threshold, i + 1 == shown.size(),
                                                            row.share);
        list->addChild(item);
        rows.push_back(item);
    }
    // The first row starts below the strip, which is 1 unit high.
    double y = 1 + ROW_GAP;
    for (const auto& item : rows) {
        item->setPosition(0, y);
        const auto b = item->getBounds(item.get());
        // The bounds are in the row's own coordinates, so y plus height is how far it reaches
        // below its origin. A row at 31 with bounds from -10 and a height of 200 puts the next at
        // 31 + 190 + 30 = 251.
        y += b.y + b.height + ROW_GAP;
    }
}

} // namespace scenes
