#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tessivo::bench {

// `count` request lines, each ending in a line feed, of one kind:
// "list" repeats {"tool":"list"}; "ohm" varies the pair of given quantities,
// the number forms, the member order and now and then adds an extra member, a
// zero or a negative power; "mix" takes the six calculators in turn, each
// with varied inputs in a varied order (the ohm requests as in "ohm"). The
// same count always gives the same text.
std::string make_requests(std::string_view kind, std::size_t count);

}  // namespace tessivo::bench
