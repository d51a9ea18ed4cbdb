/*
 * Registers the operations on a player's own account: sign-in, profile, achievements and moving to
 * another device. The lambdas read their parameters, look up the player in State, and answer with
 * a Reply that holds either rows or an error. Those that use State hold it by reference, so it
 * must outlive the Handlers map. Sign-in and transfer meet in the player's credential: Login
 * compares it, and a completed TransferProfile replaces it.
 */
#include "standin/Formatting.h"
#include "standin/Handlers.h"
#include "standin/ParamReading.h"
#include <algorithm>
#include <cctype>

namespace standin {

namespace {

// An achievement's row; GetUserAchievements adds the player's rank to it.
Reply::Attrs achievementAttrs(const AchievementDef& a) {
    return {{"ID", num(a.id)},
            {"Name", a.name},
            {"Instructions", a.instructions},
            {"RankThresholds", joinCodes(a.thresholds)},
            {"CoinRewards", joinCodes(a.rewards)}};
}

void addSignIn(State& s, Handlers& h) {
    h["Login"] = [&s](const Params& p, const std::string& base) {
        User* u = s.userByName(textOr(p, "username"));
        auto pw = text(p, "password");
        // One message covers every failure. Simulated players cannot sign in, and an account with
        // an empty credential is refused here, since an empty password would otherwise match it.
        if (!u || u->bot || !pw || u->credential.empty() || *pw != u->credential) {
            return Reply::error("Invalid username or password.");
        }
        u->lastLogon = nowText();
        return s.userReply(*u, base);
    };
    h["FBLogin"] = [&s](const Params& p, const std::string& base) {
        std::string username = textOr(p, "username");
        std::string socialId = textOr(p, "password");
        if (socialId.empty() || username != "user" + socialId) {
            return Reply::error("The social-network sign-in could not be verified.");
        }
        User* u = s.userByName(username);
        // The first sign-in creates the account and takes the names; later ones leave the names
        // alone, while a photoURL that is sent replaces the stored one each time.
        if (!u) {
            u = &s.createUser(username);
            u->firstName = textOr(p, "firstName");
            u->lastName = textOr(p, "lastName");
        }
        if (auto photo = text(p, "photoURL")) u->photoURL = *photo;
        u->lastLogon = nowText();
        return s.userReply(*u, base, true);
    };
    h["Register"] = [&s](const Params& p, const std::string& base) {
        std::string name = textOr(p, "username");
        bool blank = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
        // size() counts bytes, so a character outside ASCII in UTF-8 uses up more than one of the
        // 14.
        if (name.size() < 5 || name.size() > 14 || blank) {
            return Reply::error("Usernames must be 5 to 14 characters long and contain no spaces.");
        }
        if (s.userByName(name)) return Reply::error("That username is already taken.");
        return s.userReply(s.createUser(name), base, true);
    };
    h["BeginPasswordReset"] = [&s](const Params& p, const std::string&) {
        // The service mails the player a link to confirm; nothing changes until then.
        User* u = s.userByName(textOr(p, "username"));
        if (!u || u->bot) return Reply::error("No account was found with that username.");
        s.pendingResets.insert(u->id);
        Reply r;
        r.row({{"Message", "A confirmation e-mail is on its way."}});
        return r;
    };
    h["ChangePassword"] = [](const Params&, const std::string&) {
        return Reply::error("Password changes are not supported.");
    };
}

void addProfile(State& s, Handlers& h) {
    h["ChangeDisplayName"] = [&s](const Params& p, const std::string& base) {
        if (!s.authorized(p, "userid", "password")) return State::invalidCredentials();
        std::string name = textOr(p, "displayName");
        if (name.empty() || name.size() > 30) {
            return Reply::error("Display names must be 1 to 30 characters long.");
        }
        // A name made up of spaces is refused, and so is one with a control character such as a
        // line break. The unsigned char parameter is needed because these character tests are
        // undefined for most negative values.
        const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
        const bool control = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::iscntrl(c); });
        if (blank || control) return Reply::error("Display names must contain letters or digits.");
        User* u = s.user(number(p, "userid"));
        for (const auto& [id, o] : s.users) {
            // Names are compared without regard to case, and the player's own entry is left out,
            // so "anna" can become "Anna".
            if (id != u->id && lower(o.displayName) == lower(name)) {
                return Reply::error("That display name is already taken.");
            }
        }
        u->displayName = name;
        return s.userReply(*u, base);
    };
    h["ChangeIcon"] = [&s](const Params& p, const std::string&) {
        User* u = s.user(number(p, "userid"));
        auto icon = number(p, "iconid");
        if (!u) return Reply::error("User not found.");
        // A missing or unreadable iconid gets the same error as a value outside 1 to 3, and the
        // stored icon stays.
        if (!icon || *icon < 1 || *icon > 3) return Reply::error("Unknown icon.");
        u->iconID = *icon;
        return Reply();
    };
    h["GetUserData"] = [&s](const Params& p, const std::string& base) {
        User* u = s.user(number(p, "userid"));
        return u ? s.userReply(*u, base) : Reply::error("User not found.");
    };
    h["GetPlayerLevelThresholds"] = [&s](const Params&, const std::string&) {
        Reply r;
        for (const auto& l : s.levels) r.row({{"Level", num(l.level)}, {"ScoreRequired", num(l.score)}});
        return r;
    };
}

