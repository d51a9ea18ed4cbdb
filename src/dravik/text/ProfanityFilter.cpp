/*
 * Copies the input and goes through the word list in order, overwriting each hit in the copy with
 * a mask of equal length. Masks are built on demand and kept in one map shared by all calls, which
 * has no lock, so calls from several threads must not overlap.
 */
#include "dravik/text/ProfanityFilter.h"
#include <unordered_map>

namespace dravik::text {

namespace {
// Order matters: "goddamn" stands before "damn" and becomes "g******". The other way round, "damn"
// would be masked first, leaving "godd***", and the longer entry would no longer match. Entries
// must be in lower case to match lower-case text, and none may be empty.
const std::vector<std::string> kBlackList = {
    "motherfucker", "fuck", "bullshit", "dipshit", "shit", "cuntface", "cunt", "sonofabitch",
    "bitch", "pisshead", "piss", "goddamn", "damn", "wanker", "wank", "porno", "porn", "asshole",
    "bastard", "cocksucker", "dickhead", "twat", "prick", "bollocks", "bugger", "arsehole",
    "douchebag", "slut", "whore", "jackass", "dumbass", "asshat", "asswipe", "assclown", "smartass",
    "fatass", "lardass", "nigger", "nigga", "faggot", "dyke", "tranny", "retard", "kike", "wetback",
    "gook", "beaner", "towelhead", "raghead", "honky", "kraut", "dago", "polack", "sambo", "darkie",
    "jigaboo", "spaz", "mongoloid", "blowjob", "handjob", "rimjob", "cumshot", "jizz", "jism",
    "spunk", "dildo", "buttplug", "pussy", "clitoris", "boner", "orgasm", "hentai", "milf", "boobs",
    "titties", "nutsack", "ballsack", "cameltoe", "gangbang", "bukkake", "creampie", "deepthroat",
    "fellatio", "cunnilingus", "masturbate", "jerkoff", "jackoff", "fisting", "fingerbang",
    "pedophile", "paedophile", "incest", "molester", "moron", "imbecile", "cretin", "numbnuts",
    "scumbag", "dirtbag", "sleazebag", "scrote", "tosser", "wazzock", "bampot", "minge", "bint",
    "slapper", "skank", "thot", "bellend", "knobhead", "knobend", "munter", "frigging", "arsewipe",
    "arselicker", "dickwad", "dickface", "dickweed", "schlong", "todger", "goddammit", "tosspot",
    "cockwomble", "cocknose", "cockmuncher", "knobjockey", "arsebandit", "fudgepacker",
    "pillowbiter", "rugmuncher", "carpetmuncher", "shemale", "upskirt", "strapon", "smegma",
    "queef", "felch", "chode", "goatse", "ballbag", "bumhole", "bumboy", "battyboy", "butthole",
    "buttface", "butthead", "buttmunch", "assmunch", "poontang", "punani", "muffdiver",
    "circlejerk", "mofo", "phuck", "biatch", "feck", "hooker", "nympho", "pervert", "spastic",
    "golliwog", "redskin", "squaw", "halfbreed", "clunge", "zipperhead", "slanteye", "gyppo",
    "pikey", "lesbo", "poofter", "nonce", "bestiality", "zoophile", "necrophile", "spooge",
    "splooge", "cumbucket", "cumdumpster", "shagger", "whitey", "kiddiefiddler", "s&m",
};

// The mask of each word, made on its first use.
std::unordered_map<std::string, std::string>& replacementWords() {
    static std::unordered_map<std::string, std::string> m;
    return m;
}

// The reference stays valid while other masks are added, since the map does not move its elements,
// but reset() ends it.
const std::string& maskOf(const std::string& word) {
    auto& m = replacementWords();
    auto it = m.find(word);
    if (it == m.end()) {
        // "damn" gives "d" and three stars. An empty word would make size() - 1 wrap round to a
        // huge count.
        std::string mask = word.substr(0, 1) + std::string(word.size() - 1, '*');
        it = m.emplace(word, std::move(mask)).first;
    }
    return it->second;
}
} // namespace

void ProfanityFilter::reset() { replacementWords().clear(); }

const std::vector<std::string>& ProfanityFilter::blackList() { return kBlackList; }

std::string ProfanityFilter::cleanseText(const std::string& inputString) {
    std::string text = inputString;
    for (const auto& word : kBlackList) {
        // A mask keeps only the first character, so it never makes a new occurrence: each search
        // goes on from where the last one was masked.
        size_t at = text.find(word);
        // Leaving here means that a word never met costs one search and no mask.
        if (at == std::string::npos) continue;
        const auto& mask = maskOf(word);
        while (at != std::string::npos) {
            // The mask is as long as the word, so later positions do not shift: "damn damn"
            // becomes "d*** damn", and the search from 1 finds the second hit at 5.
            text.replace(at, word.size(), mask);
            at = text.find(word, at + 1);
        }
    }
    return text;
}

} // namespace dravik::text
