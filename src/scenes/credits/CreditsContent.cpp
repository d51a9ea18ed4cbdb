#include "scenes/credits/CreditsContent.h"
#include "platform/core/Reset.h"

namespace scenes::credits {

namespace {
const std::string SONG_ANDROID = "https://play.store.example/music/album?id=zorpvantle-neon-harbour";
const std::string SONG_OTHER = "https://music.store.example/album/neon-harbour/zorpvantle";
const std::string TERMS = "https://www.halvex.example/legal/terms-and-conditions";
const std::string PRIVACY = "https://www.halvex.example/legal/privacy-policy";
const bool registered = platform::core::Reset::add([] { CreditsContent::reset(); });
} // namespace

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
    static const std::vector<std::string> lines{"Wendell Sorrow", "", "", "Lio Marchetti & June Okafor",
                                                "'Neon Harbour'"};
    return lines;
}

const std::string CreditsContent::SONG_WORD = "Harbour";
const std::string CreditsContent::FOOTER_TERMS =
    "All use of this software is subject to the terms and conditions and privacy policy.";
const std::string CreditsContent::FOOTER_LEGAL =
    "Zorp Vantle \u00A9 2016 Halvex Systems, Inc. All rights reserved.";

std::string CreditsContent::songLinkAndroid = SONG_ANDROID;
std::string CreditsContent::songLinkOther = SONG_OTHER;
std::string CreditsContent::termsLink = TERMS;
std::string CreditsContent::privacyLink = PRIVACY;

void CreditsContent::reset() {
    songLinkAndroid = SONG_ANDROID;
    songLinkOther = SONG_OTHER;
    termsLink = TERMS;
    privacyLink = PRIVACY;
}

} // namespace scenes::credits
