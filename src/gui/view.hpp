#pragma once
#include "gui/app.hpp"
#include "gui/ui.hpp"

namespace tessivo::gui {

inline constexpr ui::Padding kFramePadding{8, 16, 8, 16};
inline constexpr int kMainPadding = 16;
inline constexpr int kMainGap = 16;
inline constexpr int kCardGap = 16;
inline constexpr int kCardPadding = 12;
inline constexpr int kCardContentGap = 5;
inline constexpr int kTitleSize = 15;
inline constexpr int kDescriptionSize = 10;
inline constexpr int kSelectorGap = 8;
inline constexpr int kArrowPadding = 5;
inline constexpr int kSelectedNameSize = 12;

// The whole screen, rebuilt from `app` on every call with the same shape and
// keys, so only texts differ between two calls.
ui::Node view(const App& app);

}  // namespace tessivo::gui
