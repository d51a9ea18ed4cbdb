#pragma once
#include <string>

namespace platform::extensions {

// The social network's like button, as the social extension makes it: a native control that
// likes one page of the social network.
class LikeButton {
public:
    explicit LikeButton(std::string pageURL) : pageURL_(std::move(pageURL)) {}
    virtual ~LikeButton() = default;
    const std::string& pageURL() const { return pageURL_; }

private:
    std::string pageURL_;
};

} // namespace platform::extensions
