#include "gui/qt/renderer.hpp"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QResizeEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "gui/qt/announcer.hpp"
#include "gui/qt/box.hpp"
#include "gui/qt/box_menu.hpp"
#include "gui/qt/group.hpp"
#include "gui/qt/padded_button.hpp"
#include "gui/qt/pane.hpp"
#include "gui/qt/scroll_bar_style.hpp"
#include "gui/qt/text_label.hpp"
#include "gui/qt/theme.hpp"
#include "gui/settings.hpp"

namespace tessivo::gui::qt {

struct Renderer::Handler {
    MakeMessage on_input = nullptr;
    PressMessage on_press = nullptr;
};

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

QString q(const std::string& text) { return QString::fromStdString(text); }

const std::vector<ui::Node>* children_of(const ui::Node& node) {
    return std::visit(
        [](const auto& kind) -> const std::vector<ui::Node>* {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, ui::Row> || std::is_same_v<K, ui::Column>)
                return &kind.children;
            else if constexpr (std::is_same_v<K, ui::Container> || std::is_same_v<K, ui::Scrollable>)
                return &kind.child;
            else
                return nullptr;
        },
        node.kind);
}

ui::Length width_of(const ui::Node& node) {
    return std::visit(Overload{
                          [](const ui::Button&) { return ui::Length::content(); },
                          [](const ui::Scrollable&) { return ui::Length::fill(); },
                          [](const auto& kind) { return kind.width; },
                      },
                      node.kind);
}

ui::Length height_of(const ui::Node& node) {
    return std::visit(Overload{
                          [](const ui::Column& kind) { return kind.height; },
                          [](const ui::Container& kind) { return kind.height; },
                          [](const ui::Scrollable& kind) { return kind.height; },
                          [](const auto&) { return ui::Length::content(); },
                      },
                      node.kind);
}

bool fills(ui::Length length) { return length.kind != ui::Length::Kind::Content; }

// How a box lays out its children, along its own direction and across it.
struct Arrangement {
    QBoxLayout::Direction direction;
    Qt::Alignment across;  // for children that take their content's size across
};

// Adds `widget` to `layout`. Along a row, a filling child takes one share and
// a Share(n) child n shares of what the content-sized ones leave, whatever its
// own preferred width; across the box a content-sized child is aligned instead
// of stretched.
void place(QBoxLayout& layout, const Arrangement& arrangement, const ui::Node& node, QWidget& widget) {
    const bool row = arrangement.direction == QBoxLayout::LeftToRight;
    const ui::Length along = row ? width_of(node) : height_of(node);
    const ui::Length across = row ? height_of(node) : width_of(node);

    int stretch = 0;
    if (along.kind == ui::Length::Kind::Fill) stretch = 1;
    if (along.kind == ui::Length::Kind::Share) stretch = along.share;
    if (stretch > 0) {
        QSizePolicy policy = widget.sizePolicy();
        if (row) {
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            if (auto* label = qobject_cast<TextLabel*>(&widget)) label->set_width_by_share(true);
        } else {
            policy.setVerticalPolicy(QSizePolicy::Expanding);
        }
        widget.setSizePolicy(policy);
    }

    Qt::Alignment alignment;
    if (!fills(across)) alignment |= arrangement.across;
    // A content-high child of a column keeps its height when the column grows.
    if (!row && stretch == 0) alignment |= Qt::AlignTop;
    layout.addWidget(&widget, stretch, alignment);
}

// Content-sized children start at the box's start: the rest stays empty.
void close_box(QBoxLayout& layout, const std::vector<ui::Node>& children, bool row) {
    for (const auto& child : children)
        if (fills(row ? width_of(child) : height_of(child))) return;
    layout.addStretch(1);
}

QBoxLayout* box(QWidget& widget, QBoxLayout::Direction direction, const ui::Padding& padding, int spacing) {
    auto* layout = new QBoxLayout(direction, &widget);
    layout->setContentsMargins(padding.left, padding.top, padding.right, padding.bottom);
    layout->setSpacing(spacing);
    return layout;
}

