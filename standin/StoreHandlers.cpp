/*
 * Registers the operations for power-ups, the store, advertisements, service variables and
 * submitted questions. Each handler holds a reference to the one State, which must therefore
 * outlive the handler table. Handlers that act for a player call State::authorized first and then
 * use the player pointer without a null check, because that call fails for an unknown player. They
 * test all conditions before changing a count or adding a question, so a refused request leaves
 * those as they were.
 */
#include "standin/Formatting.h"
#include "standin/Handlers.h"
#include "standin/ParamReading.h"
#include <algorithm>
#include <array>

namespace standin {

namespace {


// Returns the shares of the four answers, with the correct one in slot 0. The same question and
// counts give the same result, because the spread depends only on the id.
std::array<int, 4> percentages(const Question& q) {
    // What players answered, on top of a fixed spread per question so early answers look real.
    uint32_t h = mix(static_cast<uint32_t>(q.id), 11, 13);
    std::array<double, 4> w{};
    // The correct answer starts between 40 and 75 per cent.
    w[0] = 40 + h % 36;
    double rest = 100 - w[0];
    // Three other parts of the hash give weights from 1 to 10, so their sum is never zero. If the
    // correct answer has 60, weights 1, 2 and 5 split the remaining 40 into 5, 10 and 25.
    double a = 1 + (h >> 8) % 10, b = 1 + (h >> 16) % 10, c = 1 + (h >> 24) % 10;
    w[1] = rest * a / (a + b + c);
    w[2] = rest * b / (a + b + c);
    w[3] = rest * c / (a + b + c);
    // The spread counts as ten answers; every answer seen counts as one more.
    double seen = q.counts[0] + q.counts[1] + q.counts[2] + q.counts[3];
    std::array<double, 4> mixed{};
    // With 60, 5, 10 and 25 and one correct answer seen, the first share becomes (600 + 100) / 11
    // = 63.6 and the others 4.5, 9.1 and 22.7.
    for (int i = 0; i < 4; ++i) mixed[i] = (w[i] * 10 + 100.0 * q.counts[i]) / (10 + seen);
    // Whole per cents that add up to 100 (largest remainder).
    std::array<int, 4> out{};
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        // Cutting off the fractions gives 63, 4, 9 and 22 in that example, a total of 98.
        out[i] = static_cast<int>(mixed[i]);
        total += out[i];
    }
    std::array<int, 4> order{0, 1, 2, 3};
    std::sort(order.begin(), order.end(), [&](int x, int y) { return mixed[x] - out[x] > mixed[y] - out[y]; });
    // The missing points go to the largest fractions first: here to 22.7 and 63.6, which makes 64,
    // 4, 9 and 23. The modulo keeps the index inside the four slots.
    for (int k = 0; total < 100; ++k, ++total) out[order[k % 4]]++;
    return out;
}

// Uses up one power-up of the kind `count` points at.
Reply consume(State& s, const Params& p, const std::string& base, int User::*count) {
    if (!s.authorized(p, "userid")) return State::invalidCredentials();
    User* u = s.user(number(p, "userid"));
    // Testing before the decrement keeps the count from going below zero.
    if (u->*count <= 0) return Reply::error("You have none left.");
    --(u->*count);
    return s.userReply(*u, base);
}

void addPowerUps(State& s, Handlers& h) {
    h["ConsumeFiftyFifty"] = [&s](const Params& p, const std::string& base) { return consume(s, p, base, &User::fifty); };
    h["ConsumeFreeze"] = [&s](const Params& p, const std::string& base) { return consume(s, p, base, &User::freeze); };
    // Does not go through consume because it answers with percentages and not with the player's
    // row. The question is looked up before the count is lowered, so an unknown or absent question
    // id costs nothing.
    h["ConsumeShowStats"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        User* u = s.user(number(p, "userid"));
        auto qid = number(p, "questionid");
        auto q = std::find_if(s.bank.begin(), s.bank.end(), [&](const Question& x) { return qid && x.id == *qid; });
        if (q == s.bank.end()) return Reply::error("Question not found.");
        if (u->audience <= 0) return Reply::error("You have none left.");
        --u->audience;
        auto pc = percentages(*q);
        Reply r;
        r.element("QuestionStats", {{"Correct_Answer", num(pc[0])}, {"Wrong_Answer_1", num(pc[1])},
                                    {"Wrong_Answer_2", num(pc[2])}, {"Wrong_Answer_3", num(pc[3])}});
        return r;
    };
}

void addStore(State& s, Handlers& h) {
    h["GetStoreItems"] = [&s](const Params&, const std::string&) {
        Reply r;
        // Inside this loop `s` is a store item and hides the captured State.
        for (const auto& s : s.store) {
            r.row({{"ID", num(s.id)}, {"DisplayName", s.name}, {"Price", num(s.price)},
                   {"Description", s.description}, {"InventoryName", s.inventory}});
        }
        return r;
    };
    h["PurchaseReward"] = [&s](const Params& p, const std::string& base) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        User* u = s.user(number(p, "userid"));
        auto id = number(p, "rewardid");
        auto item = std::find_if(s.store.begin(), s.store.end(), [&](const StoreItem& s) { return id && s.id == *id; });
        if (item == s.store.end()) return Reply::error("Unknown store item.");
        // A player with exactly the price may buy and ends with 0 coins.
        if (u->coins < item->price) return Reply::error("You do not have enough coins.");
        u->coins -= item->price;
        // The inventory text, which GetStoreItems sends as InventoryName, selects the counter to
        // raise.
        if (item->inventory == "FiftyFifty") ++u->fifty;
        else if (item->inventory == "Freeze") ++u->freeze;
        else if (item->inventory == "ShowStats") ++u->audience;
        return s.userReply(*u, base);
    };
}

