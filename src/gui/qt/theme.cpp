#include "gui/qt/theme.hpp"

#include <QApplication>
#include <QStyleFactory>

#include "gui/settings.hpp"

namespace tessivo::gui::qt {

QColor theme_colour(const settings::Colour& colour) { return QColor(colour.red, colour.green, colour.blue); }

QColor focus_ring_colour() { return QColor(0x0F, 0x1A, 0x4A); }

QColor edge_colour() { return QColor(0x76, 0x76, 0x76); }

QPalette light_palette() {
    const QColor background = theme_colour(settings::kBackground);
    const QColor text = theme_colour(settings::kText);
    const QColor primary = theme_colour(settings::kPrimary);

    // Start from the primary button on the background so that the shades the
    // style draws bevels and disabled texts with derive from these two.
    QPalette palette(primary, background);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::AlternateBase, background);
        palette.setColor(group, QPalette::ToolTipBase, background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Button, primary);
        palette.setColor(group, QPalette::ButtonText, background);
        palette.setColor(group, QPalette::Highlight, primary);
        palette.setColor(group, QPalette::HighlightedText, background);
        palette.setColor(group, QPalette::Link, primary);
        palette.setColor(group, QPalette::BrightText, background);
    }
    return palette;
}

QFont default_font() {
    QFont font(QString::fromUtf8(settings::kFontFamily.data(), static_cast<qsizetype>(settings::kFontFamily.size())));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setStretch(QFont::Unstretched);
    font.setPixelSize(settings::kTextSize);
    return font;
}

void apply_theme(QApplication& app) {
    // Fusion draws the same everywhere and takes its colours from the palette.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(light_palette());
    app.setFont(default_font());
}

}  // namespace tessivo::gui::qt