Qt::Alignment across_row(ui::Align vertical) { return vertical == ui::Align::Center ? Qt::AlignVCenter : Qt::AlignTop; }
Qt::Alignment across_column(ui::Align horizontal) {
    return horizontal == ui::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

// What a reader hears of a text when it changes: a refusal as it stands, a
// result with what it is ("Power 36 Watts(W)"); nothing for the other texts.
QString spoken(const ui::Text& text) {
    if (text.alert || text.description.empty()) return q(text.content);
    return q(text.description + ' ' + text.content);
}

bool is_announced(const ui::Text& text) { return text.alert || !text.description.empty(); }

// A refusal takes no room while there is none.
void show_alert(TextLabel& label, const ui::Text& text) { label.setVisible(!text.content.empty()); }

void set_text_size(QWidget& widget, int pixel_size) {
    // The application's font already has the default size; leaving it
    // inherited spares the widget a font of its own.
    if (widget.font().pixelSize() == pixel_size) return;
    QFont font = widget.font();
    font.setPixelSize(pixel_size);
    widget.setFont(font);
}

// Qt keeps room of its own between a line edit's frame and its text: 2 px at
// the sides (QLineEdit's private horizontal margin) and, above and below, what
// its size hint adds to the font's height. The text margins add only what is
// missing to make `padding` on every side.
void set_padding(QLineEdit& edit, int padding) {
    constexpr int kOwnHorizontal = 2;
    edit.setTextMargins(0, 0, 0, 0);
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const int own_vertical = (edit.sizeHint().height() - edit.fontMetrics().height()) / 2 - frame;
    const int horizontal = std::max(0, padding - kOwnHorizontal);
    const int vertical = std::max(0, padding - own_vertical);
    edit.setTextMargins(horizontal, vertical, horizontal, vertical);
}

// Places the children of `widget` and of its descendants now, at their
// current sizes, even while hidden (a hidden widget's layout waits for show).
void lay_out(QWidget& widget) {
    if (QLayout* layout = widget.layout()) {
        layout->activate();
        layout->setGeometry(widget.rect());
    }
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide))) lay_out(*child);
}

// A box or button that gets focus other than by a click is scrolled wholly
// into view, with some room around it, whichever way the focus came (Tab, a
// screen reader, a program). Qt itself does that only for Tab, and for a box
// only as far as its cursor.
class ScrollIntoView : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        constexpr int kRoom = 24;  // about a caption's height
        if (event->type() != QEvent::FocusIn || static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(up);
            if (!area || !area->widget()) continue;
            const QRect rect(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
            area->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + kRoom,
                                rect.height() / 2 + kRoom);
            break;
        }
        return false;
    }
};

}  // namespace

void Renderer::collect_interactive(const Mounted& mounted, std::vector<QWidget*>& out) {
    if (mounted.handler) out.push_back(mounted.widget);
    for (const auto& child : mounted.children) collect_interactive(child, out);
}

void Renderer::settle(const Mounted& mounted) {
    for (const auto& child : mounted.children) settle(child);
    // Returns at once unless something inside changed since the last time.
    if (QLayout* layout = mounted.widget->layout()) layout->activate();
}

Renderer::Renderer(QWidget& host, Dispatch dispatch, Announcer* announcer)
    : host_layout_(box(host, QBoxLayout::TopToBottom, {}, 0)), dispatch_(std::move(dispatch)), announcer_(announcer) {}

Renderer::~Renderer() = default;

QWidget* Renderer::root() const { return mounted_.widget; }

void Renderer::send(const Message& message) const { dispatch_(message); }

void Renderer::render(ui::Node tree) {
    if (shown_ && same_layout(*shown_, tree)) {
        patch(*shown_, tree, mounted_);
        shown_ = std::move(tree);
        settle(mounted_);
        return;
    }
    if (mounted_.widget) {
        host_layout_->removeWidget(mounted_.widget);
        mounted_.widget->hide();
        // The old widgets may be inside the very signal that led here.
        mounted_.widget->deleteLater();
    }
    if (announcer_) announcer_->clear();
    caption_ = nullptr;
    mounted_ = build(tree);
    place(*host_layout_, {QBoxLayout::TopToBottom, Qt::AlignLeft}, tree, *mounted_.widget);

    // A scroll area lays its content out as soon as it gets it. Given only
    // once the areas have their real size, the texts are laid out at the
    // widths they will have rather than at a default size first.
    lay_out(*host_layout_->parentWidget());
    for (auto [area, content] : unscrolled_) {
        // Hidden, the area has not placed its viewport yet; its resize does that.
        QResizeEvent resize(area->size(), area->size());
        QCoreApplication::sendEvent(area, &resize);
        area->setWidget(content);
        // The area paints the window's background behind it already.
        content->setAutoFillBackground(false);
    }
    unscrolled_.clear();

    // Tab follows reading order, whatever order the widgets were made in.
    std::vector<QWidget*> chain;
    collect_interactive(mounted_, chain);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    auto* scroll_into_view = new ScrollIntoView(mounted_.widget);
    for (QWidget* widget : chain) widget->installEventFilter(scroll_into_view);
    shown_ = std::move(tree);
    ++builds_;
}

