#pragma once

namespace tessivo::testing {

// Whether this build runs under AddressSanitizer, whose shadow memory,
// quarantine and reserved address space change every memory figure.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace tessivo::testing
