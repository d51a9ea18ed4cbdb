/*
 * Holds the fixed texts of the credits and one shared, changeable set of links. The lists are
 * built on first use and handed out by reference, so callers share one copy.
 */
#include "scenes/credits/CreditsContent.h"

namespace scenes::credits {

const std::vector<std::string>& CreditsContent::management() {
    static const std::vector<std::string> names{"Marit Olsengaard", "Teodor Vasquel", "Ilse Brannock",
                                                "Quentin Araby",    "Noor Feldspar",  "Ruth Calloway"};
    return names;
}

const std::vector<std::string>& CreditsContent::development() {
    static const std::vector<std::string> names{"Anselm Grieve", "Petra Lindqvist", "Osric Delamere"};
    return names;
}

const std::vector<std::string>& CreditsContent::audio() {
    // The empty entries still take a line each, which sets the song apart from the name above.
    static const std::vector<std::string> lines{"Wendell Sorrow", "", "", "Lio Marchetti & June Okafor",
                                                "'Neon Harbour'"};
    return lines;
}

// Matched with exact case, so a new song title needs a new word here.
const std::string CreditsContent::SONG_WORD = "Harbour";
const std::string CreditsContent::FOOTER_TERMS =
    "All use of this software is subject to the terms and conditions and privacy policy.";
const std::string CreditsContent::FOOTER_LEGAL =
    "Zorp Vantle \u00A9 2016 Halvex Systems, Inc. All rights reserved.";

CreditsContent::State& CreditsContent::state() {
    static State s;
    return s;
}

// A fresh `State` brings back the default links.
void CreditsContent::reset() { state() = {}; }

} // namespace scenes::credits