Renderer::Mounted Renderer::build(const ui::Node& node) {
    Mounted mounted;
    auto build_children = [&](QWidget& widget, QBoxLayout& layout, const Arrangement& arrangement,
                              const std::vector<ui::Node>& children) {
        for (const auto& child : children) {
            Mounted built = build(child);
            built.widget->setParent(&widget);
            place(layout, arrangement, child, *built.widget);
            mounted.children.push_back(std::move(built));
        }
        close_box(layout, children, arrangement.direction == QBoxLayout::LeftToRight);
    };

    std::visit(
        Overload{
            [&](const ui::Text& text) {
                auto* label = new TextLabel(q(text.content), text.size);
                label->set_vertical_alignment(text.vertical == ui::Align::Center ? Qt::AlignVCenter : Qt::AlignTop);
                label->set_selectable(text.selectable);
                label->set_description(q(text.description));
                if (text.alert) {
                    QPalette palette = label->palette();
                    palette.setColor(QPalette::WindowText, theme_colour(settings::kDanger));
                    label->setPalette(palette);
                    show_alert(*label, text);
                }
                if (announcer_ && is_announced(text)) announcer_->track(label, spoken(text), text.alert);
                if (text.caption) caption_ = label;
                if (!text.width_of_widest.empty()) {
                    QStringList alternatives;
                    for (std::string_view alternative : text.width_of_widest)
                        alternatives.push_back(QString::fromUtf8(alternative.data(), qsizetype(alternative.size())));
                    label->set_width_of_widest(alternatives);
                }
                mounted.widget = label;
            },
            [&](const ui::TextInput& input) {
                auto* edit = new Box;
                // QLineEdit cuts its text at 32767 characters unless told otherwise;
                // a box takes whatever is typed or pasted.
                edit->setMaxLength(std::numeric_limits<int>::max());
                edit->setText(q(input.value));
                set_text_size(*edit, input.size);
                // Named and labelled by the caption above it.
                if (caption_) {
                    edit->setAccessibleName(caption_->content());
                    edit->set_caption(caption_);
                    caption_->set_caption_of(edit);
                    caption_ = nullptr;
                }
                edit->set_description(q(input.description));
                edit->set_unreadable(q(input.unreadable), input.provisional);
                if (announcer_) {
                    announcer_->track(edit, edit->mark(), true);
                    QObject::connect(edit, &Box::mark_changed, announcer_,
                                     [announcer = announcer_, edit] { announcer->update(edit, edit->mark()); });
                }
                set_padding(*edit, input.padding);
                give_box_menu(*edit, announcer_);
                mounted.handler = std::make_unique<Handler>(Handler{.on_input = input.on_input});
                // Edits by the user only: updating the box from the state sends nothing.
                QObject::connect(edit, &QLineEdit::textEdited, edit,
                                 [this, handler = mounted.handler.get()](const QString& text) {
                                     if (handler->on_input) send(handler->on_input(text.toStdString()));
                                 });
                mounted.widget = edit;
            },
            [&](const ui::Button& button) {
                auto* push = new PaddedButton(q(button.label), button.padding, button.size);
                push->setAccessibleName(q(button.accessible_name.empty() ? button.label : button.accessible_name));
                push->set_description(q(button.description));
                mounted.handler = std::make_unique<Handler>(Handler{.on_press = button.on_press});
                QObject::connect(push, &QPushButton::clicked, push,
                                 [this, handler = mounted.handler.get()] {
                                     if (handler->on_press) send(handler->on_press());
                                 });
                mounted.widget = push;
            },
            [&](const ui::Row& row) {
                auto* widget = new Pane;
                QBoxLayout* layout = box(*widget, QBoxLayout::LeftToRight, row.padding, row.spacing);
                build_children(*widget, *layout, {QBoxLayout::LeftToRight, across_row(row.vertical)}, row.children);
                mounted.widget = widget;
            },
            [&](const ui::Column& column) {
                auto* widget = new Pane;
                QBoxLayout* layout = box(*widget, QBoxLayout::TopToBottom, column.padding, column.spacing);
                build_children(*widget, *layout, {QBoxLayout::TopToBottom, across_column(column.horizontal)},
                               column.children);
                mounted.widget = widget;
            },
            [&](const ui::Container& container) {
                QWidget* widget = container.group_name.empty() ? new Pane : new Group(q(container.group_name));
                QBoxLayout* layout = box(*widget, QBoxLayout::TopToBottom, container.padding, 0);
                build_children(*widget, *layout, {QBoxLayout::TopToBottom, Qt::AlignLeft}, container.child);
                mounted.widget = widget;
            },
            [&](const ui::Scrollable& scrollable) {
                auto* area = new QScrollArea;
                area->setFrameShape(QFrame::NoFrame);
                // Only boxes and buttons take focus; the area is scrolled with them.
                area->setFocusPolicy(Qt::NoFocus);
                area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                area->setWidgetResizable(true);
                auto* style = new ScrollBarStyle(area->style()->name(), scrollable.bar_width);
                style->setParent(area->verticalScrollBar());
                area->verticalScrollBar()->setStyle(style);
                for (const auto& child : scrollable.child) {
                    Mounted built = build(child);
                    unscrolled_.emplace_back(area, built.widget);
                    mounted.children.push_back(std::move(built));
                }
                mounted.widget = area;
            },
        },
        node.kind);

    mounted.widget->setObjectName(q(node.key));
    return mounted;
}

