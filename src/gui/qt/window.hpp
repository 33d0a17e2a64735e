#pragma once
#include <QWidget>

#include "gui/app.hpp"
#include "gui/qt/renderer.hpp"

namespace tessivo::gui::qt {

class Announcer;

// The one window: the application's state, its widgets, and the way from an
// edit to new results. Every message is applied with `update`, then the view
// is built again and rendered onto the widgets already there. Assistive
// technology sees it as a frame named by its title, and hears what each edit
// changed. Ctrl+Q and Ctrl+W close it as its close button does.
class Window : public QWidget {
    Q_OBJECT

public:
    Window();

    const App& app() const { return app_; }
    const Renderer& renderer() const { return renderer_; }
    Announcer& announcer() const { return *announcer_; }

private:
    void handle(const Message& message);

    App app_;
    Announcer* announcer_;
    Renderer renderer_;
};

}  // namespace tessivo::gui::qt
