#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>

#include "gui/settings.hpp"

class QApplication;

namespace tessivo::gui::qt {

QColor theme_colour(const settings::Colour& colour);

// Colours derived from the base ones, for cues that must stand out (3:1 at
// least, as WCAG's non-text contrast asks). The focus ring: the primary hue,
// darkened until it stands out from the background (16.6:1), from the danger
// frame it may surround (3.3:1) and from a box's edge (3.7:1); the primary
// itself is 1.3:1 against the danger colour and 1.2:1 against the edge.
QColor focus_ring_colour();
// A box's edge: 4.5:1 against the background, where the style's own
// (#B6B6B6) is 2.0:1.
QColor edge_colour();

// The light theme: window and boxes white, text black, the arrow buttons and
// selections in the primary colour.
QPalette light_palette();

// The system's sans-serif family at the default text size; no font file is loaded.
QFont default_font();

// Style, palette and font for the whole application, so no widget needs its own.
void apply_theme(QApplication& app);

}  // namespace tessivo::gui::qt
