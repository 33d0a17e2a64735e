#pragma once
#include <string>

namespace tessivo {

// What a box says of a text that reads as no number, which its calculator
// counts as `fallback`: "Not a number: counted as 0". The window's boxes and
// the chat hosts' cards say it alike.
std::string not_a_number_note(double fallback);

}  // namespace tessivo
