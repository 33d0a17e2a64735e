#pragma once
#include <QWidget>

namespace tessivo::gui::qt {

// A container that assistive technology announces as a group under its
// accessible name, such as a card under its title.
class Group : public QWidget {
    Q_OBJECT

public:
    explicit Group(const QString& name, QWidget* parent = nullptr);
};

}  // namespace tessivo::gui::qt
