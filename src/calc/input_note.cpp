/*
 * Appends fmt_num's text, so a fallback of 0.5 ends "counted as 0.5".
 */
#include "calc/input_note.hpp"

#include "calc/formats.hpp"

namespace tessivo {

std::string not_a_number_note(double fallback) { return "Not a number: counted as " + fmt_num(fallback); }

}  // namespace tessivo
