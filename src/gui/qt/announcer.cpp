#include "gui/qt/announcer.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace tessivo::gui::qt {

namespace {

class StatusBar : public QWidget {
public:
    using QWidget::QWidget;
};

// Named by what it announces. Its name changes with Qt's own, well-formed
// event, so that no reader keeps an old name.
class Notice : public QWidget {
public:
    using QWidget::QWidget;
};

// Neither class has a meta-object of its own: each is told by its type.
QAccessibleInterface* accessible_for(const QString&, QObject* object) {
    if (auto* notice = dynamic_cast<Notice*>(object)) return new QAccessibleWidget(notice, QAccessible::Notification);
    if (auto* bar = dynamic_cast<StatusBar*>(object)) return new QAccessibleWidget(bar, QAccessible::StatusBar);
    return nullptr;
}

// Out of the way of the window's own widgets, and of the pointer.
void keep_aside(QWidget& widget) {
    widget.setGeometry(0, 0, 1, 1);
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setFocusPolicy(Qt::NoFocus);
}

}  // namespace

Announcer::Announcer(QWidget& window, int delay_ms) : QObject(&window) {
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(accessible_for), true);
    auto* bar = new StatusBar(&window);
    bar->setObjectName(QStringLiteral("announcements"));
    keep_aside(*bar);
    auto* notice = new Notice(bar);
    keep_aside(*notice);
    notice->hide();
    notice_ = notice;

    timer_.setSingleShot(true);
    timer_.setInterval(delay_ms);
    connect(&timer_, &QTimer::timeout, this, &Announcer::announce_now);
}

void Announcer::track(const QObject* source, const QString& spoken, bool urgent) {
    const auto [at, added] = index_.try_emplace(source, sources_.size());
    if (added)
        sources_.push_back({source, spoken, spoken, urgent});
    else
        sources_[at->second] = {source, spoken, spoken, urgent};
}

void Announcer::update(const QObject* source, const QString& spoken) {
    const auto at = index_.find(source);
    if (at == index_.end()) return;
    Source& tracked = sources_[at->second];
    if (tracked.now == spoken) return;
    tracked.now = spoken;
    timer_.start();  // again: a burst is heard once, after its last change
}

void Announcer::clear() {
    sources_.clear();
    index_.clear();
    timer_.stop();
}

void Announcer::announce_now() {
    timer_.stop();
    QString text;
    for (bool urgent : {true, false})
        for (Source& source : sources_) {
            if (source.urgent != urgent || source.now == source.heard) continue;
            source.heard = source.now;
            if (source.now.isEmpty()) continue;
            if (!text.isEmpty()) text += QStringLiteral(". ");
            text += source.now;
        }
    if (text.isEmpty()) return;

    last_ = text;
    ++count_;
    // Shown afresh, so that it is read afresh.
    notice_->hide();
    notice_->setAccessibleName(text);
    notice_->show();
}

}  // namespace tessivo::gui::qt
