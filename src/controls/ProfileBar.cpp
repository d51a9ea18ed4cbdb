/*
 * Builds player rows and manages the shared list that holds them. A row is made in two steps:
 * build places the photo and name, then buildRight picks the right-hand part from type_. Taps that
 * need the service go through whenAccepted, which either hands the row on to be replaced or
 * removed, or brings its buttons back. The list functions work on state().bars: create appends to
 * it, sort reorders and moves the rows, and refreshAll clears it.
 */
#include "controls/ProfileBar.h"
#include "architecture/game/Widgets.h"
#include "architecture/game/Room.h"
#include "controls/Check.h"
#include "controls/ConfirmRejectButton.h"
#include "dravik/device/Screen.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"
#include <algorithm>
#include <cmath>

namespace controls {

using architecture::game::Room;
using architecture::game::User;
using dravik::device::Screen;
using platform::animation::Juggler;
using tools::Helper;

const std::string ProfileBar::SORT_GAME_SCORE = "game_score";
const std::string ProfileBar::SORT_RANKED_WINS = "ranked_wins";
const std::string ProfileBar::SORT_RANKED_GROUP_WINS = "ranked_group_wins";

// One State serves all rows, created at the first call.
ProfileBar::State& ProfileBar::state() {
    static State s;
    return s;
}

namespace {

// The number a leaderboard-like row shows, or none for the other types.
std::optional<int64_t> boardNumber(ProfileBar::Type t, const User& u) {
    if (t == ProfileBar::TYPE_LEADERBOARD) return u.rankedScore;
    if (t == ProfileBar::TYPE_LEADERBOARD_ALL_TIME) return u.lifetimeRankedScore;
    if (t == ProfileBar::TYPE_GROUP_LEADERBOARD) return u.rankedGroupScore;
    if (t == ProfileBar::TYPE_GROUP_LEADERBOARD_ALL_TIME) return u.lifetimeGroupScore;
    // The cast comes before the addition, so the sum is made in 64 bits: 2,000,000,000 +
    // 1,000,000,000 would not fit in 32.
    if (t == ProfileBar::TYPE_EVENT_LEADERBOARD) return int64_t(u.rankedGroupScore) + u.rankedScore;
    if (t == ProfileBar::TYPE_EVENT_LEADERBOARD_ALL_TIME) return int64_t(u.lifetimeRankedScore) + u.lifetimeGroupScore;
    if (t == ProfileBar::TYPE_FRIEND_WINS) return int64_t(u.rankedScore) + u.rankedGroupScore;
    // Having no number differs from a score of 0: buildRight shows the 0 but goes on to test
    // further types when it gets nullopt.
    return std::nullopt;
}

bool inCurrentRoom(const User& u) {
    // Players are matched by id, so a different User object for the same player still counts as
    // present.
    if (!Room::state().current) return false;
    for (const auto& other : Room::state().current->users)
        if (other && other->id == u.id) return true;
    return false;
}
} // namespace

// Drops the list without taking the rows off their parents, which refreshAll does.
void ProfileBar::reset() { state() = {}; }

// Makes a row without listing it; create and rebuildAs add it to the list where needed. The user
// and type must be set before build reads them, and build needs the shared pointer to exist
// already because it calls shared_from_this.
ProfileBar::Ptr ProfileBar::make(const Parent& parent, double y, const UserPtr& user, Type barType,
                                 Action accept, Action reject) {
    auto bar = std::make_shared<ProfileBar>();
    bar->user_ = user;
    bar->type_ = barType;
    bar->accept = accept ? std::move(accept) : [] { platform::core::Log::debugLine("No action set for this profile bar."); };
    bar->reject = std::move(reject);
    bar->setPosition(Screen::left(), y);
    bar->build();
    if (parent) parent->addChild(bar);
    return bar;
}

void ProfileBar::build() {
    auto self = std::static_pointer_cast<ProfileBar>(shared_from_this());
    if (user_) photo = ProfilePhoto::create(self, user_, PHOTO_X, 0, ProfilePhoto::SMALL, true);
    const double photoH = ProfilePhoto::AREA * ProfilePhoto::SMALL;
    const std::string name = user_ ? user_->displayName.value_or("") : "";
    displayName = tools::QuiboText::create(self, {{"style", "turq_small_left"}, {"text", name}, {"h", photoH}});
    if (platform::ui::Utf8::length(name) > LONG_NAME) displayName->setFontSize(displayName->format().size * SMALLER);
    displayName->setX(PHOTO_X + photoH + NAME_GAP);
    buildRight();
}

double ProfileBar::rowHeight() { return ProfilePhoto::AREA * ProfilePhoto::SMALL; }

// The box ends TEXT_MARGIN short of the screen's right edge. The text is kept under two names:
// rightText for later score changes, rightPart for removal by buttonsBack.
void ProfileBar::textRight(const std::string& text, const std::string& style, bool top) {
    const double h = rowHeight();
    rightText = tools::QuiboText::create(
        shared_from_this(), {{"style", style}, {"text", text}, {"x", Screen::width() - TEXT_MARGIN - TEXT_WIDTH},
                             {"w", TEXT_WIDTH}, {"h", h}, {"valign", top ? "top" : "center"}});
    rightPart = rightText;
}

void ProfileBar::buttonsRight(Action onAccept, Action onReject) {
    auto pair = ConfirmRejectButton::create(nullptr, 0, 0, std::move(onAccept), std::move(onReject));
    // The second button starts at 1.1 sizes and is one size wide, hence 2.1: for a size of 100 it
    // spans 110 to 210. A pair without a reject part keeps the same place for its accept button.
    const double w = pair->partSize() * 2.1;
    pair->setPosition(Screen::width() - BUTTON_MARGIN - w, (rowHeight() - pair->partSize()) / 2);
    addChild(pair);
    rightPart = pair;
}

// Here send starts the request and receives a reply handler and a failure handler. The row is held
// weakly, so it may vanish while the request runs and the answer is then ignored; then runs only
// after a reply without an error.
void ProfileBar::whenAccepted(const Send& send, std::function<void(ProfileBar&)> then) {
    std::weak_ptr<ProfileBar> weak = std::static_pointer_cast<ProfileBar>(shared_from_this());
    send(
        [weak, then = std::move(then)](User::XMLNodePtr reply) {
            auto bar = weak.lock();
            if (!bar) return;
            // The service refused: the row stays as it was, its buttons back.
            if (User::replyHasError(reply)) return bar->buttonsBack();
            then(*bar);
        },
        [weak] {
            auto bar = weak.lock();
            // A row that has left the stage reports no connection failure.
            if (!bar || !bar->stage()) return;
            bar->buttonsBack();
            architecture::game::widgets().connectionFailed();
        });
}

void ProfileBar::buttonsBack() {
    // The tapped buttons have faded and lost their clicks, so the right side is built anew from
    // type_ and the user's present state.
    if (rightPart) rightPart->removeFromParent(true);
    buildRight();
}

void ProfileBar::buildRight() {
    // Cleared first because some paths set neither: a row without a user, or of a type not handled
    // below, has no right part.
    rightPart = nullptr;
    rightText = nullptr;
    if (!user_) return;
    const User& u = *user_;
    const int friendID = u.id;
    // The row owns the buttons that hold these handlers, so they refer back to it weakly.
    std::weak_ptr<ProfileBar> weak = std::static_pointer_cast<ProfileBar>(shared_from_this());
    // Looked up at the tap rather than now, so the request goes out for whoever is the current
    // user by then.
    auto me = [] { return User::state().current; };
    if (type_ == TYPE_READY) {
        auto check = Check::create(std::static_pointer_cast<ProfileBar>(shared_from_this()), 0, 0);
        check->setPosition(Screen::width() - TEXT_MARGIN - check->width() / 2, rowHeight() / 2);
        // Starts hidden and unticked, and nothing in this method shows it.
        check->setVisible(false);
        rightPart = check;
    } else if (type_ == TYPE_SCORE) {
        textRight(Helper::formatNumber(u.score), "green_medium_right");
    } else if (type_ == TYPE_FRIEND_REQUEST_SENT) {
        textRight("Pending", "black_small_right");
    } else if (auto n = boardNumber(type_, u)) {
        textRight(Helper::formatNumber(double(*n)), "gray_large_right", true);
    } else if (type_ == TYPE_ACCEPT_REJECT_FRIEND) {
        buttonsRight(
            [weak, me, friendID] {
                auto bar = weak.lock();
                if (!bar || !me()) return;
                // Capturing by reference works because whenAccepted calls this lambda before it
                // returns, while the tap handler's variables still exist.
                bar->whenAccepted([&](User::XMLHandler h, User::OnComplete f) { me()->addFriend(friendID, std::move(h), std::move(f)); },
                                  [](ProfileBar& b) { b.changeType(TYPE_FRIEND_WINS); });
            },
            [weak, me, friendID] {
                auto bar = weak.lock();
                if (!bar || !me()) return;
                bar->whenAccepted([&](User::XMLHandler h, User::OnComplete f) { me()->rejectFriend(friendID, std::move(h), std::move(f)); },
                                  [](ProfileBar& b) { b.kill(); });
            });
    } else if (type_ == TYPE_CHALLENGE) {
        buttonsRight(
            [weak] {
                if (auto bar = weak.lock()) Helper::Try(bar->accept);
            },
            [weak] {
                if (auto bar = weak.lock()) Helper::Try(bar->reject);
            });
    } else if (type_ == TYPE_ADD_FRIEND_RECENT) {
        buttonsRight(
            [weak, me, friendID] {
                auto bar = weak.lock();
                if (!bar || !me()) return;
                bar->whenAccepted([&](User::XMLHandler h, User::OnComplete f) { me()->addFriend(friendID, std::move(h), std::move(f)); },
                                  [](ProfileBar& b) { b.changeType(TYPE_FRIEND_REQUEST_SENT); });
            },
            nullptr);
    } else if (type_ == TYPE_INVITE) {
        // The room is checked before the invitation, so an invited player who has joined reads "In
        // Game".
        if (inCurrentRoom(u)) textRight("In Game", "gray_large_right", true);
        else if (u.hasBeenInvited()) textRight("Invited", "gray_large_right", true);
        else
            buttonsRight(
                [weak, me, friendID] {
                    auto bar = weak.lock();
                    if (!bar || !me()) return;
                    // The type stays TYPE_INVITE, for which changeType would return at once.
                    // Rebuilding directly makes the new row check again whether the player is in
                    // the room or invited.
                    bar->whenAccepted([&](User::XMLHandler h, User::OnComplete f) { me()->invite(friendID, std::move(h), std::move(f)); },
                                      [](ProfileBar& b) { b.rebuildAs(TYPE_INVITE, false); });
                },
                nullptr);
    }
}

// ---- the list

ProfileBar::Ptr ProfileBar::create(const Parent& parent, double startY, const UserPtr& user, Type type,
                                   Action onClick) {
    const auto& bars = state().bars;
    // Only the first row uses startY; later ones are counted from the front row. With that row at
    // 100 and a row height of 140, the third lands at 380.
    const double y = bars.empty() ? startY : bars.front()->y() + bars.front()->rowHeight() * double(bars.size());
    auto bar = make(parent, y, user, type, std::move(onClick));
    state().bars.push_back(bar);
    return bar;
}

void ProfileBar::showRanks(const std::string& type, bool lifetime) {
    for (size_t i = 0; i < state().bars.size(); ++i) {
        auto& bar = state().bars[i];
        // The place in the list, from 1, is the rank when type is empty or the row has no user. A
        // type other than "versus" or "group" takes versusRank and ignores lifetime.
        int32_t rank = int32_t(i + 1);
        if (!type.empty() && bar->user_) {
            const User& u = *bar->user_;
            if (type == "versus") rank = lifetime ? u.lifetimeVersusRank : u.versusRank;
            else if (type == "group") rank = lifetime ? u.lifetimeGroupRank : u.groupRank;
            else rank = u.versusRank;
        }
        bar->updateRank(rank);
    }
}

void ProfileBar::sort(const std::string& sortType) {
    if (state().bars.empty()) return;
    std::function<int64_t(const ProfileBar&)> key;
    if (sortType == SORT_GAME_SCORE) key = [](const ProfileBar& b) { return b.user_ ? b.user_->score : 0; };
    else if (sortType == SORT_RANKED_WINS) key = [](const ProfileBar& b) { return b.user_ ? b.user_->rankedScore : 0; };
    else return;

    // The smallest y is taken before sorting, so the rows are laid out again from the same top
    // whichever row comes first.
    double top = state().bars.front()->y();
    for (const auto& b : state().bars) top = std::min(top, b->y());
    const auto before = state().bars;
    bool allEqual = true;
    // Highest key first; a stable sort keeps rows with equal keys in their former order, so ties
    // do not swap places.
    std::stable_sort(state().bars.begin(), state().bars.end(), [&](const Ptr& a, const Ptr& b) {
        const int64_t ka = key(*a), kb = key(*b);
        if (ka != kb) allEqual = false;
        return ka > kb;
    });
    // With the order unchanged, neither positions nor texts are touched.
    if (state().bars == before || allEqual) return;

    double running = top;
    auto& juggler = Juggler::main();
    for (size_t i = 0; i < state().bars.size(); ++i) {
        auto bar = state().bars[i];
        const bool mine = User::state().current && bar->user_ && bar->user_->id == User::state().current->id;
        // The current user's row keeps its rank label and, when first, gets no gap above it. With
        // top 100, row height 140 and a gap of 10, the first two rows go to 100 and 250 if the
        // first is the user's own, otherwise to 110 and 260.
        if (!mine) {
            if (i == 0) running += SORT_GAP;
            bar->updateRank(int32_t(i + 1));
        }
        // Read when the fade-out ends, so a later sort can still change where the row lands.
        bar->targetY = running;
        running += bar->rowHeight() + SORT_GAP;

        std::string text = bar->rightText ? bar->rightText->text() : "";
        if (bar->type_ == TYPE_SCORE && bar->user_) text = Helper::formatNumber(bar->user_->score);
        const bool textChanges = bar->rightText && bar->rightText->text() != text;
        // A row that neither moves nor gets a new text is left out of the fade.
        if (bar->y() == bar->targetY && !textChanges) continue;
        juggler.tween(bar, SORT_FADE_SECONDS)->animate("alpha", 0).onComplete([bar, text] {
            bar->setY(bar->targetY);
            if (bar->rightText) bar->rightText->setText(text);
            Juggler::main().tween(bar, SORT_FADE_SECONDS)->animate("alpha", 1);
        });
    }
}

void ProfileBar::refreshAll() {
    // The list is emptied before the rows are removed, so code run by a removal finds no old rows
    // in it.
    auto all = std::move(state().bars);
    state().bars.clear();
    for (auto& b : all) b->removeFromParent(true);
}

ProfileBar::Ptr ProfileBar::getBarByUserID(int id) {
    for (const auto& b : state().bars)
        if (b->user_ && b->user_->id == id) return b;
    return nullptr;
}

// Follows the front row's type, or TYPE_SCORE for an empty list.
ProfileBar::Type ProfileBar::defaultType() { return state().bars.empty() ? TYPE_SCORE : state().bars.front()->type_; }

// ---- one row

void ProfileBar::changeType(Type newType, bool remove) {
    if (!remove && newType == type_) return;
    rebuildAs(newType, remove);
}

// Type::None is never built here, since rebuildAs returns before making a new row when remove is
// true.
void ProfileBar::kill() { changeType(Type::None, true); }

void ProfileBar::rebuildAs(Type newType, bool remove) {
    auto self = std::static_pointer_cast<ProfileBar>(shared_from_this());
    // Touch goes off before the fade, so a second tap cannot start another change meanwhile. The
    // tween's closure holds self, which keeps the row alive after it leaves the list and its
    // parent.
    setTouchable(false);
    Juggler::main().tween(self, CHANGE_SECONDS)->animate("alpha", 0).onComplete([self, newType, remove] {
        // The parent must be fetched before removeFromParent, as the new row is added to it.
        auto parent = self->parentShared();
        // Searched for after the fade, since the list may have changed in the meantime. A row that
        // was not listed gets a replacement that is not listed either.
        auto it = std::find(state().bars.begin(), state().bars.end(), self);
        const bool listed = it != state().bars.end();
        if (listed) state().bars.erase(it);
        const double y = self->y();
        self->removeFromParent(true);
        if (remove) return;
        auto fresh = make(parent, y, self->user_, newType);
        if (listed) state().bars.push_back(fresh);
        fresh->setAlpha(0);
        Juggler::main().tween(fresh, CHANGE_SECONDS)->animate("alpha", 1);
    });
}

void ProfileBar::updateScore(int32_t score) {
    // Rows showing buttons or a check have no rightText and ignore the score.
    if (rightText) Helper::updateTextField(rightText, Helper::formatNumber(score));
}

void ProfileBar::updateRank(int32_t rank) {
    if (rankText) rankText->removeFromParent(true);
    const std::string digits = std::to_string(rank);
    rankText = tools::QuiboText::create(shared_from_this(),
                                        {{"style", "blue_small_left"}, {"text", digits + "."}, {"x", 25}, {"h", 140}});
    // A minus sign is not counted as a digit: -12 has two.
    size_t count = digits.size() - (rank < 0 ? 1 : 0);
    double shift = 0;
    // Three digits shrink the text without moving anything; from four on, photo and name also
    // shift, by 10 for 1234 and 20 for 12345.
    if (count >= 3) rankText->setFontSize(rankText->format().size * SMALLER);
    if (count >= 4) shift = double(count - 3) * 10;
    const double photoH = ProfilePhoto::AREA * ProfilePhoto::SMALL;
    // Both positions are computed from the constant, not from where the parts stand, so repeated
    // calls do not add up.
    if (photo) photo->setX(NUMBERED_PHOTO_X + shift);
    displayName->setX(NUMBERED_PHOTO_X + shift + photoH + NAME_GAP);
}

} // namespace controls