void addAdvertisements(State& s, Handlers& h) {
    h["GetTargetedAd"] = [&s](const Params& p, const std::string& base) {
        bool banner = flag(p, "isBanner");
        bool priority = flag(p, "priority");
        bool tablet = flag(p, "isTablet");
        auto category = number(p, "categoryID");
        std::vector<const Ad*> fits;
        for (const auto& a : s.ads) {
            if (a.banner != banner) continue;
            // When priority is asked for, the first priority advertisement of that category
            // replaces everything collected so far and ends the search.
            if (priority && category && a.priority && a.category == *category) {
                fits.assign(1, &a);
                break;
            }
            // Other priority advertisements stay out of the normal rotation.
            if (a.priority) continue;
            // An advertisement with category 0 fits any request, even one that names no category.
            if (a.category == 0 || (category && a.category == *category)) fits.push_back(&a);
        }
        if (fits.empty()) return Reply::error("No advertisement is available.");
        // Each kind has one counter, shared by all players and categories. With three that fit and
        // the counter at 4, index 1 is chosen and the counter moves to 5. `fits` is not empty
        // here, so the modulo never divides by zero.
        const Ad& a = *fits[s.adRotation[banner]++ % fits.size()];
        Reply r;
        Reply::Attrs attrs{{"ID", num(a.id)},
                    {"Description", a.description},
                    {"ImageURL", base + "/__images/standin_ad_" + num(a.id) + (tablet ? "_tablet" : "") + ".png"},
                    {"NavigationURL", replaceBase(a.navigation, base)},
                    {"isBanner", bit(a.banner)},
                    {"CategoryID", num(a.category)},
                    {"IsPriority", bit(a.priority)}};
        if (!a.banner) {
            attrs.insert(attrs.end(), {{"closeX", "720"}, {"closeY", "0"}, {"closeW", "360"}, {"closeH", "360"}});
        }
        r.row(std::move(attrs));
        return r;
    };
}

// The characters of a UTF-8 text (its bytes that do not continue a character).
size_t characters(const std::string& text) {
    // "é" is the two bytes C3 and A9; the mask turns A9 into 80, so only C3 is counted and the
    // result is 1.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// What the service serves besides players and matches: its variables and the questions players send in.
void addContent(State& s, Handlers& h) {
    h["GetAppVar"] = [&s](const Params& p, const std::string&) {
        auto it = s.appVars.find(textOr(p, "name"));
        Reply r;
        // An unknown variable gives a reply without rows, not an error.
        if (it != s.appVars.end()) r.row({{"Name", it->first}, {"Value", it->second}});
        return r;
    };
    h["UploadQuestion"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        Question q;
        q.text = textOr(p, "question");
        q.correct = textOr(p, "correctAnswer");
        q.wrong = {textOr(p, "wrongAnswer1"), textOr(p, "wrongAnswer2"), textOr(p, "wrongAnswer3")};
        // A missing category becomes 0, which the range check below refuses.
        q.category = number(p, "categoryID").value_or(0);
        // A missing level becomes 1 and one out of range moves to the nearest limit, so 9 becomes
        // 5.
        q.difficulty = std::clamp(number(p, "level").value_or(1), 1, 5);
        q.order = textOr(p, "order");
        // Can be read without a test because authorized has already found a player by this
        // parameter.
        q.uploadedBy = *number(p, "userid");
        q.submitted = true;
        if (q.text.empty() || q.correct.empty() || q.wrong[0].empty() || q.wrong[1].empty() || q.wrong[2].empty()) {
            return Reply::error("A question needs its text and four answers.");
        }
        if (q.category < 1 || q.category > 6) return Reply::error("Unknown category.");
        if (characters(q.text) > 140 || characters(q.correct) > 60 ||
            std::any_of(q.wrong.begin(), q.wrong.end(), [](const std::string& a) { return characters(a) > 60; }))
            return Reply::error("A question may hold 140 characters and an answer 60.");
        // The id is drawn after the checks, so a refused question uses up no number.
        q.id = s.nextQuestion++;
        // ConsumeShowStats searches the same bank, so it can find the question from now on.
        s.bank.push_back(q);
        Reply r;
        r.row({{"Question_ID", num(q.id)}, {"Message", "Thank you! Your question was submitted."}});
        return r;
    };
}

} // namespace

// The four groups register different operation names, so their order does not matter.
void addStoreHandlers(State& s, Handlers& h) {
    addPowerUps(s, h);
    addStore(s, h);
    addAdvertisements(s, h);
    addContent(s, h);
}

} // namespace standin