void Renderer::patch(const ui::Node& before, const ui::Node& after, Mounted& mounted) {
    std::visit(
        Overload{
            [&](const ui::Text& text) {
                const auto& old = std::get<ui::Text>(before.kind);
                auto* label = static_cast<TextLabel*>(mounted.widget);
                if (text.content == old.content && text.description == old.description) return;
                if (text.content != old.content) {
                    label->set_content(q(text.content));
                    if (QWidget* box = label->caption_of()) box->setAccessibleName(label->content());
                }
                if (text.description != old.description) label->set_description(q(text.description));
                if (text.alert) show_alert(*label, text);
                if (announcer_ && is_announced(text)) announcer_->update(label, spoken(text));
            },
            [&](const ui::TextInput& input) {
                auto* edit = static_cast<Box*>(mounted.widget);
                // The box already shows what the user typed: leave it, and
                // with it the cursor, the selection and the scroll offset.
                const QString value = q(input.value);
                if (edit->text() != value) edit->setText(value);
                const auto& old = std::get<ui::TextInput>(before.kind);
                if (input.description != old.description) edit->set_description(q(input.description));
                if (input.unreadable != old.unreadable || input.provisional != old.provisional)
                    edit->set_unreadable(q(input.unreadable), input.provisional);
                mounted.handler->on_input = input.on_input;
            },
            [&](const ui::Button& button) {
                auto* push = static_cast<PaddedButton*>(mounted.widget);
                const auto& old = std::get<ui::Button>(before.kind);
                if (button.label != old.label) push->setText(q(button.label));
                if (button.label != old.label || button.accessible_name != old.accessible_name)
                    push->setAccessibleName(q(button.accessible_name.empty() ? button.label : button.accessible_name));
                if (button.description != old.description) push->set_description(q(button.description));
                mounted.handler->on_press = button.on_press;
            },
            [&](const ui::Container& container) {
                if (container.group_name != std::get<ui::Container>(before.kind).group_name)
                    mounted.widget->setAccessibleName(q(container.group_name));
            },
            [](const auto&) {},
        },
        after.kind);

    if (const auto* children = children_of(after)) {
        const auto& old_children = *children_of(before);
        for (std::size_t i = 0; i < children->size(); ++i) patch(old_children[i], (*children)[i], mounted.children[i]);
    }
}

bool same_layout(const ui::Node& a, const ui::Node& b) {
    if (a.key != b.key || a.kind.index() != b.kind.index()) return false;
    const bool same_properties = std::visit(
        [&](const auto& x) {
            using K = std::decay_t<decltype(x)>;
            const K& y = std::get<K>(b.kind);
            if constexpr (std::is_same_v<K, ui::Text>)
                return x.size == y.size && x.width == y.width && x.vertical == y.vertical &&
                       x.selectable == y.selectable && x.alert == y.alert && x.caption == y.caption &&
                       std::ranges::equal(x.width_of_widest, y.width_of_widest);
            else if constexpr (std::is_same_v<K, ui::TextInput>)
                return x.padding == y.padding && x.size == y.size && x.width == y.width;
            else if constexpr (std::is_same_v<K, ui::Button>)
                return x.padding == y.padding && x.size == y.size;
            else if constexpr (std::is_same_v<K, ui::Row>)
                return x.spacing == y.spacing && x.padding == y.padding && x.width == y.width &&
                       x.vertical == y.vertical;
            else if constexpr (std::is_same_v<K, ui::Column>)
                return x.spacing == y.spacing && x.padding == y.padding && x.width == y.width && x.height == y.height &&
                       x.horizontal == y.horizontal;
            else if constexpr (std::is_same_v<K, ui::Container>)
                return x.padding == y.padding && x.width == y.width && x.height == y.height &&
                       x.group_name.empty() == y.group_name.empty();
            else
                return x.bar_width == y.bar_width && x.height == y.height;
        },
        a.kind);
    if (!same_properties) return false;

    const auto* ac = children_of(a);
    const auto* bc = children_of(b);
    if (!ac) return true;
    if (ac->size() != bc->size()) return false;
    for (std::size_t i = 0; i < ac->size(); ++i)
        if (!same_layout((*ac)[i], (*bc)[i])) return false;
    return true;
}

}  // namespace tessivo::gui::qt
