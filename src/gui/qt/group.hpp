#pragma once
#include "gui/qt/pane.hpp"

namespace tessivo::gui::qt {

// A container that assistive technology announces as a group under its
// accessible name, such as a card under its title.
class Group : public Pane {
    Q_OBJECT

public:
    explicit Group(const QString& name, QWidget* parent = nullptr);
};

}  // namespace tessivo::gui::qt
