#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>

#include "gui/settings.hpp"

class QApplication;

namespace tessivo::gui::qt {

QColor theme_colour(const settings::Colour& colour);

// The light theme: window and boxes white, text black, the arrow buttons and
// selections in the primary colour.
QPalette light_palette();

// The system's sans-serif family at the default text size; no font file is loaded.
QFont default_font();

// Style, palette and font for the whole application, so no widget needs its own.
void apply_theme(QApplication& app);

}  // namespace tessivo::gui::qt
