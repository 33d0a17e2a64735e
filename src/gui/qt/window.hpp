#pragma once
#include <QWidget>

#include "gui/app.hpp"
#include "gui/qt/renderer.hpp"

namespace tessivo::gui::qt {

// The one window: the application's state, its widgets, and the way from an
// edit to new results. Every message is applied with `update`, then the view
// is built again and rendered onto the widgets already there. Assistive
// technology sees it as a frame named by its title.
class Window : public QWidget {
    Q_OBJECT

public:
    Window();

    const App& app() const { return app_; }
    const Renderer& renderer() const { return renderer_; }

private:
    void handle(const Message& message);

    App app_;
    Renderer renderer_;
};

}  // namespace tessivo::gui::qt