void addAchievements(State& s, Handlers& h) {
    h["GetUserAchievements"] = [&s](const Params& p, const std::string&) {
        User* u = s.user(number(p, "userid"));
        if (!u) return Reply::error("User not found.");
        Reply r;
        for (const auto& a : s.achievements) {
            Reply::Attrs row = achievementAttrs(a);
            row.insert(row.begin() + 1, {{"UserID", num(u->id)}, {"Rank", num(u->achievementRanks[a.id])}});
            r.row(std::move(row));
        }
        return r;
    };
    h["CompleteAchievement"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        User* u = s.user(number(p, "userid"));
        auto id = number(p, "achievementid");
        // Without a readable achievementid the predicate matches nothing, and the search stops at
        // end().
        auto def = std::find_if(s.achievements.begin(), s.achievements.end(),
                                [&](const AchievementDef& a) { return id && a.id == *id; });
        if (def == s.achievements.end()) return Reply::error("Unknown achievement.");
        int& rank = u->achievementRanks[def->id];
        // rank counts the ranks already reached and refers to the stored value. With three
        // thresholds, ranks 0 to 2 can still rise and 3 is complete.
        if (rank >= static_cast<int>(def->thresholds.size())) return Reply::error("Achievement already complete.");
        // The old rank is the index of the next reward, so it is read before the increment: at
        // rank 1 with rewards 50, 100, 200 the player gets 100 and moves to rank 2. A rank without
        // a listed reward pays 0.
        int reward = rank < static_cast<int>(def->rewards.size()) ? def->rewards[rank] : 0;
        ++rank;
        u->coins += reward;
        u->earnings += reward;
        Reply r;
        r.row({{"ID", num(def->id)},
               {"Rank", num(rank)},
               {"Message", "You reached rank " + num(rank) + " of " + def->name + " and earned " +
                               num(reward) + " coins!"}});
        return r;
    };
    h["GetAchievements"] = [&s](const Params&, const std::string&) {
        Reply r;
        for (const auto& a : s.achievements) {
            r.row(achievementAttrs(a));
        }
        return r;
    };
}

void addTransfer(State& s, Handlers& h) {
    // Both halves of a transfer use this operation: a token without a code asks for a code, and a
    // code redeems it. When both are sent, the code decides. An unknown code, a code with an
    // unknown username and a request with neither end in the same error.
    h["TransferProfile"] = [&s](const Params& p, const std::string&) {
        User* u = s.userByName(textOr(p, "username"));
        auto token = text(p, "token");
        auto code = text(p, "code");
        if (token && !code) {
            // The old device asks for a code.
            if (!u || (s.settings.checkCredentials && *token != u->credential)) return State::invalidCredentials();
            Transfer t;
            t.id = s.nextTransfer++;
            t.userId = u->id;
            t.code = randomToken(6, kCodeAlphabet);
            t.expiration = laterText(15);
            s.transfers[t.id] = t;
            Reply r;
            r.row({{"ID", num(t.id)}, {"UserID", num(t.userId)}, {"Code", t.code},
                   {"Success", "0"}, {"Expiration", t.expiration}});
            return r;
        }
        if (code && u) {
            // The new device brings the code.
            for (auto& [id, t] : s.transfers) {
                // A code works for the player it was made for, once, and not after CancelTransfer.
                // Used and cancelled entries stay in the map, so these flags are what rules them
                // out.
                if (t.userId == u->id && !t.cancelled && !t.success && t.code == *code) {
                    t.success = true;
                    // Login compares against this value, so from here on it accepts the
                    // NewPassword sent below and refuses the credential the old device holds.
                    u->credential = randomToken(32, kCredentialAlphabet);
                    Reply r;
                    r.row({{"Username", u->username}, {"NewPassword", u->credential}});
                    return r;
                }
            }
        }
        return Reply::error("Invalid transfer code.");
    };
    h["GetTransferStatus"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        auto it = s.transfers.find(number(p, "transferid").value_or(0));
        // A transfer of another player gets the same answer as an unknown id.
        if (it == s.transfers.end() || it->second.userId != number(p, "userid")) {
            return Reply::error("Transfer not found.");
        }
        Reply r;
        r.row({{"ID", num(it->second.id)}, {"Success", bit(it->second.success)}});
        return r;
    };
    h["CancelTransfer"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        for (auto& [id, t] : s.transfers) {
            // All open transfers of the player are cancelled together, while completed ones keep
            // their state. The reply is the same when there were none.
            if (t.userId == number(p, "userid") && !t.success) t.cancelled = true;
        }
        return Reply();
    };
}

} // namespace

void addPlayerHandlers(State& s, Handlers& h) {
    addSignIn(s, h);
    addProfile(s, h);
    addAchievements(s, h);
    addTransfer(s, h);
}

} // namespace standin
