#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// The forms in which the service writes values into its replies, and the few values it makes.

std::string lower(std::string s);
std::string num(int v);
std::string bit(bool v);

// "0,1,-1": answer codes and other lists of numbers; a piece that is not a number reads as -1.
std::vector<int> splitCodes(const std::string& s);
std::string joinCodes(const std::vector<int>& v);
// Points per question as the service writes them: each number followed by a comma.
std::string joinPoints(const std::vector<int>& v);

// "2024-01-31 12:00:00.000" in local time.
std::string timeText(std::chrono::system_clock::time_point t);
std::string nowText();
std::string laterText(int minutes);

// A fresh secret: the device credential and transfer codes.
std::string randomToken(std::size_t length, const char* alphabet);
inline constexpr const char* kCredentialAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr const char* kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// A fixed mixing function, so simulated players behave the same in every run.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c);

// "#RRGGBB" or "RRGGBB"; anything else gives `fallback`.
uint32_t parseColor(const std::string& s, uint32_t fallback);

// Puts the service's own address where a stored link says "{base}".
std::string replaceBase(std::string s, const std::string& base);

} // namespace standin
