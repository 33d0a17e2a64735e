#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "gui/message.hpp"
#include "gui/ui.hpp"

class QBoxLayout;
class QScrollArea;
class QWidget;

namespace tessivo::gui::qt {

class Announcer;
class TextLabel;

// Turns view trees into widgets inside `host`. The first tree is built; a later
// tree with the same shape and layout only has its texts and messages copied
// onto the widgets already there, so focus, cursor, selection and scroll offset
// stay where the user left them. A tree of another shape is built afresh.
// With an announcer, what results, refusals and marks show is told to it, so
// that a screen reader hears what an edit changed.
class Renderer {
public:
    using Dispatch = std::function<void(const Message&)>;

    // `host` must not have a layout yet; the renderer gives it one.
    Renderer(QWidget& host, Dispatch dispatch, Announcer* announcer = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The tree is kept until the next one comes, to compare it with: pass it
    // as a temporary (or moved) and it is kept without a copy.
    void render(ui::Node tree);

    // The widget of the tree's root, or null before the first render.
    QWidget* root() const;
    // How many times a whole tree was built rather than updated in place.
    int builds() const { return builds_; }

private:
    struct Handler;
    struct Mounted {
        QWidget* widget = nullptr;
        std::unique_ptr<Handler> handler;  // inputs and buttons only
        std::vector<Mounted> children;
    };

    Mounted build(const ui::Node& node);
    void patch(const ui::Node& before, const ui::Node& after, Mounted& mounted);
    void send(const Message& message) const;
    // Lays out now, children before parents, every box whose content the
    // patch changed. Left to Qt, each box is laid out one pass of the event
    // loop after the box inside it, and the window may be painted between
    // two passes with the texts that grew still squeezed into their old
    // height; laid out here, the scroll area sizes the whole in the next pass.
    static void settle(const Mounted& mounted);
    // Input boxes and buttons, parents before children.
    static void collect_interactive(const Mounted& mounted, std::vector<QWidget*>& out);

    QBoxLayout* host_layout_;
    Dispatch dispatch_;
    Announcer* announcer_;
    TextLabel* caption_ = nullptr;  // during a build: of the next box
    std::optional<ui::Node> shown_;
    std::vector<std::pair<QScrollArea*, QWidget*>> unscrolled_;  // during a build
    Mounted mounted_;
    int builds_ = 0;
};

// Same kinds, keys, child counts and every property other than texts and
// messages: two such trees can share one set of widgets.
bool same_layout(const ui::Node& a, const ui::Node& b);

}  // namespace tessivo::gui::qt
