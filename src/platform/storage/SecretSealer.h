#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::storage {

// Seals short secrets with libsodium's secretbox under a per-installation key. The key is kept in
// its own owner-only (0600) file and made on first use.
class SecretSealer {
public:
    static constexpr const char* kKeyFileName = "store.key";

    // Loads the key from `keyFile`, creating it when missing (or unusable). Null when no key can
    // be had.
    static std::unique_ptr<SecretSealer> open(const std::filesystem::path& keyFile);

    // A fresh random nonce followed by the sealed bytes.
    std::string seal(const std::string& plain) const;
    // The plain text, or nullopt when `sealed` was not sealed with this key or was altered.
    std::optional<std::string> unseal(const std::string& sealed) const;

    ~SecretSealer();
    SecretSealer(const SecretSealer&) = delete;
    SecretSealer& operator=(const SecretSealer&) = delete;

private:
    SecretSealer() = default;
    unsigned char key_[32] = {0};
};

} // namespace platform::storage
