/*
 * Encrypts and authenticates short strings with one key that lives in a file. Opening first tries
 * to load that key and, failing that, makes a new one and puts it in place in a single step, so
 * other processes do not see a half-written key. After that the key stays in memory for sealing
 * and unsealing and is wiped when the object goes.
 */
#include "platform/storage/SecretSealer.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

// The header writes the key size as a plain 32 to stay free of libsodium; this keeps the two
// equal.
static_assert(crypto_secretbox_KEYBYTES == 32, "key size");

namespace {

// Reads in a loop because read may return fewer bytes than asked for. A file of 31 or 33 bytes
// fails, so a truncated or foreign file is not taken for a key.
bool readExactly(int fd, unsigned char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::read(fd, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    // Nothing may follow the key.
    unsigned char extra;
    return ::read(fd, &extra, 1) == 0;
}

bool writeAll(int fd, const unsigned char* data, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Reads an existing key file; tightens its mode to 0600 when it is looser.
bool loadKey(const std::filesystem::path& file, unsigned char* key) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    // A directory, pipe or device under this name is refused before anything is read from it.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readExactly(fd, key, crypto_secretbox_KEYBYTES);
    if (ok && (st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    ::close(fd);
    return ok;
}

// Writes a new key into a private temporary file, then puts it in place: with `replace` over
// whatever is there, otherwise only when no key file exists yet (another process may have made
// one first; then that one is used).
bool createKey(const std::filesystem::path& file, unsigned char* key, bool replace) {
    unsigned char fresh[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(fresh);
    // The process id keeps two processes starting together from writing to the same temporary
    // file.
    const std::string tmp = file.string() + ".new-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The sync comes before the file gets its final name, so that name does not point at bytes
    // still missing from the disk.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, fresh, sizeof fresh) && ::fsync(fd) == 0;
    ::close(fd);
    if (ok) {
        if (replace) {
            ok = ::rename(tmp.c_str(), file.c_str()) == 0;
        } else {
            // Unlike rename, link fails when the name exists, so a key made by another process is
            // not overwritten.
            ok = ::link(tmp.c_str(), file.c_str()) == 0;
            // Saved at once, since the unlink below may change errno.
            const int linkError = errno;
            ::unlink(tmp.c_str());
            if (!ok && linkError == EEXIST) {
                sodium_memzero(fresh, sizeof fresh);
                // Both processes must seal with the same key, so the loser of the race drops its
                // own and loads the winner's.
                return loadKey(file, key);
            }
        }
    } else {
        ::unlink(tmp.c_str());
    }
    if (ok) std::copy(fresh, fresh + sizeof fresh, key);
    sodium_memzero(fresh, sizeof fresh);
    return ok;
}

} // namespace

std::unique_ptr<SecretSealer> SecretSealer::open(const std::filesystem::path& keyFile) {
    // A positive result means the library was already initialised, which is fine.
    if (sodium_init() < 0) return nullptr;
    std::unique_ptr<SecretSealer> s(new SecretSealer);
    if (loadKey(keyFile, s->key_)) return s;
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(keyFile, ec));
    if (exists)
        platform::core::Log::warn("The local store's key file is unusable; making a new key. "
                                  "Protected values stored before cannot be read any more.");
    if (createKey(keyFile, s->key_, exists)) return s;
    return nullptr;
}

SecretSealer::~SecretSealer() { sodium_memzero(key_, sizeof key_); }

std::string SecretSealer::seal(const std::string& plain) const {
    // Layout: 24 bytes of nonce, 16 of authentication tag, then the text's own length; 5 bytes of
    // text give 45.
    std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, key_);
    return out;
}

std::optional<std::string> SecretSealer::unseal(const std::string& sealed) const {
    // Keeps the subtractions below from wrapping around. Exactly 40 bytes can still be a sealed
    // empty text.
    if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
    const auto* box = nonce + crypto_secretbox_NONCEBYTES;
    const size_t boxLen = sealed.size() - crypto_secretbox_NONCEBYTES;
    std::string plain(boxLen - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, boxLen, nonce, key_) != 0)
        return std::nullopt;
    return plain;
}

} // namespace platform::storage
